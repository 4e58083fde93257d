"""The upgrade panel over the HUD: title bar, stat boxes, the scrolling tab pages and the list entry template.

The panel stands on the HUD's bottom tab bar (hud.py), whose buttons open its pages. Each page is a
scroll viewport ("UIPage...") whose content is the list container the game fills with entries.
"""
import missions
import selection
from hud import INK, badge
from shapes import button_comp, image, label, rect, stretch, text, ui

PAPER = "#fff7ea"
CARD = "#ffffff"
SOFT_INK = "#6b5b95"
GREEN, GREEN_INK = "#2ecc71", "#1e7a45"
PINK = "#ff4d9d"

# The panel's height over the tab bar on a wide screen, and where it starts.
PANEL_HEIGHT = 372
PANEL_BOTTOM = 112
HEADER = 64
TOOLBAR = 56
ENTRY_HEIGHT = 104

# Pages under UpgradeUIParent: (page, list container). The last child is the page shown first.
PAGES = [
    ("UIPageMissionUpgrade", "panelUIMissionUpgrade"),
    ("UIPageIAPUpgrade", "panelUIIAPUpgrade"),
    ("UIPageRouteUpgrade", "panelUIRouteUpgrade"),
    ("UIPageStageUpgrade", "panelUIStageUpgrade"),
    ("UIPageCharUpgrade", "panelUICharUpgrade"),
]
PARENT_PATH = "MainUI/UpgradeUI/Content/UpgradeUIParent"


def page_path(page):
    return PARENT_PATH + "/" + page


def list_path(page, container):
    return page_path(page) + "/" + container


def mission_card_path():
    return list_path(*PAGES[0]) + "/MissionContent"


def band(left, right, top, height):
    """Spans the parent's width less left and right, hanging `top` below its top edge."""
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [round((left - right) / 2.0, 4), -top], "sizeDelta": [-(left + right), height]}


def stat_box(name, caption, glyph, color, x, width=220):
    return ui(name, rect((0, 0.5), pivot=(0, 0.5), pos=(x, 0), size=(width, 44)),
              [image("art/pill", "#ffffff")], [
                  ui("Glyph", rect((0, 0.5), pivot=(0.5, 0.5), pos=(24, 0), size=(36, 36)),
                     [image("ui/circle", color)], [ui("G", stretch((0, 2, 0, 0)), [text(glyph, 22, "#ffffff")])]),
                  ui("txt_label", rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), pos=(46, 0), size=(-120, 36)),
                     label(*caption, size=18, color=SOFT_INK, align="MiddleLeft")),
                  ui("txt_value", rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(80, 36)),
                     [text("0", 24, color, align="MiddleRight")]),
              ])


def change_button(name, caption, color, method, active=False):
    """The button that opens the selection screen of performers or stages (UIManager.method)."""
    return ui(name, rect((1, 1), pivot=(1, 0.5), pos=(-16, -(HEADER + TOOLBAR / 2)), size=(210, 46)),
              [image("art/button", color, raycast=True),
               button_comp([{"target": "UI", "method": "UIManager." + method}])], [
                  ui("Glyph", rect((0, 0.5), pivot=(0.5, 0.5), pos=(26, 2), size=(36, 36)),
                     [text("\u21c4", 26, "#ffffff", outline=INK)]),
                  ui("Text", stretch((44, 4, 10, 2)), label(*caption, size=20, outline=INK)),
              ], active=active)


def page(name, container, children=None, empty_note=None):
    """A scroll viewport whose content is the list container."""
    kids = []
    if empty_note:
        kids.append(ui("txt_empty", stretch((20, 20, 20, 20)), label(*empty_note, size=24, color=SOFT_INK)))
    kids.append(ui(container, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 0)),
                   [{"type": "VerticalLayout", "spacing": 8, "padding": [6, 10]}], children or []))
    return ui(name, stretch(), [image(None, "#00000000", raycast=True), {"type": "RectMask2D"},
                                {"type": "ScrollView", "content": list_path(name, container), "vertical": True}], kids,
              active=(name == PAGES[-1][0]))


