"""The first-run tutorial: its own canvas over the HUD with the dark background and its hole, the
animated hand, the driver who talks the player through, and one card per step ("Tut01" ...), in
step order. Its texts go to Localization/Assets/TutorialTexts.json."""
import os

import hud
from shapes import button_comp, image, rect, stretch, text, ui

ROOT = "Tutorial"
INK = hud.INK
PAPER = hud.PAPER
DARK = "#1c1433bf"
PINK = "#ff4d9d"

TEXTS = {}

# A card: where it sits over the bottom middle of the screen and what its hole shows.
CARD_SIZE = (700, 150)
CARD_Y = 118       # canvas units over the bottom edge
CARD_Y_HIGH = 250  # the cards that point at the tab bar stand over it
CARD_X = 90        # right of the middle: the driver stands at the card's left

# The hand's fingertip over the stage, right of the singer, clear of the cards.
HAND_AT = (170, 40)

NEXT = ("tutBtnLanjut", "Lanjut", "Next")

# (key, Indonesian, English) of each step, the second line when the step has one, what advances it
# ("input" or a control's caption), what the hole shows and where the card stands.
STEPS = [
    dict(text=("tut01", "Halo, aku Pak Supir! Ayo ngamen: ketuk layar buat nyanyi.",
               "Hi, I'm the driver! Let's busk: tap the screen to sing.")),
    dict(text=("tut02", "Penumpang suka! Tiap lagu bikin mereka makin puas.",
               "The passengers love it! Every song makes them happier.")),
    dict(text=("tut03", "Puas berarti bayar lebih. Ketuk terus, 20 kali!",
               "Happy means they pay more. Keep tapping, 20 times!"),
         line=("tut03b", "Mantap, terus ketuk!", "Great, keep tapping!")),
    dict(text=("tut04", "Ini emasmu. Penumpang bayar ongkos plus kepuasannya waktu turun.",
               "This is your gold. Passengers pay their fare plus their happiness when they get off."),
         control=NEXT, focus=dict(target="MainUI/ui_Duit", padding=8)),
    dict(text=("tut05", "Sekarang bikin satu bus joget: ketuk 50 kali!",
               "Now get the whole bus dancing: tap 50 times!")),
    dict(text=("tut06", "Tiap lagu ngisi bar FEVER. Kalau penuh, bayaranmu berlipat!",
               "Every song fills the FEVER bar. When it is full, your pay multiplies!"),
         control=NEXT, focus=dict(target="MainUI/ui_Fever", padding=8)),
    dict(text=("tut07", "Goyang HP-mu! (Di komputer: tombol Spasi.)",
               "Shake your phone! (On a computer: the Space key.)"),
         line=("tut07b", "Goyangan 4 kali lebih kuat dari ketukan!", "A shake is 4 times a tap!")),
    dict(text=("tut08", "Bintang itu langka. Pakai buat penyanyi dan panggung baru.",
               "Stars are rare. Spend them on new singers and stages."),
         control=NEXT, focus=dict(target="MainUI/ui_Stars", padding=8)),
    dict(text=("tut09", "Kucing keberuntungan ini bikin tiap lagu dua kali lipat!",
               "This lucky cat doubles every song you sing!"),
         control=NEXT, focus=dict(target="Cast/KucingKeberuntungan", worldOffset=[0, 0.3, 0],
                                  worldSize=[130, 130])),
    dict(text=("tut10", "Goyang lagi, 20 kali!", "Shake again, 20 times!"),
         line=("tut10b", "Terus, sampai busnya goyang!", "Keep going, rock the bus!")),
    dict(text=("tut11", "Ini kamu! Makin terkenal, makin banyak emas tiap lagu.",
               "That's you! The more popular you are, the more gold each song brings."),
         control=NEXT, focus=dict(target="Performers/Char0", worldOffset=[0, 1.0, 0], worldSize=[170, 250])),
    dict(text=("tut12", "Di bawah ada upgrade penyanyi, bus dan rute, juga toko dan misi.",
               "Down here: upgrades for the singer, the bus and the route, the shop and missions."),
         control=NEXT, high=True, focus=dict(target="MainUI/BottomBar", padding=46)),
    dict(text=("tut13", "Selesaikan misi, lalu klaim hadiahnya!", "Finish missions, then claim their prizes!"),
         control=NEXT, high=True, focus=dict(target="MainUI/btn_tabMission", padding=8)),
    dict(text=("tut14", "Ketuk dan goyang sampai bar FEVER lewat tiga perempat!",
               "Tap and shake until the FEVER bar is past three quarters!")),
    dict(text=("tut15", "Dikit lagi... penuhi barnya, FEVER!", "Almost there... fill it up for FEVER!")),
    dict(text=("tut16", "Keren! Tiap hari ada hadiah buatmu. Yuk buka hadiah hari ini!",
               "Awesome! A gift waits for you every day. Let's open today's!"),
         control=("tutBtnHadiah", "Buka hadiah", "Open gift"),
         also=[{"target": "UI", "method": "UIManager.showUIPopupDailyReward"}]),
]


