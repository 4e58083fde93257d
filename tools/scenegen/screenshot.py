"""The screenshot's shutter panel: a bar over the tabs of the popup canvas with the shutter and a
close button, and no backdrop, so the frame it takes is the game as the player sees it."""
from hud import INK, P, close_self
from shapes import button_comp, image, label, rect, stretch, text, ui

SHUTTER = P + "panelButtonCapture"


def shutter_panel():
    return ui("panelButtonCapture", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 112), size=(460, 190)), [], [
        ui("Hint", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(460, 50)),
           [image(None, "#1c1433cc", cornerRadius=25)],
           [ui("Text", stretch((16, 4, 16, 2)),
               label("sceneShutterHint", "Atur gayamu, lalu jepret!", "Strike a pose, then snap!", size=26,
                     outline=INK, wrap=False))]),
        ui("btnShutter", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(124, 124)),
           [image("ui/circle", "#ffffff", raycast=True),
            button_comp([{"target": "UI", "method": "UIManager.clickCapture"}])], [
               ui("Ring", stretch((10, 10, 10, 10)), [image("ui/circle", "#2a9d8f")]),
               ui("Core", stretch((20, 20, 20, 20)), [image("ui/circle", "#ffffff")]),
               ui("Icon", stretch((0, 4, 0, 0)), [text("\u25a3", 44, "#2a9d8f")]),
           ]),
        ui("btn_close", rect((0.5, 0), pivot=(0.5, 0.5), pos=(150, 56), size=(66, 66)),
           [image("ui/circle", "#e63946", raycast=True), button_comp(close_self(SHUTTER))],
           [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 28, "#ffffff")])]),
    ], active=False)


def popups():
    """The popup canvas's children of the screenshot."""
    return [shutter_panel()]


def ui_manager_refs():
    return {"panelButtonCapture": SHUTTER}
