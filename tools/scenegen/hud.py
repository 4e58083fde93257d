"""The HUD canvas ("MainUI") and the popup canvas ("PopupUI")."""
from shapes import button_comp, image, rect, stretch, text, ui

INK = "#3b2f63"
PANEL = "#3b2f63e6"


def badge(name="icon_new", with_text=False, active=False):
    kids = [ui("txt_notif", stretch(), [text("1", 22, "#ffffff", bold=True)])] if with_text else None
    return ui(name, rect((1, 1), pivot=(0.5, 0.5), pos=(-8, -8), size=(34, 34)), [image("art/badge")], kids,
              active=active)


def round_button(name, glyph, color, pos, amin=(1, 1), size=78, kids=None, label=None, onclick=None):
    children = [ui("Icon", stretch((0, 6, 0, 0)), [text(glyph, size * 0.5, "#ffffff", outline=INK)])]
    if label:
        children.append(ui("Label", rect((0.5, 0), pivot=(0.5, 1), pos=(0, 4), size=(size + 40, 26)),
                           [text(label, 18, "#ffffff", outline=INK)]))
    children += kids or []
    return ui(name, rect(amin, pivot=(0.5, 0.5), pos=pos, size=(size, size)),
              [image("art/button", color, raycast=True), button_comp(onclick)], children)


def counter_box(name, icon, text_name, value, color, pos, width=250):
    return ui(name, rect((0, 1), pivot=(0, 1), pos=pos, size=(width, 66)), [], [
        ui("BG", stretch(), [image("art/panel", PANEL, raycast=True)]),  # the interface: not a stroke
        ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 0), size=(70, 70)), [image(icon)]),
        ui(text_name, stretch((72, 4, 14, 4)), [text(value, 38, color, outline="#1c1433", align="MiddleLeft")]),
    ])


def tab_button(name, glyph, label, color, x):
    return ui(name, rect((0.5, 0), pivot=(0.5, 0), pos=(x, 12), size=(150, 92)),
              [image("art/button", color, raycast=True), button_comp()], [
                  ui("Icon", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -4), size=(150, 52)),
                     [text(glyph, 40, "#ffffff", outline=INK)]),
                  ui("Label", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 10), size=(144, 30)),
                     [text(label, 22, "#ffffff", outline=INK)]),
                  badge(),
              ])


def main_ui():
    kids = [
        counter_box("ui_Duit", "art/coin", "txt_duit", "0", "#ffd95a", (20, -16)),
        # Stars under the gold, so the fever gauge has the top centre at any window shape.
        counter_box("ui_Stars", "art/star", "txt_stars", "0", "#ffffff", (20, -90), width=200),
        # Fever gauge: a dark track, the filled rainbow bar, a note badge at its left end.
        ui("ui_Fever", rect((0.5, 1), pivot=(0.5, 1), pos=(60, -24), size=(360, 50)), [], [
            ui("Track", stretch(), [image("art/gaugeBack", PANEL, raycast=True)]),
            ui("UIFeverTimer", stretch((6, 7, 6, 7)),
               [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
            ui("Label", stretch((40, 0, 0, 0)), [text("FEVER", 26, "#ffffff", outline=INK)]),
            ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(66, 66)),
               [image("ui/circle", "#ff4d9d")],
               [ui("Glyph", stretch((0, 4, 0, 0)), [text("\u266b", 38, "#ffffff", outline=INK)])]),
        ]),
        # Right column: options and the music playlist.
        round_button("btnOptions", "\u2699", "#7b6cf6", (-52, -56)),
        round_button("btnExternalMusic", "\u266a", "#ff70a6", (-52, -146), kids=[badge()]),
        # Left column: daily rewards, the drummer and the screenshot button.
        ui("btnLeftPanel", rect((0, 0.5), pivot=(0, 0.5), pos=(16, -18), size=(100, 400)), [], [
            round_button("btnDailyRewards", "\u2605", "#ffb703", (50, -50), amin=(0, 1),
                         kids=[badge(with_text=True)], label="Hadiah"),
            round_button("btnIconKendang", "\u25c9", "#e76f51", (50, -180), amin=(0, 1), label="Kendang", kids=[
                ui("UITimerWaitKendang", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -26), size=(140, 26)),
                   [text("00:00:00", 20, "#ffffff", outline=INK)]),
            ]),
            round_button("MainUICaptureButton", "\u25a3", "#2a9d8f", (50, -345), amin=(0, 1),
                         kids=[badge()], label="Foto"),
        ]),
        ui("UITimerMain", rect((0.5, 1), pivot=(0.5, 1), pos=(60, -80), size=(300, 34)),
           [text("", 26, "#ffd166", outline=INK)]),
        # Bottom tab bar.
        ui("BottomBar", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(0, 60)), [image(None, "#3b2f6399")]),
        tab_button("btn_tabUpgrade", "\u266b", "Penyanyi", "#ff4d9d", -330),
        tab_button("btn_tabBus", "\u25a4", "Bus", "#ffb703", -165),
        tab_button("btn_tabRoute", "\u2691", "Rute", "#2a9d8f", 0),
        tab_button("btn_tabShop", "\u2605", "Toko", "#7b6cf6", 165),
        tab_button("btn_tabMission", "\u2714", "Misi", "#e76f51", 330),
        # Fever banner.
        ui("UIPopupFeverMode", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -150), size=(520, 130)), [], [
            ui("Burst", rect((0.5, 0.5), pos=(0, 0), size=(420, 420)), [image("art/sunburst", "#ffffffcc")]),
            ui("Ribbon", stretch((40, 20, 40, 20)), [image("art/ribbon", "#ff4d9d")]),
            ui("txt_fever", stretch((0, 8, 0, 0)), [text("FEVER!", 84, "#fff3b0", outline="#7b2ff7")]),
            ui("txt_sub", rect((0.5, 0), pivot=(0.5, 1), pos=(0, 14), size=(460, 34)),
               [text("Semua penumpang joget!", 26, "#ffffff", outline="#7b2ff7")]),
        ], active=False),
        ui("UINotif", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 160), size=(900, 60)),
           [text("", 32, "#ffffff", outline="#1c1433")], active=False),
        ui("UIDebugger", rect((0, 0), pivot=(0, 0), pos=(12, 110), size=(600, 40)),
           [text("", 20, "#b9ff9e", outline="#000000", align="LowerLeft")], active=False),
        # The speech balloon is part of the stage's show, not a popup: the back key leaves it alone.
        balloon(),
        upgrade_ui(),
        ui("blackScreen", stretch(), [image(None, "#000000", raycast=True)]),
    ]
    return {"name": "MainUI", "layer": "UI",
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 16,
                            "sortingOrder": 0}, {"type": "GraphicRaycaster"}],
            "children": kids}


