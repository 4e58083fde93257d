"""Shared pieces of the loading, language and opening scenes: their texts, canvas, camera and helpers."""
from shapes import button_comp, image, rect, stretch, text, ui

INK = "#3b2f63"
PAPER = "#fff7ea"
SKY = "#8fd3f4"
GOLD = "#ffd95a"

# Texts of these scenes, by key: [Indonesian, English]; written to OpeningTexts.json.
TEXTS = {}

# Components that only draw or move a figure; game logic of the main scene is left out.
VISUAL = {"MeshRenderer", "Animator", "FigurePose", "ParticleSystem", "Rotate", "RotateY", "MoveTextureOffset"}
POSE_REFS = ("body", "head", "armL", "armR", "legL", "legR", "animator")


def loc_label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    old = TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts" % key)
    TEXTS[key] = [id_text, en_text]
    return [text(id_text, size, color, **kw), {"type": "LocalizeText", "key": key}]


def canvas(name, children, order=0):
    return {"name": name, "layer": "UI",
            "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720, "planeDistance": 10,
                            "sortingOrder": order, "scaleMode": "Expand"}, {"type": "GraphicRaycaster"}],
            "children": children}


def camera(pos=(0, 3.2, -24.5), euler=(4.5, 0, 0), fov=25.5, background=SKY):
    return {"name": "MainCamera", "tag": "MainCamera", "position": list(pos), "euler": list(euler),
            "components": [{"type": "Camera", "fieldOfView": fov, "background": background}]}


def managers():
    return {"name": "Managers", "components": [{"type": "LEManager"}]}


def event_system():
    return {"name": "EventSystem", "components": [{"type": "EventSystem"}]}


def title(pos, size=96, sub=True):
    """The game's name in gold with the ink outline, and its line under it."""
    kids = [ui("txt_title", rect(pos=pos, size=(1100, size * 1.4)),
               [text("Lintar Paruvel", size, GOLD, outline=INK, wrap=False)])]
    if sub:
        kids.append(ui("txt_subtitle", rect(pos=(pos[0], pos[1] - size * 0.85), size=(900, 48)),
                       loc_label("openingTagline", "Ngamen di bus kota, jadi bintang!",
                                 "Busk on the city bus, become a star!", size=34, outline=INK, wrap=False)))
    return kids


def button(name, rt, color, caption_children, onclick):
    return ui(name, rt, [image("art/button", color, raycast=True), button_comp(onclick)], caption_children)


def visual_only(node, base):
    """A copy of a figure for a scene without the game's controller: only drawing and posing
    components, pose references that were relative to the figure made absolute under base."""
    out = dict(node)
    comps = []
    for c in node.get("components", []):
        if c["type"] not in VISUAL:
            continue
        c = dict(c)
        if c["type"] == "FigurePose" and base is not None:
            for k in POSE_REFS:
                if k in c and not c[k].startswith(base + "/"):
                    c[k] = base + "/" + c[k]
        comps.append(c)
    if comps:
        out["components"] = comps
    else:
        out.pop("components", None)
    if "children" in node:
        out["children"] = [visual_only(ch, None if base is None else base) for ch in node["children"]]
    return out


def dancing(node):
    """The figure's Animator starts in its dance."""
    for c in node.get("components", []):
        if c["type"] == "Animator":
            for p in c["parameters"]:
                if p["name"] == "Dancing":
                    p["default"] = 0 if p["type"] == "int" and p["default"] == -1 else (
                        True if p["type"] == "bool" else 1)
                if p["name"] == "Idle" and p["type"] == "bool":
                    p["default"] = False
    for ch in node.get("children", []):
        dancing(ch)
    return node
