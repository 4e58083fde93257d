"""Stage 1: a warung kopi (street cafe) on a wooden deck: tables, chairs, an awning roof."""
from shapes import box, mesh, node
from stage import (FLOOR, family, markers, per_level, stage_script, television, venue_seats)

SEATS_L = [-7.4, -5.9, -4.4, -2.9]
SEATS_R = [2.9, 4.4, 5.9]
SEAT_Z = 0.85
YAW = 25


def _chairs(kind):
    """Seats of one level under every seat marker."""
    out = []
    for i, x in enumerate(SEATS_L + SEATS_R):
        yaw = -YAW * 0.6 if x < 0 else YAW * 0.6
        if kind == 0:  # wooden stools
            kids = [mesh("Top", "Cylinder", (0, 0.42, 0), (0.6, 0.08, 0.6), "#c68b59", segments=12),
                    box("Leg", (0, 0.2, 0), (0.1, 0.4, 0.1), "#8f5e34")]
        elif kind == 1:  # chairs with a back
            kids = [box("Cushion", (0, 0.42, 0), (0.75, 0.1, 0.7), "#e76f51"),
                    box("Back", (0, 0.9, 0.32), (0.75, 0.85, 0.08), "#a86f42"),
                    box("Leg", (0, 0.2, 0), (0.12, 0.4, 0.12), "#6b4423")]
        else:  # cushioned armchairs
            kids = [box("Cushion", (0, 0.42, 0), (0.95, 0.22, 0.8), "#2a9d8f"),
                    box("Back", (0, 0.95, 0.36), (0.95, 0.9, 0.18), "#264653"),
                    box("ArmL", (-0.5, 0.62, 0), (0.14, 0.3, 0.8), "#264653"),
                    box("ArmR", (0.5, 0.62, 0), (0.14, 0.3, 0.8), "#264653")]
        out.append(node("Seat%d" % (i + 1), pos=(x, FLOOR, SEAT_Z), euler=(0, yaw, 0), children=kids))
    return out


def _tables(kind):
    out = []
    for i, x in enumerate([-6.65, -3.65, 3.65, 6.65]):
        if kind == 0:  # small round tables with a glass of coffee
            kids = [mesh("Top", "Cylinder", (0, 0.75, 0), (0.8, 0.06, 0.8), "#d9a066", segments=14),
                    box("Leg", (0, 0.37, 0), (0.1, 0.74, 0.1), "#6b4423"),
                    mesh("Cup", "Cylinder", (0.1, 0.86, 0), (0.14, 0.16, 0.14), "#fff3d6", segments=8)]
        elif kind == 1:  # square tables with a cloth and a teapot
            kids = [box("Top", (0, 0.75, 0), (1.0, 0.08, 0.8), "#ffffff", tex="art/awning"),
                    box("Leg", (0, 0.37, 0), (0.12, 0.74, 0.12), "#6b4423"),
                    mesh("Pot", "Sphere", (0, 0.9, 0), (0.26, 0.22, 0.26), "#2a9d8f", segments=10)]
        else:  # long tables with snacks and flowers
            kids = [box("Top", (0, 0.78, 0), (1.3, 0.1, 0.9), "#f4a261"),
                    box("LegL", (-0.5, 0.37, 0), (0.1, 0.74, 0.1), "#264653"),
                    box("LegR", (0.5, 0.37, 0), (0.1, 0.74, 0.1), "#264653"),
                    mesh("Plate", "Cylinder", (-0.25, 0.85, 0), (0.36, 0.03, 0.36), "#ffffff", segments=12),
                    mesh("Snack", "Sphere", (-0.25, 0.9, 0), (0.2, 0.1, 0.2), "#e9c46a", segments=8),
                    mesh("Vase", "Cylinder", (0.3, 0.95, 0.1), (0.12, 0.25, 0.12), "#457b9d", segments=8),
                    mesh("Flower", "Sphere", (0.3, 1.15, 0.1), (0.2, 0.2, 0.2), "#ff70a6", segments=8)]
        out.append(node("Table%d" % (i + 1), pos=(x, FLOOR, SEAT_Z - 0.1), children=kids))
    return out


def _boards(kind):
    """Boards on the wall: a chalk menu, framed pictures, a neon sign."""
    if kind == 0:
        return [box("Menu", (-2.0, 3.3, 1.72), (1.4, 1.0, 0.05), "#2b2d42"),
                box("Line1", (-2.0, 3.5, 1.69), (1.0, 0.06, 0.01), "#f4f1de", outline=0),
                box("Line2", (-2.0, 3.3, 1.69), (0.8, 0.06, 0.01), "#f4f1de", outline=0),
                box("Line3", (-2.0, 3.1, 1.69), (0.9, 0.06, 0.01), "#f4f1de", outline=0)]
    if kind == 1:
        return [box("Frame%d" % j, (-2.6 + j * 1.1, 3.35, 1.72), (0.8, 0.8, 0.05),
                    ["#ffd166", "#4cc9f0", "#ff70a6"][j]) for j in range(3)] + \
               [box("Pic%d" % j, (-2.6 + j * 1.1, 3.35, 1.69), (0.6, 0.6, 0.01),
                    ["#264653", "#e76f51", "#2a9d8f"][j], outline=0) for j in range(3)]
    return [box("Neon", (-1.8, 3.4, 1.72), (2.2, 0.7, 0.05), "#1b1b2f"),
            box("NeonText", (-1.8, 3.4, 1.69), (1.8, 0.22, 0.01), "#ff4d9d", unlit=True, outline=0),
            box("NeonLine", (-1.8, 3.15, 1.69), (1.6, 0.05, 0.01), "#4cc9f0", unlit=True, outline=0)]


