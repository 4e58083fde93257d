"""The figures of the main scene: performers, passengers, driver, drummer and lucky cats."""
from shapes import (animator, arm, box, collider, face, figure_pose, leg_seated, leg_standing, mesh, node,
                    renderer)

SKIN = ["#f2c29b", "#d9a066", "#b97a4a", "#f6d5b8", "#8d5a3b"]


def hair_cap(name, color, y=0.3, sx=0.6, sy=0.42, z=0.04, active=None, children=None):
    return mesh(name, "Sphere", (0, y, z), (sx, sy, 0.6), color, segments=12, active=active, children=children)


def head_group(skin, hair_children, extra=None, lashes=False, scale=1.0):
    kids = [mesh("Face", "Sphere", (0, 0.27, 0), (0.56, 0.58, 0.54), skin, segments=14)]
    kids += [node("Features", pos=(0, 0.27, 0), children=face(-0.265, skin, lashes=lashes))]
    kids += hair_children
    if extra:
        kids += extra
    return node("Head", pos=(0, 0.72 * scale, 0), children=kids)


# --- the street singer (performer 0) ---------------------------------------------------------

def singer(base):
    """Performer 0: a cheerful street singer with a ukulele; upgrade parts hidden until bought."""
    skin = "#e8b48a"
    # Microphones, one per level (three-way part).
    mic = node("GOMic", pos=(0, -0.62, -0.06), active=False, children=[
        node("Mic1", children=[mesh("Stick", "Cylinder", (0, 0.12, 0), (0.06, 0.28, 0.06), "#3d3d4a"),
                               mesh("Ball", "Sphere", (0, 0.3, 0), (0.14, 0.14, 0.14), "#9aa0ad", segments=10)]),
        node("Mic2", active=False, children=[
            mesh("Stick", "Cylinder", (0, 0.12, 0), (0.06, 0.28, 0.06), "#e0b43a"),
            mesh("Ball", "Sphere", (0, 0.3, 0), (0.15, 0.15, 0.15), "#ffd166", segments=10)]),
        node("Mic3", active=False, children=[
            mesh("Stick", "Cylinder", (0, 0.12, 0), (0.06, 0.28, 0.06), "#ff4d9d"),
            mesh("Ball", "Sphere", (0, 0.3, 0), (0.16, 0.16, 0.16), "#ffffff", segments=10),
            mesh("Glow", "Disc", (0, 0.3, -0.09), (0.26, 0.26, 1), "#fff3b0", outline=0, unlit=True)]),
    ])
    # Hats and head pieces (five children).
    acc = node("GOAksesoris", pos=(0, 0.5, 0), active=False, children=[
        node("Bandana", children=[mesh("Band", "Cylinder", (0, -0.02, 0), (0.6, 0.09, 0.58), "#e63946")]),
        node("Peci", active=False, children=[mesh("Cap", "Cylinder", (0, 0.06, 0.02), (0.46, 0.2, 0.44),
                                                   "#222233")]),
        node("TopHat", active=False, children=[
            mesh("Brim", "Cylinder", (0, -0.02, 0), (0.78, 0.05, 0.7), "#2d2a6e"),
            mesh("Top", "Cylinder", (0, 0.16, 0.02), (0.46, 0.34, 0.44), "#2d2a6e"),
            mesh("Band", "Cylinder", (0, 0.04, 0.02), (0.48, 0.07, 0.46), "#ffd166")]),
        node("Feather", active=False, children=[
            mesh("Plume", "Sphere", (0.2, 0.3, 0.05), (0.1, 0.36, 0.06), "#ff70a6", euler=(0, 0, -20))]),
        node("Crown", active=False, children=[
            mesh("Ring", "Cylinder", (0, 0.08, 0.02), (0.5, 0.16, 0.48), "#ffd43b"),
            mesh("Gem", "Sphere", (0, 0.1, -0.24), (0.09, 0.09, 0.05), "#e63946", segments=8)]),
    ])
    glasses = node("GOKacamata", pos=(0, 0.31, -0.27), active=False, children=[
        node("Round", children=[mesh("L", "Disc", (-0.11, 0, -0.01), (0.15, 0.15, 1), "#3b2f63", outline=0.015),
                                mesh("R", "Disc", (0.11, 0, -0.01), (0.15, 0.15, 1), "#3b2f63", outline=0.015)]),
        node("Shades", active=False, children=[
            box("Bar", (0, 0, -0.01), (0.46, 0.12, 0.02), "#1b1b2f")]),
        node("Star", active=False, children=[
            mesh("L", "Disc", (-0.11, 0, -0.01), (0.17, 0.17, 1), "#ffd166", outline=0.015, segments=5),
            mesh("R", "Disc", (0.11, 0, -0.01), (0.17, 0.17, 1), "#ffd166", outline=0.015, segments=5)]),
        node("Heart", active=False, children=[
            mesh("L", "Disc", (-0.11, 0, -0.01), (0.17, 0.15, 1), "#ff4d6d", outline=0.015, segments=8),
            mesh("R", "Disc", (0.11, 0, -0.01), (0.17, 0.15, 1), "#ff4d6d", outline=0.015, segments=8)]),
        node("Gold", active=False, children=[
            box("Bar", (0, 0, -0.01), (0.5, 0.13, 0.02), "#ffcf33")]),
    ])
    hair = [hair_cap("Hair", "#3a2418", y=0.42, sx=0.6, sy=0.36, z=0.05),
            mesh("Fringe", "Sphere", (-0.1, 0.46, -0.18), (0.36, 0.16, 0.24), "#3a2418", segments=10)]
    head = head_group(skin, hair, extra=[acc, glasses])
    speaker = node("GOSpeaker", pos=(0.95, 0, 0.2), active=False, children=[
        node("Small", children=[box("Cab", (0, 0.3, 0), (0.45, 0.6, 0.4), "#2b2b3a"),
                                mesh("Cone", "Disc", (0, 0.32, -0.21), (0.3, 0.3, 1), "#6c6c80", outline=0.01)]),
        node("Medium", active=False, children=[
            box("Cab", (0, 0.45, 0), (0.6, 0.9, 0.45), "#3b2f63"),
            mesh("Cone", "Disc", (0, 0.58, -0.235), (0.36, 0.36, 1), "#ff70a6", outline=0.01),
            mesh("Tweeter", "Disc", (0, 0.2, -0.235), (0.16, 0.16, 1), "#ffd166", outline=0.01)]),
        node("Big", active=False, children=[
            box("Cab", (0, 0.6, 0), (0.75, 1.2, 0.5), "#1b1b2f"),
            mesh("Cone", "Disc", (0, 0.82, -0.26), (0.5, 0.5, 1), "#4cc9f0", outline=0.01),
            mesh("Cone2", "Disc", (0, 0.3, -0.26), (0.3, 0.3, 1), "#f72585", outline=0.01)]),
    ])
    body = node("Body", pos=(0, 0.86, 0), children=[
        mesh("GOBody", "Cylinder", (0, 0.34, 0), (0.64, 0.72, 0.42), "#ffffff", tex="art/singerShirt",
             segments=18),
        mesh("GOKostum", "Cylinder", (0, 0.3, 0.02), (0.68, 0.56, 0.44), "#ffffff", tex="art/singerVest",
             segments=18, active=True),
        mesh("Scarf", "Cylinder", (0, 0.7, -0.01), (0.44, 0.1, 0.4), "#ffd166", segments=14),
        mesh("GOBow", "Box", (0, 0.66, -0.22), (0.22, 0.1, 0.05), "#e63946"),
        node("Ukulele", pos=(0.06, 0.28, -0.28), euler=(0, 0, -35), children=[
            mesh("Lower", "Cylinder", (0, 0, 0), (0.42, 0.1, 0.36), "#d08a45", euler=(90, 0, 0), segments=14),
            mesh("Upper", "Cylinder", (0, 0.2, 0), (0.3, 0.09, 0.28), "#d08a45", euler=(90, 0, 0), segments=14),
            mesh("Hole", "Disc", (0, 0.08, -0.055), (0.11, 0.11, 1), "#5a3418", outline=0),
            box("Neck", (0, 0.55, 0), (0.07, 0.55, 0.05), "#7a4a22"),
        ]),
        head,
        arm("ArmL", -0.38, 0.62, "#ef476f", skin, euler=(0, 0, -12)),
        arm("ArmR", 0.38, 0.62, "#ef476f", skin, euler=(0, 0, 12), hand_children=[mic]),
    ])
    vocal = node("VocalNotes", pos=(0.15, 2.05, -0.35), comps=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.15, "burst": 3,
        "emissionRate": 12, "maxParticles": 5, "lifetime": 1.2, "speed": 1.6, "randomness": 0.4,
        "direction": [0.3, 1, -0.2], "spreadAngle": 35, "gravity": [0, -0.4, 0], "size": 0.38, "endSize": 0.5,
        "spin": 40, "color": "#ff4d9d", "endColor": "#7b2ff700", "mainTexture": "art/note",
        "sortingLayer": "Foreground", "sortingOrder": 5}])
    salon = node("SalonSparkle", pos=(0, 1.3, -0.3), comps=[{
        "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 3, "maxParticles": 0,
        "lifetime": 1.0, "speed": 0.3, "emitRadius": 0.7, "size": 0.22, "endSize": 0.05, "spin": 90,
        "color": "#fff3b0", "endColor": "#ffd16600", "mainTexture": "fx/sparkle", "sortingLayer": "Foreground",
        "sortingOrder": 4}])
    kids = [leg_standing("LegL", -0.15, 0.86, "#2d3a6e", "#222233"),
            leg_standing("LegR", 0.15, 0.86, "#2d3a6e", "#222233"), body, speaker, vocal, salon]
    parts = {"body": "Body", "head": "Body/Head", "armL": "Body/ArmL", "armR": "Body/ArmR", "legL": "LegL",
             "legR": "LegR"}
    comps = [
        {"type": "CharacterScript", "isUnlocked": True, "popularitasDefault": 1,
         # The first stroke plays entry 1, so the tune's first note sits there.
         "myTapSoundPattern": ["voice_tap_%d" % i for i in (8, 1, 2, 3, 4, 5, 6, 7)],
         "myShakeSoundPattern": ["voice_shake_%d" % i for i in (4, 1, 2, 3)],
         "myVocalParticleSystem": base + "/VocalNotes", "mySalonParticleSystem": base + "/SalonSparkle",
         "goyanganUnlocked": 1},
        animator("performer"),
        figure_pose(base, parts, amplitude=1.0, tempo=2.2),
    ]
    return node(base.split("/")[-1], comps=comps, children=kids)


