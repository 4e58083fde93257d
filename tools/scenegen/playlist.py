"""The player's own music: the playlist panel beside the HUD's music button, its entry template,
and the file picker screen (its own canvas over everything, its entry template)."""
from hud import INK, PANEL, PAPER, GREEN, GREEN_INK, RED, fit
from shapes import button_comp, image, label, rect, stretch, text, ui

M = "MainUI/"
PANEL_PATH = M + "panelUIPlaylistMusic"
LIST_PATH = PANEL_PATH + "/List/panelPlaylist"
PICKER = "FileBrowserUI/Screen"
PINK, PINK_INK = "#ff70a6", "#a0305f"
# The list's visible area holds the game's own entry and three songs: a fourth song makes it grow
# (the layout's fitting is switched on by the game) and scroll.
ENTRY_H, ENTRY_GAP, LIST_H = 66, 8, 300
# What an entry looks like while it plays and while not.
SPRITES = {"btnPlayingSprite": "ui/ring", "btnNotPlayingSprite": "ui/circle",
           "imgPlayingSprite": "art/panelBorder", "imgNotPlayingSprite": "art/panelFlat",
           "imgPlayingColor": "#ffd6e7", "imgNotPlayingColor": "#fff7ea"}


def entry(name, title, default=False, active=None):
    """One playlist entry: the title, a play button, and (but on the game's own entry) a delete button."""
    comps = [image("art/panelFlat", "#fff7ea", raycast=True), dict({"type": "ContentPlaylistScript",
                                                                     "isDefaultOST": default}, **SPRITES)]
    title_comps = label(*title, size=24, color=INK, bold=False, align="MiddleLeft", wrap=False) if default else \
        [text("", 24, INK, bold=False, align="MiddleLeft", wrap=False)]
    kids = [
        ui("txt_judul", stretch((18, 4, 126 if not default else 72, 4)), title_comps),
        ui("Button", rect((1, 0.5), pivot=(0.5, 0.5), pos=(-96 if not default else -38, 0), size=(50, 50)),
           [image("ui/circle", GREEN, raycast=True), button_comp()],
           [ui("Icon", stretch((4, 2, 0, 0)), [text("\u25b6", 22, "#ffffff", outline=GREEN_INK)])]),
    ]
    if not default:
        kids.append(ui("ButtonDelete", rect((1, 0.5), pivot=(0.5, 0.5), pos=(-38, 0), size=(50, 50)),
                       [image("ui/circle", RED, raycast=True), button_comp()],
                       [ui("Icon", stretch((0, 3, 0, 0)), [text("\u2716", 22, "#ffffff")])]))
    return ui(name, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, ENTRY_H)), comps, kids, active=active)


def entry_template():
    return entry("ContentPlaylist", None)


def small_button(name, glyph, caption, color, outline, anchors, onclick):
    lo, hi = anchors
    return ui(name, rect((lo, 0), (hi, 0), pivot=(0.5, 0), pos=(0, 16), size=(0, 56)),
              [image("art/button", color, raycast=True), button_comp(onclick)], [
                  ui("Glyph", rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 2), size=(40, 40)),
                     [text(glyph, 26, "#ffffff", outline=outline)]),
                  ui("Text", stretch((50, 6, 10, 2)), label(*caption, size=22, outline=outline, wrap=False)),
              ])


