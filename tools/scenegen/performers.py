"""The five performers, built from simple shapes, each with the parts its upgrade items dress.

The parts are named on the CharacterScript (GOMic, GOAksesoris, ...). The game shows, hides and
retextures them by item level; the rows it applies, in item order, are:
  0 street singer:   vocal, mic (open), dance, hats (5), salon, glasses (5), speaker (open),
                     costume (shirt, bow tie and vest textures 1-5)
  1 dangdut diva:    vocal, salon, hair pieces (closed), dance, gown texture, speaker (open), top texture
  2 rocker:          salon, glasses (closed), headgear (closed), dance, mic stand (closed), jacket,
                     guitar, shirt texture, belt and amp textures
  3 Mba Korea:       vocal, salon, hair pieces with skirt texture, hand props (closed), dance,
                     speaker (open), top texture
  4 Mba Korvin:      vocal, salon, hijab pieces (closed), dance (level only), speaker (closed),
                     hijab and frame drum looks, robe look
"Open" three-way parts keep their last child from level 3 on, "closed" ones vanish above level 3.
Textures are registered by src/game/art/PerformerArt.cpp as art/perfP/WHATN (N = level, 0 the
look before any purchase)."""
import figures
import items
import stage
from shapes import animator as base_animator
from shapes import box, face, figure_pose, leg_standing, mesh, node

MOVES = ["DanceSway", "DanceJump", "DanceWave", "DanceSpin", "DanceStomp", "DanceClap"]
PARTS = {"body": "Body", "head": "Body/Head", "armL": "Body/ArmL", "armR": "Body/ArmR", "legL": "LegL",
         "legR": "LegR"}
DIVA_PARTS = {k: v for k, v in PARTS.items() if not k.startswith("leg")}


def tex(p, what, level):
    return "art/perf%d/%s%d" % (p, what, level)


def levels(p, what, n):
    return [tex(p, what, lv) for lv in range(1, n + 1)]


def animator(moves):
    """The performer's animator with as many dance moves as its items can unlock."""
    a = base_animator("performer")
    names = MOVES[:moves]
    a["states"] = [s for s in a["states"] if s["name"] not in MOVES or s["name"] in names]
    a["transitions"] = [t for t in a["transitions"] if t["to"] not in MOVES or t["to"] in names]
    return a


def arm(name, x, y, sleeve, skin, length=0.56, thick=0.15, euler=None, children=None, sleeve_tex=None):
    """An arm pivoting at the shoulder; children hang at the hand (in the arm's own scale)."""
    sl = mesh("Sleeve", "Cylinder", (0, -length / 2, 0), (thick, length, thick), sleeve, segments=8,
              tex=sleeve_tex)
    hand = mesh("Hand", "Sphere", (0, -length - 0.04, 0), (thick * 1.15,) * 3, skin, segments=6)
    return node(name, pos=(x, y, 0), euler=euler, children=[sl, hand] + (children or []))


def three(name, pos, looks, active=False, euler=None):
    """A three-way part: one child per look, only the first shown until the game says otherwise."""
    kids = [node(n, active=(i == 0), children=c) for i, (n, c) in enumerate(looks)]
    return node(name, pos=pos, euler=euler, active=active, children=kids)


def vocal_notes(color, end_color, texture="art/notes"):
    return node("VocalNotes", pos=(0.15, 2.05, -0.35), comps=[{
        "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.15, "burst": 3,
        "emissionRate": 12, "maxParticles": 5, "lifetime": 1.2, "speed": 1.6, "randomness": 0.4,
        "direction": [0.3, 1, -0.2], "spreadAngle": 35, "gravity": [0, -0.4, 0], "size": 0.38, "endSize": 0.5,
        "spin": 40, "color": "#ffffff", "endColor": "#ffffff00",
        "material": {"mainTexture": texture, "color": color}, "sortingLayer": "Foreground", "sortingOrder": 5}])


def salon_sparkle(color):
    return node("SalonSparkle", pos=(0, 1.3, -0.3), comps=[{
        "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 4, "maxParticles": 0,
        "lifetime": 1.0, "speed": 0.3, "emitRadius": 0.75, "size": 0.24, "endSize": 0.05, "spin": 90,
        "color": color, "endColor": "#ffffff00", "mainTexture": "fx/sparkle", "sortingLayer": "Foreground",
        "sortingOrder": 4}])


def vocal_looks(lv1, lv2):
    """The vocal particles' looks at item level 1 and 2: texture and tint."""
    return {"myVocalMaterialLvl1": {"mainTexture": lv1[0], "color": lv1[1]},
            "myVocalMaterialLvl2": {"mainTexture": lv2[0], "color": lv2[1]}}


def script(p, base, taps, shakes, fields):
    price, stars, prize, promo, owned = items.PERFORMER_OFFERS[p]
    c = {"type": "CharacterScript", "isPrize": prize, "isStarsPrize": stars, "showPromoPrice": promo,
         "price": price, "isUnlocked": owned, "popularitasDefault": POPULARITY[p],
         "myTapSoundPattern": taps, "myShakeSoundPattern": shakes,
         "myVocalParticleSystem": base + "/VocalNotes", "mySalonParticleSystem": base + "/SalonSparkle",
         "goyanganUnlocked": 1}
    for k, v in fields.items():
        c[k] = ([base + "/" + x for x in v] if isinstance(v, list) else base + "/" + v) if k.startswith(
            ("GO", "matProp")) else v
    return c


def voices(p):
    """Clip names of the performer's voice: taps sing its tune, shakes its flourishes."""
    taps = ["voice_p%d_tap_%d" % (p, i) for i in range(1, VOICE_TAPS + 1)]
    shakes = ["voice_p%d_shake_%d" % (p, i) for i in range(1, VOICE_SHAKES + 1)]
    # The first stroke plays entry 1, so the tune's first note sits there.
    return taps[-1:] + taps[:-1], shakes[-1:] + shakes[:-1]


