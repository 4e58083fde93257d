"""The character and stage selection popups and the shop page of the upgrade panel.

Names and descriptions of the performers and stages are keys of
assets/Localization/Assets/SelectionTexts.json; the scene's own text of a label is its Indonesian text.
Prices and ownership live on the performer and stage objects (items.py's offers)."""
import json
import os

from hud import INK, P, badge, popup
from shapes import button_comp, image, rect, stretch, text, ui

TEXTS_FILE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Localization",
                                           "Assets", "SelectionTexts.json"))
with open(TEXTS_FILE, encoding="utf-8") as _f:
    TEXTS = json.load(_f)

GREEN, GREEN_INK = "#2ecc71", "#1e7a45"
GOLD, GOLD_INK = "#ffb703", "#a15c00"
SOFT_INK = "#6b5b95"

# The card colour behind each performer's portrait.
PERFORMERS = ["#ffd6e7", "#eed6ff", "#c9f2ec", "#fff0c2", "#ffd0d3"]
# The portrait camera in the performer's own frame (the figure faces -z, its feet at y 0): head and
# shoulders with every hat and hijab, seen a little from above.
PORTRAIT_CAMERA = {"width": 256, "height": 256, "position": [0, 2.16, -7.2], "eulerAngles": [3, 0, 0],
                   "fieldOfView": 13.5}
# Stage looks: sky, ground, and what stands there.
STAGES = [("#8fd3f4", "#6c757d", "bus"), ("#ffd8a8", "#c68b59", "stall"), ("#bde0fe", "#8ac926", "park"),
          ("#2b1d4f", "#3b2f63", "concert")]


def loc_label(key, size, color="#ffffff", **kw):
    """A label whose texts are a key of SelectionTexts.json (not collected into the scene's texts)."""
    return [text(TEXTS[key][0], size, color, **kw), {"type": "LocalizeText", "key": key}]


def box(name, x, y, w, h, color, radius=0, sprite=None, kids=None, amin=(0.5, 0.5), pivot=(0.5, 0.5)):
    kw = {"cornerRadius": radius} if radius else {}
    return ui(name, rect(amin, pivot=pivot, pos=(x, y), size=(w, h)), [image(sprite, color, **kw)], kids)


def dot(name, x, y, d, color):
    return box(name, x, y, d, d, color, sprite="ui/circle")


# --- pictures --------------------------------------------------------------------------------

def portrait_path(i):
    """The selection popup's picture of performer i, which holds its portrait camera."""
    return P + "UIPopupCharacterSelect/Scroller/Content/Page%d/Card/Picture" % i


def portrait(i, size, y=0, camera=False, on_floor=False):
    """Performer i's portrait: the picture its camera takes of the figure itself (Performers/Char<i>).
    on_floor: standing y above the bottom edge of its card (which may be taller than wide), else centred."""
    comps = [image("portrait/perf%d" % i, "#ffffff", preserveAspect=True)]
    if camera:
        cam = {"type": "PictureCamera", "image": "portrait/perf%d" % i, "subject": "Performers/Char%d" % i}
        cam.update(PORTRAIT_CAMERA)
        comps.append(cam)
    comps.append({"type": "SelectionPortrait", "camera": portrait_path(i)})
    if on_floor:
        return ui("Picture", rect((0.5, 0), pivot=(0.5, 0), pos=(0, y), size=(size, size)), comps)
    return ui("Picture", rect(pos=(0, y), size=(size, size)), comps)