def simple_performer(base, name, shirt, pants, hair, skin, popularity, price, stars=False, dress=False,
                     hat=None):
    """Performers 1-4: simple figures, each its own colours."""
    hair_kids = [hair_cap("Hair", hair, y=0.42, sx=0.62, sy=0.4, z=0.06)]
    if dress:
        hair_kids.append(mesh("Long", "Cylinder", (0, 0.12, 0.12), (0.6, 0.5, 0.3), hair, segments=12))
    if hat:
        hair_kids.append(mesh("Hat", "Cylinder", (0, 0.56, 0.02), (0.5, 0.18, 0.48), hat, segments=14))
    head = head_group(skin, hair_kids, lashes=dress)
    torso = mesh("GOBody", "Cylinder", (0, 0.34, 0), (0.64, 0.72, 0.42), shirt, segments=18)
    body_kids = [torso, head, arm("ArmL", -0.38, 0.62, shirt, skin, euler=(0, 0, -12)),
                 arm("ArmR", 0.38, 0.62, shirt, skin, euler=(0, 0, 12))]
    kids = []
    if dress:
        kids.append(mesh("Skirt", "Cone", (0, 0.62, 0), (0.9, 0.75, 0.7), shirt, segments=18))
    kids += [leg_standing("LegL", -0.15, 0.86, pants, "#222233"),
             leg_standing("LegR", 0.15, 0.86, pants, "#222233"),
             node("Body", pos=(0, 0.86, 0), children=body_kids)]
    kids.append(node("VocalNotes", pos=(0.15, 2.05, -0.35), comps=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.15, "burst": 3,
        "maxParticles": 5, "lifetime": 1.2, "speed": 1.6, "direction": [0.3, 1, -0.2], "spreadAngle": 35,
        "size": 0.38, "endSize": 0.5, "spin": 40, "color": shirt, "endColor": "#ffffff00",
        "mainTexture": "art/notes", "sortingLayer": "Foreground", "sortingOrder": 5}]))
    parts = {"body": "Body", "head": "Body/Head", "armL": "Body/ArmL", "armR": "Body/ArmR", "legL": "LegL",
             "legR": "LegR"}
    comps = [{"type": "CharacterScript", "popularitasDefault": popularity, "price": price, "isStarsPrize": stars,
              # Same tune from another note; Char2 and Char4 sing it an octave lower.
              "myTapSoundPattern": ["voice_tap_%s%d" % ("low_" if name in ("Char2", "Char4") else "", i)
                                    for i in (4, 5, 6, 7, 8, 1, 2, 3)],
              "myShakeSoundPattern": ["voice_shake_%d" % i for i in (2, 3, 4, 1)],
              "myVocalParticleSystem": base + "/VocalNotes", "goyanganUnlocked": 1},
             animator("performer"), figure_pose(base, parts, amplitude=1.0, tempo=2.2)]
    return node(name, active=False, comps=comps, children=kids)


