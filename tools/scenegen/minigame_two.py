"""The horn game ("MiniGame2"): a bus at the kerb, a child with an "Om telolet om!" sign beside
it, the target bar on the right and the big horn button under it, the score and the time bar at
the top, and its result popup. Its own canvas over the hidden HUD and under the shared popups."""
import json
import os

import hud
from shapes import SCENE_TEXTS, image, rect, stretch, text, ui

ROOT_PATH = "MiniGame2"
INK = hud.INK
# The bar is drawn in value units (0 at its foot, MAX_VALUE at its top), scaled onto the screen.
MAX_VALUE = 800
METER_SCALE = 0.6
METER_WIDTH = 110
SCORE_GREEN, SCORE_YELLOW, SCORE_RED = 100, 40, 0
TELOLET_TUNES = ["mg2_telolet_1", "mg2_telolet_2", "mg2_telolet_3"]

# Texts of this game, by key: [Indonesian, English]; written to MiniGameTwoTexts.json.
TEXTS = {}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    TEXTS[key] = [id_text, en_text]
    return [text(id_text, size, color, **kw), {"type": "LocalizeText", "key": key}]


def box(name, x, y, w, h, color, radius=None, sprite=None, kids=None, amin=(0.5, 0.5), pivot=(0.5, 0.5),
        active=None):
    kw = {"cornerRadius": radius} if radius else {}
    return ui(name, rect(amin, pivot=pivot, pos=(x, y), size=(w, h)), [image(sprite, color, **kw)], kids,
              active=active)


def scenery():
    clouds = []
    for i, (x, y, w) in enumerate([(-470, 270, 190), (-120, 300, 150), (250, 255, 210)]):
        clouds.append(box("Cloud%d" % (i + 1), x, y, w, w * 0.36, "#ffffff", radius=w * 0.18))
    town = []
    for i, (x, w, h, c) in enumerate([(-600, 150, 260, "#c9b8e8"), (-450, 120, 330, "#b7a6de"),
                                      (-300, 170, 220, "#d4c6ee"), (-130, 130, 300, "#c2b2e4"),
                                      (20, 160, 240, "#d8cdf0"), (180, 120, 350, "#bba9df"),
                                      (330, 180, 260, "#cfc1ec")]):
        town.append(box("Building%d" % (i + 1), x, -120 + h / 2, w, h, c, radius=10))
    return [
        ui("Sky", stretch(), [image(None, "#8fd3f4", raycast=True)]),
        box("Sun", -560, 250, 120, 120, "#ffe066", sprite="ui/circle"),
        *clouds,
        ui("Town", stretch(), [], town),
        box("Pavement", 0, -150, 3000, 70, "#d9d2c5"),
        box("Kerb", 0, -188, 3000, 12, "#b8b0a2"),
        # The road reaches down to the screen's foot, however tall the window.
        ui("Road", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                    "anchoredPosition": [0, -97], "sizeDelta": [0, -194]}, [image(None, "#4b4f5c")]),
        *[box("Lane%d" % i, -640 + i * 180, -300, 90, 10, "#f1f1e6") for i in range(8)],
    ]