def venue(i, s=1.0):
    """A stage drawn from flat shapes, about 280 x 200 at scale s."""
    sky, ground, kind = STAGES[i]
    k = [box("Ground", 0, -80 * s, 300 * s, 50 * s, ground, radius=10 * s)]
    if kind == "bus":
        k += [box("Body", 0, -8 * s, 250 * s, 110 * s, "#ffb703", radius=24 * s),
              box("Stripe", 0, -40 * s, 250 * s, 14 * s, "#e63946")]
        k += [box("Win%d" % n, (-88 + n * 50) * s, 14 * s, 40 * s, 38 * s, "#caf0f8", radius=8 * s)
              for n in range(4)]
        k += [box("Door", 104 * s, -10 * s, 26 * s, 70 * s, "#3b2f63", radius=6 * s),
              dot("WheelL", -70 * s, -64 * s, 44 * s, "#2b2340"), dot("WheelR", 70 * s, -64 * s, 44 * s, "#2b2340"),
              dot("HubL", -70 * s, -64 * s, 16 * s, "#cccccc"), dot("HubR", 70 * s, -64 * s, 16 * s, "#cccccc")]
    elif kind == "stall":
        k += [box("Wall", 0, -14 * s, 220 * s, 110 * s, "#f4a261", radius=8 * s),
              box("Awning", 0, 50 * s, 250 * s, 50 * s, "#ffffff", sprite="art/awning"),
              box("Counter", 0, -46 * s, 230 * s, 34 * s, "#8d5a3b", radius=6 * s)]
        k += [box("Cup%d" % n, (-60 + n * 60) * s, -20 * s, 26 * s, 22 * s, "#ffffff", radius=6 * s)
              for n in range(3)]
    elif kind == "park":
        for n, x in enumerate((-100, 100)):
            k += [box("Trunk%d" % n, x * s, -40 * s, 18 * s, 50 * s, "#8d5a3b", radius=6 * s),
                  dot("Tree%d" % n, x * s, 0, 80 * s, "#2a9d8f")]
        k += [box("Stage", 0, -50 * s, 140 * s, 30 * s, "#e76f51", radius=6 * s),
              box("Roof", 0, 30 * s, 160 * s, 24 * s, "#ff4d9d", radius=10 * s),
              box("PoleL", -66 * s, -10 * s, 10 * s, 80 * s, "#ffffff"),
              box("PoleR", 66 * s, -10 * s, 10 * s, 80 * s, "#ffffff")]
    else:
        k += [dot("Light%d" % n, x * s, 60 * s, 90 * s, c) for n, (x, c) in
              enumerate(((-90, "#ff4d9d66"), (0, "#ffd23f66"), (90, "#5ee7ff66")))]
        k += [box("Star%d" % n, x * s, y * s, 30 * s, 30 * s, "#ffffff", sprite="art/star") for n, (x, y) in
              enumerate(((-120, 84), (120, 70), (40, 96)))]
        k += [box("Stage", 0, -46 * s, 250 * s, 40 * s, "#7b2ff7", radius=8 * s),
              box("SpeakerL", -110 * s, -2 * s, 36 * s, 56 * s, "#1b1b2f", radius=6 * s),
              box("SpeakerR", 110 * s, -2 * s, 36 * s, 56 * s, "#1b1b2f", radius=6 * s)]
    return k


# --- the popups -------------------------------------------------------------------------------

def span(x0, y0, x1, y1, inset=(0, 0, 0, 0)):
    """Anchored to the share (x0, y0)-(x1, y1) of the parent, edges inset by (left, bottom, right, top)."""
    l, b, r, t = inset
    return {"type": "RectTransform", "anchorMin": [x0, y0], "anchorMax": [x1, y1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2.0, (b - t) / 2.0], "sizeDelta": [-(l + r), -(b + t)]}


def page(i, is_char):
    """One page: the picture card on the left half, name and description on the right; it narrows with the popup."""
    key = ("selectionChar%d" if is_char else "selectionStage%d") % i
    card = PERFORMERS[i] if is_char else STAGES[i][0]
    if is_char:
        picture = portrait(i, 300, y=12, camera=True, on_floor=True)
    else:
        picture = ui("Picture", rect(pos=(0, 24), size=(10, 10)), [], venue(i, 0.9))
    return ui("Page%d" % i, stretch(), [{"type": "SelectionPageLayout"}], [
        ui("Card", span(0, 0, 0.5, 1, (8, 8, 8, 8)), [image(None, card, cornerRadius=26), {"type": "RectMask2D"}], [
            ui("Burst", rect(pos=(0, 30), size=(420, 420)), [image("art/sunburst", "#ffffff55")]),
            picture,
            ui("Plate", rect((0.06, 0), (0.94, 0), pivot=(0.5, 0), pos=(0, 10), size=(0, 46)),
               [image("art/ribbon", INK)], [ui("Text", stretch((12, 4, 12, 2)), loc_label(key, 24, wrap=False))]),
        ]),
        ui("txt_name", span(0.5, 1, 1, 1, (24, -70, 8, 14)), loc_label(key, 36, INK, align="MiddleLeft", wrap=False)),
        ui("txt_des", span(0.5, 0, 1, 1, (24, 10, 8, 80)),
           loc_label(key + "Des", 24, SOFT_INK, bold=False, align="UpperLeft")),
    ])