def _curtains(kind):
    cols = [("#e63946", "#ffd6e0"), ("#457b9d", "#e0fbfc"), ("#ffd166", "#ff9f1c")][kind]
    out = []
    for j, wx in enumerate([-5.0, 5.0]):
        out.append(box("Left%d" % j, (wx - 0.85, 3.4, 1.7), (0.35 + 0.05 * kind, 1.5, 0.05), cols[0]))
        out.append(box("Right%d" % j, (wx + 0.85, 3.4, 1.7), (0.35 + 0.05 * kind, 1.5, 0.05), cols[0]))
        out.append(box("Top%d" % j, (wx, 4.2, 1.69), (2.1, 0.25 + 0.05 * kind, 0.05), cols[1]))
    return out


def _decor():
    """Five decorations that pile up level by level."""
    plants = [node("Plant%d" % j, pos=(x, 4.2, 1.2), children=[
        box("Cord", (0, 0.2, 0), (0.02, 0.4, 0.02), "#6b4423", outline=0),
        mesh("Pot", "Cylinder", (0, -0.05, 0), (0.3, 0.22, 0.3), "#e76f51", segments=10),
        mesh("Leaves", "Sphere", (0, -0.25, 0), (0.5, 0.4, 0.5), "#52b788", segments=10)])
        for j, x in enumerate([-8.0, 8.0, -0.9, 0.9])]
    lanterns = [mesh("Lantern%d" % j, "Sphere", (-6.5 + j * 2.6, 4.15, 0.2), (0.45, 0.55, 0.45),
                     ["#e63946", "#ffd166", "#ff70a6", "#4cc9f0", "#8ac926", "#e63946"][j], segments=10)
                for j in range(6)]
    fairy = [box("Wire", (0, 4.45, -0.3), (17, 0.02, 0.02), "#3b3b4f", outline=0)] + \
            [mesh("Bulb%d" % j, "Sphere", (-8.0 + j * 0.8, 4.38, -0.3), (0.12, 0.12, 0.12),
                  ["#fff3b0", "#ffd6e0", "#c2f0ff"][j % 3], unlit=True, outline=0, segments=6) for j in range(21)]
    bunting = [mesh("Pennant%d" % j, "Cone", (-7.5 + j * 1.0, 4.6, 0.9), (0.3, 0.36, 0.05),
                    ["#e63946", "#ffffff"][j % 2], euler=(180, 0, 0), outline=0, segments=3) for j in range(16)]
    sign = [box("SignBoard", (0, 5.35, 0.9), (3.6, 0.8, 0.12), "#6b4423"),
            box("SignFace", (0, 5.35, 0.83), (3.3, 0.6, 0.02), "#ffd166", outline=0),
            mesh("CupBody", "Cylinder", (1.2, 5.35, 0.8), (0.36, 0.4, 0.1), "#ffffff", segments=10),
            box("SignText", (-0.3, 5.35, 0.81), (2.0, 0.2, 0.01), "#6b4423", outline=0)]
    return [plants, lanterns, fairy, bunting, sign]


def _lamps(kind):
    out = []
    for j, x in enumerate([-5.5, -1.8, 1.8, 5.5]):
        if kind == 0:
            kids = [box("Cord", (0, 0.35, 0), (0.02, 0.7, 0.02), "#3b3b4f", outline=0),
                    mesh("Bulb", "Sphere", (0, 0, 0), (0.22, 0.26, 0.22), "#fff3b0", unlit=True, segments=8)]
        elif kind == 1:
            kids = [box("Cord", (0, 0.35, 0), (0.02, 0.7, 0.02), "#3b3b4f", outline=0),
                    mesh("Shade", "Cone", (0, 0.05, 0), (0.6, 0.35, 0.6), "#d4a373", segments=10),
                    mesh("Bulb", "Sphere", (0, -0.12, 0), (0.16, 0.16, 0.16), "#ffe08a", unlit=True, segments=8)]
        else:
            kids = [box("Cord", (0, 0.35, 0), (0.02, 0.7, 0.02), "#c9a227", outline=0),
                    mesh("Ring", "Cylinder", (0, 0, 0), (0.8, 0.06, 0.8), "#c9a227", segments=14)] + \
                   [mesh("Candle%d" % k, "Sphere", (0.3 * (k - 1), -0.1, 0), (0.12, 0.16, 0.12), "#fff7c2",
                         unlit=True, segments=6) for k in range(3)]
        out.append(node("Lamp%d" % (j + 1), pos=(x, 3.95, 0.2), children=kids))
    return out


