"""The HUD canvas ("MainUI") and the popup canvas ("PopupUI")."""
from shapes import button_comp, image, label, loc, rect, stretch, text, ui

INK = "#3b2f63"
PANEL = "#3b2f63e6"


def badge(name="icon_new", with_text=False, active=False):
    kids = [ui("txt_notif", stretch(), [text("1", 22, "#ffffff", bold=True)])] if with_text else None
    return ui(name, rect((1, 1), pivot=(0.5, 0.5), pos=(-8, -8), size=(34, 34)), [image("art/badge")], kids,
              active=active)


def round_button(name, glyph, color, pos, amin=(1, 1), size=78, kids=None, caption=None, onclick=None,
                 glyph_scale=0.5):
    """caption: (key, Indonesian, English) of the small label under the button."""
    children = [ui("Icon", stretch((0, 6, 0, 0)), [text(glyph, size * glyph_scale, "#ffffff", outline=INK)])]
    if caption:
        children.append(ui("Label", rect((0.5, 0), pivot=(0.5, 1), pos=(0, 4), size=(size + 40, 26)),
                           label(*caption, size=18, outline=INK)))
    children += kids or []
    return ui(name, rect(amin, pivot=(0.5, 0.5), pos=pos, size=(size, size)),
              [image("art/button", color, raycast=True), button_comp(onclick)], children)


def counter_box(name, icon, text_name, value, color, pos, width=250):
    return ui(name, rect((0, 1), pivot=(0, 1), pos=pos, size=(width, 66)), [], [
        ui("BG", stretch(), [image("art/panel", PANEL, raycast=True)]),  # the interface: not a stroke
        ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 0), size=(70, 70)), [image(icon)]),
        ui(text_name, stretch((72, 4, 14, 4)), [text(value, 38, color, outline="#1c1433", align="MiddleLeft")]),
    ])


def tab_button(name, glyph, caption, color, index, count=5, page=None):
    """One of the bottom tabs: an equal share of the screen's width, so the bar fits any window.
    page: the upgrade panel page it opens (its path)."""
    amin, amax = (index / float(count), 0), ((index + 1) / float(count), 0)
    comps = [image("art/button", color, raycast=True),
             button_comp([{"method": "UpgradeTabButton.press"}]),
             {"type": "UpgradeTabButton", "page": page}]
    return ui(name, rect(amin, amax, pivot=(0.5, 0), pos=(0, 10), size=(-12, 92)), comps, [
        ui("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(150, 52)),
           [text(glyph, 40, "#ffffff", outline=INK)]),
        ui("Label", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 10), size=(-8, 30)),
           label(*caption, size=22, outline=INK)),
        badge(),
    ])


def upgrade_page(kind):
    """Path of the upgrade panel's page of that kind (upgrade_panel.PAGES)."""
    return "MainUI/UpgradeUI/Content/UpgradeUIParent/UIPage%sUpgrade" % kind


# The close view keeps clear of the left column (left), the right column (right) and the
# counters and the fever gauge (top).
ZOOM_CLEAR = (126, 100, 90)
# The HUD canvas keeps its whole width on a tall window and draws smaller there: the balloon and
# the notice keep at least these many pixels per canvas unit, so that their texts stay readable
# (the wide notice as large as the screen's width allows).
READABLE_BALLOON, READABLE_NOTICE = 1.0, 0.75
# The fever gauge's middle, right of the screen's middle: the counters have the top left.
FEVER_GAUGE_X = 60


def zoom_frame(panel_top):
    """The part of the screen the open upgrade panel and the HUD leave free: the camera's close
    view frames the performer and the seats inside it. No graphic; panel_top: the panel's top
    edge over the bottom of the screen."""
    left, right, top = ZOOM_CLEAR
    return ui("ZoomFrame", stretch((left, panel_top + 12, right, top)), [])