VOICE_TAPS = 6
VOICE_SHAKES = 4
POPULARITY = [1.0, 1.5, 2.0, 3.0, 5.0]


def performer(p, base, kids, fields, moves=6, amplitude=1.0, tempo=2.2, parts=None):
    taps, shakes = voices(p)
    if p == 0:  # the street singer keeps the tune the game started with
        taps = ["voice_tap_%d" % i for i in (8, 1, 2, 3, 4, 5, 6, 7)]
        shakes = ["voice_shake_%d" % i for i in (4, 1, 2, 3)]
    comps = [script(p, base, taps, shakes, fields), animator(moves),
             figure_pose(base, parts or PARTS, amplitude=amplitude, tempo=tempo)]
    return node(base.split("/")[-1], active=(p == 0), comps=comps, children=kids)


def glasses_pair(color, shape_segments=10, size=(0.15, 0.15), outline=0.015):
    return [mesh("L", "Disc", (-0.11, 0, -0.01), (size[0], size[1], 1), color, outline=outline,
                 segments=shape_segments),
            mesh("R", "Disc", (0.11, 0, -0.01), (size[0], size[1], 1), color, outline=outline,
                 segments=shape_segments)]


# --- 0: the street singer with his guitar ---------------------------------------------------

def singer(base):
    p = 0
    skin = "#e8b48a"
    mic = three("GOMic", (0, -0.66, -0.12), [
        ("Mic1", [mesh("Stick", "Cylinder", (0, 0.1, 0), (0.07, 0.3, 0.07), "#3d3d4a"),
                  mesh("Ball", "Sphere", (0, 0.3, 0), (0.15, 0.15, 0.15), "#9aa0ad", segments=10)]),
        ("Mic2", [mesh("Stick", "Cylinder", (0, 0.1, 0), (0.08, 0.32, 0.08), "#e0b43a"),
                  mesh("Ball", "Sphere", (0, 0.31, 0), (0.19, 0.19, 0.19), "#ffd166", segments=10),
                  mesh("Ring", "Cylinder", (0, 0.2, 0), (0.12, 0.04, 0.12), "#e63946")]),
        ("Mic3", [mesh("Stick", "Cylinder", (0, 0.1, 0), (0.08, 0.32, 0.08), "#ff4d9d"),
                  mesh("Glow", "Disc", (0, 0.32, 0.02), (0.42, 0.42, 1), "#fff3b0", outline=0, unlit=True,
                       segments=8),
                  mesh("Ball", "Sphere", (0, 0.32, 0), (0.2, 0.2, 0.2), "#ffffff", segments=10),
                  mesh("Star", "Disc", (0, 0.32, -0.11), (0.12, 0.12, 1), "#ff4d9d", outline=0, segments=5)]),
    ])
    # Hats: bandana, peci, top hat, then the top hat with a feather, then with a crown on top.
    acc = node("GOAksesoris", pos=(0, 0.5, 0), active=False, children=[
        node("Bandana", children=[mesh("Band", "Cylinder", (0, -0.02, 0), (0.62, 0.12, 0.6), "#e63946"),
                                  mesh("Knot", "Sphere", (0.3, -0.04, 0.12), (0.12, 0.1, 0.1), "#e63946",
                                       segments=8),
                                  mesh("Dot", "Disc", (0, -0.02, -0.305), (0.06, 0.06, 1), "#ffffff",
                                       outline=0)]),
        node("Peci", active=False, children=[mesh("Cap", "Cylinder", (0, 0.07, 0.02), (0.5, 0.24, 0.48),
                                                   "#222233"),
                                              mesh("Trim", "Cylinder", (0, -0.03, 0.02), (0.52, 0.05, 0.5),
                                                   "#ffd166")]),
        node("TopHat", active=False, children=[
            mesh("Brim", "Cylinder", (0, -0.02, 0), (0.86, 0.05, 0.78), "#2d2a6e"),
            mesh("Top", "Cylinder", (0, 0.2, 0.02), (0.5, 0.42, 0.48), "#2d2a6e"),
            mesh("Band", "Cylinder", (0, 0.05, 0.02), (0.52, 0.09, 0.5), "#ffd166")]),
        node("Feather", active=False, children=[
            mesh("Plume", "Sphere", (0.24, 0.4, 0.05), (0.12, 0.46, 0.07), "#ff70a6", euler=(0, 0, -22)),
            mesh("Plume2", "Sphere", (0.3, 0.32, 0.08), (0.09, 0.34, 0.06), "#4cc9f0", euler=(0, 0, -40))]),
        node("Crown", active=False, children=[
            mesh("Ring", "Cylinder", (0, 0.48, 0.02), (0.4, 0.14, 0.38), "#ffd43b"),
            mesh("Spike1", "Cone", (-0.12, 0.6, 0.02), (0.1, 0.16, 0.1), "#ffd43b", segments=6),
            mesh("Spike2", "Cone", (0, 0.62, 0.02), (0.1, 0.2, 0.1), "#ffd43b", segments=6),
            mesh("Spike3", "Cone", (0.12, 0.6, 0.02), (0.1, 0.16, 0.1), "#ffd43b", segments=6),
            mesh("Gem", "Sphere", (0, 0.48, -0.19), (0.1, 0.1, 0.05), "#e63946", segments=8)]),
    ])
    glasses = node("GOKacamata", pos=(0, 0.31, -0.27), active=False, children=[
        node("Round", children=glasses_pair("#3b2f63")),
        node("Shades", active=False, children=[box("Bar", (0, 0, -0.01), (0.5, 0.13, 0.02), "#1b1b2f"),
                                               box("Shine", (-0.12, 0.02, -0.025), (0.08, 0.03, 0.01),
                                                   "#8ecae6", outline=0)]),
        node("Star", active=False, children=glasses_pair("#ffd166", 5, (0.2, 0.2))),
        node("Heart", active=False, children=glasses_pair("#ff4d6d", 8, (0.19, 0.16))),
        node("Gold", active=False, children=[box("Bar", (0, 0, -0.01), (0.56, 0.14, 0.02), "#ffcf33"),
                                             box("Lens", (0, 0, -0.025), (0.48, 0.08, 0.01), "#7b2ff7",
                                                 outline=0)]),
    ])
    hair = [figures.hair_cap("Hair", "#3a2418", y=0.42, sx=0.6, sy=0.36, z=0.05),
            mesh("Fringe", "Sphere", (-0.1, 0.46, -0.18), (0.36, 0.16, 0.24), "#3a2418", segments=10)]
    head = figures.head_group(skin, hair, extra=[acc, glasses])
    speaker = three("GOSpeaker", (0.95, 0, 0.2), [
        ("Small", [box("Cab", (0, 0.3, 0), (0.45, 0.6, 0.4), "#2b2b3a"),
                   mesh("Cone", "Disc", (0, 0.32, -0.240), (0.3, 0.3, 1), "#6c6c80", outline=0.01)]),
        ("Medium", [box("Cab", (0, 0.5, 0), (0.62, 1.0, 0.45), "#3b2f63"),
                    mesh("Cone", "Disc", (0, 0.66, -0.265), (0.38, 0.38, 1), "#ff70a6", outline=0.01),
                    mesh("Tweeter", "Disc", (0, 0.24, -0.265), (0.18, 0.18, 1), "#ffd166", outline=0.01)]),
        ("Big", [box("Cab", (0, 0.7, 0), (0.8, 1.4, 0.5), "#1b1b2f"),
                 mesh("Cone", "Disc", (0, 0.98, -0.290), (0.54, 0.54, 1), "#4cc9f0", outline=0.01),
                 mesh("Cone2", "Disc", (0, 0.38, -0.290), (0.36, 0.36, 1), "#f72585", outline=0.01),
                 box("Lights", (0, 1.46, -0.1), (0.7, 0.08, 0.2), "#fff3b0", unlit=True)]),
    ])
    guitar = node("Guitar", pos=(0.04, 0.22, -0.3), euler=(0, 0, -32), children=[
        mesh("Lower", "Cylinder", (0, -0.04, 0), (0.5, 0.1, 0.44), "#d08a45", euler=(90, 0, 0), segments=16),
        mesh("Upper", "Cylinder", (0, 0.2, 0), (0.38, 0.09, 0.34), "#d08a45", euler=(90, 0, 0), segments=16),
        mesh("Hole", "Disc", (0, 0.1, -0.055), (0.13, 0.13, 1), "#5a3418", outline=0),
        box("Bridge", (0, -0.1, -0.055), (0.16, 0.03, 0.01), "#5a3418", outline=0),
        box("Neck", (0, 0.62, 0), (0.08, 0.66, 0.05), "#7a4a22"),
        box("Head", (0, 0.98, 0), (0.11, 0.14, 0.05), "#5a3418"),
    ])
    body = node("Body", pos=(0, 0.86, 0), children=[
        # The vest is the torso; the shirt shows down its open front.
        mesh("GOKostum", "Cylinder", (0, 0.34, 0), (0.66, 0.72, 0.42), "#ffffff", tex="art/singerVest",
             segments=18),
        mesh("GOBody", "Cylinder", (0, 0.34, -0.12), (0.32, 0.7, 0.22), "#ffffff", tex="art/singerShirt",
             segments=14),
        mesh("GOBow", "Box", (0, 0.66, -0.23), (0.3, 0.13, 0.05), "#ffffff", tex=tex(p, "bow", 0), children=[
            mesh("Knot", "Sphere", (0, 0, -0.6), (0.3, 0.8, 0.8), "#c1121f", segments=8)]),
        guitar,
        head,
        arm("ArmL", -0.38, 0.62, "#ef476f", skin, euler=(0, 0, -12)),
        arm("ArmR", 0.38, 0.62, "#ef476f", skin, euler=(0, 0, 12), children=[mic]),
    ])
    kids = [leg_standing("LegL", -0.15, 0.86, "#2d3a6e", "#222233"),
            leg_standing("LegR", 0.15, 0.86, "#2d3a6e", "#222233"), body, speaker,
            vocal_notes("#ff4d9d", "#7b2ff700"), salon_sparkle("#fff3b0")]
    fields = {"GOMic": "Body/ArmR/GOMic", "GOAksesoris": "Body/Head/GOAksesoris",
              "GOKacamata": "Body/Head/GOKacamata", "GOSpeaker": "GOSpeaker", "GOBody": "Body/GOBody",
              "GOBow": "Body/GOBow", "GOKostum": "Body/GOKostum"}
    fields.update(vocal_looks(("art/notes", "#ff4d9d"), ("art/perfStar", "#ffd23f")))
    for what, key in (("body", "TBodyLv"), ("bow", "TBowLv"), ("kostum", "TKostumLv")):
        for lv, t in enumerate(levels(p, what, 5), 1):
            fields["%s%d" % (key, lv)] = t
    return performer(p, base, kids, fields)


