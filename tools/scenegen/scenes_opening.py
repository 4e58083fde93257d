"""The opening story: five panels over the city bus, each a caption card, a group of figures and a view.
The figures are the main scene's own (visual parts only), so the story looks like the game."""
import figures
import performers
import stage
from scenes_common import (GOLD, INK, PAPER, button, camera, canvas, dancing, event_system, loc_label,
                           managers, visual_only)
from shapes import image, node, rect, stretch, text, ui

F = stage.FLOOR
SINGER_AT = (0, 1.18, 0.1)
DRIVER_AT = (6.8, F, 0.05)
SEATS = [(-8.2, 0.68, 2.1473, -35), (-6.75, 0.68, 2.1473, -35), (-5.3, 0.68, 2.1473, -35),
         (-3.85, 0.68, 2.1473, -35), (3.15, 0.68, 2.6374, 35), (4.6, 0.68, 2.6374, 35), (6.05, 0.68, 2.6374, 35)]

# Per panel: (title, body) as (key, Indonesian, English), and the camera's position and angles.
PANELS = [
    (("openingTitle0", "Pagi di kota", "Morning in the city"),
     ("openingText0", "Jam sibuk! Bus kota penuh penumpang yang ngantuk dan bosan.",
      "Rush hour! The city bus is full of sleepy, bored passengers."),
     (0, 6.5, -44), (8, 0, 0)),
    (("openingTitle1", "Kamu, si pengamen", "You, the busker"),
     ("openingText1", "Modalmu cuma suara merdu dan mimpi besar: jadi bintang terkenal!",
      "All you've got is a sweet voice and a big dream: becoming a famous star!"),
     (0, 2.5, -9.5), (5, 0, 0)),
    (("openingTitle2", "Izin Pak Supir", "The driver's blessing"),
     ("openingText2", "Pak Supir mengangguk: \u201cNaik aja, asal penumpang senang!\u201d",
      "The driver nods: \u201cHop on, as long as the passengers are happy!\u201d"),
     (5.0, 2.5, -10), (5, 0, 0)),
    (("openingTitle3", "Panggung pertamamu", "Your first stage"),
     ("openingText3", "Goyang HP-mu atau ketuk layar buat nyanyi dan joget di lorong bus.",
      "Shake your phone or tap the screen to sing and dance down the aisle."),
     (-3.2, 2.9, -15), (5, 0, 0)),
    (("openingTitle4", "Semua ikut joget!", "Everybody dances!"),
     ("openingText4", "Penumpang yang puas bayar ongkos plus tip. Kumpulkan emas, jadilah bintang!",
      "Happy passengers pay their fare plus a tip. Collect gold and become a star!"),
     (0, 3.2, -24.5), (4.5, 0, 0)),
]


def singer(set_name, dance=False, at=SINGER_AT):
    base = set_name + "/Singer"
    s = visual_only(performers.singer(base), None)
    s["name"] = "Singer"
    s["position"] = list(at)
    return dancing(s) if dance else s


def driver(set_name, dance=False):
    d = visual_only(figures.driver(set_name + "/PakSupir"), None)
    d["position"] = list(DRIVER_AT)
    return dancing(d) if dance else d


def passengers(set_name, dance=False):
    bx, bz = stage.figure_offset()
    seats = []
    for i, (x, y, z, yaw) in enumerate(SEATS):
        p = figures.passenger(i % len(figures.PAX), (bx, stage.MARKER_DROP, bz))
        p = visual_only(p, "%s/Seat%d/%s" % (set_name, i + 1, p["name"]))
        seats.append(node("Seat%d" % (i + 1), pos=(x, y, z), euler=(0, yaw, 0),
                          children=[dancing(p) if dance else p]))
    return seats


def sets():
    return [
        node("Set0", children=passengers("Set0")),
        node("Set1", children=[singer("Set1")]),
        node("Set2", children=[singer("Set2", at=(3.6, 1.18, 0.1)), driver("Set2")]),
        node("Set3", children=[singer("Set3")] + passengers("Set3")),
        node("Set4", children=[singer("Set4", True), driver("Set4", True)] + passengers("Set4", True)),
    ]