def main_ui(upgrade_panel, panel_top, panels=(), extra_buttons=()):
    """upgrade_panel: the upgrade panel's root (upgrade_panel.py), drawn over the HUD; panel_top: its
    top edge over the bottom of the screen; panels: other screens' panels, drawn over it; extra_buttons:
    more of the HUD's buttons, under the panel."""
    kids = [
        zoom_frame(panel_top),
        counter_box("ui_Duit", "art/coin", "txt_duit", "0", "#ffd95a", (20, -16)),
        # Stars beside the gold, left of the fever gauge: the row under them stays free for the stage.
        counter_box("ui_Stars", "art/star", "txt_stars", "0", "#ffffff", (280, -16), width=196),
        # Fever gauge: a dark track, the filled rainbow bar, a note badge at its left end.
        ui("ui_Fever", rect((0.5, 1), pivot=(0.5, 1), pos=(FEVER_GAUGE_X, -24), size=(360, 50)), [], [
            ui("Track", stretch(), [image("art/gaugeBack", PANEL, raycast=True)]),
            ui("UIFeverTimer", stretch((6, 7, 6, 7)),
               [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
            ui("Label", stretch((40, 0, 0, 0)), label("sceneFeverGauge", "FEVER", "FEVER", size=26, outline=INK)),
            ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(66, 66)),
               [image("ui/circle", "#ff4d9d")],
               [ui("Glyph", stretch((0, 4, 0, 0)), [text("\u266b", 38, "#ffffff", outline=INK)])]),
        ]),
        # Right column: options and the music playlist.
        round_button("btnOptions", "\u2699", "#7b6cf6", (-52, -56)),
        # Its badge marks the hint of the first song added in a run.
        round_button("btnExternalMusic", "\u266a", "#ff70a6", (-52, -146), kids=[badge(active=True)],
                     onclick=[{"target": "UI", "method": "UIManager.togglePopupUIPlaylistMusic"}]),
        round_button("btnLanguage", "Aa", "#2a9d8f", (-52, -236), glyph_scale=0.4,
                     onclick=[{"target": "UI", "method": "UIManager.showPopupLanguage"}]),
        *extra_buttons,
        # Left column: daily rewards, the drummer and the screenshot button.
        ui("btnLeftPanel", rect((0, 0.5), pivot=(0, 0.5), pos=(16, -18), size=(100, 400)), [], [
            round_button("btnDailyRewards", "\u2605", "#ffb703", (50, -50), amin=(0, 1),
                         kids=[badge(with_text=True)], caption=("sceneHudHadiah", "Hadiah", "Gifts"),
                         onclick=[{"target": "UI", "method": "UIManager.showUIPopupDailyReward"}]),
            round_button("btnIconKendang", "\u25c9", "#e76f51", (50, -180), amin=(0, 1),
                         caption=("sceneHudKendang", "Kendang", "Drummer"), kids=[
                ui("UITimerWaitKendang", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -26), size=(140, 26)),
                   [text("00:00:00", 20, "#ffffff", outline=INK)]),
            ]),
            round_button("MainUICaptureButton", "\u25a3", "#2a9d8f", (50, -345), amin=(0, 1),
                         kids=[badge()], caption=("sceneHudFoto", "Foto", "Photo"),
                         onclick=[{"target": "UI", "method": "UIManager.requestPermissionBeforeCapture"}]),
        ]),
        ui("UITimerMain", rect((0.5, 1), pivot=(0.5, 1), pos=(60, -80), size=(300, 34)),
           [text("", 26, "#ffd166", outline=INK)]),
        # Bottom tab bar.
        ui("BottomBar", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(0, 60)), [image(None, "#3b2f6399")]),
        tab_button("btn_tabUpgrade", "\u266b", ("sceneTabSinger", "Penyanyi", "Singer"), "#ff4d9d", 0,
                   page=upgrade_page("Char")),
        tab_button("btn_tabBus", "\u25a4", ("sceneTabBus", "Bus", "Bus"), "#ffb703", 1, page=upgrade_page("Stage")),
        tab_button("btn_tabRoute", "\u2691", ("sceneTabRoute", "Rute", "Route"), "#2a9d8f", 2,
                   page=upgrade_page("Route")),
        tab_button("btn_tabShop", "\u2605", ("sceneTabShop", "Toko", "Shop"), "#7b6cf6", 3, page=upgrade_page("IAP")),
        tab_button("btn_tabMission", "\u2714", ("sceneTabMission", "Misi", "Missions"), "#e76f51", 4,
                   page=upgrade_page("Mission")),
        # Fever banner: big over the stage for a moment, then shrunk onto the gauge for the rest of the fever.
        ui("UIPopupFeverMode", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -150), size=(520, 130)), [
            {"type": "FeverBanner", "bigSeconds": 1.4, "shrinkSeconds": 0.35, "smallScale": 0.4,
             "smallPosition": [FEVER_GAUGE_X, -49], "hideWhenSmall": ["Burst", "txt_sub"]}], [
            ui("Burst", rect((0.5, 0.5), pos=(0, 0), size=(420, 420)), [image("art/sunburst", "#ffffffcc")]),
            ui("Ribbon", stretch((40, 20, 40, 20)), [image("art/ribbon", "#ff4d9d")]),
            ui("txt_fever", stretch((0, 8, 0, 0)),
               label("sceneFeverTitle", "FEVER!", "FEVER!", size=84, color="#fff3b0", outline="#7b2ff7")),
            ui("txt_sub", rect((0.5, 0), pivot=(0.5, 1), pos=(0, 14), size=(460, 34)),
               label("sceneFeverSub", "Semua penumpang joget!", "Everybody's dancing!", size=26,
                     outline="#7b2ff7")),
        ], active=False),
        ui("UIDebugger", rect((0, 0), pivot=(0, 0), pos=(12, 110), size=(600, 40)),
           [text("", 20, "#b9ff9e", outline="#000000", align="LowerLeft")], active=False),
        # The speech balloon is part of the stage's show, not a popup: the back key leaves it alone.
        balloon(),
        upgrade_panel,
        *panels,
        # Over the stage's balloon and the upgrade panel: a notice is always seen.
        notice_line(panel_top),
        ui("blackScreen", stretch(), [image(None, "#000000", raycast=True)]),
    ]
    return {"name": "MainUI", "layer": "UI",
            # Expand: the whole 1280x720 reference fits any window and a tall one gains height, so the
            # HUD's rows and columns keep apart. The popups narrow to a tall window instead (PopupFit).
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 16,
                            "sortingOrder": 0, "scaleMode": "Expand"}, {"type": "GraphicRaycaster"},
                           # After the Canvas: the labels go back over their seats once it has followed the camera.
                           {"type": "GoldLabelLayout"}],
            "children": kids}