# --- 1: the dangdut diva -------------------------------------------------------------------

def diva(base):
    p = 1
    skin = figures.SKIN[3]
    hair_col = "#2a1410"
    acc = three("GOAksesoris", (0, 0.5, 0), [
        ("Flower", [mesh("Petals", "Disc", (0.26, 0.02, -0.12), (0.26, 0.26, 1), "#ff4d6d", segments=5,
                         euler=(0, -50, 0)),
                    mesh("Middle", "Disc", (0.27, 0.02, -0.14), (0.09, 0.09, 1), "#ffd166", outline=0,
                         euler=(0, -50, 0))]),
        ("Tiara", [mesh("Band", "Cylinder", (0, 0.0, 0.0), (0.56, 0.07, 0.5), "#e9ecef"),
                   mesh("Peak", "Cone", (0, 0.1, -0.24), (0.16, 0.2, 0.06), "#e9ecef", segments=6),
                   mesh("Gem", "Sphere", (0, 0.06, -0.27), (0.08, 0.08, 0.04), "#4cc9f0", segments=8)]),
        ("Plumes", [mesh("Band", "Cylinder", (0, 0.0, 0.0), (0.58, 0.08, 0.52), "#ffd166"),
                    mesh("Plume1", "Sphere", (-0.14, 0.34, 0.02), (0.14, 0.55, 0.08), "#ff006e", euler=(0, 0, 18)),
                    mesh("Plume2", "Sphere", (0, 0.4, 0.04), (0.15, 0.62, 0.08), "#8338ec"),
                    mesh("Plume3", "Sphere", (0.14, 0.34, 0.02), (0.14, 0.55, 0.08), "#ff006e", euler=(0, 0, -18)),
                    mesh("Jewel", "Sphere", (0, 0.02, -0.27), (0.1, 0.1, 0.05), "#ffbe0b", segments=8)]),
    ])
    hair = [figures.hair_cap("Hair", hair_col, y=0.4, sx=0.74, sy=0.52, z=0.1),
            mesh("Curls", "Sphere", (0, 0.1, 0.16), (0.86, 0.7, 0.42), hair_col, segments=14),
            mesh("CurlL", "Sphere", (-0.34, 0.04, 0.02), (0.22, 0.3, 0.22), hair_col, segments=10),
            mesh("CurlR", "Sphere", (0.34, 0.04, 0.02), (0.22, 0.3, 0.22), hair_col, segments=10),
            mesh("EarringL", "Sphere", (-0.29, 0.1, -0.06), (0.07, 0.07, 0.07), "#ffd166", segments=6),
            mesh("EarringR", "Sphere", (0.29, 0.1, -0.06), (0.07, 0.07, 0.07), "#ffd166", segments=6)]
    head = figures.head_group(skin, hair, extra=[acc], lashes=True)
    mic = node("Mic", pos=(0, -0.66, -0.12), children=[
        mesh("Stick", "Cylinder", (0, 0.1, 0), (0.07, 0.3, 0.07), "#ffd166"),
        mesh("Ball", "Sphere", (0, 0.3, 0), (0.16, 0.16, 0.16), "#f1f3f5", segments=10)])
    speaker = three("GOSpeaker", (1.0, 0, 0.2), [
        ("Boombox", [box("Case", (0, 0.25, 0), (0.7, 0.42, 0.3), "#ff70a6"),
                     box("Handle", (0, 0.52, 0), (0.5, 0.06, 0.08), "#3b2f63"),
                     mesh("ConeL", "Disc", (-0.18, 0.25, -0.190), (0.22, 0.22, 1), "#3b2f63", outline=0.01),
                     mesh("ConeR", "Disc", (0.18, 0.25, -0.190), (0.22, 0.22, 1), "#3b2f63", outline=0.01)]),
        ("Column", [box("Cab", (0, 0.6, 0), (0.5, 1.2, 0.42), "#5a189a"),
                    mesh("Cone1", "Disc", (0, 0.9, -0.250), (0.3, 0.3, 1), "#ffd60a", outline=0.01),
                    mesh("Cone2", "Disc", (0, 0.45, -0.250), (0.3, 0.3, 1), "#ffd60a", outline=0.01),
                    box("Led", (0, 1.12, -0.22), (0.4, 0.05, 0.01), "#4cc9f0", unlit=True, outline=0)]),
        ("Stack", [box("Low", (0, 0.4, 0), (0.8, 0.8, 0.5), "#1b1b2f"),
                   box("High", (0, 1.12, 0), (0.66, 0.64, 0.44), "#d00000"),
                   mesh("Cone1", "Disc", (0, 0.4, -0.290), (0.56, 0.56, 1), "#ff006e", outline=0.01),
                   mesh("Cone2", "Disc", (0, 1.12, -0.260), (0.4, 0.4, 1), "#ffbe0b", outline=0.01),
                   mesh("Star", "Disc", (0, 1.56, 0), (0.4, 0.4, 1), "#ffd60a", segments=5, unlit=True)]),
    ])
    body = node("Body", pos=(0, 0.86, 0), children=[
        mesh("GOBody", "Cylinder", (0, 0.36, 0), (0.58, 0.68, 0.4), "#ffffff", tex=tex(p, "body", 0), segments=18),
        mesh("Belt", "Cylinder", (0, 0.02, 0), (0.62, 0.08, 0.44), "#ffd166", segments=18),
        head,
        arm("ArmL", -0.36, 0.62, skin, skin, euler=(0, 0, -14), thick=0.13),
        arm("ArmR", 0.36, 0.62, skin, skin, euler=(0, 0, 14), thick=0.13, children=[mic]),
    ])
    # A tall cone whose tip hides in the top: the gown flares from the waist.
    # A tall cone a little behind the top, so the top covers its tip: the gown flares from the waist.
    gown = mesh("GOKostum", "Cone", (0, 0.7, 0.06), (1.1, 1.4, 0.86), "#ffffff", tex=tex(p, "kostum", 0),
                segments=20)
    # The gown reaches the floor: only the tips of her shoes show.
    shoes = [box("ShoeL", (-0.13, 0.04, -0.4), (0.16, 0.08, 0.14), "#ff006e"),
             box("ShoeR", (0.13, 0.04, -0.4), (0.16, 0.08, 0.14), "#ff006e")]
    kids = shoes + [gown, body, speaker,
            vocal_notes("#ff006e", "#ffbe0b00"), salon_sparkle("#ffd6e8")]
    fields = {"GOAksesoris": "Body/Head/GOAksesoris", "GOSpeaker": "GOSpeaker", "GOBody": "Body/GOBody",
              "GOKostum": "GOKostum"}
    fields.update(vocal_looks(("art/notes", "#ff006e"), ("art/perfHeart", "#ff4d6d")))
    for what, key in (("body", "TBodyLv"), ("kostum", "TKostumLv")):
        for lv, t in enumerate(levels(p, what, 3), 1):
            fields["%s%d" % (key, lv)] = t
    return performer(p, base, kids, fields, amplitude=1.1, tempo=2.0, parts=DIVA_PARTS)