def upgrade_ui():
    entry_template()  # built here too, so that its labels' texts are collected with the scene's
    shop_children = selection.shop_page_children()
    pages = []
    for name, container in PAGES:
        if "Mission" in name:
            pages.append(page(name, container, [missions.card()]))
        elif "IAP" in name:
            pages.append(page(name, container, shop_children))
        else:
            pages.append(page(name, container))
    content = ui("Content", stretch(), [image(None, PAPER, raycast=True, cornerRadius=28)], [
        ui("Edge", stretch((0, 0, 0, 0)), [image(None, "#e9d8bd", cornerRadius=28)]),
        ui("Face", stretch((3, 5, 3, 0)), [image(None, PAPER, cornerRadius=26)]),
        # Title bar: the page's title on a ribbon and its description.
        ui("HeaderBG", band(3, 3, 0, HEADER), [image(None, "#ffe3ec", cornerRadius=26)]),
        ui("HeaderLine", band(3, 3, HEADER - 4, 4), [image(None, "#ffc2d6")]),
        ui("BGLabel", rect((0, 1), pivot=(0, 1), pos=(14, -8), size=(250, HEADER - 14)),
           [image("art/ribbon", PINK)],
           [ui("txt_title", stretch((10, 4, 10, 2)), [text("", 30, "#ffffff", outline="#a3175a")])]),
        ui("BGDes", band(280, 86, 6, HEADER - 12), [],
           [ui("txt_des", stretch(), [text("", 20, INK, align="MiddleLeft")])]),
        # Toolbar: the performer's stats and the change button of the page.
        ui("BGOpt", band(14, 240, HEADER + 4, TOOLBAR - 8), [], [
            stat_box("ui_PlayerMultiplier", ("sceneStatPopularity", "Popularitas", "Popularity"), "\u2605",
                     "#e76f51", 0),
            stat_box("ui_TotalTarif", ("sceneStatFares", "Total tarif", "Total fares"), "\u25cf", "#2a9d8f", 232),
        ]),
        change_button("ui_gantiKarakter", ("scenePanelGantiKarakter", "Ganti penyanyi", "Change singer"),
                      "#7b6cf6", "showPopupCharSelect", active=True),
        change_button("ui_gantiStage", ("scenePanelGantiStage", "Ganti panggung", "Change stage"), "#ffb703",
                      "showPopupStageSelect"),
        ui("UpgradeUIParent", stretch((10, 10, 10, HEADER + TOOLBAR)),
           [image(None, "#f3e6d0", cornerRadius=20)], pages),
    ])
    close = ui("btnClose", rect((1, 1), pivot=(0.5, 0.5), pos=(-40, -HEADER / 2), size=(56, 56)),
               [image("ui/circle", "#e63946", raycast=True),
                button_comp([{"target": "UI", "method": "UIManager.hideUpgradeUI"}])],
               [ui("Icon", stretch((0, 3, 0, 0)), [text("\u2716", 28, "#ffffff")])])
    return ui("UpgradeUI", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, PANEL_BOTTOM), size=(-32, PANEL_HEIGHT)),
              [{"type": "UpgradePanelFit", "minWidth": 780, "narrowHeight": 640}], [content, close],
              active=False)


def entry_template():
    """One list entry (Prefabs/UI/UIContentUpgrade): the widgets UIContentUpgrade finds by name."""
    price_row = [
        ui("icon", rect((0.5, 0), pivot=(0.5, 0.5), pos=(-62, 24), size=(30, 30)),
           [image("art/coin"), {"type": "MultipleImage", "spriteImages": ["art/coin", "art/star"]}]),
        ui("txt_price", rect((0, 0), (1, 0), pivot=(0.5, 0.5), pos=(20, 24), size=(-72, 32)),
           [text("0", 26, "#fff3b0", outline=GREEN_INK, align="MiddleCenter")]),
    ]
    return {"name": "UIContentUpgrade", "layer": "UI",
            "components": [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(-16, ENTRY_HEIGHT)),
                           {"type": "UIContentUpgrade"}],
            "children": [
                ui("Shadow", stretch((0, 0, 0, 4)), [image(None, "#e2cfb1", cornerRadius=18)]),
                ui("BG", stretch((0, 4, 0, 0)), [image(None, CARD, raycast=True, cornerRadius=18)]),
                ui("IconBG", rect((0, 0.5), pivot=(0.5, 0.5), pos=(56, 2), size=(80, 80)),
                   [image("ui/circle", "#ff8fb8")]),
                ui("icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(56, 2), size=(56, 56)),
                   [image("art/note", preserveAspect=True)]),
                ui("txt_name", band(108, 380, 10, 36), [text("", 26, INK, align="MiddleLeft")]),
                ui("txt_lvl", rect((1, 1), pivot=(1, 1), pos=(-276, -12), size=(96, 32)),
                   [text("", 22, "#e76f51", align="MiddleRight")]),
                ui("txt_des", band(108, 276, 48, 48), [text("", 19, SOFT_INK, bold=False, align="UpperLeft")]),
                ui("btn_upgrade", rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(246, 82)),
                   [image("art/button", GREEN, raycast=True), button_comp()], [
                       ui("Text", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-16, 30)),
                          [text("", 22, "#ffffff", outline=GREEN_INK)]),
                   ] + price_row),
                # Next step is a new level: a ribbon over the icon.
                ui("icon_baru", rect((0, 1), pivot=(0.5, 0.5), pos=(56, -12), size=(96, 26)),
                   [image("art/pill", "#ffb703")],
                   [ui("txt", stretch((4, 1, 4, 1)), label("scenePanelNaikLevel", "NAIK LV!", "LEVEL UP!", size=16,
                                                          outline="#a15c00"))], active=False),
                badge("icon_new"),
            ]}
