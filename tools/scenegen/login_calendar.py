"""The login calendar: a board of 31 day tokens with the claim button, the "new" marker and the
tooltip, and the prize popup shown after a claim. Static texts go to
Localization/Assets/CalendarTexts.json (write_texts)."""
import os

import hud
import shapes
from shapes import button_comp, image, rect, stretch, text, ui

P = "PopupUI/"
CALENDAR = P + "UIPopupDailyReward"
PRIZE = P + "UIPopupDailyRewardPrize"
BOARD = CALENDAR + "/Board"
GOLD, GOLD_INK = "#ffb703", "#8a4b00"

TEXTS = {}

# The board: seven days a row, tokens and steps in canvas units.
COLUMNS = 7
TOKEN = 74
STEP = 82
ROWS = 5
BOARD_SIZE = (COLUMNS * STEP, ROWS * STEP)

# The special days, by index (day = index + 1). The television is day 7: a cloud save restores it
# with a counter above 6.
SPECIAL = {6: ("tv", "art/calendarTV"), 13: ("duit14", "art/calendarMoneyBag"),
           20: ("duit21", "art/calendarMoneyBag"), 30: ("mbakorea", "art/calendarPerformer")}
DAYS = 31


def multiplier(i):
    """Gold days pay more each week: 1 in the first, up to 5 in the last."""
    return 1 + i // COLUMNS


def loc(key, id_text, en_text):
    old = TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts: %s and %s" % (key, old, [id_text, en_text]))
    TEXTS[key] = [id_text, en_text]
    return {"type": "LocalizeText", "key": key}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    return [text(id_text, size, color, **kw), loc(key, id_text, en_text)]


def slot(i):
    """The middle of day i's token on the board, from its top-left corner."""
    col, row = i % COLUMNS, i // COLUMNS
    return (col * STEP + STEP / 2, -(row * STEP + STEP / 2))


def token(i):
    special = SPECIAL.get(i)
    name, sprite = special if special else ("", "art/coin")
    colour = "#ffe8b0" if special else "#fff6e0"
    comp = {"type": "PopupDailyRewardToken", "prizeMultiplier": multiplier(i), "specialPrize": bool(special),
            "prizeNameID": name}
    kids = [
        ui("icon", rect((0.5, 0.5), pos=(0, 4), size=(46, 46)), [image(sprite)]),
        ui("txt_day", rect((0, 1), pivot=(0, 1), pos=(6, -2), size=(40, 22)),
           [text(str(i + 1), 18, hud.INK, align="UpperLeft", wrap=False)]),
    ]
    if not special:
        kids.append(ui("txt_times", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 2), size=(70, 20)),
                       [text("x%d" % multiplier(i), 16, GOLD_INK, wrap=False)]))
    kids.append(ui("img_claim", rect((0.5, 0.5), pos=(0, 0), size=(58, 58)), [image("art/calendarClaimed")],
                   active=False))
    return ui("Day%02d" % (i + 1), rect((0, 1), pivot=(0.5, 0.5), pos=slot(i), size=(TOKEN, TOKEN)),
              [image("art/panelFlat", colour, raycast=True, cornerRadius=16), button_comp(), comp], kids)


def board():
    w, h = BOARD_SIZE
    marker = ui("imgBaru", rect((0, 1), pivot=(0.5, 0.5), pos=slot(0), size=(TOKEN + 14, TOKEN + 14)),
                [image(None, "#ff4d9d", cornerRadius=20)], active=False)
    tip = ui("toolTips", rect((0, 1), pivot=(0.5, 0), pos=(w / 2, -h / 2), size=(300, 96)),
             [image("art/balloon", "#ffffff", raycast=True), button_comp(hud.close_self(BOARD + "/toolTips"))],
             [ui("Text", stretch((16, 18, 16, 10)), [text("", 22, hud.INK, bold=False)])], active=False)
    content = ui("Content", stretch(), [], [token(i) for i in range(DAYS)])
    # The marker glows behind the tokens, the tooltip stands over them; all sit on the board's top-left corner.
    return ui("Board", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -84), size=(w, h)), [], [marker, content, tip])


def calendar_popup():
    w, h = BOARD_SIZE
    size = (w + 80, h + 84 + 112)
    comps = [{"type": "PopupDailyReward", "popupPrize": PRIZE, "contentGO": BOARD + "/Content",
              "toolTips": BOARD + "/toolTips", "imgBaru": BOARD + "/imgBaru", "claimedSound": "upgrade"}]
    claim = hud.popup_button("btn_claim", ("calendarBtnKlaim", "Ambil hadiah", "Claim the prize"), None,
                             (0.26, 0.74), GOLD, GOLD_INK)
    return hud.popup("UIPopupDailyReward", ("calendarTitle", "Hadiah harian", "Daily gifts"), size, GOLD,
                     content=False, close=True, comps=comps, grow=0.1, extra=[board(), claim])


def prize_popup():
    return hud.popup("UIPopupDailyRewardPrize", ("calendarPrizeTitle", "Hadiah hari ini!", "Today's prize!"),
                     (560, 440), GOLD, content=False, ok=(hud.OKE, hud.close_self(PRIZE)), extra=[
                         ui("Glow", rect((0.5, 0.5), pos=(0, 50), size=(230, 230)),
                            [image("art/sunburst", "#ffffffc0")]),
                         ui("icon_prize", rect((0.5, 0.5), pos=(0, 50), size=(130, 130)), [image("art/coin")]),
                         ui("txt_prize", rect((0.1, 0), (0.9, 0), pivot=(0.5, 0), pos=(0, 120), size=(0, 60)),
                            [text("", 40, "#e76f51", outline="#ffffff", wrap=False)]),
                     ], grow=0.3)


def popups():
    """The calendar and, over it, its prize popup."""
    made = [calendar_popup(), prize_popup()]
    for key in [k for k in shapes.SCENE_TEXTS if k.startswith("calendar")]:
        loc(key, *shapes.SCENE_TEXTS.pop(key))
    return made


def ui_manager_refs():
    return {"UIPopupDailyReward": CALENDAR}


def write_texts(out, writer):
    """writer(path, texts): the scene's text writer."""
    writer(os.path.join(out, "Localization/Assets/CalendarTexts.json"), TEXTS)