def loc(key, id_text, en_text):
    old = TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts: %s and %s" % (key, old, [id_text, en_text]))
    TEXTS[key] = [id_text, en_text]
    return {"type": "LocalizeText", "key": key}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    return [text(id_text, size, color, **kw), loc(key, id_text, en_text)]


def hole():
    """The dark background: four panels around the hole (they catch the taps) and a frame on its edge."""
    panels = [ui(n, rect((0, 0), pivot=(0, 0), size=(0, 0)), [image(None, DARK, raycast=True)])
              for n in ("Left", "Right", "Bottom", "Top")]
    bars = [ui("Bar" + n, rect(lo, hi, pivot=pv, size=sz), [image(None, "#ffd166")])
            for n, lo, hi, pv, sz in (("Top", (0, 1), (1, 1), (0.5, 0), (12, 6)),
                                       ("Bottom", (0, 0), (1, 0), (0.5, 1), (12, 6)),
                                       ("Left", (0, 0), (0, 1), (1, 0.5), (6, 0)),
                                       ("Right", (1, 0), (1, 1), (0, 0.5), (6, 0)))]
    frame = ui("Frame", rect((0, 0), size=(10, 10)), [], bars, active=False)
    return ui("BGBlack", stretch(), [{"type": "TutorialHole"}], panels + [frame], active=False)


def hand():
    x, y = HAND_AT
    states = [{"name": "Swipe", "length": 1.4, "loop": True}, {"name": "Shake", "length": 0.45, "loop": True}]
    # A trigger always restarts its state, so a trigger is never left waiting.
    trans = [{"from": "Any", "to": s["name"], "conditions": [[s["name"]]], "canTransitionToSelf": True}
             for s in states]
    animator = {"type": "Animator", "parameters": [{"name": "Swipe", "type": "trigger"},
                                                   {"name": "Shake", "type": "trigger"}],
                "states": states, "defaultState": "Swipe", "transitions": trans}
    phone = ui("Phone", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -8), size=(64, 112)), [image("art/tutPhone")], [
        ui("Marks", rect((0.5, 0.5), pos=(0, 8), size=(150, 75)), [image("art/tutShakeMarks")])], active=False)
    grip = ui("Grip", rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, 0), size=(100, 132)), [], [
        phone,
        ui("Hand", stretch(), [image("art/tutHand")]),
    ])
    ripple = ui("Ripple", rect((0.5, 0.5), pos=(0, 0), size=(70, 70)), [image("ui/ring", "#fff3b0")],
                active=False)
    return ui("InstructionHand", rect((0.5, 0.5), pos=(x, y), size=(10, 10)),
              [animator, {"type": "TutorialHand", "swipeWidth": 90, "shakeAngle": 20}], [ripple, grip],
              active=False)


