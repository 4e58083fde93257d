"""The five performers: the singer (0) and the other performers (1-4), with their parts."""
import figures
import stage
from shapes import node


def performers():
    base = "Performers/"
    kids = [figures.singer(base + "Char0")]
    specs = [("Char1", "#c74bff", "#3b2f63", "#5a2a82", figures.SKIN[3], 1.5, 25000, False, True, None),
             ("Char2", "#2a9d8f", "#1b1b2f", "#1f1a17", figures.SKIN[1], 2.0, 150000, False, False, "#e63946"),
             ("Char3", "#ffb703", "#264653", "#3a2418", figures.SKIN[2], 3.0, 60, True, True, None),
             ("Char4", "#e63946", "#1b1b2f", "#f2d16b", figures.SKIN[0], 5.0, 150, True, False, "#1b1b2f")]
    for (n, shirt, pants, hair, skin, pop, price, stars, dress, hat) in specs:
        kids.append(figures.simple_performer(base + n, n, shirt, pants, hair, skin, pop, price, stars, dress, hat))
    for k in kids:
        k["position"] = [0, stage.FLOOR, 0.1]
    return node("Performers", children=kids)