# --- passengers --------------------------------------------------------------------------

PAX = [
    # file name, kind, base fare, ride seconds
    ("00_Pelajar", "student", 3, 5),
    ("01_Pegawai", "office", 5, 6),
    ("02_Nenek", "grandma", 8, 7),
    ("03_Pedagang", "vendor", 12, 6),
    ("04_Turis", "tourist", 18, 8),
]


def passenger(index, offset=(0, 0, 0), yaw=0):
    """One passenger template, seated: its origin is the seat marker on the floor.

    offset/yaw place the figure relative to the marker, so that the gold label
    (which the game puts beside the marker) floats over the passenger's head."""
    fname, kind, fare, ride = PAX[index]
    skin = SKIN[[0, 3, 1, 2, 0][index]]
    variants = ["art/pax/%s%d" % (kind, v) for v in range(4)]
    pants = {"student": "#34427a", "office": "#4a4f5e", "grandma": "#7a3b2e", "vendor": "#5b4a3a",
             "tourist": "#e9c46a"}[kind]
    shoes = {"student": "#1b1b2f", "office": "#2a1a12", "grandma": "#5a3a2a", "vendor": "#6b4f2a",
             "tourist": "#ffffff"}[kind]
    sleeve = {"student": "#fafafa", "office": "#dfe9f7", "grandma": "#8a4b2a", "vendor": "#f28c28",
              "tourist": skin}[kind]
    hair_col = {"student": "#1f1a17", "office": "#3a2a20", "grandma": "#d9d9e0", "vendor": "#2a1d14",
                "tourist": "#f2d16b"}[kind]

    # Hair: A is the plain cut, B the special one of the later looks.
    hair_a = node("HairA", children=[hair_cap("Cap", hair_col, y=0.42, sx=0.6, sy=0.36, z=0.05)])
    hair_b_kids = [hair_cap("Cap", hair_col, y=0.42, sx=0.6, sy=0.36, z=0.05)]
    extra = []
    if kind == "student":
        hair_b_kids.append(mesh("Spike", "Cone", (0.05, 0.62, 0), (0.3, 0.25, 0.3), hair_col, segments=8))
    elif kind == "office":
        hair_b_kids = [hair_cap("Cap", "#8a8f9c", y=0.42, sx=0.6, sy=0.34, z=0.05)]
        extra.append(node("Glasses", pos=(0, 0.31, -0.27), children=[
            mesh("L", "Disc", (-0.11, 0, -0.01), (0.14, 0.12, 1), "#3b2f63", outline=0.012, segments=10),
            mesh("R", "Disc", (0.11, 0, -0.01), (0.14, 0.12, 1), "#3b2f63", outline=0.012, segments=10)]))
    elif kind == "grandma":
        hair_a["children"].append(mesh("Bun", "Sphere", (0, 0.55, 0.18), (0.26, 0.24, 0.24), hair_col,
                                       segments=10))
        hair_b_kids = [mesh("Hijab", "Sphere", (0, 0.3, 0.03), (0.66, 0.68, 0.64), "#b5838d", segments=14),
                       mesh("Drape", "Cone", (0, -0.02, 0.05), (0.7, 0.36, 0.6), "#b5838d", segments=14)]
        extra.append(node("Glasses", pos=(0, 0.31, -0.27), children=[
            mesh("L", "Disc", (-0.11, 0, -0.01), (0.13, 0.11, 1), "#c9a227", outline=0.01, segments=10),
            mesh("R", "Disc", (0.11, 0, -0.01), (0.13, 0.11, 1), "#c9a227", outline=0.01, segments=10)]))
    elif kind == "vendor":
        hair_a["children"].append(mesh("Caping", "Cone", (0, 0.62, 0.02), (0.95, 0.28, 0.9), "#e9c46a",
                                       segments=16))
        hair_b_kids.append(mesh("Cap2", "Cylinder", (0, 0.52, 0.02), (0.56, 0.14, 0.54), "#e63946",
                                segments=14))
        hair_b_kids.append(box("Peak", (0, 0.48, -0.3), (0.4, 0.04, 0.22), "#e63946"))
    else:  # tourist
        hair_a["children"].append(node("SunHat", children=[
            mesh("Brim", "Cylinder", (0, 0.5, 0.02), (0.9, 0.04, 0.86), "#fff1c1", segments=16),
            mesh("Top", "Cylinder", (0, 0.6, 0.02), (0.5, 0.2, 0.48), "#fff1c1", segments=14),
            mesh("Band", "Cylinder", (0, 0.55, 0.02), (0.52, 0.06, 0.5), "#ff6f91", segments=14)]))
        hair_b_kids.append(box("Shades", (0, 0.31, -0.285), (0.44, 0.1, 0.02), "#1b1b2f"))
    hair_b = node("HairB", active=False, children=hair_b_kids)
    head = head_group(skin, [hair_a, hair_b], extra=extra, lashes=(kind == "grandma"))

    # Props: one child per look variant.
    props = []
    if kind == "student":
        for i, c in enumerate(["#e63946", "#457b9d", "#2a9d8f", "#f4a261"]):
            props.append(node("Bag%d" % i, active=(i == 0), children=[
                box("Pack", (0, 0.3, 0.26), (0.5, 0.55, 0.22), c),
                box("Strap", (-0.2, 0.35, -0.2), (0.06, 0.6, 0.04), shade_hex(c))]))
    elif kind == "office":
        for i, c in enumerate(["#5a3a22", "#1b1b2f", "#7a1f2b", "#3d5a80"]):
            props.append(node("Case%d" % i, active=(i == 0), children=[
                box("Case", (0.48, -0.1, -0.2), (0.16, 0.42, 0.55), c)]))
    elif kind == "grandma":
        for i, c in enumerate(["#6d597a", "#e76f51", "#2a9d8f", "#c9a227"]):
            props.append(node("HandBag%d" % i, active=(i == 0), children=[
                box("Bag", (0.0, 0.05, -0.38), (0.36, 0.28, 0.14), c),
                mesh("Handle", "Cylinder", (0, 0.24, -0.38), (0.22, 0.04, 0.05), shade_hex(c), euler=(90, 0, 0))]))
    elif kind == "vendor":
        for i, c in enumerate(["#c68b59", "#e9c46a", "#a07850", "#d4a373"]):
            fruit = ["#ff9f1c", "#e63946", "#8ac926", "#ffd60a"][i]
            props.append(node("Basket%d" % i, active=(i == 0), children=[
                mesh("Basket", "Cylinder", (0.0, 0.02, -0.42), (0.55, 0.25, 0.4), c, segments=12),
                mesh("Fruit1", "Sphere", (-0.1, 0.16, -0.42), (0.18, 0.18, 0.18), fruit, segments=8),
                mesh("Fruit2", "Sphere", (0.12, 0.17, -0.45), (0.16, 0.16, 0.16), fruit, segments=8)]))
    else:
        for i, c in enumerate(["#1b1b2f", "#e63946", "#ffd166", "#4cc9f0"]):
            props.append(node("Camera%d" % i, active=(i == 0), children=[
                box("Cam", (0, 0.32, -0.24), (0.28, 0.18, 0.12), c),
                mesh("Lens", "Cylinder", (0, 0.32, -0.32), (0.1, 0.08, 0.1), "#9aa0ad", euler=(90, 0, 0))]))
    torso = mesh("Torso", "Cylinder", (0, 0.33, 0), (0.6, 0.68, 0.4), "#ffffff", tex=variants[0], segments=16)
    body_kids = [torso, head,
                 arm("ArmL", -0.36, 0.6, sleeve, skin, length=0.5, euler=(20, 0, -10)),
                 arm("ArmR", 0.36, 0.6, sleeve, skin, length=0.5, euler=(20, 0, 10)),
                 node("Props", children=props)]
    hip = 0.5
    legs_pants = pants if kind != "tourist" else skin
    legs = [leg_seated("LegL", -0.13, hip, legs_pants, shoes), leg_seated("LegR", 0.13, hip, legs_pants, shoes)]
    figure_kids = legs + [node("Body", pos=(0, hip, 0), children=body_kids)]
    if kind == "tourist":
        figure_kids.append(box("Shorts", (0, hip - 0.02, -0.12), (0.52, 0.18, 0.42), "#e9c46a"))
    if kind == "grandma":
        figure_kids.append(box("Sarong", (0, hip - 0.02, -0.16), (0.55, 0.16, 0.5), "#7a3b2e", tex="art/batikBox"))
    fig = node("Figure", pos=offset, euler=(0, yaw, 0), children=figure_kids)
    parts = {"body": "Figure/Body", "head": "Figure/Body/Head", "armL": "Figure/Body/ArmL",
             "armR": "Figure/Body/ArmR", "legL": "Figure/LegL", "legR": "Figure/LegR"}
    comps = [
        {"type": "PenontonScript", "myID": index, "durasiNaik": ride, "goldValueDefault": fare,
         "GOHairA": "Figure/Body/Head/HairA", "GOHairB": "Figure/Body/Head/HairB",
         "GOPropHideUnhide": "Figure/Body/Props", "myBody": "Figure/Body/Torso",
         "bodyTexturesArray": variants},
        animator("passenger"),
        figure_pose("", parts, amplitude=0.8, tempo=2.0, phase=0.13 * index),
    ]
    return node("Penonton" + fname[3:], comps=comps, children=[fig])


