#!/usr/bin/env python3
"""Writes the main scene and its templates under assets/ from the builders beside this file.

    python3 tools/scenegen/make_main_scene.py            # writes into the checkout's assets/
    python3 tools/scenegen/make_main_scene.py --omit T,U # leaves out component types (previews)

Edit the builders and run it again; the JSON files are its output and are committed."""
import argparse
import json
import os
import shutil

import adverts
import arisan
import boards
import cloud
import login_calendar
import drummer
import figures
import hud
import background_music
import items
import minigames
import minigame_two
import missions
import online
import options
import performers
import playlist
import save_transfer
import scenes_flow
import screenshot
import selection
import side_clickables
import stage
import tutorial
import upgrade_panel
import venue_konser
import venue_taman
import venue_warung
import wheel
from shapes import SCENE_TEXTS, box, mesh, node, rect, stretch, text, image, ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Fever lasts 300 frames (5 s at 60 fps) and fills after 200 strokes the first time.
FEVER_TIMER_MAX = 300
FEVER_MULTIPLIER = 3
KENDANG_MULTIPLIER = 2


def game_manager():
    return node("GameManager", comps=[
        {"type": "MainScript",
         "mainStageArray": ["Stages/Bus0", "Stages/Stage1", "Stages/Stage2", "Stages/Stage3"],
         "mainCharArray": ["Performers/Char0", "Performers/Char1", "Performers/Char2", "Performers/Char3",
                           "Performers/Char4"],
         "tukangKendang": "Cast/TukangKendang", "pakSupir": "Cast/PakSupir", "boxArisan": "Cast/BoxArisan",
         "kucingKeberuntungan": "Cast/KucingKeberuntungan",
         "kucingKeberuntunganEvent": "Cast/KucingKeberuntunganEvent",
         "GOVfx": "Vfx", "tutorialScript": "Tutorial",
         "effectCharUpgrade": "prefab:Prefabs/Effects/UpgradeChar",
         "effectAudUpgrade": "prefab:Prefabs/Effects/UpgradeAud",
         "likeForMoneyPrefab": "prefab:Prefabs/UI/LikeForMoney",
         "arrayKomentarID": "Texts/KomentarID", "arrayKomentarEN": "Texts/KomentarEN",
         "feverTimerMax": FEVER_TIMER_MAX, "feverModeMultiplier": FEVER_MULTIPLIER,
         "tukangKendangMultiplier": KENDANG_MULTIPLIER},
        {"type": "DatabaseScript"},
        cloud.game_manager_component(),
    ])


def camera():
    # The normal view; each stage names its close view on the performer above the open upgrade panel.
    pos, euler = (0, 3.2, -24.5), (4.5, 0, 0)
    return node("MainCamera", pos=pos, euler=euler, tag="MainCamera",
                comps=[{"type": "Camera", "fieldOfView": 25.5, "background": "#8fd3f4"},
                       {"type": "CameraControler", "posDefault": list(pos), "rotDefault": list(euler),
                        "rotZoomPlayer": [3.7, 0, 0],
                        "referenceAspect": round(16 / 9.0, 6), "zoomFrame": "MainUI/ZoomFrame"},
                       playlist.camera_component(), *background_music.camera_components()])


def cast():
    F = stage.FLOOR
    at = {"PakSupir": (6.8, F, 0.05), "TukangKendang": (1.45, F, -0.55), "BoxArisan": (-1.55, F, -0.75),
          "KucingKeberuntungan": (-1.05, F, -0.95), "KucingKeberuntunganEvent": (-0.1, F, -1.15)}
    c = node("Cast", children=[
        figures.driver("Cast/PakSupir"),
        figures.drummer(),
        figures.arisan_box(),
        figures.lucky_cat("KucingKeberuntungan", "#fffaf0", True, "Cast/KucingKeberuntungan"),
        figures.lucky_cat("KucingKeberuntunganEvent", "#ffd43b", False, "Cast/KucingKeberuntunganEvent"),
    ])
    for k in c["children"]:
        k["position"] = [round(v, 4) for v in at[k["name"]]]
    return c


