"""The drummer's screens: the panel behind the HUD's drummer button, the two result popups (the
advert variant carries the call-again offer), the notice that he plays, the countdown kept beside
him, and his animations. Texts come from assets/Localization/Assets/DrummerTexts.json."""
import json
import os

import hud
from shapes import button_comp, image, rect, stretch, text, ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "assets", "Localization", "Assets", "DrummerTexts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)

P = "PopupUI/"
PANEL = "UIContentTukangKendang"
COLOR = "#e76f51"
TITLE = ("scenePopupHasilKendang", "Mas Kendang", "The Drummer")


def tr(key, size, color="#ffffff", **kw):
    """A translated static text: the Indonesian text in the scene, its key for the language switch."""
    return [text(TEXTS[key][0], size, color, **kw), {"type": "LocalizeText", "key": key}]


def prize():
    return ui("txt_content_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 116), size=(340, 60)),
              [image(None, "#ffe8b0", cornerRadius=30)],
              [ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(52, 52)), [image("art/coin")]),
               ui("Text", stretch((66, 0, 16, 0)), [text("0", 38, COLOR, align="MiddleLeft")])])


def result(name, call_again):
    """The haul when he leaves; the advert variant also offers to call him again."""
    extra = [prize()]
    comps = []
    ok_anchors = None
    if call_again:
        comps = [{"type": "KendangPopupScript"}]
        ok_anchors = (0.06, 0.48)
        extra.append(ui("btn_panggilLagi", rect((0.52, 0), (0.94, 0), pivot=(0.5, 0), pos=(0, 26), size=(0, 76)),
                        [image("art/button", "#7b6cf6", raycast=True),
                         button_comp([{"target": P + name, "method": "KendangPopupScript.ShowRewardedAd"}])],
                        [ui("Text", stretch((10, 8, 10, 2)),
                            tr("drummerCallAgain", 32, outline=hud.INK, wrap=False))]))
    return hud.popup(name, TITLE, (620, 400), COLOR, ok=(hud.OKE, hud.close_self(P + name)),
                     inset=(44, 186, 44, 62), extra=extra, comps=comps, ok_anchors=ok_anchors)


def panel():
    """The panel of the HUD's drummer button: when he comes back, and the call for an advert."""
    call = ui("btn_upgrade", rect((0.14, 0), (0.86, 0), pivot=(0.5, 0), pos=(0, 26), size=(0, 96)),
              [image("art/button", hud.GREEN, raycast=True), button_comp()], [
                  ui("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(18, 4), size=(44, 44)),
                     [text("\u25b6", 30, "#ffffff", outline=hud.GREEN_INK)]),
                  ui("Text", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(24, -8), size=(-70, 46)),
                     tr("drummerPanelCall", 32, outline=hud.GREEN_INK, wrap=False)),
                  ui("txt_lvl", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(24, 8), size=(-70, 34)),
                     [text("02:00:00", 26, "#fff3b0", outline=hud.GREEN_INK, wrap=False)]),
              ])
    p = hud.popup(PANEL, TITLE, (640, 420), COLOR, content=False, close=True, comps=[{"type": "UIContentKendangManager"}],
                  extra=[ui("Drum", rect((0, 1), pivot=(0.5, 0.5), pos=(96, -118), size=(96, 96)),
                            [image("ui/circle", "#ffe8b0")],
                            [ui("Skin", stretch((12, 12, 12, 12)), [image("art/drumSkin")])]),
                         ui("txt_content", rect((0, 1), (1, 1), pivot=(0, 1), pos=(160, -70), size=(-200, 180)),
                            tr("drummerPanelText", 26, hud.INK, bold=False, align="MiddleLeft")),
                         call])
    return p


def playing_notice():
    """The short notice that he plays: a banner under the fever gauge, not in the way of a tap."""
    return ui("UIPopupMasKendangAktif", rect((0.5, 1), pivot=(0.5, 1), pos=(hud.FEVER_GAUGE_X, -92), size=(640, 64)),
              [image(None, "#e76f51e6", cornerRadius=32)],
              [ui("Drum", rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(52, 52)), [image("art/drumSkin")]),
               ui("txt_content", stretch((66, 4, 18, 4)), tr("drummerPlaying", 26, outline=hud.INK, wrap=False))],
              active=False)


def animator():
    """Waiting on the bus he sways; "Appear" greets, "Playing" drums (the figure's dance)."""
    params = [{"name": "Appear", "type": "trigger"}, {"name": "Playing", "type": "trigger"},
              {"name": "Dancing", "type": "bool", "default": False}, {"name": "Idle", "type": "bool", "default": True}]
    states = [{"name": "Idle", "length": 2.0, "loop": True},
              {"name": "AppearDancing", "length": 0.8, "loop": False},
              {"name": "Dancing", "length": 0.5, "loop": True}]
    trans = [{"from": "Any", "to": "AppearDancing", "conditions": [["Appear"]], "canTransitionToSelf": True},
             {"from": "AppearDancing", "to": "Idle", "exitTime": 1.0},
             {"from": "Any", "to": "Dancing", "conditions": [["Playing"]], "canTransitionToSelf": True}]
    return {"type": "Animator", "parameters": params, "states": states, "defaultState": "Idle",
            "transitions": trans}


def find(node, path):
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def install(objects):
    """Adds the drummer's screens to the scene and wires the HUD's drummer button to his panel."""
    by_name = {o["name"]: o for o in objects}
    popups = by_name["PopupUI"]["children"]
    # Feature popups come first: the shared messages opened from them are drawn over them.
    popups[0:0] = [panel(), result("UIPopupHasilKendang", True), result("UIPopupHasilKendangNoAds", False)]
    main_ui = by_name["MainUI"]
    main_ui["children"].append(playing_notice())
    main_ui["components"].append({"type": "KendangTimerPlacement", "label": "MainUI/UITimerMain"})
    button = find(main_ui, "btnLeftPanel/btnIconKendang")
    for c in button["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": P + PANEL, "method": "UIContentKendangManager.open"}]
    timer = find(main_ui, "UITimerMain")
    timer["active"] = False
    ui_manager = next(c for c in by_name["UI"]["components"] if c["type"] == "UIManager")
    ui_manager.update({"UIPopupHasilKendang": P + "UIPopupHasilKendang",
                       "UIPopupHasilKendangNoAds": P + "UIPopupHasilKendangNoAds",
                       "UIPopupMasKendangAktif": "MainUI/UIPopupMasKendangAktif",
                       "UIContentTukangKendang": P + PANEL})
    cast = by_name["Cast"]
    drummer = find(cast, "TukangKendang")
    drummer["components"] = [animator() if c["type"] == "Animator" else c for c in drummer["components"]]