def bus():
    """The bus side-on, facing right, its two horns on the roof."""
    windows = [box("Window%d" % (i + 1), -230 + i * 105, 60, 88, 70, "#d8f3ff", radius=10) for i in range(5)]
    wheels = []
    for i, x in enumerate((-190, 190)):
        wheels.append(box("Wheel%d" % (i + 1), x, -118, 96, 96, "#2b2340", sprite="ui/circle", kids=[
            box("Hub", 0, 0, 42, 42, "#c9c9d6", sprite="ui/circle")]))
    horns = []
    for i, x in enumerate((150, 215)):
        horns.append(ui("Horn%d" % (i + 1), rect(pos=(x, 146), size=(60, 26)), [], [
            box("Pipe", -8, 0, 44, 12, "#e0a526"),
            box("Bell", 22, 0, 22, 30, "#ffd166", radius=8),
        ]))
    waves = ui("HornWaves", rect(pos=(300, 185), size=(140, 90)), [], [
        ui("Arcs", stretch(), [text(")))", 64, "#ffffff", outline=INK)]),
        ui("Note", rect(pos=(50, 40), size=(60, 60)), [text("\u266b", 44, "#ffd166", outline=INK)]),
    ], active=False)
    return ui("Bus", rect(pos=(-300, -40), size=(640, 270)), [], [
        box("Shadow", 0, -160, 640, 26, "#1c143355", radius=13),
        box("Body", 0, 0, 640, 250, "#ffb703", radius=34),
        box("Roof", 0, 118, 600, 24, "#fb8500", radius=12),
        box("Stripe", 0, -30, 640, 26, "#e76f51"),
        box("Skirt", 0, -95, 640, 50, "#fb8500", radius=20),
        *windows,
        box("Windshield", 290, 48, 52, 110, "#bfe9ff", radius=14),
        box("Door", 250, -40, 56, 150, "#f4a261", radius=8, kids=[box("Glass", 0, 20, 40, 80, "#d8f3ff", radius=6)]),
        box("Lamp", 312, -62, 18, 26, "#fff3b0", radius=6),
        ui("Route", rect(pos=(-130, -63), size=(300, 40)),
           [text("TELOLET EXPRESS", 26, "#ffffff", outline="#9a3412")]),
        *horns,
        *wheels,
        waves,
    ])


def kid():
    """The child on the pavement with the sign; MiniGameTwoKid poses it from its animator."""
    K = ROOT_PATH + "/Kid/"
    anim = {"type": "Animator",
            "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Happy", "type": "trigger"}],
            "states": [{"name": "Idle", "length": 1.6, "loop": True}, {"name": "Happy", "length": 1.2, "loop": False}],
            "defaultState": "Idle",
            "transitions": [{"from": "Any", "to": "Happy", "conditions": [["Happy"]], "canTransitionToSelf": True},
                            {"from": "Any", "to": "Idle", "conditions": [["Idle"]],
                             "canTransitionToSelf": True},  # so a play's "Idle" never waits for a later cheer
                            {"from": "Happy", "to": "Idle", "exitTime": 1.0}]}
    pose = {"type": "MiniGameTwoKid", "body": K + "Body", "armL": K + "Body/ArmL", "armR": K + "Body/ArmR",
            "smile": K + "Body/Head/Smile", "mouth": K + "Body/Head/Mouth"}

    def limb(name, x, y, color, angle):
        return ui(name, rect((0.5, 0), pos=(x, y), pivot=(0.5, 1), size=(20, 70)), [image(None, color, cornerRadius=10)],
                  [box("Hand", 0, -2, 24, 24, "#f1c27d", sprite="ui/circle", amin=(0.5, 0))])

    body = ui("Body", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(90, 220)), [], [
        box("LegL", -16, 35, 22, 70, "#264653", radius=10, amin=(0.5, 0)),
        box("LegR", 16, 35, 22, 70, "#264653", radius=10, amin=(0.5, 0)),
        box("Shirt", 0, 105, 74, 84, "#2a9d8f", radius=22, amin=(0.5, 0)),
        box("Pocket", 14, 100, 18, 18, "#ffffff66", radius=4, amin=(0.5, 0)),
        limb("ArmL", -40, 140, "#2a9d8f", 0),
        limb("ArmR", 40, 140, "#2a9d8f", 0),
        box("Head", 0, 178, 70, 70, "#f1c27d", sprite="ui/circle", amin=(0.5, 0), kids=[
            box("Hair", 0, 24, 72, 30, "#3d2b1f", radius=15),
            box("Cap", 10, 34, 70, 18, "#e63946", radius=9),
            box("EyeL", -13, 2, 9, 12, "#2b2340", sprite="ui/circle"),
            box("EyeR", 13, 2, 9, 12, "#2b2340", sprite="ui/circle"),
            box("Mouth", 0, -16, 20, 6, "#c2185b", radius=3),
            box("Smile", 0, -16, 26, 16, "#c2185b", radius=8, active=False),
        ]),
    ])
    sign = ui("Sign", rect((0.5, 0), pivot=(0.5, 0), pos=(92, 0), size=(140, 290)), [], [
        box("Stick", 0, 100, 10, 200, "#9b6a43", amin=(0.5, 0)),
        ui("Board", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 190), size=(140, 96)),
           [image(None, "#ffffff", cornerRadius=12)],
           [ui("Text", stretch((8, 6, 8, 6)), label("mg2Sign", "Om telolet om!", "Om telolet om!", size=24,
                                                      color="#e63946", outline=None))]),
    ])
    return ui("Kid", rect((0.5, 0.5), pivot=(0.5, 0), pos=(180, -175), size=(120, 240)), [anim, pose],
              [body, sign])