def stat_box(name, label, x):
    return ui(name, rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(300, 56)),
              [image("art/pill", "#ffffff")], [
                  ui("txt_label", rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(150, 40)),
                     [text(label, 22, INK, align="MiddleLeft")]),
                  ui("txt_value", rect((1, 0.5), pivot=(1, 0.5), pos=(-18, 0), size=(120, 40)),
                     [text("0", 28, "#e76f51", align="MiddleRight")]),
              ])


def upgrade_tab(name, glyph, color, x):
    return ui(name, rect((0.5, 1), pivot=(0.5, 0), pos=(x, -6), size=(120, 70)),
              [image("art/button", color, raycast=True), button_comp()], [
                  ui("Icon", stretch((0, 6, 0, 0)), [text(glyph, 36, "#ffffff", outline=INK)]), badge()])


def upgrade_ui():
    pages = [ui(n, stretch((20, 20, 20, 20)), [], active=(i == 0)) for i, n in enumerate(
        ["panelUICharUpgrade", "panelUIStageUpgrade", "panelUIRouteUpgrade", "panelUIIAPUpgrade"])]
    return ui("UpgradeUI", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(-40, 340)), [], [
        ui("Content", stretch(), [image(None, "#fff7ea", raycast=True, cornerRadius=30)], [
            ui("BGOpt", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(700, 60)), [], [
                stat_box("ui_PlayerMultiplier", "Popularitas", -170),
                stat_box("ui_TotalTarif", "Total tarif", 170),
            ]),
            ui("UpgradeUIParent", stretch((10, 10, 10, 84)), [image(None, "#f3e6d0", cornerRadius=18)], pages),
        ]),
        upgrade_tab("tabCharBtn", "\u266b", "#ff4d9d", -300),
        upgrade_tab("tabBusBtn", "\u25a4", "#ffb703", -160),
        upgrade_tab("tabRouteBtn", "\u2691", "#2a9d8f", -20),
        upgrade_tab("tabIAPBtn", "\u2605", "#7b6cf6", 120),
        upgrade_tab("tabMissionBtn", "\u2714", "#e76f51", 260),
        ui("btnClose", rect((1, 1), pivot=(0.5, 0.5), pos=(-26, -10), size=(64, 64)),
           [image("ui/circle", "#e63946", raycast=True),
            button_comp([{"target": "UI", "method": "UIManager.hideUpgradeUI"}])],
           [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 32, "#ffffff")])]),
    ], active=False)


# --- popups ---------------------------------------------------------------------------------