def warung():
    base = "Stages/Stage1"
    scenery = node("Scenery", children=[
        box("Deck", (0, FLOOR - 0.55, 0.4), (19, 1.0, 3.6), "#a86f42", order=-1),
        box("WallTop", (0, 3.7, 1.85), (18.6, 2.2, 0.15), "#f6e3c3"),
        box("Window1", (-5.0, 3.4, 1.76), (1.7, 1.4, 0.04), "#bde0fe", outline=0.04),
        box("Window2", (5.0, 3.4, 1.76), (1.7, 1.4, 0.04), "#bde0fe", outline=0.04),
        box("PostL", (-9.1, 2.9, -0.9), (0.2, 3.6, 0.2), "#6b4423"),
        box("PostR", (9.1, 2.9, -0.9), (0.2, 3.6, 0.2), "#6b4423"),
        box("Counter", (8.0, FLOOR + 0.55, 0.9), (1.6, 1.1, 0.9), "#c68b59"),
        box("CounterTop", (8.0, FLOOR + 1.14, 0.9), (1.8, 0.08, 1.0), "#6b4423"),
        mesh("Urn", "Cylinder", (8.3, FLOOR + 1.45, 1.0), (0.35, 0.55, 0.35), "#c0c4cf", segments=10),
    ] + [box("Crate%d" % (i + 1), (x, FLOOR + 0.17, SEAT_Z), (0.55, 0.34, 0.5), "#b08968")
         for i, x in enumerate(SEATS_L + SEATS_R)])
    kids = [
        scenery,
        node("GOLantaiA", children=[box("Boards", (0, FLOOR - 0.04, 0.3), (18.4, 0.08, 3.2), "#d9a066", outline=0,
                                        texScale=(12, 2))]),
        node("GOLantaiB", children=[box("Rug", (0, FLOOR + 0.005, -0.1), (4.6, 0.02, 1.7), "#e9c46a", outline=0,
                                        texScale=(3, 1))]),
        node("GOIntAWall", children=[box("Wainscot", (0, 1.95, 1.8), (18.6, 1.55, 0.12), "#e9c99a",
                                         texScale=(12, 1))]),
        node("GOIntDDoorStair", children=[box("Door", (-8.1, 2.45, 1.72), (1.1, 2.4, 0.06), "#c68b59",
                                              texScale=(1, 2))]),
        node("GOIntBRoof", children=[box("Awning", (0, 4.85, 0.5), (19.2, 0.14, 3.0), "#d64550",
                                         euler=(-6, 0, 0), texScale=(12, 2))]),
        node("frontWindow", active=False, children=[
            box("NeonGlowL", (-5.0, 3.4, 1.73), (1.6, 1.3, 0.02), "#ff4d9d88", unlit=True, outline=0),
            box("NeonGlowR", (5.0, 3.4, 1.73), (1.6, 1.3, 0.02), "#4cc9f088", unlit=True, outline=0)]),
        per_level("GOKursi", [_chairs(k) for k in range(3)]),
        per_level("GOMeja", [_tables(k) for k in range(3)]),
        per_level("GODekorB", [_boards(k) for k in range(3)]),
        per_level("GOKorden2", [_curtains(k) for k in range(3)], active=False),
        per_level("GODekor", _decor(), active=False),
        per_level("GOLampu", [_lamps(k) for k in range(3)]),
        television((6.2, 3.4, 1.6), scale=0.85),
        markers({"posChar": (0, FLOOR, 0.1), "posSupir": (8.0, FLOOR, 1.55), "posKucing": (-1.05, FLOOR, -0.95),
                 "posKucingEvent": (-0.1, FLOOR, -1.15), "posTukangKendang": (1.45, FLOOR, -0.55),
                 "posBoxArisan": (-1.55, FLOOR, -0.75)}),
        venue_seats(SEATS_L, SEATS_R, SEAT_Z, YAW),
    ]
    textures = {}
    textures.update(family("TIntBRoofLv", "stage/warung/roofLv", 3))
    textures.update(family("TIntAWallLv", "stage/warung/wallLv", 3))
    textures.update(family("TLantaiALv", "stage/warung/floorLv", 3))
    textures.update(family("TLantaiBLv", "stage/warung/floorBLv", 3))
    textures.update(family("TLantaiAFever", "stage/warung/wallFever", 3))
    textures.update({"TLantaiBFever": "stage/warung/floorFever", "TIntBRoofFever": "stage/warung/roofFever"})
    script = stage_script(base, 1, kids, textures, (0, 1.2, -17.6))
    return node("Stage1", active=False, comps=[script], children=kids)