# --- 2: the rocker -------------------------------------------------------------------------

def rocker(base):
    p = 2
    skin = figures.SKIN[1]
    hair_col = "#111122"
    glasses = three("GOKacamata", (0, 0.31, -0.27), [
        ("Aviator", glasses_pair("#c9a227", 10, (0.17, 0.14))),
        ("StarShades", glasses_pair("#ff006e", 5, (0.22, 0.22))),
        ("Visor", [box("Band", (0, 0, -0.02), (0.58, 0.12, 0.02), "#4cc9f0", unlit=True),
                   box("Edge", (0, 0.07, -0.02), (0.6, 0.03, 0.02), "#e5e5e5", outline=0)]),
    ])
    acc = three("GOAksesoris", (0, 0.5, 0), [
        ("Bandana", [mesh("Band", "Cylinder", (0, -0.04, 0), (0.62, 0.12, 0.6), "#d00000"),
                     mesh("TailA", "Box", (0.1, -0.1, 0.32), (0.06, 0.2, 0.03), "#d00000", euler=(0, 0, 20))]),
        ("Studs", [mesh("Band", "Cylinder", (0, -0.02, 0), (0.62, 0.12, 0.6), "#1b1b1e"),
                   mesh("S1", "Sphere", (-0.16, -0.02, -0.28), (0.06, 0.06, 0.04), "#e5e5e5", segments=6),
                   mesh("S2", "Sphere", (0, -0.02, -0.31), (0.06, 0.06, 0.04), "#e5e5e5", segments=6),
                   mesh("S3", "Sphere", (0.16, -0.02, -0.28), (0.06, 0.06, 0.04), "#e5e5e5", segments=6)]),
        ("Horns", [mesh("Cap", "Sphere", (0, 0.02, 0.02), (0.64, 0.36, 0.62), "#6c757d", segments=12),
                   mesh("HornL", "Cone", (-0.34, 0.18, 0), (0.12, 0.34, 0.12), "#fff3b0", euler=(0, 0, 35),
                        segments=8),
                   mesh("HornR", "Cone", (0.34, 0.18, 0), (0.12, 0.34, 0.12), "#fff3b0", euler=(0, 0, -35),
                        segments=8)]),
    ])
    hair = [figures.hair_cap("Hair", hair_col, y=0.42, sx=0.6, sy=0.34, z=0.05)]
    hair += [mesh("Spike%d" % i, "Cone", (x, 0.58, 0.04), (0.14, 0.3, 0.14), hair_col, euler=(0, 0, -x * 60),
                  segments=6) for i, x in enumerate((-0.2, -0.07, 0.07, 0.2))]
    head = figures.head_group(skin, hair, extra=[acc, glasses])
    mic = three("GOMic", (-0.62, 0, -0.5), [
        ("Stand", [mesh("Pole", "Cylinder", (0, 0.75, 0), (0.05, 1.5, 0.05), "#8d99ae"),
                   mesh("Foot", "Cylinder", (0, 0.02, 0), (0.36, 0.04, 0.36), "#2b2d42"),
                   mesh("Ball", "Sphere", (0, 1.56, 0), (0.14, 0.14, 0.14), "#3d3d4a", segments=10)]),
        ("Scarf", [mesh("Pole", "Cylinder", (0, 0.75, 0), (0.06, 1.5, 0.06), "#ffd166"),
                   mesh("Foot", "Cylinder", (0, 0.02, 0), (0.4, 0.05, 0.4), "#1b1b1e"),
                   mesh("Ball", "Sphere", (0, 1.56, 0), (0.16, 0.16, 0.16), "#e5e5e5", segments=10),
                   mesh("Tie", "Box", (0.06, 1.3, -0.04), (0.08, 0.4, 0.03), "#ff006e", euler=(0, 0, -12)),
                   mesh("Tie2", "Box", (-0.05, 1.25, -0.04), (0.07, 0.34, 0.03), "#ffbe0b", euler=(0, 0, 14))]),
        ("Skull", [mesh("Pole", "Cylinder", (0, 0.75, 0), (0.07, 1.5, 0.07), "#c0c0c0"),
                   mesh("Foot", "Cylinder", (0, 0.02, 0), (0.46, 0.06, 0.46), "#d00000"),
                   mesh("Ball", "Sphere", (0, 1.58, 0), (0.2, 0.2, 0.2), "#ffd60a", segments=10),
                   mesh("Skull", "Sphere", (0, 0.95, -0.06), (0.2, 0.2, 0.14), "#f8f9fa", segments=10),
                   mesh("Flash", "Disc", (0, 1.58, 0.05), (0.44, 0.44, 1), "#ff4d00", segments=7, unlit=True,
                        outline=0)]),
    ])
    # Parts that take a texture have the textured shape as their first child.
    guitar = node("GOBow", pos=(0.02, 0.2, -0.32), euler=(0, 0, -30), active=False, children=[
        mesh("GuitarBody", "Cylinder", (0, 0, 0), (0.58, 0.1, 0.42), "#ffffff", tex=tex(p, "bow", 0),
             euler=(90, 0, 0), segments=7),
        mesh("Horn", "Cone", (0.16, 0.24, 0), (0.14, 0.26, 0.1), "#1b1b1e", euler=(0, 0, -20), segments=6),
        box("Neck", (0, 0.58, 0), (0.08, 0.7, 0.05), "#3a2418"),
        box("Head", (0, 0.98, 0), (0.14, 0.16, 0.05), "#1b1b1e"),
        box("Pickups", (0, -0.02, -0.06), (0.2, 0.05, 0.01), "#e5e5e5", outline=0)])
    amp = node("GOAksesorisC", pos=(1.05, 0, 0.35), children=[
        box("Cab", (0, 0.45, 0), (0.8, 0.9, 0.5), "#ffffff", tex=tex(p, "aksC", 0)),
        mesh("Grill", "Disc", (0, 0.4, -0.290), (0.56, 0.56, 1), "#1b1b1e", outline=0.02),
        box("Knobs", (0, 0.8, -0.255), (0.62, 0.08, 0.01), "#e5e5e5", outline=0)])
    body = node("Body", pos=(0, 0.86, 0), children=[
        mesh("GOBody", "Cylinder", (0, 0.34, 0), (0.64, 0.72, 0.42), "#ffffff", tex=tex(p, "body", 0), segments=18),
        mesh("GOKostum", "Cylinder", (0, 0.32, 0.07), (0.72, 0.66, 0.36), "#ffffff", tex=tex(p, "kostum", 1),
             active=False, segments=18),
        mesh("GOAksesorisB", "Cylinder", (0, 0.0, 0), (0.68, 0.12, 0.46), "#ffffff", tex=tex(p, "aksB", 0),
             segments=18),
        guitar,
        head,
        arm("ArmL", -0.38, 0.62, "#2b2d42", skin, euler=(0, 0, -14)),
        arm("ArmR", 0.38, 0.62, "#2b2d42", skin, euler=(0, 0, 14)),
    ])
    kids = [leg_standing("LegL", -0.15, 0.86, "#1b1b1e", "#6f1d1b"),
            leg_standing("LegR", 0.15, 0.86, "#1b1b1e", "#6f1d1b"), body, mic, amp,
            vocal_notes("#4cc9f0", "#7209b700"), salon_sparkle("#e5e5e5")]
    fields = {"GOKacamata": "Body/Head/GOKacamata", "GOAksesoris": "Body/Head/GOAksesoris", "GOMic": "GOMic",
              "GOKostum": "Body/GOKostum", "GOBow": "Body/GOBow", "GOBody": "Body/GOBody",
              "GOAksesorisB": "Body/GOAksesorisB", "GOAksesorisC": "GOAksesorisC"}
    for what, key in (("kostum", "TKostumLv"), ("bow", "TBowLv"), ("body", "TBodyLv"),
                      ("aksB", "TAksesorisBLv"), ("aksC", "TAksesorisCLv")):
        for lv, t in enumerate(levels(p, what, 3), 1):
            fields["%s%d" % (key, lv)] = t
    return performer(p, base, kids, fields, amplitude=1.25, tempo=2.6)