def ui_manager():
    M, P = "MainUI/", "PopupUI/"
    return node("UI", comps=[{
        "type": "UIManager",
        "UIDebugger": M + "UIDebugger", "UINotif": M + "UINotif", "MainUI": "MainUI",
        "MainUICaptureButton": M + "btnLeftPanel/MainUICaptureButton", "blackScreen": M + "blackScreen",
        "btnLeftPanel": M + "btnLeftPanel", "btnIconKendang": M + "btnLeftPanel/btnIconKendang",
        "btnDailyRewards": M + "btnLeftPanel/btnDailyRewards", "btnOptions": M + "btnOptions",
        "btnExternalMusic": M + "btnExternalMusic", "UIPopupFeverMode": M + "UIPopupFeverMode",
        "UIFeverTimer": M + "ui_Fever/UIFeverTimer", "UITimerMain": M + "UITimerMain",
        "UITimerWaitKendang": M + "btnLeftPanel/btnIconKendang/UITimerWaitKendang",
        "mainCamera": "MainCamera", "textDuit": M + "ui_Duit/txt_duit", "textStars": M + "ui_Stars/txt_stars",
        "goldGetPrefab": "prefab:Prefabs/UI/GoldGet", "spriteIconCoin": "art/coin", "spriteIconStars": "art/star",
        "UpgradeUI": M + "UpgradeUI", "UpgradeUIParent": upgrade_panel.PARENT_PATH,
        "tabCharBtn": M + "btn_tabUpgrade", "tabBusBtn": M + "btn_tabBus", "tabRouteBtn": M + "btn_tabRoute",
        "tabIAPBtn": M + "btn_tabShop", "tabMissionBtn": M + "btn_tabMission",
        "toggleTabActive": "art/panelBorder", "toggleTabNormal": "art/button",
        "panelUICharUpgrade": upgrade_panel.list_path("UIPageCharUpgrade", "panelUICharUpgrade"),
        "panelUIStageUpgrade": upgrade_panel.list_path("UIPageStageUpgrade", "panelUIStageUpgrade"),
        "panelUIRouteUpgrade": upgrade_panel.list_path("UIPageRouteUpgrade", "panelUIRouteUpgrade"),
        "panelUIIAPUpgrade": upgrade_panel.list_path("UIPageIAPUpgrade", "panelUIIAPUpgrade"),
        "PrefabUpgContent": "prefab:Prefabs/UI/UIContentUpgrade",
        "PopupUI": "PopupUI", "UIPopupArisan": P + "UIPopupArisan", "UIPopupQuit": P + "UIPopupQuit",
        "UIPopupYesNo": P + "UIPopupYesNo", "UIPopupYes": P + "UIPopupYes", "UIPopupYesForce": P + "UIPopupYesForce",
        "UIPopupDuitKurang": P + "UIPopupDuitKurang", "UIPopupTutorialArisan": P + "UIPopupTutorialArisan",
        "UIPopupHasilKendang": P + "UIPopupHasilKendang", "UIBalloonText": "MainUI/UIBalloonText",
        "UIPopupYesBig": P + "UIPopupYesBig", "UIPopupYesBtnLong": P + "UIPopupYesBtnLong",
        "UIPopupLoading": P + "UIPopupLoading", "UIPopupPermission": P + "UIPopupPermission",
        "UIPopupLoadGame": P + "UIPopupLoadGame", "UIPopupInput": P + "UIPopupInput",
        "UIPopupLanguage": P + "UIPopupLanguage",
        **selection.ui_manager_refs(),
        **screenshot.ui_manager_refs(),
        **playlist.ui_manager_refs(),
        **minigames.ui_manager_refs(),
        **login_calendar.ui_manager_refs(),
    }])


def managers():
    return node("Managers", comps=[minigames.manager(),
                                   {"type": "MissionManager", "uiContentGO": upgrade_panel.mission_card_path()},
                                   {"type": "SoundEffectsHelper", "ButtonSound": "button", "coinSound": "coin"},
                                   playlist.manager(),
                                   {"type": "LEManager"}])


def scene():
    objects = [
        game_manager(),
        node("Art", comps=[{"type": "GameArt"}]),
        camera(),
        node("EventSystem", comps=[{"type": "EventSystem"}]),
        managers(),
        online.online_node(),
        node("ShakeControl", comps=[{"type": "ShakeControler"}]),
        tutorial.tutorial(),
        node("World", children=[stage.city()]),
        node("Stages", children=[
            stage.bus0(), venue_warung.warung(), venue_taman.taman(), venue_konser.konser()]),
        performers.performers(),
        cast(),
        node("Vfx"),
        online.with_hud_button(
            hud.main_ui(upgrade_panel.upgrade_ui(), upgrade_panel.PANEL_BOTTOM + upgrade_panel.PANEL_HEIGHT,
                        [playlist.playlist_panel()], minigames.triggers())),
        *minigames.roots(),
        minigame_two.mini_game_two(),
        hud.popup_ui(arisan.popups() + selection.selection_popups() + screenshot.popups() + online.popups() +
                     minigames.popups() + login_calendar.popups()),
        playlist.file_browser_ui(),
        ui_manager(),
    ]
    drummer.install(objects)
    adverts.install(objects)
    wheel.install(objects)
    boards.install(objects)
    options.install(objects)
    save_transfer.install(objects)
    side_clickables.install(objects)
    return {"objects": objects}


# --- templates --------------------------------------------------------------------------------

def gold_get():
    """The floating gold label: placed at world points over seats at scale 2."""
    # The game keeps "txt_value" at half scale between its pops, so it is drawn at twice the size.
    return {"name": "GoldGet", "layer": "UI", "components": [rect(size=(70, 28))], "children": [
        ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(26, 26)), [image("art/coin")]),
        ui("txt_value", rect((0, 0.5), pivot=(0, 0.5), pos=(15, 0), size=(130, 54)),
           [text("0", 38, "#ffe066", outline="#1c1433", align="MiddleLeft", wrap=False)]),
    ]}


