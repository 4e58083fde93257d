"""Mini-game one: the performer's vlog in three pictures, with likes to tap (root "MiniGame1")."""
import hud
from shapes import image, label, node, rect, stretch, text, ui

ROOT = "MiniGame1"
# Frames of a play: 10 s of 60 game steps.
TIMER_MAX = 600
# The three vlog shots of each performer, drawn from their own figure: the whole figure, the face,
# and a look from the side (camera in the figure's frame, as PictureCamera reads it).
SHOTS = [
    ("full", {"position": [0, 1.7, -9.5], "eulerAngles": [3, 0, 0], "fieldOfView": 19}),
    ("face", {"position": [0, 2.35, -5.2], "eulerAngles": [2, 0, 0], "fieldOfView": 10}),
    ("side", {"position": [1.6, 1.0, -6.2], "eulerAngles": [-9, -14, 0], "fieldOfView": 17}),
]
PERFORMERS = 5
# Each shot's frame: the sky behind the figure, and its hashtag.
FRAMES = [
    ("SceneA", "#ffb3c6", ("sceneMg1TagA", "#NgamenDulu", "#BuskingTime")),
    ("SceneB", "#a0e7e5", ("sceneMg1TagB", "#SenyumDong", "#SaySmile")),
    ("SceneC", "#fff3b0", ("sceneMg1TagC", "#GayaBebas", "#StrikeAPose")),
]
INK = hud.INK


def picture_name(performer, shot):
    return "vlog/perf%d_%s" % (performer, shot)


def cameras():
    kids = []
    for p in range(PERFORMERS):
        for shot, framing in SHOTS:
            cam = {"type": "PictureCamera", "image": picture_name(p, shot), "subject": "Performers/Char%d" % p,
                   "width": 256, "height": 256}
            cam.update(framing)
            kids.append(node("Cam%d_%s" % (p, shot), comps=[cam]))
    return node("Cameras", children=kids)


def camera_paths():
    return ["%s/Cameras/Cam%d_%s" % (ROOT, p, s) for p in range(PERFORMERS) for s, _ in SHOTS]


def vlog_frame(name, sky, tag, x):
    return ui(name, rect(pos=(x, -30), size=(372, 452)), [], [
        ui("Shadow", stretch((6, -14, 6, 8)), [image(None, "#0d0820aa", cornerRadius=30)]),
        ui("Frame", stretch(), [image(None, "#ffffff", cornerRadius=28)]),
        ui("Sky", stretch((14, 74, 14, 14)), [image(None, sky, cornerRadius=20)]),
        ui("Sun", rect((1, 1), pivot=(0.5, 0.5), pos=(-70, -70), size=(90, 90)), [image("ui/circle", "#ffffff88")]),
        ui("Picture", stretch((14, 74, 14, 14)), [image(None, "#ffffff", preserveAspect=True)]),
        ui("Tag", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 12), size=(-28, 52)), [],
           [ui("Text", stretch(), label(*tag, size=30, color="#ff4d9d", align="MiddleLeft", wrap=False))]),
        ui("Hearts", rect((1, 0), pivot=(1, 0), pos=(-18, 18), size=(40, 40)), [image("art/heart")]),
    ])