def meter():
    """The vertical bar: the target band (red under yellow under green) and the control bar over it."""
    w = METER_WIDTH
    band = lambda name, color, width: ui(name, rect(pos=(0, 0), size=(width, 100)), [image(None, color)])
    target = ui("imageTarget", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, MAX_VALUE / 2), size=(w, 10)), [], [
        band("red", "#e63946d9", w), band("yellow", "#ffd166", w), band("green", "#2ecc71", w)])
    control = ui("imageControl", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(w * 0.45, MAX_VALUE)),
                 [image("art/panelFlat", "#ffffff", imageType="Filled", fillMethod="Vertical", fillAmount=0)])
    return ui("Meter", rect(pivot=(0.5, 0.5), pos=(540, -10), size=(w, MAX_VALUE)), [], [
        ui("Frame", stretch((-14, -14, -14, -14)), [image(None, "#3b2f63e6", raycast=True, cornerRadius=24)]),
        ui("Track", stretch(), [image(None, "#1c1433", cornerRadius=10)]),
        # The band's outer stripes reach past the bar's ends: the window keeps them on it.
        ui("Window", stretch(), [{"type": "RectMask2D"}], [target, control]),
    ])


def top_bar():
    return [
        ui("ui_Score", rect((0, 1), pivot=(0, 1), pos=(20, -16), size=(250, 66)), [], [
            ui("BG", stretch(), [image("art/panel", hud.PANEL)]),
            ui("Label", rect((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(90, 50)),
               label("mg2Skor", "Skor", "Score", size=24, color="#ffd166", outline=INK, align="MiddleLeft")),
            ui("txt_score", stretch((104, 4, 14, 4)), [text("0", 38, "#ffffff", outline="#1c1433",
                                                             align="MiddleLeft")]),
        ]),
        ui("ui_Time", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -24), size=(420, 50)), [], [
            ui("Track", stretch(), [image("art/gaugeBack", hud.PANEL)]),
            ui("imgTimer", stretch((6, 7, 6, 7)),
               [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=1)]),
            ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(62, 62)),
               [image("ui/circle", "#2a9d8f")],
               [ui("Glyph", stretch((0, 4, 0, 0)), [text("\u25d4", 34, "#ffffff", outline=INK)])]),
        ]),
        ui("Title", rect((1, 1), pivot=(1, 1), pos=(-24, -20), size=(300, 60)),
           label("mg2Judul", "Om Telolet Om!", "Om Telolet Om!", size=36, color="#fff3b0", outline="#9a3412")),
    ]


def horn_button():
    return ui("btnTelolet", rect((1, 0), pivot=(0.5, 0.5), pos=(-280, 110), size=(190, 190)),
              [image("ui/circle", "#e63946", raycast=True), {"type": "MiniGame2Button"}], [
        ui("Ring", stretch((12, 12, 12, 12)), [image("ui/circle", "#ff6b6b")]),
        ui("Glyph", rect(pos=(0, 26), size=(180, 80)), [text("\u266b", 64, "#ffffff", outline=INK)]),
        ui("Text", rect(pos=(0, -38), size=(180, 50)),
           label("mg2Tombol", "TELOLET!", "TELOLET!", size=34, outline="#8a1f2b", wrap=False)),
    ])


def hint():
    return ui("Hint", rect((0.5, 0), pivot=(0.5, 0), pos=(-190, 24), size=(760, 54)),
              [image(None, "#1c1433b3", cornerRadius=27)],
              [ui("Text", stretch((20, 4, 20, 4)),
                  label("mg2Petunjuk", "Tahan klaksonnya, lepas pas bar masuk zona hijau!",
                        "Hold the horn and let go when the bar is in the green!", size=24, outline=INK))])