def popup(name, title, content, ok_label, cancel=None, extra=None, size=(620, 380), color="#ff4d9d",
          ok_onclick=None, comps=None):
    """A rounded panel with a title ribbon, a wrapped text and a big button (and maybe a second one)."""
    w, h = size
    kids = [
        ui("Shade", rect((0.5, 0.5), pos=(0, 0), size=(4000, 3000)), [image(None, "#1c143399", raycast=True)]),
        ui("Panel", stretch(), [image(None, "#fff7ea", raycast=True, cornerRadius=30)]),
        ui("Header", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, -6), size=(w * 0.72, 70)),
           [image("art/ribbon", color)],
           [ui("txt_title", stretch((10, 4, 10, 0)), [text(title, 36, "#ffffff", outline=INK)])]),
        ui("txt_content", stretch((40, 120, 40, 60)), [text(content, 30, INK, bold=False)]),
    ]
    bx = -w * 0.2 if cancel else 0
    ok_click = ok_onclick if ok_onclick else None
    kids.append(ui("btn_ok", rect((0.5, 0), pivot=(0.5, 0), pos=(bx, 26), size=(230, 78)),
                   [image("art/button", "#2ecc71", raycast=True), button_comp(ok_click)],
                   [ui("Text", stretch((0, 6, 0, 0)), [text(ok_label, 34, "#ffffff", outline="#1e7a45")])]))
    if cancel:
        label, click = cancel
        kids.append(ui("btn_no", rect((0.5, 0), pivot=(0.5, 0), pos=(w * 0.2, 26), size=(230, 78)),
                       [image("art/button", "#e63946", raycast=True), button_comp(click)],
                       [ui("Text", stretch((0, 6, 0, 0)), [text(label, 34, "#ffffff", outline="#8a1f2b")])]))
    kids += extra or []
    return ui(name, rect((0.5, 0.5), pos=(0, 10), size=size), comps or [], kids, active=False)


def close_self(path):
    return [{"target": path, "method": "GameObject.setActive", "arg": False}]


def popup_ui():
    P = "PopupUI/"
    kids = [
        popup("UIPopupYes", "Info", "", "OK", ok_onclick=close_self(P + "UIPopupYes"),
              extra=[ui("btn_close", rect((1, 1), pivot=(0.5, 0.5), pos=(-12, -12), size=(60, 60)),
                        [image("ui/circle", "#e63946", raycast=True), button_comp(close_self(P + "UIPopupYes"))],
                        [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 28, "#ffffff")])])]),
        popup("UIPopupYesForce", "Perhatian", "", "OK", color="#e76f51"),
        popup("UIPopupYesNo", "Tanya", "", "Ya", cancel=("Tidak", close_self(P + "UIPopupYesNo")),
              color="#7b6cf6"),
        popup("UIPopupDuitKurang", "Duit kurang", "", "OK", ok_onclick=close_self(P + "UIPopupDuitKurang"),
              color="#ffb703"),
        popup("UIPopupQuit", "Keluar?", "Udahan dulu ngamennya? Penumpang pasti kangen!", "Ya",
              ok_onclick=[{"target": "UI", "method": "UIManager.quitGame"}], cancel=("Tidak", [{"target": "UI", "method": "UIManager.hidePopupQuit"}]), color="#e63946"),
        popup("UIPopupArisan", "Arisan!", "Goyang HP-mu sekuat tenaga!", "Mulai", color="#ffb703",
              comps=[{"type": "ArisanScript"}],
              extra=[ui("txt_timer", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 110), size=(300, 50)),
                        [text("00:10", 40, "#e76f51")])]),
        popup("UIPopupTutorialArisan", "Arisan", "Kotak arisan datang! Ketuk kotaknya lalu goyang HP untuk "
              "memenangkan hadiah.", "Siap!", color="#2a9d8f"),
        popup("UIPopupHasilKendang", "Mas Kendang", "", "OK", color="#e76f51",
              ok_onclick=close_self(P + "UIPopupHasilKendang"),
              extra=[ui("txt_content_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 112), size=(400, 56)), [],
                        [ui("img_icon", rect((0, 0.5), pos=(30, 0), size=(52, 52)), [image("art/coin")]),
                         ui("Text", stretch((64, 0, 0, 0)), [text("0", 40, "#e76f51", align="MiddleLeft")])])]),
    ]
    return {"name": "PopupUI", "layer": "UI",
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 10,
                            "sortingOrder": 10}, {"type": "GraphicRaycaster"}],
            "children": kids}


def balloon():
    return ui("UIBalloonText", rect((0.5, 0.5), pivot=(0.5, 0), pos=(0, 150), size=(300, 120)), [], [
        ui("bg", stretch(), [image("art/balloon")]),
        ui("txt_content", stretch((22, 34, 22, 14)), [text("", 24, INK, bold=True)]),
    ], active=False)