# --- 3: Mba Korea, the K-pop idol ----------------------------------------------------------

def kpop(base):
    p = 3
    skin = figures.SKIN[0]
    hair_col = "#f4a3c0"
    acc = three("GOAksesoris", (0, 0.5, 0), [
        ("Ribbon", [mesh("BowL", "Sphere", (-0.14, 0.1, 0.1), (0.22, 0.15, 0.1), "#ff4d6d", segments=8,
                         euler=(0, 0, 20)),
                    mesh("BowR", "Sphere", (0.14, 0.1, 0.1), (0.22, 0.15, 0.1), "#ff4d6d", segments=8,
                         euler=(0, 0, -20)),
                    mesh("Knot", "Sphere", (0, 0.1, 0.06), (0.09, 0.09, 0.09), "#c9184a", segments=6)]),
        ("Beret", [mesh("Cap", "Sphere", (-0.04, 0.1, 0.02), (0.7, 0.2, 0.62), "#3a86ff", segments=14,
                        euler=(0, 0, 8)),
                   mesh("Stem", "Cylinder", (-0.06, 0.22, 0.02), (0.05, 0.07, 0.05), "#3a86ff")]),
        ("CatEars", [mesh("Band", "Cylinder", (0, 0.02, 0.02), (0.6, 0.06, 0.56), "#ffffff"),
                     mesh("EarL", "Cone", (-0.2, 0.2, 0), (0.2, 0.26, 0.08), "#ffffff", segments=3),
                     mesh("EarR", "Cone", (0.2, 0.2, 0), (0.2, 0.26, 0.08), "#ffffff", segments=3),
                     mesh("InL", "Cone", (-0.2, 0.18, -0.05), (0.1, 0.15, 0.02), "#ff8fab", segments=3,
                          outline=0),
                     mesh("InR", "Cone", (0.2, 0.18, -0.05), (0.1, 0.15, 0.02), "#ff8fab", segments=3,
                          outline=0)]),
    ])
    hair = [figures.hair_cap("Hair", hair_col, y=0.42, sx=0.64, sy=0.42, z=0.06),
            mesh("Bangs", "Sphere", (0, 0.47, -0.16), (0.5, 0.16, 0.26), hair_col, segments=10),
            mesh("Long", "Cylinder", (0, 0.06, 0.12), (0.62, 0.6, 0.3), hair_col, segments=12),
            mesh("Headset", "Box", (0.22, 0.12, -0.18), (0.03, 0.03, 0.22), "#3d3d4a", euler=(0, 30, 0),
                 outline=0),
            mesh("HeadsetMic", "Sphere", (0.16, 0.1, -0.28), (0.05, 0.05, 0.05), "#3d3d4a", segments=6)]
    head = figures.head_group(skin, hair, extra=[acc], lashes=True)
    props = three("GOAksesorisB", (0, -0.66, -0.1), [
        ("LightStick", [mesh("Handle", "Cylinder", (0, 0.05, 0), (0.06, 0.26, 0.06), "#ffffff"),
                        mesh("Bulb", "Sphere", (0, 0.26, 0), (0.2, 0.2, 0.2), "#80ffdb", unlit=True, segments=10)]),
        ("HeartFan", [mesh("Handle", "Cylinder", (0, 0.05, 0), (0.05, 0.26, 0.05), "#ffd166"),
                      mesh("Fan", "Disc", (0, 0.34, -0.02), (0.42, 0.38, 1), "#ff4d6d", segments=8),
                      mesh("Face", "Disc", (0, 0.34, -0.03), (0.2, 0.2, 1), "#ffffff", segments=8, outline=0)]),
        ("Bouquet", [mesh("Wrap", "Cone", (0, 0.05, 0), (0.22, 0.34, 0.22), "#bde0fe", euler=(180, 0, 0),
                          segments=8),
                     mesh("Rose1", "Sphere", (-0.07, 0.24, 0), (0.13, 0.13, 0.13), "#ff006e", segments=8),
                     mesh("Rose2", "Sphere", (0.08, 0.26, 0), (0.13, 0.13, 0.13), "#ffbe0b", segments=8),
                     mesh("Rose3", "Sphere", (0, 0.34, 0), (0.13, 0.13, 0.13), "#c77dff", segments=8)]),
    ])
    speaker = three("GOSpeaker", (0.98, 0, 0.2), [
        ("Cube", [box("Cab", (0, 0.28, 0), (0.5, 0.56, 0.42), "#ffc8dd"),
                  mesh("Cone", "Disc", (0, 0.28, -0.250), (0.32, 0.32, 1), "#ffffff", outline=0.01)]),
        ("Bunny", [box("Cab", (0, 0.45, 0), (0.6, 0.9, 0.44), "#bde0fe"),
                   mesh("Cone", "Disc", (0, 0.45, -0.260), (0.4, 0.4, 1), "#ff70a6", outline=0.01),
                   mesh("EarL", "Sphere", (-0.15, 1.04, 0), (0.12, 0.34, 0.08), "#bde0fe", segments=8),
                   mesh("EarR", "Sphere", (0.15, 1.04, 0), (0.12, 0.34, 0.08), "#bde0fe", segments=8)]),
        ("HeartWall", [box("Cab", (0, 0.7, 0), (0.82, 1.4, 0.5), "#cdb4db"),
                       mesh("Heart1", "Disc", (0, 1.0, -0.290), (0.5, 0.44, 1), "#ff006e", segments=8),
                       mesh("Heart2", "Disc", (0, 0.38, -0.290), (0.4, 0.36, 1), "#ff4d6d", segments=8),
                       box("Lights", (0, 1.44, -0.1), (0.76, 0.08, 0.2), "#80ffdb", unlit=True)]),
    ])
    body = node("Body", pos=(0, 0.86, 0), children=[
        mesh("GOBody", "Cylinder", (0, 0.36, 0), (0.56, 0.66, 0.38), "#ffffff", tex=tex(p, "body", 0), segments=18),
        mesh("Collar", "Cylinder", (0, 0.68, 0), (0.36, 0.06, 0.3), "#ffffff", segments=14),
        head,
        arm("ArmL", -0.34, 0.62, "#ffffff", skin, euler=(0, 0, -14), thick=0.13, children=[props]),
        arm("ArmR", 0.34, 0.62, "#ffffff", skin, euler=(0, 0, 14), thick=0.13),
    ])
    skirt = mesh("GOKostum", "Cone", (0, 0.74, 0), (0.82, 0.46, 0.64), "#ffffff", tex=tex(p, "kostum", 0),
                 segments=20)
    kids = [leg_standing("LegL", -0.13, 0.86, skin, "#ffffff", thick=0.15),
            leg_standing("LegR", 0.13, 0.86, skin, "#ffffff", thick=0.15), skirt, body, speaker,
            vocal_notes("#c77dff", "#80ffdb00"), salon_sparkle("#ffe5ec")]
    fields = {"GOAksesoris": "Body/Head/GOAksesoris", "GOAksesorisB": "Body/ArmL/GOAksesorisB",
              "GOSpeaker": "GOSpeaker", "GOBody": "Body/GOBody", "GOKostum": "GOKostum"}
    fields.update(vocal_looks(("art/perfHeart", "#ff8fab"), ("art/perfSparkle", "#80ffdb")))
    for what, key in (("kostum", "TKostumLv"), ("body", "TBodyLv")):
        for lv, t in enumerate(levels(p, what, 3), 1):
            fields["%s%d" % (key, lv)] = t
    return performer(p, base, kids, fields, amplitude=1.15, tempo=2.4)