def result_popup():
    name = "UIPopupHasilMiniGame2"
    score = ui("txt_score", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150), size=(360, 80)),
               [text("0", 64, "#e76f51", outline="#fff7ea")])
    caption = ui("Caption", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -92), size=(440, 44)),
                 label("mg2SkorKamu", "Skor kamu", "Your score", size=28, color=INK))
    prize = ui("txt_content_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(300, 64)),
               [image(None, "#ffe8b0", cornerRadius=32)],
               [ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(36, 0), size=(58, 58)), [image("art/star")]),
                ui("Text", stretch((72, 0, 16, 0)), [text("0", 40, "#e76f51", align="MiddleLeft")])])
    p = hud.popup(name, ("mg2Hasil", "Telolet selesai!", "Horn time's up!"), (620, 440), "#e76f51",
                  content=False, ok=(("mg2BtnPulang", "Balik ke bus", "Back to the bus"), None),
                  extra=[caption, score, prize])
    # The shared popup builder files its captions with the scene's texts: they belong to this game.
    for k in [k for k in SCENE_TEXTS if k.startswith("mg2")]:
        TEXTS[k] = SCENE_TEXTS.pop(k)
    return p


def mini_game_two():
    R = ROOT_PATH + "/"
    game = {"type": "MiniGame2", "imgTimer": R + "ui_Time/imgTimer", "txtScore": R + "ui_Score/txt_score",
            "teloletKidAnimator": R + "Kid", "prefabScoreGet": "prefab:Prefabs/MiniGame2/ScoreGet",
            "prefabVfxGet": "prefab:Prefabs/MiniGame2/VfxGet", "scoreGreen": SCORE_GREEN,
            "scoreYellow": SCORE_YELLOW, "scoreRed": SCORE_RED, "maxValue": MAX_VALUE,
            "imageTarget": R + "Meter/Window/imageTarget", "imageControl": R + "Meter/Window/imageControl",
            "effectsParent": R + "Meter",
            "tombolTelolet": R + "btnTelolet", "popupHasil": R + "UIPopupHasilMiniGame2",
            "hornWaves": R + "Bus/HornWaves", "mySound": R + "HornSound",
            "startSound": "mg2_start", "successSound": "mg2_cheer", "failSound": "mg2_fail",
            "teloletSounds": TELOLET_TUNES, "timeGameOverAwal": 1400, "speed": 5}
    meter_node = meter()
    meter_node["scale"] = [METER_SCALE, METER_SCALE, 1]
    kids = scenery() + [bus(), kid(), meter_node, horn_button(), hint()] + top_bar() + [
        ui("HornSound", rect(size=(1, 1)), [{"type": "AudioSource", "enabled": False, "clip": TELOLET_TUNES[0], "loop": True,
                                             "playOnAwake": True}]),
        result_popup(),
    ]
    return {"name": ROOT_PATH, "layer": "UI", "active": False,
            # Over the hidden HUD, under the shared popups (the quit question still shows over it); the whole
            # 1280x720 layout fits any window, a tall one gains sky and road.
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 12,
                            "sortingOrder": 5, "scaleMode": "Expand"}, {"type": "GraphicRaycaster"}, game],
            "children": kids}


def score_get():
    return {"name": "ScoreGet", "layer": "UI", "components": [rect((0.5, 0), pos=(0, 0), size=(260, 90))],
            "children": [ui("Text", stretch(), [text("+0", 80, "#fff3b0", outline="#1e7a45", wrap=False)])]}


def vfx_get():
    stars = [box("Star%d" % i, x, y, s, s, "#ffffff", sprite="art/star")
             for i, (x, y, s) in enumerate([(-120, 40, 70), (120, 50, 60), (-80, -70, 50), (95, -60, 64),
                                            (0, 110, 56)])]
    return {"name": "VfxGet", "layer": "UI", "components": [rect((0.5, 0), pos=(0, 0), size=(320, 320))],
            "children": [ui("Burst", stretch(), [image("art/sunburst", "#ffffffcc")])] + stars}


def write_assets(out, write, write_texts):
    """The templates and the texts of this game."""
    write(os.path.join(out, "Prefabs/MiniGame2/ScoreGet.json"), score_get())
    write(os.path.join(out, "Prefabs/MiniGame2/VfxGet.json"), vfx_get())
    mini_game_two()  # collects TEXTS even when the scene was left out
    write_texts(os.path.join(out, "Localization/Assets/MiniGameTwoTexts.json"), TEXTS)
