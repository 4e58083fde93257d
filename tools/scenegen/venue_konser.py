"""Stage 3: a Ramadan night concert hall: a dark hall under a drifting starry sky, lanterns,
banners and a fever light show."""
from shapes import box, mesh, node
from stage import FLOOR, markers, per_level, stage_script, television, venue_seats

SEATS_L = [-7.3, -5.8, -4.3, -2.8]
SEATS_R = [2.8, 4.3, 5.8]
SEAT_Z = -0.2
YAW = 20
GOLD, NIGHT = "#ffd166", "#1a1033"


def _roof(kind):
    if kind == 0:  # a plain truss
        return [box("Truss", (0, 5.0, 0.4), (14, 0.2, 0.2), "#6c6c80"),
                box("TrussB", (0, 5.3, 0.4), (14, 0.08, 0.08), "#6c6c80", outline=0)]
    if kind == 1:  # truss with coloured cans
        return [box("Truss", (0, 5.0, 0.4), (15, 0.24, 0.24), "#adb5bd")] + \
               [mesh("Can%d" % j, "Cylinder", (-6 + j * 2, 4.75, 0.4), (0.3, 0.4, 0.3),
                     ["#ff4d9d", "#4cc9f0", "#ffd60a"][j % 3], segments=8) for j in range(7)]
    return [box("Dome", (0, 5.2, 0.6), (16, 0.3, 0.6), GOLD)] + \
           [mesh("Arch%d" % j, "Disc", (-6 + j * 3, 4.9, 0.35), (1.6, 0.9, 1), "#c9a227", segments=16)
            for j in range(5)]