# --- 4: Mba Korvin, the qasidah singer ----------------------------------------------------

def qasidah(base):
    p = 4
    skin = figures.SKIN[2]
    robe0, hijab0, drum0 = tex(p, "body", 0), tex(p, "kostum", 0), tex(p, "aksB", 0)
    acc = three("GOAksesoris", (0, 0.5, 0), [
        ("Brooch", [mesh("Pin", "Disc", (0.22, -0.28, -0.25), (0.14, 0.14, 1), "#ffd166", segments=6),
                    mesh("Pearl", "Sphere", (0.22, -0.28, -0.27), (0.06, 0.06, 0.04), "#ffffff", segments=6)]),
        ("Flowers", [mesh("F%d" % i, "Disc", (x, 0.1 - abs(x) * 0.3, -0.2 - (0.28 - abs(x)) * 0.3),
                          (0.13, 0.13, 1), c, segments=5)
                     for i, (x, c) in enumerate(((-0.22, "#ff70a6"), (-0.08, "#ffd166"), (0.08, "#ff70a6"),
                                                 (0.22, "#ffd166")))]),
        ("Tiara", [mesh("Band", "Cylinder", (0, 0.08, 0.02), (0.66, 0.07, 0.6), "#ffd166"),
                   mesh("Peak", "Cone", (0, 0.2, -0.28), (0.16, 0.2, 0.05), "#ffd166", segments=6),
                   mesh("Moon", "Disc", (0, 0.2, -0.31), (0.08, 0.08, 1), "#ffffff", segments=8, outline=0)]),
    ])
    # The hijab frames the face: behind it, a little larger, with a drape over the shoulders.
    hijab = [mesh("Hijab", "Sphere", (0, 0.3, 0.12), (0.7, 0.74, 0.5), "#ffffff", tex=hijab0, segments=14),
             mesh("Drape", "Cone", (0, -0.04, 0.06), (0.8, 0.4, 0.66), "#ffffff", tex=hijab0, segments=16)]
    head = figures.head_group(skin, hijab, extra=[acc], lashes=True)
    drum = node("Rebana", pos=(0, -0.62, -0.2), euler=(0, 0, 10), children=[
        mesh("Rim", "Cylinder", (0, 0, 0), (0.5, 0.09, 0.5), "#ffffff", tex=drum0, euler=(90, 0, 0), segments=16),
        mesh("Skin", "Disc", (0, 0, -0.05), (0.42, 0.42, 1), "#ffffff", tex=drum0, segments=16, outline=0.01),
        mesh("Jingle1", "Disc", (-0.25, 0, -0.05), (0.08, 0.08, 1), "#ffd166", segments=8, outline=0.005),
        mesh("Jingle2", "Disc", (0.25, 0, -0.05), (0.08, 0.08, 1), "#ffd166", segments=8, outline=0.005)])
    speaker = three("GOSpeaker", (1.0, 0, 0.25), [
        ("Small", [box("Cab", (0, 0.3, 0), (0.46, 0.6, 0.4), "#6a4c93"),
                   mesh("Cone", "Disc", (0, 0.3, -0.240), (0.3, 0.3, 1), "#e0c3fc", outline=0.01)]),
        ("Arch", [box("Cab", (0, 0.5, 0), (0.6, 1.0, 0.44), "#0b6e4f"),
                  mesh("Arch", "Disc", (0, 1.0, 0), (0.6, 0.5, 1), "#0b6e4f", segments=14),
                  mesh("Cone", "Disc", (0, 0.5, -0.260), (0.4, 0.4, 1), "#ffd166", outline=0.01)]),
        ("Dome", [box("Cab", (0, 0.7, 0), (0.8, 1.4, 0.5), "#1d3557"),
                  mesh("Dome", "Sphere", (0, 1.46, 0), (0.6, 0.5, 0.44), "#ffd166", segments=12),
                  mesh("Cone1", "Disc", (0, 0.98, -0.290), (0.5, 0.5, 1), "#f1faee", outline=0.01),
                  mesh("Cone2", "Disc", (0, 0.38, -0.290), (0.34, 0.34, 1), "#e63946", outline=0.01)]),
    ])
    body = node("Body", pos=(0, 0.86, 0), children=[
        mesh("Robe", "Cylinder", (0, 0.34, 0), (0.62, 0.72, 0.42), "#ffffff", tex=robe0, segments=18),
        head,
        arm("ArmL", -0.37, 0.62, "#ffffff", skin, euler=(0, 0, -14), sleeve_tex=robe0, children=[drum]),
        arm("ArmR", 0.37, 0.62, "#ffffff", skin, euler=(0, 0, 14), sleeve_tex=robe0),
    ])
    # A straight robe that flares at the hem.
    skirt = mesh("RobeSkirt", "Cylinder", (0, 0.56, 0), (0.64, 0.7, 0.46), "#ffffff", tex=robe0, segments=18)
    hem = mesh("RobeHem", "Cone", (0, 0.3, 0), (0.92, 0.6, 0.72), "#ffffff", tex=robe0, segments=20)
    kids = [leg_standing("LegL", -0.14, 0.86, "#3a2418", "#6a4c93", thick=0.16),
            leg_standing("LegR", 0.14, 0.86, "#3a2418", "#6a4c93", thick=0.16), skirt, hem, body, speaker,
            vocal_notes("#2a9d8f", "#ffd16600"), salon_sparkle("#fff3b0")]
    fields = {"GOAksesoris": "Body/Head/GOAksesoris", "GOSpeaker": "GOSpeaker",
              "matProp01": ["Body/Robe", "RobeSkirt", "RobeHem", "Body/ArmL/Sleeve", "Body/ArmR/Sleeve"],
              "matProp02": ["Body/Head/Hijab", "Body/Head/Drape"],
              "matProp03": ["Body/ArmL/Rebana/Rim", "Body/ArmL/Rebana/Skin"]}
    fields.update(vocal_looks(("art/notes", "#2a9d8f"), ("art/perfStar", "#ffd166")))
    for what, key in (("body", "TBodyLv"), ("kostum", "TKostumLv"), ("aksB", "TAksesorisBLv")):
        for lv, t in enumerate(levels(p, what, 3), 1):
            fields["%s%d" % (key, lv)] = t
    # Her dance item counts its level only: five moves at the top.
    return performer(p, base, kids, fields, moves=5, amplitude=0.85, tempo=1.8)


def performers():
    base = "Performers/"
    kids = [singer(base + "Char0"), diva(base + "Char1"), rocker(base + "Char2"), kpop(base + "Char3"),
            qasidah(base + "Char4")]
    for k in kids:
        k["position"] = [0, stage.FLOOR, 0.1]
    return node("Performers", children=kids)