# --- popups ---------------------------------------------------------------------------------
# Every popup is a rounded panel with a title ribbon over a dim backdrop. Its root keeps the
# preferred size on wide screens; PopupFit narrows it to the canvas on tall ones and gives the
# width it loses back as height, so the wrapped texts keep their size. The buttons sit on
# anchors relative to the panel, so they narrow with it.

PAPER = "#fff7ea"
GREEN, GREEN_INK = "#2ecc71", "#1e7a45"
RED, RED_INK = "#e63946", "#8a1f2b"
P = "PopupUI/"


def close_self(path):
    return [{"target": path, "method": "GameObject.setActive", "arg": False}]


def fit(w, h, grow=0.4, margin=18):
    return {"type": "PopupFit", "width": w, "height": h, "margin": margin, "grow": grow}


def popup_button(name, caption, onclick, anchors, color=GREEN, outline=GREEN_INK, y=26, height=76, size=32):
    lo, hi = anchors
    return ui(name, rect((lo, 0), (hi, 0), pivot=(0.5, 0), pos=(0, y), size=(0, height)),
              [image("art/button", color, raycast=True), button_comp(onclick)],
              [ui("Text", stretch((10, 8, 10, 2)), label(*caption, size=size, outline=outline, wrap=False))])


def close_button(path):
    return ui("btn_close", rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -14), size=(58, 58)),
              [image("ui/circle", RED, raycast=True), button_comp(close_self(path))],
              [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 26, "#ffffff")])])


def content_text(caption=None, size=30, align="MiddleCenter"):
    """The message: filled by the code when caption is None, else a translated static text."""
    if caption:
        return label(*caption, size=size, color=INK, bold=False, align=align)
    return [text("", size, INK, bold=False, align=align)]


def popup(name, title, size, color="#ff4d9d", content=None, ok=None, cancel=None, close=False, extra=None,
          comps=None, inset=None, grow=0.4, content_size=30, ok_colors=(GREEN, GREEN_INK),
          cancel_colors=(RED, RED_INK), ok_anchors=None):
    """title, content and the buttons' captions are (key, Indonesian, English); content None is
    filled by the code. ok and cancel are (caption, onclick)."""
    w, h = size
    kids = [
        ui("Shade", rect(pos=(0, 0), size=(6000, 4000)), [image(None, "#1c1433a6", raycast=True)]),
        ui("Shadow", stretch((4, -12, 4, 10)), [image(None, "#1c143366", cornerRadius=34)]),
        ui("Panel", stretch(), [image(None, PAPER, raycast=True, cornerRadius=32)]),
        ui("Header", rect((0.09, 1), (0.91, 1), pivot=(0.5, 0.5), pos=(0, -8), size=(0, 72)),
           [image("art/ribbon", color)],
           [ui("txt_title", stretch((14, 6, 14, 2)), label(*title, size=36, outline=INK, wrap=False))]),
    ]
    bottom = 124 if (ok or cancel) else 44
    if inset is None:
        inset = (44, bottom, 44, 62)
    if content is not False:
        kids.append(ui("txt_content", stretch(inset), content_text(content, content_size)))
    if ok:
        caption, click = ok
        anchors = ok_anchors or ((0.06, 0.48) if cancel else (0.24, 0.76))
        kids.append(popup_button("btn_ok", caption, click, anchors, *ok_colors))
    if cancel:
        caption, click = cancel
        kids.append(popup_button("btn_no", caption, click, (0.52, 0.94), *cancel_colors))
    kids += extra or []
    if close:
        kids.append(close_button(P + name))
    return ui(name, rect(pos=(0, 6), size=size), (comps or []) + [fit(w, h, grow)], kids, active=False)