def _floor(kind):
    if kind == 0:  # a red carpet
        return [box("Carpet", (0, FLOOR + 0.01, 0.0), (6, 0.02, 2.2), "#9d0208", outline=0)]
    if kind == 1:  # a raised wooden stage
        return [box("Stage", (0, FLOOR - 0.02, 0.1), (7, 0.1, 2.6), "#a86f42"),
                box("Edge", (0, FLOOR - 0.05, -1.2), (7, 0.12, 0.08), GOLD, outline=0)]
    return [box("Tile%d" % j, (-3 + (j % 6) * 1.2, FLOOR + 0.01, -0.6 + (j // 6) * 1.2), (1.15, 0.02, 1.15),
                ["#7209b7", "#3a0ca3", "#4cc9f0"][(j + j // 6) % 3], unlit=True, outline=0) for j in range(12)]


def _banners(kind):
    out = []
    for j, x in enumerate([-7.5, -4.5, 4.5, 7.5]):
        if kind == 0:  # ketupat hangings
            out.append(mesh("Ketupat%d" % j, "Disc", (x, 4.3, 1.8), (0.55, 0.55, 1), "#8ac926", euler=(0, 0, 45),
                            segments=4))
        elif kind == 1:  # long cloth banners
            out.append(box("Banner%d" % j, (x, 3.6, 1.8), (0.9, 2.2, 0.04), ["#2a9d8f", GOLD][j % 2]))
        else:  # banners with a crescent
            out.append(box("Banner%d" % j, (x, 3.6, 1.8), (1.0, 2.4, 0.04), "#264653"))
            out.append(mesh("Moon%d" % j, "Disc", (x, 4.0, 1.76), (0.5, 0.5, 1), GOLD, unlit=True, segments=12))
    return out


def _lamps(kind):
    out = []
    for j, x in enumerate([-5.5, -2.0, 2.0, 5.5]):
        if kind == 0:
            kids = [mesh("Spot", "Cylinder", (0, 0, 0), (0.35, 0.45, 0.35), "#3b3b4f", euler=(30, 0, 0), segments=8),
                    mesh("Lens", "Disc", (0, -0.15, -0.15), (0.28, 0.28, 1), "#fff3b0", unlit=True, outline=0)]
        elif kind == 1:
            kids = [mesh("Spot", "Cylinder", (0, 0, 0), (0.4, 0.5, 0.4), "#adb5bd", euler=(30, 0, 0), segments=8),
                    mesh("Beam", "Cone", (0, -1.3, -0.4), (1.0, 2.4, 0.6), "#fff3b044", unlit=True, outline=0,
                         euler=(-20, 0, 0), layer="Foreground", order=1)]
        else:
            kids = [node("Mover", comps=[{"type": "RotateY", "speed": 60 + 15 * j}], children=[
                mesh("Head", "Sphere", (0, 0, 0), (0.45, 0.45, 0.45), "#1b1b2f", segments=10),
                mesh("Beam", "Cone", (0.3, -1.3, 0), (0.8, 2.4, 0.5), ["#ff4d9d44", "#4cc9f044"][j % 2], unlit=True,
                     outline=0, euler=(0, 0, 15), layer="Foreground", order=1)])]
        out.append(node("Lamp%d" % (j + 1), pos=(x, 4.6, 0.2), children=kids))
    return out


def _seats(kind):
    out = []
    for i, x in enumerate(SEATS_L + SEATS_R):
        yaw = -YAW if x < 0 else YAW
        if kind == 0:  # prayer mats and floor cushions
            kids = [box("Mat", (0, 0.02, 0), (0.8, 0.03, 1.1), ["#9d0208", "#2a9d8f"][i % 2], outline=0),
                    box("Cushion", (0, 0.28, 0), (0.6, 0.5, 0.6), GOLD)]
        elif kind == 1:  # folding chairs
            kids = [box("Seat", (0, 0.42, 0), (0.7, 0.08, 0.65), "#e9ecef"),
                    box("Back", (0, 0.85, 0.3), (0.7, 0.7, 0.06), "#e9ecef"),
                    box("Leg", (0, 0.2, 0), (0.08, 0.4, 0.5), "#6c6c80")]
        else:  # velvet armchairs
            kids = [box("Seat", (0, 0.42, 0), (0.95, 0.24, 0.8), "#7209b7"),
                    box("Back", (0, 1.0, 0.36), (0.95, 1.0, 0.16), "#560bad"),
                    box("ArmL", (-0.5, 0.62, 0), (0.12, 0.3, 0.8), GOLD),
                    box("ArmR", (0.5, 0.62, 0), (0.12, 0.3, 0.8), GOLD)]
        out.append(node("Seat%d" % (i + 1), pos=(x, FLOOR, SEAT_Z), euler=(0, yaw, 0), children=kids))
    return out


def _decor(kind):
    if kind == 0:  # a string of lanterns
        return [box("Wire", (0, 4.2, 1.3), (17, 0.02, 0.02), "#adb5bd", outline=0)] + \
               [mesh("Fanous%d" % j, "Cylinder", (-8 + j * 1.6, 3.95, 1.3), (0.3, 0.45, 0.3),
                     ["#ffd166", "#ff9e00", "#ff70a6"][j % 3], unlit=True, segments=6) for j in range(11)]
    if kind == 1:  # a crescent and star sign over the stage
        return [mesh("Moon", "Disc", (0, 4.3, 1.6), (1.4, 1.4, 1), GOLD, unlit=True, segments=20),
                mesh("Shadow", "Disc", (0.35, 4.4, 1.58), (1.2, 1.2, 1), NIGHT, outline=0, segments=20),
                mesh("Star", "Disc", (0.9, 4.7, 1.57), (0.4, 0.4, 1), "#fff3b0", unlit=True, segments=5)]
    return [node("Mosque", pos=(0, FLOOR, 2.3), children=[
        mesh("Dome", "Sphere", (0, 3.8, 0), (2.4, 2.0, 1.0), "#2a9d8f", segments=16),
        box("Hall", (0, 2.3, 0), (4.4, 2.4, 0.4), "#264653"),
        box("MinaretL", (-3.0, 2.6, 0), (0.5, 3.8, 0.4), "#264653"),
        box("MinaretR", (3.0, 2.6, 0), (0.5, 3.8, 0.4), "#264653"),
        mesh("TipL", "Cone", (-3.0, 4.8, 0), (0.6, 0.7, 0.5), GOLD, segments=8),
        mesh("TipR", "Cone", (3.0, 4.8, 0), (0.6, 0.7, 0.5), GOLD, segments=8)] +
        [mesh("Window%d" % j, "Disc", (-1.5 + j * 1.0, 2.3, -0.21), (0.4, 0.7, 1), "#fff3b0", unlit=True, outline=0,
              segments=10) for j in range(4)])]


def _tables(kind):
    out = []
    for j, x in enumerate([-6.55, -3.55, 3.55, 6.55]):
        if kind == 0:  # a low table with dates
            kids = [box("Top", (0, 0.3, 0), (1.0, 0.06, 0.6), "#6b4423"),
                    mesh("Dates", "Sphere", (0, 0.38, 0), (0.4, 0.1, 0.3), "#7f5539", segments=8)]
        elif kind == 1:  # a takjil table with drinks
            kids = [box("Top", (0, 0.75, 0), (1.0, 0.08, 0.7), "#ffffff"),
                    box("Leg", (0, 0.37, 0), (0.1, 0.74, 0.1), "#6c6c80")] + \
                   [mesh("Glass%d" % k, "Cylinder", (-0.3 + 0.3 * k, 0.9, 0), (0.14, 0.22, 0.14),
                         ["#ff70a6", "#ffd166", "#8ac926"][k], segments=8) for k in range(3)]
        else:  # a banquet table with a golden cloth
            kids = [box("Top", (0, 0.78, 0), (1.3, 0.1, 0.8), GOLD),
                    box("Cloth", (0, 0.55, -0.38), (1.3, 0.45, 0.04), "#c9a227", outline=0),
                    mesh("Bowl", "Sphere", (0, 0.9, 0), (0.5, 0.2, 0.5), "#e76f51", segments=10),
                    mesh("Candle", "Cylinder", (0.45, 0.95, 0), (0.08, 0.25, 0.08), "#fff3b0", unlit=True)]
        out.append(node("Table%d" % (j + 1), pos=(x, FLOOR, SEAT_Z - 0.2), children=kids))
    return out


def _walls(kind):
    if kind == 0:  # a draped curtain
        return [box("Drape", (0, 3.2, 2.35), (14, 3.6, 0.08), "#5a189a")]
    if kind == 1:  # an arabesque panel
        return [box("Panel", (0, 3.2, 2.35), (14, 3.6, 0.08), "#ffffff", tex="art/batikBox", texScale=(14, 4))]
    return [box("Led", (0, 3.2, 2.35), (14, 3.6, 0.08), "#3a0ca3", unlit=True)] + \
           [mesh("Pixel%d" % j, "Disc", (-6.3 + (j % 8) * 1.8, 2.0 + (j // 8) * 1.2, 2.3), (0.5, 0.5, 1),
                 ["#ff4d9d", "#4cc9f0", "#ffd60a", "#06d6a0"][(j + j // 8) % 4], unlit=True, outline=0, segments=8)
            for j in range(24)]


def _fever_show():
    return [
        node("DiscoBall", pos=(0, 4.3, 0.0), comps=[{"type": "RotateY", "speed": 120}], children=[
            mesh("Ball", "Sphere", (0, 0, 0), (0.7, 0.7, 0.7), "#ffffff", tex="art/disco", segments=14)]),
        node("Lasers", children=[
            mesh("Laser%d" % j, "Cone", (-6 + j * 2.4, 2.6, 0.6), (0.5, 3.6, 0.2),
                 ["#ff4d9d66", "#4cc9f066", "#ffd60a66", "#06d6a066", "#c74bff66", "#ff4d9d66"][j], unlit=True,
                 outline=0, euler=(0, 0, -25 + 10 * j), layer="Foreground", order=2) for j in range(6)]),
        node("Fireworks", pos=(0, 4.6, 1.0), comps=[{
            "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 22,
            "maxParticles": 50, "lifetime": 1.6, "speed": 1.6, "emitRadius": 6.0, "direction": [0, 1, 0],
            "spreadAngle": 80, "gravity": [0, -1.2, 0], "size": 0.2, "endSize": 0.05, "spin": 200,
            "color": "#ffd60a", "endColor": "#ff4d9d00", "mainTexture": "fx/sparkle", "sortingLayer": "Foreground",
            "sortingOrder": 3}]),
    ]


def konser():
    base = "Stages/Stage3"
    sky = node("NightSky", pos=(0, 4.6, 2.55), scale=(19.5, 2.8, 1), comps=[
        {"type": "MeshRenderer", "shape": "Quad", "color": "#ffffff", "mainTexture": "stage/nightSky",
         "unlit": True, "textureScale": [8, 1]},
        {"type": "MoveTextureOffset", "speed": 0.02}])
    scenery = node("Scenery", children=[
        box("Floor", (0, FLOOR - 0.35, 0.3), (19.5, 0.7, 4.4), "#3c096c", order=-1),
        box("Backdrop", (0, 2.05, 2.6), (20, 2.3, 0.2), NIGHT),
        sky,
        mesh("Moon", "Disc", (6.5, 5.3, 2.4), (0.9, 0.9, 1), "#fff3b0", unlit=True, outline=0, segments=18),
        box("Speaker1", (-8.6, FLOOR + 0.9, 0.6), (0.9, 1.8, 0.8), "#1b1b2f"),
        box("Speaker2", (8.6, FLOOR + 0.9, 0.6), (0.9, 1.8, 0.8), "#1b1b2f"),
        mesh("Cone1", "Disc", (-8.6, FLOOR + 1.2, 0.19), (0.6, 0.6, 1), "#6c6c80", segments=14),
        mesh("Cone2", "Disc", (8.6, FLOOR + 1.2, 0.19), (0.6, 0.6, 1), "#6c6c80", segments=14),
        box("MicStand", (0.5, FLOOR + 0.7, -0.4), (0.05, 1.4, 0.05), "#adb5bd", outline=0),
    ] + [box("Pouf%d" % (i + 1), (x, FLOOR + 0.16, SEAT_Z), (0.55, 0.32, 0.55), "#7b2cbf")
         for i, x in enumerate(SEATS_L + SEATS_R)])
    kids = [
        scenery,
        per_level("GOIntBRoof", [_roof(k) for k in range(3)], active=False),
        per_level("GOLantaiA", [_floor(k) for k in range(3)], active=False),
        per_level("GODekorB", [_banners(k) for k in range(3)], active=False),
        per_level("GOLampu", [_lamps(k) for k in range(3)], active=False),
        per_level("GOKursi", [_seats(k) for k in range(3)], active=False),
        per_level("GODekor", [_decor(k) for k in range(3)], active=False),
        per_level("GOMeja", [_tables(k) for k in range(3)], active=False),
        per_level("GOIntAWall", [_walls(k) for k in range(3)], active=False),
        node("GODekorD", active=False, children=_fever_show()),
        television((-6.4, FLOOR + 2.4, 1.9), scale=1.1),
        markers({"posChar": (0, FLOOR, 0.1), "posSupir": (8.0, FLOOR, -0.7), "posKucing": (-1.05, FLOOR, -0.95),
                 "posKucingEvent": (-0.1, FLOOR, -1.15), "posTukangKendang": (1.45, FLOOR, -0.55),
                 "posBoxArisan": (-1.55, FLOOR, -0.75)}),
        venue_seats(SEATS_L, SEATS_R, SEAT_Z, YAW),
    ]
    script = stage_script(base, 3, kids, {}, (0, 1.2, -17.6))
    return node("Stage3", active=False, comps=[script], children=kids)
