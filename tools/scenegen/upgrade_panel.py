"""The upgrade panel over the HUD: its tab pages, stat boxes and the list entry template."""
from hud import INK, badge
from shapes import button_comp, image, label, rect, stretch, text, ui


def stat_box(name, caption, x):
    return ui(name, rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(300, 56)),
              [image("art/pill", "#ffffff")], [
                  ui("txt_label", rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0), size=(150, 40)),
                     label(*caption, size=22, color=INK, align="MiddleLeft")),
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
                stat_box("ui_PlayerMultiplier", ("sceneStatPopularity", "Popularitas", "Popularity"), -170),
                stat_box("ui_TotalTarif", ("sceneStatFares", "Total tarif", "Total fares"), 170),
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