def header():
    return ui("Header", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 0), size=(0, 96)),
              [image(None, "#1c1433cc")], [
        ui("Live", rect((0, 0.5), pivot=(0, 0.5), pos=(24, 4), size=(150, 52)), [image(None, "#e63946", cornerRadius=26)],
           [ui("Text", stretch(), label("sceneMg1Live", "\u25cf LIVE", "\u25cf LIVE", size=30, wrap=False))]),
        ui("Title", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 4), size=(560, 60)), [],
           [ui("Text", stretch(), label("sceneMg1Title", "Ketuk like-nya!", "Tap the likes!", size=40,
                                        color="#fff3b0", outline=INK, wrap=False))]),
        ui("Score", rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 4), size=(220, 60)),
           [image(None, "#ffffff", cornerRadius=30)], [
               ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 0), size=(56, 56)), [image("mg1/likePink")]),
               ui("txt_score", stretch((64, 0, 16, 0)), [text("0", 40, "#ff4d9d", align="MiddleRight")]),
           ]),
        # The time bar fills as the play goes.
        ui("TimeBar", rect((0, 0), (1, 0), pivot=(0.5, 1), pos=(0, -8), size=(-48, 22)),
           [image("art/gaugeBack", "#1c1433cc")],
           [ui("Fill", stretch((4, 4, 4, 4)),
               [image("art/gaugeFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0)])]),
    ])


def result_popup():
    kids = [
        ui("txt_score_caption", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(420, 40)), [],
           [ui("Text", stretch(), label("sceneMg1Skor", "Skor kamu", "Your score", size=30, color=INK,
                                        bold=False))]),
        ui("txt_score", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -136), size=(420, 90)),
           [text("0", 80, "#ff4d9d", outline=INK)]),
        ui("txt_content_prize", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 122), size=(300, 64)),
           [image(None, "#ffe8b0", cornerRadius=32)],
           [ui("img_icon", rect((0, 0.5), pivot=(0.5, 0.5), pos=(36, 0), size=(56, 56)), [image("art/star")]),
            ui("Text", stretch((72, 0, 20, 0)), [text("0", 40, "#e76f51", align="MiddleLeft")])]),
    ]
    return hud.popup("popupHasil", ("sceneMg1Hasil", "Vlog selesai!", "That's a wrap!"), (620, 460), "#ff4d9d",
                     content=False, ok=(hud.OKE, None), extra=kids)


def root():
    P = ROOT + "/"
    scenes = [vlog_frame(n, sky, tag, x) for (n, sky, tag), x in zip(FRAMES, (-410, 0, 410))]
    comp = {"type": "MiniGame1", "prefabLike": "prefab:Prefabs/MiniGame/Like",
            "prefabVFX": "prefab:Prefabs/MiniGame/LikeBurst", "prefabScore": "prefab:Prefabs/MiniGame/LikeScore",
            "container": P + "Container", "scoreUI": P + "Header/Score/txt_score",
            "barTimerUI": P + "Header/TimeBar/Fill", "popupHasil": P + "popupHasil",
            "completedSound": "mg1Completed", "miniGame1LikeSound": "mg1Like", "timerMax": TIMER_MAX,
            "vlogCharSceneA": P + "VlogScene/SceneA/Picture", "vlogCharSceneB": P + "VlogScene/SceneB/Picture",
            "vlogCharSceneC": P + "VlogScene/SceneC/Picture", "vlogCameras": camera_paths(),
            # The performers stay: the vlog pictures are drawn from them.
            "coveredWhilePlaying": ["World", "Stages", "Cast", "Vfx"]}
    for p in range(PERFORMERS):
        comp["characterSprites%d" % p] = [picture_name(p, s) for s, _ in SHOTS]
    return {"name": ROOT, "layer": "UI", "active": False,
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 12,
                            "sortingOrder": 5, "scaleMode": "Expand"}, {"type": "GraphicRaycaster"}, comp],
            "children": [
                ui("BG", stretch(), [image(None, "#2b1d4f", raycast=True)]),
                ui("Glow", rect(pos=(0, -30), size=(1400, 560)), [image(None, "#3b2f63", cornerRadius=280)]),
                ui("VlogScene", stretch(), [], scenes),
                ui("Container", stretch(), []),
                header(),
                cameras(),
                result_popup(),
            ]}


def like():
    return ui("Like", rect(size=(96, 96)),
              [image("mg1/likePink", raycast=True),
               {"type": "MiniGame1Like", "sprite1": "mg1/likeGold", "sprite2": "mg1/likePink",
                "sprite3": "mg1/likeBlue", "sprite4": "mg1/likeBroken", "maxSpeed": 12}])


def like_burst():
    pieces = [ui("Piece%d" % i, rect(size=(30, 30)), [image("art/heart" if i % 2 else "fx/star", "#fff3b0")])
              for i in range(8)]
    return ui("LikeBurst", rect(size=(140, 140)), [{"type": "LikeBurst", "seconds": 0.45, "reach": 80}],
              [ui("Ring", stretch(), [image("ui/ring", "#ffffff")])] + pieces)


def like_score():
    # Drawn at a fifth to under a third of its size while it rises: a large font stays sharp.
    return ui("LikeScore", rect(size=(500, 180)), [text("+1", 150, "#00ff00", outline="#1c1433")])


def templates():
    return {"Like": like(), "LikeBurst": like_burst(), "LikeScore": like_score()}