def arrow(name, glyph, method, side, path):
    """side 0: at the left edge of the popup, 1: at the right edge."""
    return ui(name, rect((side, 0.5), pivot=(0.5, 0.5), pos=(40 if side == 0 else -40, 40), size=(64, 64)),
              [image("ui/circle", "#7b6cf6", raycast=True),
               button_comp([{"target": path + "/Scroller", "method": "PagedScroller." + method}])],
              [ui("Icon", stretch((0, 4, 0, 0)), [text(glyph, 30, "#ffffff", outline=INK)])])


def selection_popup(name, title, color, is_char, count):
    path = P + name
    pages = [page(i, is_char) for i in range(count)]
    dots = [dot("Dot%d" % i, (i - (count - 1) / 2.0) * 26, 0, 14, "#7b6cf6") for i in range(count)]
    buy = ui("btn_buy", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(300, 78)),
             [image("art/button", GOLD, raycast=True), button_comp()], [
                 ui("Text", rect((0, 0.5), pivot=(0, 0.5), pos=(18, 2), size=(90, 40)),
                    loc_label("selectionBtnBeli", 30, outline=GOLD_INK, wrap=False)),
                 ui("icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(134, 2), size=(44, 44)),
                    [image("art/coin", preserveAspect=True)]),
                 ui("txt_price", rect((0, 0.5), pivot=(0, 0.5), pos=(160, 2), size=(124, 44)),
                    [text("0", 30, "#fff3b0", outline=GOLD_INK, align="MiddleLeft", wrap=False)]),
             ])
    use = ui("btn_ok", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(300, 78)),
             [image("art/button", GREEN, raycast=True), button_comp()],
             [ui("Text", stretch((10, 8, 10, 2)), loc_label("selectionBtnPasang", 32, outline=GREEN_INK,
                                                            wrap=False))])
    prize = ui("btn_dailyreward", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(340, 78)),
               [image("art/button", "#ff70a6", raycast=True), button_comp()], [
                   ui("icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(40, 2), size=(44, 44)), [image("art/star")]),
                   ui("Text", stretch((66, 8, 12, 2)), loc_label("selectionBtnHadiah", 26, outline="#a3175a",
                                                                 wrap=False)),
               ])
    promo = ui("promo", rect((0.5, 0), pivot=(0.5, 0.5), pos=(150, 104), size=(120, 40)),
               [image("art/pill", "#e63946")],
               [ui("Text", stretch((6, 2, 6, 2)), loc_label("selectionPromo", 22, outline="#8a1f2b", wrap=False))],
               active=False)
    extra = [
        ui("Scroller", stretch((70, 128, 70, 70)),
           [image(None, "#00000000", raycast=True), {"type": "RectMask2D"}, {"type": "PagedScroller"}],
           [ui("Content", stretch(), [], pages)]),
        arrow("btn_prev", "\u25c0", "previous", 0, path),
        arrow("btn_next", "\u25b6", "next", 1, path),
        ui("Dots", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 116), size=(200, 20)), [], dots),
        use, buy, prize, promo,
        # Shown instead of the buttons on the page of the item in use.
        ui("txt_current", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 34), size=(440, 56)),
           [image("art/pill", "#ffe3ec")], [ui("Text", stretch((16, 4, 16, 2)), [text("", 26, "#a3175a", wrap=False)])],
           active=False),
    ]
    comps = [{"type": "PopupSelectionScript", "isChar": is_char, "isStage": not is_char,
              "scroller": path + "/Scroller", "promoGO": path + "/promo"}]
    return popup(name, title, (840, 560), color, content=False, close=True, extra=extra, comps=comps, grow=0.3)


def selection_popups():
    """The two paged selection popups (under PopupUI, with the feature popups)."""
    return [
        selection_popup("UIPopupCharacterSelect", ("scenePopupPilihPenyanyi", "Pilih penyanyi", "Choose a singer"),
                        "#7b6cf6", True, len(PERFORMERS)),
        selection_popup("UIPopupStageSelect", ("scenePopupPilihPanggung", "Pilih panggung", "Choose a stage"),
                        "#ffb703", False, len(STAGES)),
    ]