OKE = ("sceneBtnOke", "Oke", "OK")


def language_button(name, badge_text, badge_color, caption, lang, y):
    click = [{"target": "UI", "method": "UIManager.changeLanguage", "arg": lang}] + close_self(P + "UIPopupLanguage")
    return ui(name, rect((0.1, 0), (0.9, 0), pivot=(0.5, 0), pos=(0, y), size=(0, 80)),
              [image("art/button", "#7b6cf6", raycast=True), button_comp(click)], [
                  ui("Badge", rect((0, 0.5), pivot=(0, 0.5), pos=(16, 3), size=(60, 48)),
                     [image(None, badge_color, cornerRadius=12)],
                     [ui("Text", stretch(), [text(badge_text, 24, "#ffffff", outline=INK)])]),
                  ui("Text", stretch((86, 8, 16, 2)), label(*caption, size=30, outline=INK, wrap=False)),
              ])


def popup_ui(feature_popups=()):
    """feature_popups: popups of other screens (arisan.py, selection.py), put with the feature popups."""
    kids = [
        # Feature popups first: a shared message opened from one of them comes later in the
        # child order, so it is drawn over it and the back key closes it first.
        *feature_popups,
        popup("UIPopupLanguage", ("scenePopupBahasa", "Pilih bahasa", "Choose a language"), (560, 380),
              "#2a9d8f", content=False, close=True, extra=[
                  language_button("btn_indonesia", "ID", RED, ("sceneLangIndonesia", "Bahasa Indonesia",
                                                               "Bahasa Indonesia"), "indonesia", 150),
                  language_button("btn_english", "EN", "#1d4e89", ("sceneLangEnglish", "English", "English"),
                                  "english", 46),
              ], grow=0.3),
        popup("UIPopupInput", ("scenePopupNama", "Siapa namamu?", "What's your name?"), (620, 430), "#7b6cf6",
              content=("sceneInputText", "Tulis nama panggungmu, biar penumpang makin kenal!",
                       "Type your stage name so the passengers get to know you!"),
              ok=(("sceneBtnSimpan", "Simpan", "Save"), None), inset=(44, 222, 44, 62), content_size=28,
              extra=[ui("BGContentInput", rect((0.08, 0), (0.92, 0), pivot=(0.5, 0), pos=(0, 124), size=(0, 72)),
                        [image(None, "#ffffff", raycast=True, cornerRadius=20),
                         {"type": "InputField", "characterLimit": 20}], [
                            ui("Placeholder", stretch((22, 6, 22, 6)),
                               label("sceneInputHint", "Nama kamu...", "Your name...", size=30, color="#9a90b8",
                                     bold=False, align="MiddleLeft")),
                            ui("Text", stretch((22, 6, 22, 6)),
                               [text("", 30, INK, bold=False, align="MiddleLeft")]),
                        ])]),
        popup("UIPopupPermission", ("scenePopupIzin", "Boleh minta izin?", "Can we ask a favour?"), (640, 430),
              "#2a9d8f", close=True,
              content=("scenePermissionText",
                       "Biar bisa simpan foto dan putar lagu dari HP-mu, game ini butuh izin buka penyimpanan. "
                       "Cuma itu kok, janji!",
                       "To save photos and play songs from your phone, the game needs to open your storage. "
                       "That's all, promise!"),
              content_size=28, ok=(("sceneBtnIzinkan", "Izinkan", "Allow"), None)),
        popup("UIPopupLoadGame", ("scenePopupWelcome", "Hore, kamu balik!", "Yay, you're back!"), (660, 420),
              "#2a9d8f", ok=(("sceneBtnAsyik", "Asyik!", "Awesome!"), close_self(P + "UIPopupLoadGame"))),
        popup("UIPopupDuitKurang", ("scenePopupDuitKurang", "Duitmu kurang!", "Not enough money!"), (640, 420),
              "#ffb703", ok=(("sceneBtnSiap", "Siap!", "Got it!"), close_self(P + "UIPopupDuitKurang"))),
        popup("UIPopupYesBig", ("scenePopupKabar", "Kabar terbaru", "What's new"), (780, 540), "#7b6cf6",
              content=False, ok=(("sceneBtnTutup", "Tutup", "Close"), close_self(P + "UIPopupYesBig")),
              extra=[ui("BGContent", stretch((34, 122, 34, 58)), [image(None, "#f3e6d0", cornerRadius=22)],
                        [ui("txt_content", stretch((22, 16, 22, 16)), content_text(size=28))])], grow=0.5),
        popup("UIPopupYesBtnLong", ("scenePopupVersiBaru", "Versi baru!", "New version!"), (680, 440), "#7b6cf6",
              ok=(("sceneBtnUpdate", "Perbarui sekarang", "Update now"), None), ok_anchors=(0.14, 0.86),
              content_size=28, close=True),
        popup("UIPopupYesNo", ("scenePopupYakin", "Yakin nih?", "Are you sure?"), (640, 400), "#7b6cf6",
              ok=(("sceneBtnYa", "Ya", "Yes"), None),
              cancel=(("sceneBtnNanti", "Nanti aja", "Not now"), close_self(P + "UIPopupYesNo"))),
        popup("UIPopupYes", ("scenePopupInfo", "Info", "Info"), (640, 400), "#ff4d9d",
              ok=(OKE, close_self(P + "UIPopupYes")), close=True),
        popup("UIPopupQuit", ("scenePopupQuit", "Udahan dulu?", "Leaving already?"), (620, 380), RED,
              content=("sceneQuitText", "Udahan dulu ngamennya? Penumpang pasti kangen!",
                       "Done busking for now? The passengers will miss you!"),
              ok=(("sceneBtnKeluar", "Keluar", "Quit"), [{"target": "UI", "method": "UIManager.quitGame"}]),
              cancel=(("sceneBtnMainLagi", "Main lagi", "Play on!"),
                      [{"target": "UI", "method": "UIManager.hidePopupQuit"}]),
              ok_colors=(RED, RED_INK), cancel_colors=(GREEN, GREEN_INK)),
        popup("UIPopupLoading", ("scenePopupLoading", "Sebentar ya...", "Just a moment..."), (540, 280),
              "#2a9d8f", inset=(40, 70, 40, 60), grow=0.3,
              extra=[ui("Dots", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 22), size=(200, 40)),
                        [text("\u25cf \u25cf \u25cf", 26, "#2a9d8f")])]),
        # The clock-set-back message goes over everything.
        popup("UIPopupYesForce", ("scenePopupPerhatian", "Eits, tunggu!", "Hold on!"), (660, 440), "#e76f51",
              ok=(OKE, None)),
    ]
    return {"name": "PopupUI", "layer": "UI",
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 10,
                            "sortingOrder": 10}, {"type": "GraphicRaycaster"}],
            "children": kids}


