"""The mini-games' scheduler: its trigger buttons on the HUD, their tutorial popups, and the roots of
the games (each game's own module builds its root)."""
import hud
import minigame_one
import minigame_two
from shapes import button_comp, image, label, node, rect, stretch, text, ui

INK = hud.INK
P = "PopupUI/"
M = "MainUI/"
# The right column's free places under the options, playlist, language and online buttons, above the tabs.
TRIGGER_Y = (-410, -524)


def trigger(name, game_id, icon, color, caption, y):
    """A trigger: the icon (resting and lit pictures) and under it the caption, covered by the countdown
    while the game cools down."""
    click = [{"target": "Managers", "method": "MiniGameManager.showConfirmBeforMinigame", "arg": game_id}]
    return ui(name, rect((1, 1), pivot=(0.5, 0.5), pos=(-52, y), size=(78, 78)),
              [image("art/button", color, raycast=True), button_comp(click)], [
                  ui("icon", stretch((8, 10, 8, 6)),
                     [image(icon), {"type": "MultipleImage", "spriteImages": [icon, icon + "Lit"]},
                      {"type": "TriggerIconPulse"}]),
                  ui("Label", rect((0.5, 0), pivot=(0.5, 1), pos=(0, -4), size=(124, 26)),
                     label(*caption, size=18, outline=INK, wrap=False)),
                  ui("bg_time", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, -17), size=(108, 28)),
                     [image(None, "#1c1433d9", cornerRadius=14)]),
                  ui("txt_time", rect((0.5, 0), pivot=(0.5, 0.5), pos=(0, -17), size=(104, 26)),
                     [text("01:00:00", 19, "#ffffff", outline=INK, wrap=False)]),
              ])


def triggers():
    return [
        trigger("btnMiniGame1", 1, "mg/iconLikes", "#ff70a6", ("sceneHudMiniGame1", "Vlog", "Vlog"), TRIGGER_Y[0]),
        trigger("btnMiniGame2", 2, "mg/iconHorn", "#ffb703", ("sceneHudMiniGame2", "Telolet", "Telolet"),
                TRIGGER_Y[1]),
    ]


def popups():
    return [
        hud.popup("UIPopupTutorialMiniGame1", ("scenePopupMg1", "Vlog bareng fans!", "Vlog with the fans!"),
                  (660, 440), "#ff70a6",
                  content=("sceneMg1Tutorial",
                           "Like berhamburan! Ketuk sebanyak mungkin sebelum waktunya habis. Tiap like yang kamu "
                           "ketuk pecah jadi dua. Awas like abu-abu, nilainya minus! Tiap 250 poin jadi 1 bintang.",
                           "Likes everywhere! Tap as many as you can before the time runs out. Every like you tap "
                           "splits in two. Watch out for the grey ones, they cost points! Every 250 points is 1 star."),
                  content_size=26, ok=(("sceneBtnMainkan", "Main!", "Play!"), None),
                  cancel=(("sceneBtnNanti", "Nanti aja", "Not now"), hud.close_self(P + "UIPopupTutorialMiniGame1"))),
        hud.popup("UIPopupTutorialMiniGame2", ("scenePopupMg2", "Om telolet om!", "Om telolet om!"),
                  (660, 440), "#ffb703",
                  content=("sceneMg2Tutorial",
                           "Tahan tombol klakson, lalu lepas tepat saat bar sampai di zona sasaran. Makin pas, "
                           "makin besar skornya!",
                           "Hold the horn button and let go just as the bar reaches the target zone. The closer, "
                           "the bigger the score!"),
                  content_size=26, ok=(("sceneBtnMainkan", "Main!", "Play!"), None),
                  cancel=(("sceneBtnNanti", "Nanti aja", "Not now"), hud.close_self(P + "UIPopupTutorialMiniGame2"))),
    ]


def ui_manager_refs():
    return {"UIPopupTutorialMiniGame1": P + "UIPopupTutorialMiniGame1",
            "UIPopupTutorialMiniGame2": P + "UIPopupTutorialMiniGame2"}


def manager():
    return {"type": "MiniGameManager", "GOTriggerMiniGame1": M + "btnMiniGame1", "GOTriggerMiniGame2": M + "btnMiniGame2",
            "miniGame1GO": minigame_one.ROOT, "miniGame2GO": minigame_two.ROOT_PATH}


def roots():
    """The games' roots, after the HUD and before the popups in drawing order (their canvases say so)."""
    return [node("MiniGameArt", comps=[{"type": "MiniGameArt"}]), minigame_one.root()]


def write_templates(out, write, strip):
    import os
    for n, t in minigame_one.templates().items():
        write(os.path.join(out, "Prefabs/MiniGame/%s.json" % n), strip(t))