# --- the shop page ----------------------------------------------------------------------------

ENTRY_HEIGHT = 112
# The portrait in an entry's 96-unit thumbnail: larger than it and lowered, so the face fills it.
THUMB_PORTRAIT, THUMB_PORTRAIT_Y = 128, -18


def shop_entry(name, comp, key, picture, card):
    return {"name": name, "layer": "UI",
            "components": [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(-16, ENTRY_HEIGHT)), comp],
            "children": [
                ui("Shadow", stretch((0, 0, 0, 4)), [image(None, "#e2cfb1", cornerRadius=18)]),
                ui("BG", stretch((0, 4, 0, 0)), [image(None, "#ffffff", raycast=True, cornerRadius=18)]),
                ui("Thumb", rect((0, 0.5), pivot=(0.5, 0.5), pos=(60, 2), size=(96, 96)),
                   [image(None, card, cornerRadius=20), {"type": "RectMask2D"}], [picture]),
                ui("txt_name", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(-80, -10), size=(-400, 36)),
                   loc_label(key, 26, INK, align="MiddleLeft", wrap=False)),
                ui("txt_des", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(-80, -50), size=(-400, 52)),
                   [text("", 20, SOFT_INK, bold=False, align="UpperLeft")]),
                ui("btn_upgrade", rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(246, 82)),
                   [image("art/button", GREEN, raycast=True), button_comp()], [
                       ui("Text", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-16, 30)),
                          [text("", 22, "#ffffff", outline=GREEN_INK)]),
                       ui("icon", rect((0.5, 0), pivot=(0.5, 0.5), pos=(-62, 24), size=(30, 30)),
                          [image("art/coin", preserveAspect=True)]),
                       ui("txt_price", rect((0, 0), (1, 0), pivot=(0.5, 0.5), pos=(20, 24), size=(-72, 32)),
                          [text("0", 26, "#fff3b0", outline=GREEN_INK)]),
                   ]),
                badge("icon_new"),
            ]}


def open_buttons():
    def btn(name, caption_key, color, method, x):
        return ui(name, rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(x, 0), size=(300, 56)),
                  [image("art/button", color, raycast=True),
                   button_comp([{"target": "UI", "method": "UIManager." + method}])],
                  [ui("Text", stretch((10, 6, 10, 2)), loc_label(caption_key, 24, outline=INK, wrap=False))])
    return {"name": "SelectionButtons", "layer": "UI",
            "components": [rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(-16, 64))],
            "children": [btn("btn_pilihPenyanyi", "selectionBtnPilihPenyanyi", "#7b6cf6", "showPopupCharSelect", -170),
                         btn("btn_pilihPanggung", "selectionBtnPilihPanggung", GOLD, "showPopupStageSelect", 170)]}


def shop_page_children():
    """The entries of the shop page (panelUIIAPUpgrade): one per character and per stage."""
    kids = [open_buttons()]
    for i in range(len(PERFORMERS)):
        # Performer 4's entry is the one the server date check switches; on from the start for now.
        name = "UIContentCharacterRamadan" if i == 4 else "UIContentCharacter%d" % i
        kids.append(shop_entry(name, {"type": "UIContentCharacter", "myID": i}, "selectionChar%d" % i,
                               portrait(i, THUMB_PORTRAIT, y=THUMB_PORTRAIT_Y), PERFORMERS[i]))
    for i in range(len(STAGES)):
        kids.append(shop_entry("UIContentStage%d" % i, {"type": "UIContentStage", "myID": i}, "selectionStage%d" % i,
                               ui("Picture", rect(pos=(0, 0), size=(10, 10)), [], venue(i, 0.32)), STAGES[i][0]))
    return kids


def ui_manager_refs():
    """The selection keys of the interface shell's references."""
    import upgrade_panel  # it imports this module
    page_list = upgrade_panel.list_path("UIPageIAPUpgrade", "panelUIIAPUpgrade")
    return {"UIPopupCharacterSelect": P + "UIPopupCharacterSelect", "UIPopupStageSelect": P + "UIPopupStageSelect",
            "UIContentCharacterRamadan": page_list + "/UIContentCharacterRamadan"}
