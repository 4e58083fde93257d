"""The options popup (the four switches and the analytics switch, the account with the cloud and
board buttons, the entries to the language, statistics and credits), the statistics popup with its
chart of gold per minute, the credits popup, and the record of play the statistics read. Texts come
from assets/Localization/Assets/OptionsTexts.json."""
import json
import os

import hud
import shapes
from hud import INK, P, popup, popup_button
from shapes import button_comp, image, label, rect, stretch, text, ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "assets", "Localization", "Assets", "OptionsTexts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)
PREFIXES = ("options", "stats", "credits")

OPTION = P + "UIPopupOption"
STATS = P + "UIPopupStats"
CREDITS = P + "UIPopupCredits"
COLOR = "#7b6cf6"
ON, OFF = "#2ecc71", "#9a90b8"
PLATE = "#f3e6d0"
# The chart has one bar per minute of the last hour of play (PlayRecord::kMinutes).
CHART_MINUTES = 60
RECORD = "Managers"


def t(key):
    return (key,) + tuple(TEXTS[key])


def ui_call(method, arg=None):
    call = {"target": "UI", "method": "UIManager." + method}
    if arg is not None:
        call["arg"] = arg
    return call


# --- options -------------------------------------------------------------------------------------

SWITCHES = [  # (button, glyph, caption key, method)
    ("btn_music", "\u266b", "optionsMusic", "toggleMusic"),
    ("btn_sound", "\u266a", "optionsSound", "toggleSound"),
    ("btn_vibrate", "\u224b", "optionsVibrate", "toggleVibrate"),
    ("btn_vfx", "\u2604", "optionsVfx", "toggleVfx"),
    ("btn_analytics", "\u2139", "optionsAnalytics", "toggleAnalytics"),
]


def state_pill(name, key, color, active):
    return ui(name, rect((0.08, 0), (0.92, 0), pivot=(0.5, 0.5), pos=(0, 2), size=(0, 28)),
              [image(None, color, cornerRadius=14)],
              [ui("Text", stretch((4, 2, 4, 0)), label(*t(key), size=17, outline=INK, wrap=False))],
              active=active)


def switch(index, name, glyph, caption, method):
    """One switch: the button whose sprite the code changes, its glyph and caption, and the pill
    that says whether it is on."""
    lo, hi = 0.03 + 0.94 * index / len(SWITCHES), 0.03 + 0.94 * (index + 1) / len(SWITCHES)
    return ui(name, rect((lo, 1), (hi, 1), pivot=(0.5, 1), pos=(0, -98), size=(-8, 118)),
              [image("art/panelBorder", COLOR, raycast=True), button_comp([ui_call(method)])], [
                  ui("Icon", stretch((0, 50, 0, 6)), [text(glyph, 44, "#ffffff", outline=INK)]),
                  ui("Label", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 22), size=(-4, 26)),
                     label(*t(caption), size=18, outline=INK, wrap=False)),
                  state_pill("StateOn", "optionsOn", ON, True),
                  state_pill("StateOff", "optionsOff", OFF, False),
              ])


def small_button(name, caption, onclick, anchors, y, color):
    return popup_button(name, t(caption), onclick, anchors, color=color, outline=INK, y=y, height=56, size=22)


def account():
    """"GoogleContent": the account's name and the cloud and board buttons."""
    return ui("GoogleContent", rect((0.05, 1), (0.95, 1), pivot=(0.5, 1), pos=(0, -244), size=(0, 212)),
              [image(None, PLATE, cornerRadius=22)], [
                  ui("txt_caption", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-24, 28)),
                     label(*t("optionsAccount"), size=22, color="#7a6a9a", bold=False)),
                  ui("txt_username", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -34), size=(-24, 40)),
                     [text("", 30, INK)]),
                  small_button("btn_saveCloud", "optionsSaveCloud", [ui_call("saveDataToCloudManual")],
                               (0.04, 0.49), 74, "#2a9d8f"),
                  small_button("btn_loadCloud", "optionsLoadCloud", [ui_call("loadDataFromCloudManual")],
                               (0.51, 0.96), 74, "#4cc9f0"),
                  small_button("btn_leaderboard", "optionsLeaderboard", [ui_call("postScoreToLeaderboard")],
                               (0.04, 0.49), 10, "#ffb703"),
                  small_button("btn_achievements", "optionsAchievements", [ui_call("showAchievementsBoard")],
                               (0.51, 0.96), 10, "#e76f51"),
              ])


def options_popup():
    entries = [
        ("btn_language", "optionsLanguage", "showPopupLanguage", "#2a9d8f"),
        ("btn_stats", "optionsStats", "showPopupStats", "#ff70a6"),
        ("btn_credits", "optionsCredits", "showPopupCredits", "#ffb703"),
    ]
    extra = [switch(i, *s) for i, s in enumerate(SWITCHES)] + [account()]
    for i, (name, caption, method, color) in enumerate(entries):
        lo, hi = 0.05 + 0.9 * i / 3, 0.05 + 0.9 * (i + 1) / 3
        b = popup_button(name, t(caption), [ui_call(method)], (lo, hi), color=color, outline=INK, y=26, height=70,
                         size=26)
        b["components"][0]["sizeDelta"][0] = -14
        extra.append(b)
    return popup("UIPopupOption", t("optionsTitle"), (800, 600), COLOR, content=False, close=True, grow=0.1,
                 comps=[{"type": "OptionsPopup", "txtUsername": OPTION + "/GoogleContent/txt_username",
                         "btnLoadCloud": OPTION + "/GoogleContent/btn_loadCloud"}],
                 extra=extra)


