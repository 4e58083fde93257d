"""Missions: the templates of Prefabs/RandomMissions (file names keep the ids' order), their texts, and
the card of the upgrade panel's mission page that MissionManager fills."""
import os
import shutil

from hud import INK, badge
from shapes import button_comp, image, label, rect, stretch, text, ui

CARD_HEIGHT = 204
GREEN, GREEN_INK = "#2ecc71", "#1e7a45"
SOFT_INK = "#6b5b95"

# (id, key, own name, Indonesian name, English name, Indonesian task, English task, icon, target, prize, stars)
# The order is the ids' order: each action of the game reports its id.
MISSIONS = [
    (0, "missionKecoa", "Usir Kecoa", "Usir Kecoa", "Shoo the Cockroach",
     "Pukul kecoa di bus", "Swat the cockroach on the bus", "fx/sparkle", 3, 60, False),
    (1, "missionMiniGameLike", "Main Kumpul Like", "Main Kumpul Like", "Play Like Rush",
     "Main game kumpul like", "Play the like-tapping game", "art/heart", 2, 4, True),
    (2, "missionArisan", "Buka Arisan", "Buka Arisan", "Open the Arisan",
     "Buka kotak arisan", "Open an arisan box", "art/batikBox", 1, 3, True),
    (3, "missionKendang", "Panggil Tukang Kendang", "Panggil Tukang Kendang", "Call the Drummer",
     "Panggil tukang kendang", "Call the drummer", "art/drumSkin", 2, 80, False),
    (4, "missionUpgChar", "Latih Penyanyi", "Latih Penyanyi", "Train the Singer",
     "Beli peningkatan penyanyi", "Buy singer upgrades", "art/note", 5, 50, False),
    (5, "missionUpgStage", "Hias Panggung", "Hias Panggung", "Decorate the Stage",
     "Beli peningkatan panggung", "Buy stage upgrades", "art/curtainLv1", 4, 60, False),
    (6, "missionUpgRoute", "Perluas Rute", "Perluas Rute", "Extend the Route",
     "Beli peningkatan rute", "Buy route upgrades", "art/coin", 3, 2, True),
    (7, "missionLikeMoney", "Pungut Like", "Pungut Like", "Pick Up Likes",
     "Ambil koin like yang jatuh", "Pick up dropped like coins", "art/likecoin", 10, 40, False),
    # Never drawn: only restored from the store (its own name says so).
    (8, "missionShare", "Share Foto Panggung", "Bagikan Foto Panggung", "Share a Stage Photo",
     "Bagikan foto panggung", "Share a photo of the stage", "art/sunburst", 1, 5, True),
    (9, "missionTap", "Tepuk Layar", "Tepuk Layar", "Tap Along",
     "Tepuk layar", "Tap the screen", "art/star", 100, 30, False),
    (10, "missionShake", "Goyang Terus", "Goyang Terus", "Keep Shaking",
     "Goyangkan HP", "Shake your phone", "art/notes", 50, 50, False),
]

FOLDER = "Prefabs/RandomMissions"


def template(m):
    i, key, own, _, _, des_id, _, icon, target, prize, stars = m
    return {"name": "%02d_%s" % (i, key), "components": [{
        "type": "MissionToken", "isActive": True, "icon": icon, "nama": own, "description": des_id,
        "NamaLocalizedID": key, "pointMax": target, "prize": prize, "prizeIsStar": stars}]}


def texts():
    t = {"labelMissionNone": ["Belum ada misi baru.", "No new mission yet."]}
    for _, key, _, name_id, name_en, des_id, des_en, *_ in MISSIONS:
        t[key] = [name_id, name_en]
        t[key + "Des"] = [des_id, des_en]
    return t


def write_assets(out, write, write_texts):
    folder = os.path.join(out, FOLDER)
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    for m in MISSIONS:
        write(os.path.join(folder, template(m)["name"] + ".json"), template(m))
    write_texts(os.path.join(out, "Localization/Assets/MissionTexts.json"), texts())


def card():
    """The mission page's card: icon, name, task, progress bar, prize and the claim button."""
    prize = ui("txt_content_prize", rect((1, 1), pivot=(1, 1), pos=(-24, -22), size=(200, 52)),
               [image("art/pill", "#fff3b0")], [
                   ui("txt_value", stretch((50, 2, 10, 2)), [text("0", 28, "#a15c00", align="MiddleCenter")]),
                   ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(28, 0), size=(40, 40)),
                      [image("art/coin"), {"type": "MultipleImage", "spriteImages": ["art/coin", "art/star"]}]),
               ])
    claim = ui("btn_ambilHadiah", rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(200, 76)),
               [image("art/button", GREEN, raycast=True),
                button_comp([{"target": "Managers", "method": "MissionManager.claimPrize"}])], [
                   ui("Text", stretch((8, 4, 8, 4)),
                      label("sceneMissionClaim", "Ambil Hadiah", "Claim Prize", size=26, outline=GREEN_INK)),
                   badge("icon_new"),
               ])
    bar = ui("bar_progress", rect((0, 0), (1, 0), pivot=(0, 0), pos=(168, 34), size=(-420, 36)),
             [image("art/gaugeBack", "#eadcc4")], [
                 ui("fill", stretch((4, 4, 4, 4)),
                    [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
                 ui("txt_progress", stretch(), [text("0 / 1", 20, "#ffffff", outline=INK)]),
             ])
    return ui("MissionContent", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(-16, CARD_HEIGHT)), [], [
        ui("Shadow", stretch((0, 0, 0, 4)), [image(None, "#e2cfb1", cornerRadius=22)]),
        ui("BG", stretch((0, 4, 0, 0)), [image(None, "#ffffff", cornerRadius=22)]),
        ui("IconBG", rect((0, 0.5), pivot=(0.5, 0.5), pos=(86, 8), size=(128, 128)), [image("ui/circle", "#ffd6e5")]),
        ui("icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(86, 8), size=(88, 88)), [image("art/note", preserveAspect=True)]),
        ui("txt_name", rect((0, 1), (1, 1), pivot=(0, 1), pos=(168, -20), size=(-420, 44)),
           [text("", 30, INK, align="MiddleLeft")]),
        ui("txt_des", rect((0, 1), (1, 1), pivot=(0, 1), pos=(168, -68), size=(-420, 64)),
           [text("", 22, SOFT_INK, bold=False, align="UpperLeft")]),
        bar, prize, claim,
    ])
