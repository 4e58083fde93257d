"""The game's own leaderboard and achievement screens (popups over the game, filled from the game's
server), the game service on "Online" that opens them, and the sender of the analytics events. Static texts go to
Localization/Assets/BoardTexts.json (write_texts)."""
import os

import hud
import shapes
from hud import INK, P, popup
from shapes import image, rect, stretch, text, ui

LEADERBOARD = P + "UIPopupLeaderboard"
ACHIEVEMENTS = P + "UIPopupAchievements"
TOP_ROWS = 10
# The first of the shared message popups (hud.popup_ui), after every feature popup.
FIRST_SHARED_POPUP = "UIPopupLanguage"

TEXTS = {}

# The eight achievements in the order of their slots: title and how it is reached.
ACHIEVEMENT_TEXTS = [
    (("Jutawan", "Millionaire"), ("Pegang lebih dari 1 juta koin", "Hold more than a million coins")),
    (("Miliarder", "Billionaire"), ("Pegang lebih dari 1 miliar koin", "Hold more than a billion coins")),
    (("Triliuner", "Trillionaire"), ("Pegang lebih dari 1 triliun koin", "Hold more than a trillion coins")),
    (("Rute pabrik", "Factory route"), ("Buka rute ke pabrik", "Open the route to the factory")),
    (("Rute alun-alun", "Town-square route"), ("Buka rute ke alun-alun", "Open the route to the town square")),
    (("Sobat kendang", "Drummer's friend"), ("Panggil Mas Kendang tiga kali", "Call the drummer three times")),
    (("Suara emas", "Golden voice"), ("Les vokal sampai level tertinggi", "Vocal lessons at the top level")),
    (("Tampil kinclong", "Looking sharp"), ("Nyalon sampai level tertinggi", "The salon at the top level")),
]


def loc(key, id_text, en_text):
    old = TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts: %s and %s" % (key, old, [id_text, en_text]))
    TEXTS[key] = [id_text, en_text]
    return {"type": "LocalizeText", "key": key}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    return [text(id_text, size, color, **kw), loc(key, id_text, en_text)]