def like_for_money():
    kids = [
        mesh("Coin", "Cylinder", (0, 0, 0), (0.62, 0.1, 0.62), "#ff5c8a", euler=(90, 0, 0), segments=20),
        mesh("Face", "Disc", (0, 0, -0.055), (0.6, 0.6, 1), "#ffffff", tex="art/likecoin", outline=0, unlit=True),
        mesh("Glow", "Disc", (0, 0, 0.06), (0.95, 0.95, 1), "#ffd6e0aa", outline=0, unlit=True),
    ]
    return node("LikeForMoney", layer="Clickable Objects", tag="LikeMoney",
                comps=[{"type": "BoxCollider", "size": [1.0, 1.0, 0.6]},
                       {"type": "ClickAndGetMoney", "tapEffect": "prefab:Prefabs/Effects/TapBurst"}],
                children=[node("Spin", scale=(1, 1, 1), children=kids)])


def burst(name, tex, color, end, count=24, speed=2.4, size=0.3):
    return node(name, comps=[{
        "type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 0.2, "burst": count,
        "emissionRate": 0, "maxParticles": count, "lifetime": 1.1, "speed": speed, "randomness": 0.5,
        "direction": [0, 1, 0], "spreadAngle": 70, "gravity": [0, -2.5, 0], "size": size, "endSize": 0.05,
        "spin": 160, "color": color, "endColor": end, "mainTexture": tex, "sortingLayer": "Foreground",
        "sortingOrder": 6}])


def upgrade_effects():
    return {
        "UpgradeChar": node("UpgradeChar", children=[
            node("Stars", pos=(0, 1.2, -0.4), comps=burst("x", "fx/star", "#ffd23f", "#ff4d9d00", 30, 3.0,
                                                             0.34)["components"]),
            node("Sparkle", pos=(0, 1.8, -0.4), comps=burst("x", "fx/sparkle", "#ffffff", "#4cc9f000", 16, 1.6,
                                                               0.4)["components"])]),
        "UpgradeAud": node("UpgradeAud", children=[
            node("Hearts", pos=(0, 1.2, -0.3), comps=burst("x", "art/heart", "#ffffff", "#ffffff00", 14, 2.0,
                                                              0.28)["components"])]),
        "TapBurst": burst("TapBurst", "fx/sparkle", "#fff3b0", "#ffd16600", 14, 2.0, 0.26),
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_texts(path, texts):
    """{"key": ["Indonesian", "English"], ...}, one key a line, sorted."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["  %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in sorted(texts.items())]
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


def strip(data, omit):
    """Removes components of the omitted types (preview builds without every game type)."""
    if isinstance(data, dict):
        if "components" in data:
            data["components"] = [c for c in data["components"] if c.get("type") not in omit]
        for v in data.values():
            strip(v, omit)
    elif isinstance(data, list):
        for v in data:
            strip(v, omit)
    return data


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--omit", default="")
    ap.add_argument("--out", default=ASSETS)
    a = ap.parse_args()
    omit = set(t for t in a.omit.split(",") if t)
    out = a.out
    write(os.path.join(out, "Scenes/MainScene.json"), strip(scene(), omit))
    # The scene's static labels in both languages, collected while the scene was built.
    write_texts(os.path.join(out, "Localization/Assets/SceneTexts.json"), SCENE_TEXTS)
    arisan.write_texts(out, write_texts)
    login_calendar.write_texts(out, write_texts)
    boards.write_texts(out, write_texts)
    tutorial.write_texts(out, write_texts)
    write(os.path.join(out, "Prefabs/UI/GoldGet.json"), strip(gold_get(), omit))
    write(os.path.join(out, "Prefabs/UI/LikeForMoney.json"), strip(like_for_money(), omit))
    write(os.path.join(out, "Prefabs/UI/UIContentUpgrade.json"), strip(upgrade_panel.entry_template(), omit))
    for n, t in upgrade_effects().items():
        write(os.path.join(out, "Prefabs/Effects/%s.json" % n), strip(t, omit))
    # Stage 0's passengers sit turned towards the aisle, offset from their markers; off the bus the
    # markers sit under the figures, and each venue's markers turn its guests towards the performer
    # as far as its seats stand (the YAW of every venue module).
    bx, bz = stage.figure_offset()
    for s in range(4):
        folder = os.path.join(out, "Prefabs/10_GOPenonton_%d" % s)
        if os.path.isdir(folder):
            shutil.rmtree(folder)
        for i, p in enumerate(figures.PAX):
            off = (bx, stage.MARKER_DROP, bz) if s == 0 else (0, 0, 0)
            write(os.path.join(folder, p[0] + ".json"), strip(figures.passenger(i, off), omit))
    items.write_items(out, write, lambda d: strip(d, omit))
    playlist.write_templates(out, write, lambda d: strip(d, omit))
    minigames.write_templates(out, write, lambda d: strip(d, omit))
    minigame_two.write_assets(out, write, write_texts)
    missions.write_assets(out, write, write_texts)
    scenes_flow.write_assets(out, write, write_texts)

if __name__ == "__main__":
    main()