def driver():
    """The driver beside the cards: he waves in when the tutorial first shows, then nods along."""
    states = [{"name": "Away", "length": 1.0, "loop": True},
              {"name": "Opening", "length": 1.2, "loop": False},
              {"name": "Talk", "length": 1.6, "loop": True}]
    trans = [{"from": "Any", "to": "Opening", "conditions": [["Opening"]]},
             {"from": "Opening", "to": "Talk", "exitTime": 1.0}]
    animator = {"type": "Animator", "parameters": [{"name": "Opening", "type": "trigger"}], "states": states,
                "defaultState": "Away", "transitions": trans}
    w, _ = CARD_SIZE
    at = (CARD_X - w / 2 - 78, CARD_Y - 14)
    figure = ui("Figure", rect((0.5, 0), pivot=(0.5, 0), pos=at, size=(150, 230)), [animator], [
        ui("Body", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(150, 110)), [image("art/tutSupirBody")]),
        ui("Head", rect((0.5, 0), pivot=(0.5, 0.1), pos=(0, 96), size=(120, 124)), [image("art/tutSupirHead")]),
        # In front of the body: raised while he waves, hanging at his side while he talks.
        ui("Arm", rect((0.5, 0), pivot=(0.5, 0.08), pos=(-56, 78), size=(48, 110)), [image("art/tutSupirArm")]),
    ])
    return ui("SupirTutorial", stretch(), [{"type": "SupirScriptTutorial", "myAnimator": ROOT + "/SupirTutorial/Figure",
                                            "slideFrom": -260}], [figure])


def card(i, step, count):
    name = "Tut%02d" % (i + 1)
    w, h = CARD_SIZE
    y = CARD_Y_HIGH if step.get("high") else CARD_Y
    control = step.get("control")
    right = 250 if control else 34
    kids = [
        ui("Shadow", stretch((4, -10, 4, 8)), [image(None, "#1c143366", cornerRadius=30)]),
        ui("Panel", stretch(), [image(None, PAPER, cornerRadius=28)]),
        # The balloon's tail, towards the driver.
        {**ui("Tail", rect((0, 0), pivot=(0.5, 0.5), pos=(2, 44), size=(34, 34)), [image(None, PAPER)]),
         "euler": [0, 0, 45]},
        ui("txt_step", rect((0, 1), pivot=(0, 0.5), pos=(26, 0), size=(84, 34)),
           [image(None, PINK, cornerRadius=17)],
           [ui("Text", stretch(), [text("%d/%d" % (i + 1, count), 20, "#ffffff", outline=INK)])]),
        ui("txt_content", stretch((34, 50 if step.get("line") else 22, right, 22)),
           label(*step["text"], size=28, color=INK, bold=False)),
    ]
    if step.get("line"):
        kids.append(ui("instructions", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(-(right - 34) / 2.0, 12),
                                            size=(-(34 + right), 36)),
                       label(*step["line"], size=26, color=PINK, outline=None), active=False))
    if control:
        click = [{"target": ROOT, "method": "TutorialScript.setNextTutorialStep"}] + step.get("also", [])
        kids.append(ui("btn_next", rect((1, 0.5), pivot=(1, 0.5), pos=(-22, 0), size=(206, 72)),
                       [image("art/button", hud.GREEN, raycast=True), button_comp(click)],
                       [ui("Text", stretch((10, 8, 10, 2)),
                           label(*control, size=30, outline=hud.GREEN_INK, wrap=False))]))
    comps = []
    if step.get("focus"):
        comps.append(dict({"type": "TutorialFocus"}, **step["focus"]))
    return ui(name, rect((0.5, 0), pivot=(0.5, 0), pos=(CARD_X, y), size=(w, h)), comps, kids, active=False)


def tutorial():
    cards = [card(i, s, len(STEPS)) for i, s in enumerate(STEPS)]
    return {"name": ROOT, "layer": "UI", "active": False,
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 12,
                            "sortingOrder": 5, "scaleMode": "Expand"}, {"type": "GraphicRaycaster"},
                           {"type": "TutorialScript", "BGBlack": ROOT + "/BGBlack",
                            "instructionAnimation": ROOT + "/InstructionHand"}],
            "children": [hole(), hand(), driver()] + cards}


def write_texts(out, writer):
    """writer(path, texts): the scene's text writer."""
    writer(os.path.join(out, "Localization/Assets/TutorialTexts.json"), TEXTS)