def notice_line(panel_top):
    """The one-line notice: a dark pill with the text over it, off until a notice shows. panel_top:
    the upgrade panel's top edge over the bottom of the screen."""
    # Low over the road, clear of the bus, the HUD columns and the tab bar; while the upgrade panel
    # is open, over its title bar (right of the title, left of the close button), clear of its list.
    over_panel = [97, panel_top - 32]
    return ui("UINotif", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 192), size=(820, 64)),
              [image(None, "#1c1433d9", cornerRadius=32), text("", 28, "#ffffff", outline="#1c1433"),
               dict(fit(820, 64, grow=0.15, margin=16), minPixelsPerUnit=READABLE_NOTICE),
               {"type": "NoticePlacement", "panel": "MainUI/UpgradeUI", "overPanelPosition": over_panel}],
              active=False)


def balloon():
    # Its middle keeps to the middle 60 % of the screen, so on a tall screen it narrows to 40 % of
    # the width and never reaches past an edge.
    fitting = dict(fit(300, 120, grow=0.9, margin=0), maxShare=0.4, minPixelsPerUnit=READABLE_BALLOON)
    return ui("UIBalloonText", rect((0.5, 0.5), pivot=(0.5, 0), pos=(0, 150), size=(300, 120)), [fitting], [
        ui("bg", stretch(), [image("art/balloon")]),
        ui("txt_content", stretch((22, 34, 22, 14)), [text("", 24, INK, bold=True)]),
    ], active=False)