def card(i, heading, body):
    kids = [
        ui("Shadow", stretch((4, -10, 4, 8)), [image(None, "#1c143366", cornerRadius=30)]),
        ui("Card", stretch(), [image(None, PAPER, cornerRadius=28)]),
        ui("Header", rect((0, 1), pivot=(0, 0.5), pos=(180, -2), size=(420, 60)), [image("art/ribbon", "#ff4d9d")],
           [ui("txt_title", stretch((14, 6, 14, 2)), loc_label(*heading, size=30, outline=INK, wrap=False))]),
        ui("txt_content", stretch((40, 26, 300, 52)),
           loc_label(*body, size=30, color=INK, bold=False, align="MiddleLeft")),
    ]
    if i == len(PANELS) - 1:  # the fares rain down
        for k, (x, y, s) in enumerate([(-380, 250, 64), (-210, 330, 48), (-40, 270, 72), (160, 340, 52),
                                       (330, 260, 60)]):
            kids.append(ui("Coin%d" % k, rect(pos=(x, y), size=(s, s)), [image("art/coin")]))
    return ui("Panel%d" % i, rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(1100, 190)), [], kids)


def story_ui():
    count = len(PANELS)
    # Over the card's right half, clear of its title ribbon.
    dots = ui("Dots", rect((0.5, 0), pivot=(0.5, 0.5), pos=(300, 240), size=(count * 34, 24)), [], [
        ui("Dot%d" % i, rect((0, 0.5), pivot=(0.5, 0.5), pos=(17 + 34 * i, 0), size=(20, 20)),
           [image(None, "#ffffff99", cornerRadius=10)],
           [ui("On", stretch(), [image(None, GOLD, cornerRadius=10)])]) for i in range(count)])
    click_next = [{"target": "Opening", "method": "OpeningStory.next"}]
    next_btn = button("btn_next", rect((0.5, 0), pivot=(1, 0), pos=(530, 52), size=(250, 84)), "#2ecc71", [
        ui("Text", stretch((10, 8, 10, 2)),
           loc_label("openingNext", "Lanjut \u25b6", "Next \u25b6", size=32, outline="#1e7a45", wrap=False)),
        ui("TextLast", stretch((10, 8, 10, 2)),
           loc_label("openingPlay", "Ayo ngamen!", "Let's busk!", size=32, outline="#1e7a45", wrap=False)),
    ], click_next)
    skip_btn = button("btn_skip", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(190, 64)), "#7b6cf6", [
        ui("Text", stretch((8, 6, 8, 2)),
           loc_label("openingSkip", "Lewati \u25b6\u25b6", "Skip \u25b6\u25b6", size=26, outline=INK, wrap=False)),
    ], [{"target": "Opening", "method": "OpeningStory.skip"}])
    cards = [card(i, p[0], p[1]) for i, p in enumerate(PANELS)]
    return canvas("StoryUI", cards + [dots, next_btn, skip_btn])


def scene():
    n = len(PANELS)
    world = node("World", children=[stage.city(), visual_only(stage.bus0(), None)])
    return {"objects": [
        managers(),
        {"name": "Art", "components": [{"type": "GameArt"}]},
        camera(PANELS[0][2], PANELS[0][3]),
        event_system(),
        world,
        *sets(),
        story_ui(),
        {"name": "Opening", "components": [
            {"type": "MainScriptOpening"},
            {"type": "OpeningStory", "panels": ["StoryUI/Panel%d" % i for i in range(n)],
             "sets": ["Set%d" % i for i in range(n)], "dots": ["StoryUI/Dots/Dot%d/On" % i for i in range(n)],
             "camera": "MainCamera", "cameraPositions": [list(p[2]) for p in PANELS],
             "cameraEulers": [list(p[3]) for p in PANELS],
             "nextCaption": "StoryUI/btn_next/Text", "lastCaption": "StoryUI/btn_next/TextLast",
             "opening": "Opening"}]},
    ]}
