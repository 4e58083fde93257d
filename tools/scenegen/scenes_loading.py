"""The loading scene: the game's title over a little bus on the road, the loading bar and the version.
Plain shapes only (no generated art), so that its first frame comes at once; the art is drawn
meanwhile on a worker (ArtPreload)."""
from scenes_common import GOLD, INK, TEXTS, camera, canvas, loc_label, managers, title
from shapes import image, rect, stretch, text, ui

BAR_WIDTH, BAR_HEIGHT = 640, 34


def bus_glyph(pos):
    """The city bus drawn with rounded boxes: body, windows, door, wheels."""
    x, y = pos
    kids = [ui("Body", rect(pos=(0, 0), size=(300, 120)), [image(None, "#ff8c42", cornerRadius=26)]),
            ui("Stripe", rect(pos=(0, -26), size=(300, 16)), [image(None, "#ffd95a")])]
    for i in range(4):
        kids.append(ui("Window%d" % i, rect(pos=(-105 + i * 58, 18), size=(46, 40)),
                       [image(None, "#bfe9ff", cornerRadius=8)]))
    kids.append(ui("Door", rect(pos=(122, -4), size=(30, 84)), [image(None, "#3b2f63", cornerRadius=6)]))
    for i, wx in enumerate((-88, 88)):
        kids.append(ui("Wheel%d" % i, rect(pos=(wx, -62), size=(54, 54)),
                       [image(None, "#2b2340", cornerRadius=27)],
                       [ui("Hub", rect(size=(20, 20)), [image(None, "#d9d9e3", cornerRadius=10)])]))
    return ui("Bus", rect(pos=(x, y), size=(300, 120)), [], kids)


# The start of the message of a load that fails; the reason follows it.
TEXTS["openingLoadFailed"] = ["Data permainan tidak bisa dimuat. Pasang ulang permainan ini.",
                              "The game's data could not be loaded. Please reinstall the game."]


def loading_ui():
    bar = ui("LoadingBar", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 118), size=(BAR_WIDTH, BAR_HEIGHT)),
             [image(None, INK, cornerRadius=BAR_HEIGHT / 2)], [
                 ui("Fill", stretch((6, 6, 6, 6)),
                    [image(None, GOLD, imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
             ])
    kids = [
        ui("Road", rect((0.5, 0), (0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(6000, 210)),
           [image(None, "#4b4f5c")]),
        ui("Kerb", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 210), size=(6000, 14)), [image(None, "#e8e2d6")]),
        *title((0, 190)),
        bus_glyph((0, 300 - 360)),
        bar,
        ui("txt_loading", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 166), size=(600, 40)),
           loc_label("openingLoading", "Bus lagi siap-siap...", "The bus is getting ready...", size=28,
                     outline=INK, wrap=False)),
        # Shown instead of the bar's caption when the game's data cannot be loaded.
        ui("txt_loadError", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, 140), size=(1100, 110)),
           [text("", 22, "#ffd6d6", outline=INK)], active=False),
        ui("txt_version", rect((1, 0), pivot=(1, 0), pos=(-24, 16), size=(300, 36)),
           [text("ver.", 24, "#ffffff", outline=INK, align="MiddleRight", wrap=False)]),
    ]
    return canvas("LoadingUI", kids)


def scene():
    return {"objects": [
        managers(),
        {"name": "Art", "components": [{"type": "ArtPreload"}]},
        camera(),
        loading_ui(),
        {"name": "Loading", "components": [
            {"type": "SceneLoader", "loadingBar": "LoadingUI/LoadingBar/Fill", "caption": "LoadingUI/txt_loading",
             "errorText": "LoadingUI/txt_loadError"},
            {"type": "LoadingScreen", "versionText": "LoadingUI/txt_version", "loader": "Loading"}]},
    ]}
