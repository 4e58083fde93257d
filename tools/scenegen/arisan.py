"""The arisan's popups: the instruction popup the advert pays for, and the shaking popup with its
countdown, progress bar, box, glow, particles and the "Arisan Jitu" button. Their static texts go to
Localization/Assets/ArisanTexts.json (write_texts)."""
import os

import figures
import hud
import shapes
from shapes import button_comp, image, node, rect, stretch, text, ui

P = "PopupUI/"
ARISAN = P + "UIPopupArisan"
GOLD, GOLD_INK = "#ffb703", "#8a4b00"

# Texts of this module's labels, by key: [Indonesian, English]; the texts the code shows are
# keys of their own here too.
TEXTS = {
    "arisanJitu": ["Arisan Jitu", "Arisan Jitu"],
    "arisanJituBonus": ["BONUS 4X", "BONUS 4X"],
}

# The box in the popup, in canvas units: its size and where its middle stands over the panel's.
BOX_SCALE = 210
BOX_AT = (0, 28)
# The particles' sizes and speeds are world units (the popup canvas shows 4.5 of them in its height).
# They rise about 130 canvas units over the box, under the popup's title.
COIN_FOUNTAIN = {"burst": 30, "rate": 12, "speed": 3.1, "size": 0.2}
# The turning glow behind the opened box (canvas units): the costliest part of the popup to draw.
GLOW = 360


def loc(key, id_text, en_text):
    old = TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts: %s and %s" % (key, old, [id_text, en_text]))
    TEXTS[key] = [id_text, en_text]
    return {"type": "LocalizeText", "key": key}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    return [text(id_text, size, color, **kw), loc(key, id_text, en_text)]


def particles(name, tex, color, end, burst, rate, speed, size, spread=38, gravity=-6.0):
    # "Foreground" as the bus's effects are: the arisan lifts these over the interface when it opens.
    return node(name, comps=[{
        "type": "ParticleSystem", "playOnAwake": True, "looping": True, "duration": 1.0, "burst": burst,
        "emissionRate": rate, "maxParticles": burst + 24, "lifetime": 1.5, "speed": speed, "randomness": 0.45,
        "direction": [0, 1, 0], "spreadAngle": spread, "gravity": [0, gravity, 0], "size": size,
        "endSize": size * 0.6, "spin": 220, "color": color, "endColor": end, "mainTexture": tex,
        "sortingLayer": "Foreground", "sortingOrder": 4}])


def popup_box():
    """The box, drawn over the interface so that it stands in front of the panel."""
    return node("BoxArisan", pos=(BOX_AT[0], BOX_AT[1] - 0.3 * BOX_SCALE, -80), euler=(16, -24, 0),
                scale=(BOX_SCALE, BOX_SCALE, BOX_SCALE),
                comps=[figures.arisan_box_animator(),
                       {"type": "ArisanBoxAnim", "body": ARISAN + "/BoxArisan/Body",
                        "lid": ARISAN + "/BoxArisan/Body/Lid", "glow": ARISAN + "/bgEfek", "hop": 0,
                        "wobble": 14}],
                children=[figures.arisan_box_body(layer="UILayer")])


def countdown():
    return ui("txt_countdown", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(250, 56)),
              [image(None, hud.INK, cornerRadius=28), text("00:00:09", 38, "#ffffff", outline="#1c1433")])


def progress_bar():
    return ui("img_progress", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 132), size=(470, 40)),
              [image("art/gaugeBack", hud.INK)], [
                  ui("img_value", stretch((6, 6, 6, 6)),
                     [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
                  ui("txt_count", stretch((0, 2, 0, 0)), [text("0/20", 24, "#ffffff", outline="#1c1433")]),
              ])


def prize():
    """The prize pill, in the place of the bar once the box is open."""
    return ui("txt_content_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 126), size=(360, 66)),
              [image(None, "#ffe8b0", cornerRadius=32)], [
                  ui("Text", stretch((64, 0, 24, 0)), [text("0", 40, "#e76f51", outline="#ffffff")]),
                  ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(38, 0), size=(58, 58)), [image("art/coin")]),
              ], active=False)


