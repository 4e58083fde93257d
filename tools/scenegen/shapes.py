"""Small builders for scene data: world shapes, figures and interface elements.

Every builder returns a plain dict in the scene-file format of the engine
(see src/engine/SceneLoader.h); paths for references are written by the caller.
"""

OUTLINE = 0.03


def rnd(v):
    return [round(float(x), 4) for x in v]


def node(name, pos=None, euler=None, scale=None, children=None, comps=None, active=None, layer=None, tag=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = rnd(pos)
    if euler is not None:
        o["euler"] = rnd(euler)
    if scale is not None:
        o["scale"] = rnd(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(shape, color, tex=None, outline=OUTLINE, layer=None, order=None, unlit=None, segments=None,
             texScale=None):
    c = {"type": "MeshRenderer", "shape": shape, "color": color}
    if tex:
        c["mainTexture"] = tex
    if texScale:
        c["textureScale"] = rnd(texScale)
    if outline:
        c["outline"] = outline
    if unlit:
        c["unlit"] = True
    if layer:
        c["sortingLayer"] = layer
    if order is not None:
        c["sortingOrder"] = order
    if segments:
        c["segments"] = segments
    return c


def mesh(name, shape, pos, scale, color, euler=None, children=None, active=None, **kw):
    return node(name, pos=pos, euler=euler, scale=scale, children=children, active=active,
                comps=[renderer(shape, color, **kw)])


def box(name, pos, scale, color, **kw):
    return mesh(name, "Box", pos, scale, color, **kw)


def collider(center=(0, 0, 0), size=(1, 1, 1)):
    return {"type": "BoxCollider", "center": rnd(center), "size": rnd(size)}


# --- figures ------------------------------------------------------------------------------

def face(z, skin, eyes="#2b2340", cheeks="#ff8fa3", mouth="#c2185b", smile=True, lashes=False, scale=1.0):
    """Eyes, cheeks and mouth on the front of a head of radius about 0.28 (local units)."""
    s = scale
    parts = [
        mesh("EyeL", "Disc", (-0.1 * s, 0.04 * s, z), (0.075 * s, 0.1 * s, 1), eyes, outline=0, segments=10),
        mesh("EyeR", "Disc", (0.1 * s, 0.04 * s, z), (0.075 * s, 0.1 * s, 1), eyes, outline=0, segments=10),
        mesh("ShineL", "Disc", (-0.085 * s, 0.065 * s, z - 0.005), (0.03 * s, 0.03 * s, 1), "#ffffff", outline=0,
             segments=6),
        mesh("ShineR", "Disc", (0.115 * s, 0.065 * s, z - 0.005), (0.03 * s, 0.03 * s, 1), "#ffffff", outline=0,
             segments=6),
        mesh("CheekL", "Disc", (-0.17 * s, -0.06 * s, z + 0.02), (0.09 * s, 0.055 * s, 1), cheeks, outline=0,
             segments=10),
        mesh("CheekR", "Disc", (0.17 * s, -0.06 * s, z + 0.02), (0.09 * s, 0.055 * s, 1), cheeks, outline=0,
             segments=10),
    ]
    if smile:
        parts.append(mesh("Mouth", "Disc", (0, -0.12 * s, z), (0.13 * s, 0.08 * s, 1), mouth, outline=0,
                          segments=12))
    else:
        parts.append(mesh("Mouth", "Disc", (0, -0.12 * s, z), (0.09 * s, 0.035 * s, 1), mouth, outline=0,
                          segments=8))
    if lashes:
        parts.append(box("LashL", (-0.1 * s, 0.105 * s, z), (0.1 * s, 0.02 * s, 0.01), eyes, outline=0))
        parts.append(box("LashR", (0.1 * s, 0.105 * s, z), (0.1 * s, 0.02 * s, 0.01), eyes, outline=0))
    return parts


def arm(name, x, y, sleeve, skin, length=0.56, thick=0.15, euler=None, hand_children=None):
    """An arm that pivots at the shoulder: the sleeve hangs down, the hand at its end."""
    hand = mesh("Hand", "Sphere", (0, -length - 0.04, 0), (thick * 1.15, thick * 1.15, thick * 1.15), skin,
                segments=6, children=hand_children)  # a few pixels on screen: few segments
    return node(name, pos=(x, y, 0), euler=euler, children=[
        mesh("Sleeve", "Cylinder", (0, -length / 2, 0), (thick, length, thick), sleeve, segments=8),
        hand,
    ])


def leg_standing(name, x, hip, pants, shoe, length=0.8, thick=0.21):
    return node(name, pos=(x, hip, 0), children=[
        mesh("Leg", "Cylinder", (0, -length / 2, 0), (thick, length, thick * 1.05), pants, segments=10),
        box("Shoe", (0, -length + 0.05, -0.07), (thick * 1.2, 0.12, thick * 1.7), shoe),
    ])


def leg_seated(name, x, hip, pants, shoe, thigh=0.42, shin=0.44, thick=0.2):
    """A leg that pivots at the hip, the thigh forward (towards -z) and the shin down."""
    knee = node("Knee", pos=(0, -thigh, 0), euler=(-90, 0, 0), children=[
        mesh("Shin", "Cylinder", (0, -shin / 2, 0), (thick * 0.95, shin, thick * 0.95), pants, segments=8),
        box("Shoe", (0, -shin + 0.02, -0.08), (thick * 1.2, 0.11, thick * 1.7), shoe),
    ])
    return node(name, pos=(x, hip, 0), euler=(90, 0, 0), children=[
        mesh("Thigh", "Cylinder", (0, -thigh / 2, 0), (thick, thigh, thick), pants, segments=8),
        knee,
    ])


def animator(kind):
    """Animator data of the three kinds of figures."""
    if kind == "performer":
        params = [{"name": "Idle", "type": "bool", "default": True},
                  {"name": "Dancing", "type": "int", "default": -1},
                  {"name": "DancingHeboh", "type": "trigger"}]
        moves = ["DanceSway", "DanceJump", "DanceWave", "DanceSpin", "DanceStomp", "DanceClap"]
        states = [{"name": "Idle", "length": 2.0, "loop": True}]
        states += [{"name": m, "length": 0.5, "loop": True} for m in moves]
        states += [{"name": "DancingHeboh", "length": 0.4, "loop": True}]
        trans = [{"from": "Any", "to": "DancingHeboh", "conditions": [["DancingHeboh"]],
                  "canTransitionToSelf": True},
                 {"from": "Any", "to": "Idle", "conditions": [["Idle", "==", True]]}]
        for i, m in enumerate(moves):
            trans.append({"from": "Any", "to": m, "conditions": [["Dancing", "==", i], ["Idle", "==", False]]})
        return {"type": "Animator", "parameters": params, "states": states, "defaultState": "Idle",
                "transitions": trans}
    if kind == "driver":
        params = [{"name": "Dancing", "type": "int", "default": 0},
                  {"name": "Idle", "type": "trigger"},
                  {"name": "Waving", "type": "trigger"}]
        states = [{"name": "Idle", "length": 2.0, "loop": True},
                  {"name": "Dance1", "length": 0.5, "loop": True},
                  {"name": "Dance2", "length": 0.5, "loop": True},
                  {"name": "Dance3", "length": 0.5, "loop": True},
                  {"name": "Waving", "length": 1.0, "loop": False}]
        # He waves when he comments, then goes back to what the strokes say: the dances do not cut
        # the wave short (it comes on a stroke, while he dances).
        trans = [{"from": "Any", "to": "Idle", "conditions": [["Idle"]], "canTransitionToSelf": True},
                 {"from": "Any", "to": "Waving", "conditions": [["Waving"]]},
                 {"from": "Waving", "to": "Idle", "exitTime": 1.0}]
        for i in (1, 2, 3):
            for src in ("Idle", "Dance1", "Dance2", "Dance3"):
                if src != "Dance%d" % i:
                    trans.append({"from": src, "to": "Dance%d" % i, "conditions": [["Dancing", "==", i]]})
        return {"type": "Animator", "parameters": params, "states": states, "defaultState": "Idle",
                "transitions": trans}
    # passengers and the small figures
    params = [{"name": "Dancing", "type": "bool", "default": False},
              {"name": "Idle", "type": "bool", "default": True}]
    states = [{"name": "Idle", "length": 2.0, "loop": True},
              {"name": "Dancing", "length": 0.5, "loop": True}]
    trans = [{"from": "Any", "to": "Dancing", "conditions": [["Dancing", "==", True]]},
             {"from": "Any", "to": "Idle", "conditions": [["Dancing", "==", False]]}]
    return {"type": "Animator", "parameters": params, "states": states, "defaultState": "Idle",
            "transitions": trans}


def figure_pose(base, parts, amplitude=1.0, tempo=2.0, phase=0.0):
    """FigurePose with part paths; base is the path prefix of the figure's parts ('' in templates)."""
    c = {"type": "FigurePose", "amplitude": amplitude, "tempo": tempo, "phase": phase}
    for key, rel in parts.items():
        c[key] = (base + "/" + rel) if base else rel
    return c


# --- interface ----------------------------------------------------------------------------

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": rnd(amin), "anchorMax": rnd(amax if amax else amin),
            "pivot": rnd(pivot), "anchoredPosition": rnd(pos), "sizeDelta": rnd(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent, edges inset by (left, bottom, right, top)."""
    l, b, r, t = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": rnd(((l - r) / 2, (b - t) / 2)), "sizeDelta": rnd((-(l + r), -(b + t)))}


def image(sprite=None, color="#ffffff", raycast=False, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(kw)
    return c


def text(value, size=28, color="#ffffff", outline=None, bold=True, align="MiddleCenter", wrap=True, shrink=True):
    c = {"type": "Text", "text": value, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "raycastTarget": False, "wrap": wrap, "shrinkToFit": shrink}
    if outline:
        c["outlineColor"] = outline
    return c


# Texts of the scene's static labels, by key: [Indonesian, English]. The labels
# carry a LocalizeText with the key; the main script writes these out.
SCENE_TEXTS = {}


def loc(key, id_text, en_text):
    """The LocalizeText component of a label, with its texts kept for SceneTexts.json."""
    old = SCENE_TEXTS.get(key)
    if old and old != [id_text, en_text]:
        raise ValueError("key %s has two texts: %s and %s" % (key, old, [id_text, en_text]))
    SCENE_TEXTS[key] = [id_text, en_text]
    return {"type": "LocalizeText", "key": key}


def label(key, id_text, en_text, size=28, color="#ffffff", **kw):
    """A translated static text: the Text (in Indonesian, the scene's own text) and its LocalizeText."""
    return [text(id_text, size, color, **kw), loc(key, id_text, en_text)]


def ui(name, rt, comps=None, children=None, active=None):
    o = {"name": name, "layer": "UI"}
    if active is not None:
        o["active"] = active
    o["components"] = [rt] + (comps or [])
    if children:
        o["children"] = children
    return o


def button_comp(onclick=None):
    c = {"type": "Button", "transition": "ColorTintAndScale"}
    if onclick:
        c["onClick"] = onclick
    return c