def shade_hex(c, k=0.75):
    r, g, b = int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


# --- driver, drummer, cats ---------------------------------------------------------------

def _driver_body(skin, shirt, hair, arms_euler, extra=()):
    head = head_group(skin, hair)
    return node("Body", pos=(0, 0.55, 0), children=[
        mesh("Torso", "Cylinder", (0, 0.34, 0), (0.66, 0.7, 0.44), shirt, segments=16),
        box("Pocket", (0.14, 0.48, -0.21), (0.14, 0.12, 0.02), shade_hex(shirt, 0.85), outline=0),
        head,
        arm("ArmL", -0.38, 0.6, shirt, skin, length=0.5, euler=(arms_euler[0], 0, -arms_euler[1])),
        arm("ArmR", 0.38, 0.6, shirt, skin, length=0.5, euler=(arms_euler[0], 0, arms_euler[1])),
    ] + list(extra))


def driver(base):
    """The driver, with one look per stage (SupirScript.myAniGO): at the wheel of the bus, the
    warung's owner with his apron, the park keeper in a straw hat, the MC of the night concert.
    Off the bus the whole driver is turned round, so those looks are built facing backwards."""
    skin = SKIN[2]
    moustache = box("Moustache", (0, 0.18, -0.27), (0.2, 0.05, 0.03), "#1f1a17", outline=0)
    looks = []
    # 0: at the wheel.
    hair = [hair_cap("Hair", "#1f1a17", y=0.4, sx=0.6, sy=0.34, z=0.05),
            node("Cap", children=[mesh("Top", "Cylinder", (0, 0.5, 0.02), (0.58, 0.16, 0.56), "#1d3557",
                                       segments=14),
                                  box("Peak", (0, 0.45, -0.3), (0.42, 0.04, 0.24), "#1d3557")]), moustache]
    seat = node("DriverSeat", children=[box("Cushion", (0, 0.45, 0.05), (0.7, 0.14, 0.6), "#3b3b4f"),
                                        box("Back", (0, 0.95, 0.35), (0.7, 0.9, 0.12), "#3b3b4f"),
                                        box("Stand", (0, 0.2, 0.05), (0.2, 0.4, 0.2), "#55556a")])
    wheel = node("Steering", pos=(0, 1.0, -0.62), euler=(-55, 0, 0), children=[
        mesh("Rim", "Cylinder", (0, 0, 0), (0.55, 0.05, 0.55), "#222233", segments=16),
        box("Column", (0, -0.3, 0.0), (0.07, 0.55, 0.07), "#444455")])
    looks.append(("Supir0", (0, -55, 0), [seat, wheel, leg_seated("LegL", -0.13, 0.52, "#2b2d42", "#111111"),
                                          leg_seated("LegR", 0.13, 0.52, "#2b2d42", "#111111"),
                                          _driver_body(skin, "#457b9d", hair, (70, 5))]))
    # 1: the warung's owner behind his counter, a towel on his shoulder.
    hair = [hair_cap("Hair", "#1f1a17", y=0.4, sx=0.6, sy=0.34, z=0.05), moustache,
            mesh("Peci", "Cylinder", (0, 0.52, 0.02), (0.5, 0.18, 0.48), "#222233", segments=14)]
    apron = [box("Apron", (0, 0.2, -0.23), (0.5, 0.6, 0.02), "#fff3d6", outline=0),
             box("Towel", (-0.25, 0.66, -0.05), (0.16, 0.06, 0.5), "#e63946", outline=0)]
    looks.append(("Supir1", (0, 180, 0), [leg_standing("LegL", -0.13, 0.8, "#5b4a3a", "#3a2a1a"),
                                          leg_standing("LegR", 0.13, 0.8, "#5b4a3a", "#3a2a1a"),
                                          node("Up", pos=(0, 0.25, 0), children=[
                                              _driver_body(skin, "#2a9d8f", hair, (20, 15), apron)])]))
    # 2: the park keeper with a straw hat and a watering can.
    hair = [hair_cap("Hair", "#1f1a17", y=0.4, sx=0.6, sy=0.34, z=0.05), moustache,
            mesh("Caping", "Cone", (0, 0.62, 0.02), (1.0, 0.3, 0.95), "#e9c46a", segments=16)]
    can = [node("Can", pos=(0.5, 0.15, -0.1), children=[
        mesh("Body", "Cylinder", (0, 0, 0), (0.3, 0.3, 0.3), "#52b788", segments=10),
        mesh("Spout", "Cylinder", (-0.22, 0.1, 0), (0.06, 0.35, 0.06), "#52b788", euler=(0, 0, 50))])]
    looks.append(("Supir2", (0, 180, 0), [leg_standing("LegL", -0.13, 0.8, "#6b4f2a", "#3a2a1a"),
                                          leg_standing("LegR", 0.13, 0.8, "#6b4f2a", "#3a2a1a"),
                                          node("Up", pos=(0, 0.25, 0), children=[
                                              _driver_body(skin, "#8ac926", hair, (10, 10), can)])]))
    # 3: the MC of the night concert in a koko shirt and peci, with a microphone.
    hair = [hair_cap("Hair", "#1f1a17", y=0.4, sx=0.6, sy=0.34, z=0.05), moustache,
            mesh("Peci", "Cylinder", (0, 0.52, 0.02), (0.5, 0.2, 0.48), "#1b1b2f", segments=14),
            mesh("PeciBand", "Cylinder", (0, 0.45, 0.02), (0.52, 0.05, 0.5), "#ffd166", segments=14)]
    mic = [node("Mic", pos=(0.42, 0.45, -0.3), children=[
        mesh("Stick", "Cylinder", (0, 0, 0), (0.06, 0.26, 0.06), "#3d3d4a"),
        mesh("Ball", "Sphere", (0, 0.16, 0), (0.13, 0.13, 0.13), "#9aa0ad", segments=10)]),
        box("Sash", (0, 0.4, -0.23), (0.12, 0.6, 0.02), "#ffd166", outline=0)]
    looks.append(("Supir3", (0, 180, 0), [leg_standing("LegL", -0.13, 0.8, "#1b1b2f", "#111111"),
                                          leg_standing("LegR", 0.13, 0.8, "#1b1b2f", "#111111"),
                                          node("Up", pos=(0, 0.25, 0), children=[
                                              _driver_body(skin, "#f8f9fa", hair, (60, 20), mic)])]))
    kids = []
    for k, (name, euler, parts_kids) in enumerate(looks):
        root = "Body" if k == 0 else "Up/Body"
        parts = {"body": root, "head": root + "/Head", "armL": root + "/ArmL", "armR": root + "/ArmR"}
        comps = [animator("driver"), figure_pose(base + "/" + name, parts, amplitude=0.6, tempo=2.0, phase=0.3)]
        kids.append(node(name, euler=euler, active=(k == 0), comps=comps, children=parts_kids))
    script = {"type": "SupirScript", "myAniGO": [base + "/" + n for n, _, _ in looks],
              "arraySoundSopir": ["driver_%d" % i for i in range(1, 7)]}
    return node("PakSupir", comps=[script], children=kids)


