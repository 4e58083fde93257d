"""The cockroach on the HUD (KecoaManager): the bug with its tap button, its body with the moving legs and
feelers, and the sandal that swats it. The driver and the like tokens are built elsewhere (figures.py,
make_main_scene.py)."""
from shapes import button_comp, image, rect, ui

ROOT = "MainUI/KecoaManager"
# Where it shows: on the bus's side panel under the driver, clear of the middle of the screen where
# taps make the singer perform and the like tokens land, and under the open upgrade panel.
AT = (390, -34)
# Frames of the first countdown (60 a second): the first cockroach comes 45 s into a game.
FIRST_COUNTDOWN = 2700
BODY = (46, 75)  # the shell's size on the screen
LEG = (30, 11)
ANTENNA = (14, 40)

# The legs' hips on the shell (x from the middle, y up from the middle) and their resting angles:
# front legs reach forward, back legs backward. Left legs are the right ones mirrored.
HIPS = [((10, 14), 35), ((12, 0), 0), ((10, -14), -35)]


def _leg(name, hip, angle, left):
    x, y = hip
    sx = -1 if left else 1
    return ui(name, rect(pivot=(0, 0.5), pos=(sx * x, y), size=LEG), [image("art/kecoaLeg")]) | {
        "scale": [sx, 1, 1], "euler": [0, 0, sx * angle]}


def _antenna(name, left):
    sx = -1 if left else 1
    return ui(name, rect(pivot=(0.8, 0), pos=(sx * 4, BODY[1] / 2 - 8), size=ANTENNA),
              [image("art/kecoaAntenna")]) | {"scale": [-sx, 1, 1], "euler": [0, 0, -sx * 12]}


def kecoa():
    legs = [_leg("LegL%d" % (i + 1), hip, a, True) for i, (hip, a) in enumerate(HIPS)]
    legs += [_leg("LegR%d" % (i + 1), hip, a, False) for i, (hip, a) in enumerate(HIPS)]
    feelers = [_antenna("AntennaL", True), _antenna("AntennaR", False)]
    body_path = ROOT + "/Kecoa/Body/"
    wiggle = {"type": "KecoaWiggle", "legs": [body_path + l["name"] for l in legs],
              "antennae": [body_path + a["name"] for a in feelers], "legSwing": 14, "antennaSwing": 9, "tempo": 3}
    body = ui("Body", rect(size=BODY), [wiggle], legs + feelers + [
        ui("Shell", rect(size=BODY), [image("art/kecoaBody")])])
    # The tap area is larger than the bug: a finger need not land on a leg.
    return ui("Kecoa", rect(size=(110, 110)),
              [image(None, "#ffffff00", raycast=True),
               button_comp([{"target": ROOT, "method": "KecoaManager.hitAndGetMoney"}]) | {"transition": "None"}],
              [ui("Shadow", rect(pos=(3, -5), size=(BODY[0] + 10, BODY[1] + 6)), [image("ui/circle", "#1c143340")]),
               body], active=False)


def sandal():
    return ui("Sandal", rect(size=(66, 114)), [], [
        ui("Shadow", rect(pos=(5, -7), size=(66, 114)), [image("art/sandal", "#1c143355")]),
        ui("Sole", rect(size=(66, 114)), [image("art/sandal")])], active=False)


def manager():
    comp = {"type": "KecoaManager", "kecoa": ROOT + "/Kecoa", "kecoaChild": ROOT + "/Kecoa/Body",
            "sandal": ROOT + "/Sandal", "timer": FIRST_COUNTDOWN}
    return ui("KecoaManager", rect(pos=AT, size=(120, 120)), [comp], [kecoa(), sandal()])


def install(objects):
    """Puts the cockroach on the HUD canvas over the stage and its counters, under the balloon and the panels."""
    main_ui = next(o for o in objects if o["name"] == "MainUI")
    kids = main_ui["children"]
    at = next(i for i, k in enumerate(kids) if k["name"] == "UIBalloonText")
    kids.insert(at, manager())