def playlist_panel():
    """Beside the right column of the HUD, under the music button's row."""
    return ui("panelUIPlaylistMusic", rect((1, 1), pivot=(1, 1), pos=(-104, -52), size=(470, 480)), [], [
        ui("BG", stretch(), [image(None, PANEL, raycast=True, cornerRadius=28)]),
        ui("Header", rect((0.08, 1), (0.92, 1), pivot=(0.5, 0.5), pos=(0, -6), size=(0, 62)),
           [image("art/ribbon", PINK)],
           [ui("txt_title", stretch((14, 6, 14, 2)),
               label("scenePlaylistTitle", "Lagu Pilihanku", "My Songs", size=30, outline=INK, wrap=False))]),
        ui("btn_close", rect((1, 1), pivot=(0.5, 0.5), pos=(-12, -12), size=(52, 52)),
           [image("ui/circle", RED, raycast=True),
            button_comp([{"target": "UI", "method": "UIManager.hidePopupUIPlaylistMusic"}])],
           [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 24, "#ffffff")])]),
        ui("List", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -64), size=(-32, LIST_H)),
           [image(None, "#00000000", raycast=True), {"type": "RectMask2D"},
            {"type": "ScrollView", "content": LIST_PATH, "vertical": True}], [
               # Its height holds four entries; the game switches the fitting on past three songs.
               ui("panelPlaylist", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, LIST_H)),
                  [{"type": "VerticalLayout", "spacing": ENTRY_GAP, "padding": [4, 4], "fitContent": False}],
                  [entry("ContentDefault", ("scenePlaylistDefault", "1. Musik Lintar Paruvel",
                                            "1. Lintar Paruvel music"), default=True)]),
           ]),
        ui("Instructions", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -64 - ENTRY_H - 24), size=(-48, 180)),
           label("scenePlaylistHint",
                 "Belum ada lagumu. Tekan \"Tambah lagu\" dan pilih lagu (ogg, mp3, wav, flac), atau taruh "
                 "lagu di folder LintarParuvelMusic lalu tekan \"Muat folder\".",
                 "No songs of yours yet. Press \"Add song\" and pick one (ogg, mp3, wav, flac), or put songs "
                 "in the LintarParuvelMusic folder and press \"Load folder\".", size=22, bold=False)),
        small_button("btnAddMusic", "+", ("scenePlaylistAdd", "Tambah lagu", "Add song"), GREEN, GREEN_INK,
                     (0.04, 0.5), [{"target": "UI", "method": "UIManager.requestPermissionBeforeFileBrowser"}]),
        small_button("btnReload", "\u21bb", ("scenePlaylistReload", "Muat folder", "Load folder"), "#7b6cf6",
                     INK, (0.52, 0.96), [{"target": "Managers", "method": "ExternalMusicManager.ReloadSounds"}]),
    ], active=False)


def manager():
    """The playlist's component, beside the sound effects."""
    return {"type": "ExternalMusicManager", "panelPlaylist": LIST_PATH,
            "contentPlaylistPrefabs": "prefab:Prefabs/UI/ContentPlaylist", "sourceVolume": 0.35}


# --- the file picker ------------------------------------------------------------------------------

def picker_entry():
    """One row of the picker: an icon (up, folder or song) and the name."""
    return ui("FileBrowserEntry", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 56)),
              [image(None, "#f3e6d0", raycast=True, cornerRadius=16), button_comp()], [
                  ui("Up", rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(42, 42)),
                     [image("ui/circle", "#7b6cf6")], [ui("Glyph", stretch((0, 3, 0, 0)),
                                                          [text("\u2191", 26, "#ffffff", outline=INK)])]),
                  ui("Folder", rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(44, 34)), [], [
                      ui("Tab", rect((0, 1), pivot=(0, 1), pos=(0, 4), size=(20, 12)),
                         [image(None, "#e09a00", cornerRadius=4)]),
                      ui("Body", stretch(), [image(None, "#ffb703", cornerRadius=6)]),
                  ]),
                  ui("Song", rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(42, 42)),
                     [image("ui/circle", PINK)], [ui("Glyph", stretch((0, 3, 0, 0)),
                                                     [text("\u266a", 26, "#ffffff", outline=INK)])]),
                  ui("txt_name", stretch((70, 4, 16, 4)),
                     [text("", 24, INK, bold=False, align="MiddleLeft", wrap=False)]),
              ])