def drummer():
    skin = SKIN[4]
    hair = [hair_cap("Hair", "#111111", y=0.4, sx=0.6, sy=0.34, z=0.05),
            mesh("Blangkon", "Cylinder", (0, 0.5, 0.02), (0.6, 0.18, 0.58), "#8a4b2a", tex="art/batikBox",
                 segments=14)]
    head = head_group(skin, hair)
    body = node("Body", pos=(0, 0.5, 0), children=[
        mesh("Torso", "Cylinder", (0, 0.33, 0), (0.64, 0.68, 0.42), "#ffffff", tex="art/pax/grandma1",
             segments=16),
        head,
        arm("ArmL", -0.37, 0.58, "#2d5a7b", skin, length=0.5, euler=(60, 0, -25)),
        arm("ArmR", 0.37, 0.58, "#2d5a7b", skin, length=0.5, euler=(60, 0, 25)),
    ])
    kendang = node("Kendang", pos=(0, 0.62, -0.45), children=[
        mesh("Barrel", "Cylinder", (0, 0, 0), (0.5, 0.95, 0.5), "#a0522d", euler=(0, 0, 90), segments=16),
        mesh("SkinL", "Disc", (-0.48, 0, 0), (0.42, 0.42, 1), "#f3e0c0", euler=(0, 90, 0), outline=0.01),
        mesh("SkinR", "Disc", (0.48, 0, 0), (0.42, 0.42, 1), "#f3e0c0", euler=(0, -90, 0), outline=0.01),
        mesh("Band", "Cylinder", (0, 0, 0), (0.53, 0.12, 0.53), "#ffd166", euler=(0, 0, 90), segments=16)])
    stool = box("Stool", (0, 0.22, 0.05), (0.5, 0.44, 0.45), "#6b4f2a")
    kids = [stool, leg_seated("LegL", -0.14, 0.48, "#1b1b2f", "#3a2a1a"),
            leg_seated("LegR", 0.14, 0.48, "#1b1b2f", "#3a2a1a"), body, kendang]
    parts = {"body": "Body", "head": "Body/Head", "armL": "Body/ArmL", "armR": "Body/ArmR"}
    anim = animator("passenger")
    anim["parameters"].append({"name": "Appear", "type": "trigger"})
    comps = [collider((0, 0.8, -0.1), (1.2, 1.8, 1.2)), anim,
             figure_pose("Cast/TukangKendang", parts, amplitude=1.0, tempo=2.4)]
    return node("TukangKendang", layer="Clickable Objects", euler=(0, -20, 0), comps=comps, children=kids)