def band(i, count, gap=3):
    """Row i of count, as anchors sharing the parent's height, so a taller popup spreads them out."""
    top, bottom = 1 - i / count, 1 - (i + 1) / count
    return {"type": "RectTransform", "anchorMin": [0, round(bottom, 4)], "anchorMax": [1, round(top, 4)],
            "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, -2 * gap]}


def score_row(name, fill, ink, rt, active=False):
    return ui(name, rt, [image(None, fill, cornerRadius=14)], [
        ui("txt_rank", rect((0, 0), (0, 1), pivot=(0, 0.5), pos=(12, 0), size=(64, -6)),
           [text("", 24, ink, align="MiddleLeft")]),
        ui("txt_name", rect((0, 0), (0.66, 1), pivot=(0, 0.5), pos=(80, 0), size=(-80, -6)),
           [text("", 24, ink, bold=False, align="MiddleLeft", wrap=False)]),
        ui("txt_score", rect((0.66, 0), (1, 1), pivot=(1, 0.5), pos=(-14, 0), size=(-20, -6)),
           [text("", 24, ink, align="MiddleRight", wrap=False)]),
    ], active=active)


def status_line():
    return ui("txt_status", stretch((44, 60, 44, 170)), [text("", 28, INK, bold=False)])


def leaderboard_popup():
    rows = [score_row("Row%d" % i, "#f3e6d0" if i % 2 == 0 else "#fbf1e2", INK, band(i, TOP_ROWS))
            for i in range(TOP_ROWS)]
    return popup("UIPopupLeaderboard", ("boardTitleLeaderboard", "Papan juara", "Leaderboard"), (700, 640),
                 "#ffb703", content=False, close=True, grow=0.4, comps=[{"type": "LeaderboardBoard"}], extra=[
                     ui("txt_caption", rect((0.06, 1), (0.94, 1), pivot=(0.5, 1), pos=(0, -50), size=(0, 30)),
                        label("boardMyRank", "Peringkatmu", "Your rank", size=22, color="#7a6a9a", bold=False,
                              align="MiddleLeft")),
                     score_row("MeRow", "#7b6cf6", "#ffffff",
                               rect((0.05, 1), (0.95, 1), pivot=(0.5, 1), pos=(0, -82), size=(0, 58))),
                     ui("Rows", stretch((34, 30, 34, 156)), children=rows),
                     status_line(),
                 ])


def achievement_row(i):
    (title_id, title_en), (desc_id, desc_en) = ACHIEVEMENT_TEXTS[i]
    return ui("Row%d" % i, band(i, len(ACHIEVEMENT_TEXTS)), [], [
        ui("BG", stretch(), [image(None, "#ece6f5", cornerRadius=14)]),
        ui("Icon", rect((0, 0), (0, 1), pivot=(0, 0.5), pos=(10, 0), size=(54, 0)),
           [text("\u2605", 40, "#b8b0c8", outline=INK)]),
        ui("txt_title", rect((0, 0.5), (0.62, 1), pivot=(0, 0.5), pos=(70, 0), size=(-74, -2)),
           label("boardAch%dTitle" % i, title_id, title_en, size=24, color=INK, align="MiddleLeft", wrap=False)),
        ui("txt_desc", rect((0, 0), (0.62, 0.5), pivot=(0, 0.5), pos=(70, 0), size=(-74, -2)),
           label("boardAch%dDesc" % i, desc_id, desc_en, size=18, color="#7a6a9a", bold=False, align="MiddleLeft")),
        ui("txt_progress", rect((0.64, 0.5), (0.97, 1), pivot=(0.5, 0.5), pos=(0, -2), size=(0, -4)),
           [text("0%", 20, INK, align="MiddleCenter", wrap=False)]),
        ui("Bar", rect((0.64, 0.2), (0.97, 0.44), pivot=(0.5, 0.5), size=(0, 0)),
           [image(None, "#d9d0ea", cornerRadius=8)], [
            ui("Fill", stretch((3, 3, 3, 3)),
               [image(None, "#7b6cf6", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
        ]),
    ])


def achievements_popup():
    rows = [achievement_row(i) for i in range(len(ACHIEVEMENT_TEXTS))]
    return popup("UIPopupAchievements", ("boardTitleAchievements", "Pencapaian", "Achievements"), (760, 650),
                 "#2a9d8f", content=False, close=True, grow=0.4, comps=[{"type": "AchievementsBoard"}], extra=[
                     ui("Rows", stretch((30, 30, 30, 60)), children=rows, active=False),
                     status_line(),
                 ])


def install(objects):
    """Adds the two screens to the popups, and the game service and the analytics sender to "Online"."""
    by_name = {o["name"]: o for o in objects}
    popups = by_name["PopupUI"]["children"]
    # After the feature popups, so the boards are drawn over the options popup that opens them, and
    # before the shared messages, which are drawn over the boards.
    at = next(i for i, p in enumerate(popups) if p["name"] == FIRST_SHARED_POPUP)
    popups[at:at] = [leaderboard_popup(), achievements_popup()]
    by_name["Online"]["components"] += [
        {"type": "ServerGameService", "leaderboard": LEADERBOARD, "achievements": ACHIEVEMENTS},
        {"type": "AnalyticsSender"}]
    # The shared popup builder files its labels with the scene's texts: these are the boards'.
    for key in [k for k in shapes.SCENE_TEXTS if k.startswith("board")]:
        loc(key, *shapes.SCENE_TEXTS.pop(key))
    # Texts the code writes into the screens.
    loc("boardLoading", "Sebentar, lagi dimuat...", "Just a moment, loading...")
    loc("boardLeaderboardFail", "Papan juara belum bisa dimuat. Cek koneksi internetmu, lalu coba lagi ya!",
        "The leaderboard could not be loaded. Check your internet connection and try again!")
    loc("boardAchievementsFail", "Pencapaian belum bisa dimuat. Cek koneksi internetmu, lalu coba lagi ya!",
        "The achievements could not be loaded. Check your internet connection and try again!")
    loc("boardLeaderboardEmpty", "Belum ada skor. Jadilah yang pertama!", "No scores yet. Be the first!")
    loc("boardNoScore", "belum ada skor", "no score yet")
    loc("boardUnlocked", "Tercapai!", "Unlocked!")
    loc("boardSigningIn", "Lagi masuk ke server...", "Signing in to the server...")
    loc("boardSignedIn", "Sudah masuk! Tekan lagi tombolnya ya", "Signed in! Press the button again")


def write_texts(out, writer):
    """writer(path, texts): the scene's text writer."""
    writer(os.path.join(out, "Localization/Assets/BoardTexts.json"), TEXTS)