def tool_button(name, glyph, caption, color, outline, x, method):
    return ui(name, rect((0, 1), pivot=(0, 1), pos=(x, -128), size=(170, 54)),
              [image("art/button", color, raycast=True),
               button_comp([{"target": "MainCamera", "method": "testFileBrowser." + method}])], [
                  ui("Glyph", rect((0, 0.5), pivot=(0.5, 0.5), pos=(28, 2), size=(36, 36)),
                     [text(glyph, 24, "#ffffff", outline=outline)]),
                  ui("Text", stretch((46, 6, 8, 2)), label(*caption, size=22, outline=outline, wrap=False)),
              ])


def file_browser_ui():
    """The picker's own canvas, over the popups: the rest of the interface is blocked while it shows."""
    screen = ui("Screen", stretch(), [], [
        ui("Shade", rect(pos=(0, 0), size=(6000, 4000)), [image(None, "#1c1433b3", raycast=True)]),
        ui("Window", rect(pos=(0, 0), size=(820, 640)), [fit(820, 640, grow=0.4)], [
            ui("Shadow", stretch((4, -12, 4, 10)), [image(None, "#1c143366", cornerRadius=34)]),
            ui("Panel", stretch(), [image(None, PAPER, raycast=True, cornerRadius=32)]),
            ui("Header", rect((0.1, 1), (0.9, 1), pivot=(0.5, 0.5), pos=(0, -8), size=(0, 72)),
               [image("art/ribbon", PINK)],
               [ui("txt_title", stretch((14, 6, 14, 2)),
                   label("scenePickerTitle", "Pilih lagu", "Choose a song", size=36, outline=INK, wrap=False))]),
            ui("txt_path", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -62), size=(-60, 40)),
               [text("", 20, "#6b5b95", bold=False, align="MiddleLeft", wrap=False)]),
            tool_button("btn_up", "\u2191", ("scenePickerUp", "Naik", "Up"), "#7b6cf6", INK, 30, "goUp"),
            tool_button("btn_music", "\u266a", ("scenePickerMusic", "Musik", "Music"), PINK, PINK_INK, 214,
                        "goMusicFolder"),
            tool_button("btn_home", "\u2302", ("scenePickerHome", "Rumah", "Home"), "#2a9d8f", "#1b5e57", 398,
                        "goHome"),
            tool_button("btn_cancel", "\u2716", ("scenePickerCancel", "Batal", "Cancel"), RED, "#8a1f2b", 620,
                        "cancel"),
            ui("List", stretch((30, 30, 30, 196)), [image(None, "#00000000", raycast=True), {"type": "RectMask2D"},
                                                      {"type": "ScrollView", "content": PICKER + "/Window/List/Content",
                                                       "vertical": True}], [
                ui("Content", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 0)),
                   [{"type": "VerticalLayout", "spacing": 6, "padding": [4, 8]}]),
            ]),
        ]),
    ], active=False)
    return {"name": "FileBrowserUI", "layer": "UI",
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 9,
                            "sortingOrder": 30}, {"type": "GraphicRaycaster"}],
            "children": [screen]}


def camera_component():
    """The picker's component on the main camera: off until the playlist opens it."""
    return {"type": "testFileBrowser", "enabled": False, "screen": PICKER,
            "listContent": PICKER + "/Window/List/Content", "list": PICKER + "/Window/List",
            "entryTemplate": "prefab:Prefabs/UI/FileBrowserEntry", "txtPath": PICKER + "/Window/txt_path",
            "blockedCanvases": ["MainUI", "PopupUI"]}


def ui_manager_refs():
    return {"panelUIPlaylistMusic": PANEL_PATH}


def write_templates(out, write, strip):
    import os
    write(os.path.join(out, "Prefabs/UI/ContentPlaylist.json"), strip(entry_template()))
    write(os.path.join(out, "Prefabs/UI/FileBrowserEntry.json"), strip(picker_entry()))