def arisan_box_animator():
    """The box's states: waiting (a hop now and then), shaken (a rattle), opened (the lid springs)."""
    return {"type": "Animator",
            "parameters": [{"name": "Shake", "type": "trigger"}, {"name": "Open", "type": "trigger"}],
            "states": [{"name": "Idle", "length": 1.8, "loop": True},
                       {"name": "Shake", "length": round(1 / 7.0, 4), "loop": True},
                       {"name": "Open", "length": 0.6, "loop": False}],
            "defaultState": "Idle",
            "transitions": [{"from": "Any", "to": "Shake", "conditions": [["Shake"]]},
                            {"from": "Any", "to": "Open", "conditions": [["Open"]]}]}


def arisan_box_body(layer=None):
    """The batik savings box with its gold lid (a child that can spring open); layer: the drawing
    layer of every part (None: the stage's own)."""
    kw = {"layer": layer} if layer else {}
    lid = node("Lid", pos=(0, 0.63, 0), children=[
        box("Top", (0, 0, 0), (0.76, 0.08, 0.56), "#ffd166", **kw),
        box("Slot", (0, 0.045, -0.02), (0.3, 0.02, 0.06), "#3b2f63", outline=0, **kw),
        mesh("Coin", "Cylinder", (0.12, 0.09, -0.05), (0.22, 0.04, 0.22), "#ffd43b", euler=(70, 0, 0),
             segments=14, **kw)])
    return node("Body", children=[
        box("Box", (0, 0.3, 0), (0.7, 0.6, 0.5), "#ffffff", tex="art/batikBox", **kw),
        mesh("Ribbon", "Box", (0, 0.3, -0.255), (0.1, 0.6, 0.02), "#e63946", outline=0, **kw),
        mesh("Band", "Box", (0, 0.3, -0.256), (0.7, 0.08, 0.02), "#e63946", outline=0, **kw),
        mesh("Bow", "Sphere", (0, 0.6, -0.27), (0.12, 0.09, 0.06), "#ff4d6d", segments=10, **kw),
        lid])