# --- statistics ----------------------------------------------------------------------------------

STAT_ROWS = [  # (value object, caption key), top to bottom
    ("coinData", "statsGold"),
    ("starsData", "statsStars"),
    ("popularityData", "statsPopularity"),
    ("totalTarifData", "statsTarif"),
    ("playTimeData", "statsPlayTime"),
    ("goldEarnedData", "statsGoldEarned"),
]
ROW = 38
ROWS_TOP = -92


def stat_row(i, name, caption):
    y = ROWS_TOP - i * ROW
    return [
        ui("lbl_" + name, rect((0.07, 1), (0.56, 1), pivot=(0.5, 1), pos=(0, y), size=(0, ROW)),
           label(*t(caption), size=24, color="#7a6a9a", bold=False, align="MiddleLeft", wrap=False)),
        ui(name, rect((0.56, 1), (0.93, 1), pivot=(0.5, 1), pos=(0, y), size=(0, ROW)),
           [text("0", 26, INK, align="MiddleRight", wrap=False)]),
    ]


def chart(top):
    bars = []
    for i in range(CHART_MINUTES):
        lo, hi = i / float(CHART_MINUTES), (i + 1) / float(CHART_MINUTES)
        bars.append(ui("b%02d" % i, rect((lo, 0), (hi, 0), pivot=(0.5, 0), pos=(0, 0), size=(-1.5, 0)),
                       [image(None, "#ffb703" if i < CHART_MINUTES - 1 else "#ff4d9d")]))
    path = STATS + "/Chart"
    return ui("Chart", stretch((34, 34, 34, top)), [image(None, PLATE, cornerRadius=22)], [
        ui("txt_title", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-32, 26)),
           label(*t("statsChartTitle"), size=20, color="#7a6a9a", bold=False, align="MiddleLeft", wrap=False)),
        ui("txt_peak", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -30), size=(-32, 24)),
           [text("", 20, INK, align="MiddleLeft", wrap=False)]),
        ui("Bars", stretch((16, 30, 16, 58)), [image(None, "#e9d8bd"),
                                               {"type": "GoldChart", "record": RECORD, "peakLabel": path + "/txt_peak",
                                                "bars": [path + "/Bars/b%02d" % i for i in range(CHART_MINUTES)]}],
           bars),
        ui("txt_start", rect((0, 0), (0.5, 0), pivot=(0, 0), pos=(16, 4), size=(-16, 24)),
           label(*t("statsChartStart"), size=17, color="#7a6a9a", bold=False, align="MiddleLeft", wrap=False)),
        ui("txt_now", rect((0.5, 0), (1, 0), pivot=(1, 0), pos=(-16, 4), size=(-16, 24)),
           label(*t("statsChartNow"), size=17, color="#7a6a9a", bold=False, align="MiddleRight", wrap=False)),
    ])


def stats_popup():
    extra = []
    for i, (name, caption) in enumerate(STAT_ROWS):
        extra += stat_row(i, name, caption)
    y = ROWS_TOP - len(STAT_ROWS) * ROW
    extra.append(ui("lbl_factorsData", rect((0.07, 1), (0.93, 1), pivot=(0.5, 1), pos=(0, y), size=(0, ROW)),
                    label(*t("statsFactors"), size=22, color="#7a6a9a", bold=False, wrap=False)))
    extra.append(ui("factorsData", rect((0.07, 1), (0.93, 1), pivot=(0.5, 1), pos=(0, y - ROW), size=(0, ROW)),
                    [text("", 28, INK, wrap=False)]))
    extra.append(chart(-(y - 2 * ROW - 10)))
    refs = {name: STATS + "/" + name for name, _ in STAT_ROWS}
    refs["factorsData"] = STATS + "/factorsData"
    return popup("UIPopupStats", t("statsTitle"), (760, 660), "#ff70a6", content=False, close=True, grow=0.4,
                 comps=[dict({"type": "PopupStats", "record": RECORD}, **refs)], extra=extra)


# --- credits -------------------------------------------------------------------------------------

def credits_popup():
    return popup("UIPopupCredits", t("creditsTitle"), (680, 480), "#ffb703", content=t("creditsText"),
                 content_size=26, inset=(44, 160, 44, 70), close=True,
                 ok=(t("creditsBtnOke"), hud.close_self(CREDITS)),
                 extra=[ui("txt_ver", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 112), size=(-88, 34)),
                           [text("ver.", 22, "#7a6a9a", bold=False)])])


def install(objects):
    """Adds the three popups (options first, so that the statistics and credits it opens are drawn
    over it), the record of play, and the options button's action."""
    by_name = {o["name"]: o for o in objects}
    popups = by_name["PopupUI"]["children"]
    popups[0:0] = [options_popup(), stats_popup(), credits_popup()]
    ui_manager = next(c for c in by_name["UI"]["components"] if c["type"] == "UIManager")
    ui_manager.update({"UIPopupOption": OPTION, "UIPopupStats": STATS, "UIPopupCredits": CREDITS})
    by_name["Managers"]["components"].append({"type": "PlayRecord"})
    button = next(k for k in by_name["MainUI"]["children"] if k["name"] == "btnOptions")
    comp = next(c for c in button["components"] if c["type"] == "Button")
    comp["onClick"] = [ui_call("showPopupOption")]
    # The shared popup builder files its labels with the scene's texts: these are the options'.
    for key in [k for k in shapes.SCENE_TEXTS if k.startswith(PREFIXES)]:
        if shapes.SCENE_TEXTS.pop(key) != TEXTS[key]:
            raise ValueError("key %s differs from OptionsTexts.json" % key)