def jitu_button():
    """"Arisan Jitu": shown once the box is open; the code gives it its texts and its payout."""
    return ui("btn_iklan", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(360, 86)),
              [image("art/button", GOLD, raycast=True), button_comp()], [
                  ui("txt", stretch((14, 10, 14, 4)), label("arisanJitu", "Arisan Jitu", "Arisan Jitu", size=36,
                                                              outline=GOLD_INK, wrap=False)),
                  ui("Bonus", rect((1, 1), pivot=(0.5, 0.5), pos=(-18, -4), size=(150, 40)),
                     [image(None, hud.RED, cornerRadius=20)],
                     [ui("txt_bonus", stretch((8, 2, 8, 0)), label("arisanJituBonus", "BONUS 4X", "BONUS 4X",
                                                                     size=24, outline=hud.RED_INK, wrap=False))]),
              ], active=False)


def shaking_popup():
    content = ui("PanelContent", stretch(), [], [
        countdown(),
        ui("txt_content", rect((0.06, 0), (0.94, 0), pivot=(0.5, 0), pos=(0, 178), size=(0, 70)),
           [text("", 28, hud.INK, bold=False)]),
        progress_bar(),
        prize(),
    ])
    glow = ui("bgEfek", rect((0.5, 0.5), pos=BOX_AT, size=(GLOW, GLOW)), [image("art/sunburst", "#ffffffd9")],
              active=False)
    fx = node("particleEfek", pos=(BOX_AT[0], BOX_AT[1] + 40, -120), active=False, children=[
        particles("Coins", "art/coin", "#ffffff", "#ffffff00", COIN_FOUNTAIN["burst"], COIN_FOUNTAIN["rate"],
                  COIN_FOUNTAIN["speed"], COIN_FOUNTAIN["size"]),
        particles("Stars", "fx/star", "#ffd23f", "#ff4d9d00", 24, 8, 2.8, 0.16, spread=70, gravity=-4.0),
    ])
    # No OK button: the popup closes by its own outcome (the failure notice, or "Arisan Jitu").
    comps = [{"type": "ArisanScript", "myBoxAnimator": ARISAN + "/BoxArisan", "particleEfek": ARISAN + "/particleEfek",
              "bgEfek": ARISAN + "/bgEfek", "arisanGetSound": "arisan_get", "shakeSound": "arisan_rattle",
              "btnIklan": ARISAN + "/btn_iklan", "myBoxArisanGO": "Cast/BoxArisan"}]
    # Its own header: the shared popup's title would come from the scene's texts.
    p = hud.popup("UIPopupArisan", ("arisanPopupTitle", "Arisan!", "Arisan!"), (680, 600), GOLD, content=False,
                  comps=comps, grow=0.25,
                  extra=[glow, content, jitu_button(), popup_box(), fx])
    return p


def instruction_popup():
    return hud.popup(
        "UIPopupTutorialArisan", ("arisanTutorialTitle", "Cara main arisan", "How the arisan works"),
        (660, 440), "#2a9d8f",
        content=("arisanTutorialText",
                 "Kocok HP-mu 20 kali sebelum waktunya habis! Bar penuh, kotak terbuka, hadiahnya buat kamu. "
                 "(Di komputer: tekan Spasi atau goyang-goyang mouse.)",
                 "Shake your phone 20 times before time runs out! A full bar opens the box and its prize is "
                 "yours. (On a computer: press Space or wiggle the mouse.)"),
        content_size=28, ok=(("arisanBtnKocok", "Siap, kocok!", "Ready, shake!"),
                             hud.close_self(P + "UIPopupTutorialArisan")))


def popups():
    """The two popups, shaking popup first (drawn under the instruction and the notices)."""
    made = [shaking_popup(), instruction_popup()]
    # The shared popup builder files its labels with the scene's texts: these are the arisan's.
    for key in [k for k in shapes.SCENE_TEXTS if k.startswith("arisan")]:
        loc(key, *shapes.SCENE_TEXTS.pop(key))
    return made


def write_texts(out, writer):
    """writer(path, texts): the scene's text writer."""
    writer(os.path.join(out, "Localization/Assets/ArisanTexts.json"), TEXTS)