def arisan_box():
    """The box on the bus: it hops now and then to be noticed."""
    return node("BoxArisan", layer="Clickable Objects",
                comps=[collider((0, 0.4, 0), (1.0, 1.0, 0.8)), arisan_box_animator(),
                       {"type": "ArisanBoxAnim", "body": "Cast/BoxArisan/Body", "lid": "Cast/BoxArisan/Body/Lid",
                        "hop": 0.12}],
                children=[arisan_box_body()])


def lucky_cat(name, body_col, active, base):
    kids = [
        mesh("Body", "Sphere", (0, 0.22, 0), (0.42, 0.44, 0.36), body_col, segments=14),
        node("Head", pos=(0, 0.5, 0), children=[
            mesh("Skull", "Sphere", (0, 0, 0), (0.44, 0.38, 0.36), body_col, segments=14),
            mesh("EarL", "Cone", (-0.13, 0.2, 0), (0.12, 0.14, 0.1), body_col, euler=(0, 0, 15), segments=6),
            mesh("EarR", "Cone", (0.13, 0.2, 0), (0.12, 0.14, 0.1), body_col, euler=(0, 0, -15), segments=6),
            mesh("EyeL", "Disc", (-0.08, 0.02, -0.181), (0.06, 0.03, 1), "#2b2340", outline=0),
            mesh("EyeR", "Disc", (0.08, 0.02, -0.181), (0.06, 0.03, 1), "#2b2340", outline=0),
            mesh("Nose", "Disc", (0, -0.04, -0.182), (0.04, 0.03, 1), "#ff70a6", outline=0)]),
        mesh("Collar", "Cylinder", (0, 0.36, 0), (0.34, 0.05, 0.3), "#e63946", segments=12),
        mesh("Bell", "Sphere", (0, 0.33, -0.16), (0.08, 0.08, 0.08), "#ffd43b", segments=8),
        mesh("Koban", "Disc", (0, 0.18, -0.185), (0.16, 0.2, 1), "#ffd43b", outline=0.01),
        node("Paw", pos=(0.17, 0.35, -0.05), children=[
            mesh("Arm", "Sphere", (0, 0.12, 0), (0.1, 0.26, 0.1), body_col, segments=8)]),
    ]
    comps = [animator("passenger"), figure_pose(base, {"head": "Head", "armR": "Paw"}, amplitude=0.7, tempo=1.5)]
    return node(name, active=active, comps=comps, children=kids)
