"""The wheel of fortune: its popup (the disc of eight segments under a pointer, the glow, the
particles, the spin, claim and spin-again buttons) and its prize popup. Texts come from
assets/Localization/Assets/WheelTexts.json."""
import json
import math
import os

import hud
import shapes
from shapes import button_comp, image, node, rect, stretch, text, ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "assets", "Localization", "Assets", "WheelTexts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)

P = "PopupUI/"
NAME = "UIWheelOfFortune"
PRIZE = "UIPopupWheelPrize"
W = P + NAME
COLOR, INK = "#7b6cf6", "#1c1433"
GOLD, GOLD_INK = "#ffb703", "#8a4b00"

# The disc's diameter and where its middle stands over the panel's (canvas units).
DISC = 370
DISC_AT = (0, 2)
# Segment icons stand this share of the radius out from the middle.
ICON_RADIUS = 0.48
ICON = 62
# The segments in the order of the disc's children: child i is read under the pointer once the
# disc has turned i x 45 degrees. (sprite, isStar, isCoin, value, label)
SEGMENTS = [
    ("art/star", True, False, 5, "5"),
    ("art/coin", False, True, 1000, "1000"),
    ("art/star", True, False, 10, "10"),
    ("art/coin", False, True, 2500, "2500"),
    ("art/star", True, False, 3, "3"),
    ("art/coin", False, True, 5000, "5000"),
    ("art/star", True, False, 20, "20"),
    ("art/coin", False, True, 10000, "10000"),
]


def tr(key, size, color="#ffffff", **kw):
    """A translated static text: the Indonesian text in the scene, its key for the language switch."""
    return [text(TEXTS[key][0], size, color, **kw), {"type": "LocalizeText", "key": key}]


def particles(name, tex, color, end, burst, rate, speed, size, spread=180, gravity=0.0, lifetime=1.2):
    return node(name, comps=[{
        "type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1.0, "burst": burst,
        "emissionRate": rate, "maxParticles": burst + 30, "lifetime": lifetime, "speed": speed, "randomness": 0.5,
        "direction": [0, 1, 0], "spreadAngle": spread, "gravity": [0, gravity, 0], "size": size,
        "endSize": size * 0.4, "spin": 180, "color": color, "endColor": end, "mainTexture": tex,
        "sortingLayer": "UILayer", "sortingOrder": 12}])


def segment(i):
    sprite, star, coin, value, caption = SEGMENTS[i]
    # Clockwise from the top by i x 45 degrees, turned to face outwards.
    a = math.radians(45 * i)
    r = DISC / 2 * ICON_RADIUS
    o = ui("Segment%d" % i, rect(pos=(r * math.sin(a), r * math.cos(a)), size=(ICON, ICON)),
           [image(sprite, preserveAspect=True),
            {"type": "WheelOfFortuneToken", "isStar": star, "isCoin": coin, "value": value}],
           # Outwards of the icon, where the segment is widest; gold amounts are rewritten in the
           # game's number format when the wheel opens.
           [ui("txt_value", rect((0.5, 1), pivot=(0.5, 0), pos=(0, 0), size=(100, 32)),
               [text(caption, 25, "#ffffff", outline=INK, wrap=False)])])
    o["euler"] = [0, 0, -45 * i]
    return o


def disc():
    o = ui("RotatingWheel", rect(pos=DISC_AT, size=(DISC, DISC)), [image("wheel/disc")],
           [segment(i) for i in range(8)])
    return o


def button(name, key, onclick, pos, size, color, ink, kids=(), active=None, text_size=34):
    return ui(name, rect((0.5, 0), pivot=(0.5, 0), pos=pos, size=size),
              [image("art/button", color, raycast=True), button_comp(onclick)],
              [ui("Text", stretch((12, 8, 12, 2)), tr(key, text_size, outline=ink, wrap=False)), *kids],
              active=active)


def advert_button():
    """Spin again for an advert: a child of the claim button, so it shows only with a result."""
    badge = ui("Video", rect((1, 1), pivot=(0.5, 0.5), pos=(-80, -2), size=(150, 34)),
               [image(None, hud.RED, cornerRadius=17)],
               [ui("Text", stretch((8, 2, 8, 0)), tr("wheelBtnIklanVideo", 20, outline=hud.RED_INK, wrap=False))])
    return ui("btnIklan", rect((1, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(230, 80)),
              [image("art/button", GOLD, raycast=True), button_comp()],
              [ui("Text", stretch((12, 8, 12, 2)), tr("wheelBtnIklan", 30, outline=GOLD_INK, wrap=False)), badge])


def wheel_popup():
    glow = ui("particleStartGlow", rect(pos=DISC_AT, size=(DISC + 150, DISC + 150)),
              [image("art/sunburst", "#ffffffc0")], active=False)
    start = node("particleStart", pos=(DISC_AT[0], DISC_AT[1], -100), active=False, children=[
        particles("Stars", "fx/star", "#ffd23f", "#ff4d9d00", 10, 6, 1.2, 0.14, lifetime=1.6)])
    trail = node("particleTraill", pos=(DISC_AT[0], DISC_AT[1] + DISC / 2 - 20, -100), active=False, children=[
        particles("Sparks", "fx/star", "#ffffff", "#ffd23f00", 6, 30, 1.8, 0.1, spread=70, gravity=-3.0,
                  lifetime=0.6)])
    pointer = ui("Pointer", rect(pos=(DISC_AT[0], DISC_AT[1] + DISC / 2 + 4), size=(64, 64)),
                 [image("wheel/pointer")])
    hint = ui("txt_hint", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -62), size=(520, 34)),
              tr("wheelPetunjuk", 24, INK, bold=False))
    spin = button("btnSpin", "wheelBtnPutar", [{"target": W, "method": "WheelOfFortuneManager.spinTheWheel"}],
                  (0, 26), (260, 84), hud.GREEN, hud.GREEN_INK, text_size=40)
    claim = button("btnClaim", "wheelBtnAmbil", [{"target": W, "method": "WheelOfFortuneManager.claimReward"}],
                   (-120, 26), (260, 84), hud.GREEN, hud.GREEN_INK, kids=[advert_button()], active=False)
    comps = [{"type": "WheelOfFortuneManager", "rotatingWheel": W + "/RotatingWheel", "btnSpin": W + "/btnSpin",
              "btnClaim": W + "/btnClaim", "btnIklan": W + "/btnClaim/btnIklan",
              "particleStart": W + "/particleStart", "particleStartGlow": W + "/particleStartGlow",
              "particleTraill": W + "/particleTraill", "popupPrize": P + PRIZE,
              "winSound": "wheel_win", "speed": 10}]
    return hud.popup(NAME, ("wheelJudul", *TEXTS["wheelJudul"]), (700, 680), COLOR, content=False, close=True,
                     comps=comps, grow=0.2, extra=[hint, glow, disc(), pointer, start, trail, spin, claim])


def prize_popup():
    prize = ui("txt_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 132), size=(400, 70)),
               [image(None, "#ffe8b0", cornerRadius=34)],
               [ui("Text", stretch((20, 0, 20, 0)), [text("0", 40, "#e76f51", outline="#ffffff", wrap=False)])])
    icon = ui("icon_prize", rect(pos=(0, 64), size=(120, 120)), [image("art/star", preserveAspect=True)])
    caption = ui("txt_content", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(520, 44)),
                 tr("wheelHadiahText", 28, INK, bold=False))
    glow = ui("Glow", rect(pos=(0, 64), size=(260, 260)), [image("art/sunburst", "#ffffffb0")])
    return hud.popup(PRIZE, ("wheelHadiahJudul", *TEXTS["wheelHadiahJudul"]), (560, 520), GOLD, content=False,
                     ok=(("wheelBtnMantap", *TEXTS["wheelBtnMantap"]), hud.close_self(P + PRIZE)),
                     extra=[caption, glow, icon, prize], grow=0.3)


def install(objects):
    """Adds the wheel's popups and pictures to the scene and gives the UI manager the wheel."""
    by_name = {o["name"]: o for o in objects}
    popups = by_name["PopupUI"]["children"]
    # Feature popups come first; the prize popup after the wheel, so it is drawn over it.
    popups[0:0] = [wheel_popup(), prize_popup()]
    ui_manager = next(c for c in by_name["UI"]["components"] if c["type"] == "UIManager")
    ui_manager["UIWheelOfFortune"] = W
    objects.insert(objects.index(by_name["PopupUI"]), node("WheelArt", comps=[{"type": "WheelArt"}]))
    # The shared popup builder files its labels with the scene's texts: these are the wheel's.
    for key in [k for k in shapes.SCENE_TEXTS if k.startswith("wheel")]:
        if shapes.SCENE_TEXTS.pop(key) != TEXTS[key]:
            raise ValueError("key %s differs from WheelTexts.json" % key)
