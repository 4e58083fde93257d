"""The stages: the city bus (stage 0) with its city, and the shared parts of every stage's data
(the BusScript fields, markers, seats and the television). The venues of stages 1-3 live in
venue_*.py."""
import math

import items
from shapes import box, mesh, node

FLOOR = 1.18          # top of the bus floor
SEAT_ROW_Z = 0.75     # where the passengers sit, along the back wall
FIGURE_YAW = 35.0     # passengers turn this far towards the performer
MARKER_DROP = 0.5     # markers sit this far below the floor (the label floats 2.5 above them)


# The decorated parts a BusScript may name, in its field order.
PARTS = ["GOTV", "frontWindow", "GOKursi", "GOKorden", "GOKorden2", "GOLantaiA", "GOLantaiB", "GOIntAWall",
         "GOIntBRoof", "GOIntCWindow", "GOIntDDoorStair", "GOPendingin", "GOLampu", "GODekor", "GODekorB",
         "GODekorC", "GODekorD", "GOMeja", "GOTanah"]


def family(field, image, levels):
    """{"TKursiLv1": image + "1", ...}: a level texture family."""
    return {"%s%d" % (field, n): "%s%d" % (image, n) for n in range(1, levels + 1)}


def markers(at):
    """The stage's marker objects from {name: position}."""
    return node("Markers", children=[node(k, pos=v) for k, v in at.items()])


def stage_script(base, idx, kids, textures, zoom, fever_objects=(), fever_renderers=(), fever_colors=()):
    """The stage's BusScript: offer from items.STAGE_OFFERS, markers, the parts among kids, textures."""
    price, stars, prize, promo, owned = items.STAGE_OFFERS[idx]
    c = {"type": "BusScript", "myID": idx, "price": price, "isStarsPrize": stars, "isPrize": prize,
         "showPromoPrice": promo, "isUnlocked": owned, "posZoomPlayer": [round(v, 4) for v in zoom]}
    for m in ["posChar", "posSupir", "posKucing", "posKucingEvent", "posTukangKendang", "posBoxArisan"]:
        c[m] = base + "/Markers/" + m
    names = set(k["name"] for k in kids)
    # One seat more than the route items, so the largest audience always finds a place.
    seats = [k for k in kids if k["name"] == "ContainerPosPenonton"][0]["children"]
    assert len(seats) >= 1 + len(items.ROUTE_ITEMS[idx]), "stage %d has too few seats" % idx
    for p in PARTS:
        if p in names:
            c[p] = base + "/" + p
    c.update(textures)
    c["feverObjects"] = list(fever_objects)
    c["feverRenderers"] = list(fever_renderers)
    c["feverColors"] = list(fever_colors)
    return c


def per_level(part, levels, active=None):
    """A part with one child per level: levels[k] are the shapes of child k (all hidden at level 0)."""
    return node(part, active=active, children=[node("Lv%d" % (k + 1), active=False, children=kids)
                                               for k, kids in enumerate(levels)])


def television(pos, euler=(0, 0, 0), scale=1.0):
    """The calendar prize: hidden until the player has won it."""
    s = scale
    return node("GOTV", pos=pos, euler=euler, active=False, children=[
        box("Body", (0, 0, 0), (1.3 * s, 0.8 * s, 0.16 * s), "#2b2b36"),
        node("Screen", pos=(0, 0.02 * s, -0.085 * s), scale=(1.1 * s, 0.62 * s, 1), comps=[
            {"type": "MeshRenderer", "shape": "Quad", "color": "#ffffff", "mainTexture": "stage/tv", "unlit": True},
            {"type": "MoveTextureOffset", "speed": 0.25}]),
        box("Stand", (0, -0.5 * s, 0.02), (0.12 * s, 0.25 * s, 0.1 * s), "#55556a"),
        mesh("Led", "Disc", (0.55 * s, -0.33 * s, -0.085 * s), (0.05 * s, 0.05 * s, 1), "#ff4d4d", unlit=True,
             outline=0)])


def seat_layout():
    """Visual seat positions (x) on both sides of the aisle."""
    # Wide enough apart that neighbours' gold labels do not cover each other.
    left = [-6.7, -5.25, -3.8, -2.35]
    right = [2.35, 3.8, 5.25]
    return left, right


def figure_offset():
    """Where a passenger figure sits relative to its seat marker (template space).

    The game puts a passenger's gold label 1.5 to the right of the marker on the
    left side and 0.8 to the left on the right side. Markers stand behind the
    figures and the figures turn +-FIGURE_YAW towards the aisle, so the same
    template offset lands each label over its own passenger's head."""
    a = math.radians(FIGURE_YAW)
    bx = 0.35 / math.cos(a)
    bz = -1.15 / math.sin(a)
    return bx, bz


def marker_for(x_seat, side):
    """The seat marker (position, yaw) whose figure sits at (x_seat, SEAT_ROW_Z)."""
    bx, bz = figure_offset()
    yaw = -FIGURE_YAW if side < 0 else FIGURE_YAW
    t = math.radians(yaw)
    # Ry: x' = x cos + z sin, z' = -x sin + z cos
    ox = bx * math.cos(t) + bz * math.sin(t)
    oz = -bx * math.sin(t) + bz * math.cos(t)
    return (x_seat - ox, FLOOR - MARKER_DROP, SEAT_ROW_Z - oz), yaw


def seat_visual(name, x, side, tex):
    yaw = -FIGURE_YAW * 0.6 if side < 0 else FIGURE_YAW * 0.6
    return node(name, pos=(x, FLOOR, SEAT_ROW_Z), euler=(0, yaw, 0), children=[
        box("Cushion", (0, 0.43, -0.02), (0.92, 0.16, 0.8), "#ffffff", tex=tex),
        box("Backrest", (0, 0.98, 0.38), (0.92, 1.0, 0.16), "#ffffff", tex=tex),
        box("Leg", (0, 0.18, 0), (0.12, 0.36, 0.12), "#6c6c80"),
    ])


def city():
    kids = []
    facades = ["art/facade1", "art/facade2", "art/facade3", "art/facade4"]
    x = -30.0
    i = 0
    heights = [7, 10, 6, 12, 8, 9, 6.5, 11, 7.5, 9.5, 6, 10.5]
    widths = [5, 4, 6, 4.5, 5.5, 4, 5, 4.5, 6, 4, 5, 4.5]
    while x < 30:
        h, w = heights[i % len(heights)], widths[i % len(widths)]
        z = 20.0 + (i % 3) * 1.5
        kids.append(box("Building%d" % (i + 1), (x + w / 2, h / 2, z), (w, h, 3), "#ffffff",
                        tex=facades[i % 4], outline=0.05, layer="Background", order=-1, texScale=(1, h / 6.0)))
        x += w + 0.6
        i += 1
    for j, tx in enumerate([-15, -8, 8.5, 15.5]):
        kids.append(node("Tree%d" % (j + 1), pos=(tx, 0, 9), children=[
            mesh("Trunk", "Cylinder", (0, 0.9, 0), (0.35, 1.8, 0.35), "#9b6a43", layer="Background", order=6),
            mesh("Crown", "Sphere", (0, 2.3, 0), (2.0, 1.9, 2.0), "#5cc46e", layer="Background", order=6,
                 segments=16),
            mesh("Crown2", "Sphere", (0.5, 2.8, -0.2), (1.3, 1.3, 1.3), "#74d483", layer="Background", order=6,
                 segments=16)]))
    # Clouds: soft white puffs far away.
    for j, (cx, cy) in enumerate([(-20, 15), (-4, 17), (13, 14.5), (26, 16.5)]):
        kids.append(node("Cloud%d" % (j + 1), pos=(cx, cy, 38), children=[
            mesh("A", "Sphere", (0, 0, 0), (5, 2.2, 1), "#ffffff", outline=0, unlit=True, layer="Background",
                 order=-3, segments=14),
            mesh("B", "Sphere", (1.8, 0.7, 0), (3.4, 2.2, 1), "#ffffff", outline=0, unlit=True,
                 layer="Background", order=-3, segments=14),
            mesh("C", "Sphere", (-1.9, 0.4, 0), (3, 1.7, 1), "#ffffff", outline=0, unlit=True, layer="Background",
                 order=-3, segments=14)]))
    # A warung with a striped awning on the pavement.
    kids.append(node("Warung", pos=(-11.5, 0, 12), children=[
        box("Counter", (0, 0.6, 0), (3, 1.2, 1.2), "#c68b59", layer="Background", order=5),
        box("Awning", (0, 2.4, -0.3), (3.4, 0.12, 1.8), "#ffffff", tex="art/awning", layer="Background", order=5),
        box("PostL", (-1.5, 1.5, -1.0), (0.1, 2.0, 0.1), "#6b4f2a", layer="Background", order=5),
        box("PostR", (1.5, 1.5, -1.0), (0.1, 2.0, 0.1), "#6b4f2a", layer="Background", order=5)]))
    road = [
        box("FarWalk", (0, -0.1, 10), (80, 0.4, 8), "#ffffff", tex="art/sidewalk", layer="Background", order=2,
            outline=0, texScale=(20, 2)),
        box("Kerb", (0, 0.0, 5.9), (80, 0.3, 0.3), "#e8e2d6", layer="Background", order=3, outline=0),
        box("Asphalt", (0, -0.2, -12), (90, 0.4, 36), "#4b4f5c", layer="Background", order=1, outline=0),
    ]
    for j in range(9):
        road.append(box("Dash%d" % (j + 1), (-16 + j * 4, 0.005, -4.2), (1.8, 0.02, 0.22), "#f4f1e6",
                        layer="Background", order=4, outline=0))
    return node("City", children=kids + [node("Road", children=road)])


def bus_decor():
    """The bus's level decorations: air coolers, lamps and party decorations, one child per level,
    each level a different shape and colour."""
    ac_cols = ["#e8eef7", "#bfe7f7", "#fdd1dc", "#d3f0c4", "#ffe9a8"]
    pendingin = []
    for k in range(5):
        kids = [box("Unit", (0, 4.05, 0.6), (1.5 + 0.25 * k, 0.26 + 0.03 * k, 0.6), ac_cols[k]),
                box("Vent", (0, 3.91 - 0.015 * k, 0.3), (1.3 + 0.25 * k, 0.04, 0.04), "#9aa0ad", outline=0)]
        if k >= 1:
            kids.append(mesh("Fan", "Disc", (-0.45 - 0.1 * k, 4.05, 0.29), (0.2, 0.2, 1), "#6c6c80", segments=10))
        if k >= 2:
            kids.append(box("Display", (0.45 + 0.1 * k, 4.08, 0.29), (0.32, 0.1, 0.02), "#4cc9f0", outline=0,
                            unlit=True))
        if k >= 3:
            kids.append(box("Stripe", (0, 4.18 + 0.015 * k, 0.29), (1.5 + 0.25 * k, 0.05, 0.02),
                            ["#e63946", "#ffd166"][k - 3], outline=0))
        if k == 4:
            kids.append(mesh("Snow", "Disc", (0, 4.05, 0.28), (0.24, 0.24, 1), "#ffffff", segments=6, outline=0,
                             unlit=True))
        pendingin.append(kids)
    # Lamps: bulbs, cone shades, flat discs, stars, then big glowing globes.
    lamp_cols = ["#fff7c2", "#ffd6e0", "#c2f0ff", "#d9ffc2", "#ffe08a"]
    lampu = []
    for k in range(5):
        kids = []
        for j in range(4):
            x = -5 + j * 3.3
            c = lamp_cols[k]
            if k == 0:
                kids.append(mesh("Lamp%d" % j, "Sphere", (x, 4.12, 0.0), (0.3, 0.16, 0.3), c, unlit=True,
                                 segments=10))
            elif k == 1:
                kids.append(mesh("Lamp%d" % j, "Cone", (x, 4.05, 0.0), (0.45, 0.3, 0.45), "#ff70a6", segments=10))
                kids.append(mesh("Bulb%d" % j, "Sphere", (x, 3.9, 0.0), (0.16, 0.16, 0.16), c, unlit=True,
                                 segments=8))
            elif k == 2:
                kids.append(mesh("Lamp%d" % j, "Cylinder", (x, 4.1, 0.0), (0.7, 0.06, 0.5), "#4cc9f0",
                                 segments=14))
                kids.append(mesh("Glow%d" % j, "Disc", (x, 4.06, -0.26), (0.5, 0.08, 1), c, unlit=True, outline=0))
            elif k == 3:
                kids.append(mesh("Lamp%d" % j, "Disc", (x, 3.95, -0.1), (0.45, 0.45, 1), "#8ac926", segments=5,
                                 unlit=True))
            else:
                kids.append(mesh("Lamp%d" % j, "Sphere", (x, 3.92, 0.0), (0.42, 0.42, 0.42), c, unlit=True,
                                 segments=12))
                kids.append(mesh("Halo%d" % j, "Disc", (x, 3.92, -0.22), (0.8, 0.8, 1), "#fff3b066", unlit=True,
                                 outline=0))
        lampu.append(kids)
    # Decorations: pennants, balloons, stars, streamers, then everything at once with a banner.
    party = ["#e63946", "#ffd166", "#4cc9f0", "#8ac926", "#ff70a6"]
    dekor = []
    for k in range(5):
        kids = []
        for j in range(9):
            x, c = -6 + j * 1.5, party[(j + k) % 5]
            if k == 0 or (k == 4 and j % 2 == 0):
                kids.append(mesh("Flag%d" % j, "Cone", (x, 3.95, 0.9), (0.25, 0.3, 0.05), c, euler=(180, 0, 0),
                                 outline=0, segments=3))
            elif k == 1 or k == 4:
                kids.append(mesh("Balloon%d" % j, "Sphere", (x, 3.8, 1.0), (0.3, 0.36, 0.3), c, segments=10))
            elif k == 2:
                kids.append(mesh("Star%d" % j, "Disc", (x, 3.85, 1.1), (0.35, 0.35, 1), "#ffd23f", segments=5,
                                 unlit=True))
            else:
                kids.append(box("Streamer%d" % j, (x, 3.6, 1.12), (0.12, 0.8, 0.02), c, outline=0,
                                euler=(0, 0, 12 if j % 2 else -12)))
        if k == 4:
            kids.append(box("Banner", (0, 3.55, 1.15), (3.2, 0.45, 0.04), "#ffffff", tex="art/ribbon", outline=0))
        dekor.append(kids)
    return pendingin, lampu, dekor


def bus0():
    """Stage 0: a city bus cut open at the front, seats on both sides of the aisle."""
    yellow, orange, cream = "#ffc23d", "#f08a24", "#fff3d6"
    L, R = -7.7, 7.7
    ext = [
        box("Skirt", (0, 0.72, 0.0), (R - L, 0.75, 3.0), yellow, order=-2),
        box("Stripe", (0, 0.6, -1.53), (R - L - 0.1, 0.18, 0.04), "#e63946", outline=0),
        box("Stripe2", (0, 0.86, -1.53), (R - L - 0.1, 0.08, 0.04), cream, outline=0),
        box("Roof", (0, 4.42, 0), (R - L + 0.3, 0.26, 3.2), cream),
        box("RoofRim", (0, 4.25, -1.45), (R - L + 0.2, 0.14, 0.2), orange),
        box("RearWall", (L + 0.15, 2.55, 0), (0.3, 3.6, 3.0), yellow),
        box("FrontLower", (R - 0.15, 1.75, 0.0), (0.3, 1.3, 3.0), yellow),
        box("FrontBumper", (R + 0.17, 0.42, -0.05), (0.22, 0.24, 3.1), "#5c5c70"),
        box("RearBumper", (L - 0.17, 0.42, -0.05), (0.22, 0.24, 3.1), "#5c5c70"),
        mesh("Headlight", "Disc", (R - 0.3, 0.9, -1.52), (0.36, 0.36, 1), "#fff7c2", unlit=True),
        mesh("TailLight", "Disc", (L + 0.3, 0.9, -1.52), (0.32, 0.32, 1), "#ff4d4d", unlit=True),
        box("Sign", (2.2, 4.8, -0.9), (3.2, 0.5, 0.12), "#3b2f63"),
        box("SignText", (2.2, 4.8, -0.97), (2.8, 0.16, 0.02), "#ffd166", outline=0, unlit=True),
    ]
    for k, wx in enumerate([-4.6, 4.4]):
        ext.append(node("Wheel%d" % (k + 1), pos=(wx, 0.55, -1.55), children=[
            mesh("Tyre", "Cylinder", (0, 0, -0.1), (1.15, 0.3, 1.15), "#2b2b36", euler=(90, 0, 0), segments=20),
            mesh("Hub", "Disc", (0, 0, -0.27), (0.55, 0.55, 1), "#d9d9e0", segments=16),
            mesh("Cap", "Disc", (0, 0, -0.28), (0.2, 0.2, 1), "#e63946", segments=10)]))
    left, right = seat_layout()
    kursi = [seat_visual("Seat%d" % (i + 1), x, -1, "art/seatLv1") for i, x in enumerate(left)]
    kursi += [seat_visual("Seat%d" % (len(left) + i + 1), x, 1, "art/seatLv1") for i, x in enumerate(right)]

    wall = [box("WallPanel", (0, 1.65, 1.4), (R - L - 0.5, 0.95, 0.14), "#ffffff", tex="art/wallLv1",
                texScale=(12, 1))]
    # The window frames change with the interior level; the glass stays.
    frame = "stage/bus/windowLv1"
    windows = [box("BackTop", (0, 4.1, 1.4), (R - L - 0.3, 0.45, 0.2), "#ffffff", tex=frame, texScale=(12, 1))]
    px = L + 0.45
    n = 0
    while px < R - 0.2:
        windows.append(box("Pillar%d" % (n + 1), (px, 3.05, 1.38), (0.22, 1.85, 0.12), "#ffffff", tex=frame))
        px += 2.2
        n += 1
    windows.append(box("WindowRail", (0, 2.14, 1.33), (R - L - 0.5, 0.08, 0.1), orange, outline=0))
    windows.append(box("Glass", (0, 3.05, 1.45), (R - L - 0.5, 1.8, 0.05), "#ffffff", tex="art/glass", outline=0))
    # Big surfaces are built plain (cheap to draw); their level looks bring the patterns.
    roof = [box("Ceiling", (0, 4.24, 0.05), (R - L - 0.5, 0.08, 2.8), "#ffffff", outline=0, texScale=(10, 2)),
            box("HandRail", (0, 3.72, 0.15), (R - L - 1.0, 0.06, 0.06), "#c0c4cf", outline=0)]
    for k, hx in enumerate([-5.8, -3.9, 3.4, 5.3]):
        roof.append(node("Strap%d" % (k + 1), pos=(hx, 3.72, 0.15), children=[
            box("Belt", (0, -0.18, 0), (0.04, 0.36, 0.04), "#6c6c80", outline=0),
            mesh("Ring", "Cylinder", (0, -0.42, 0), (0.16, 0.03, 0.16), "#f4f1e6", euler=(90, 0, 0), segments=10)]))
    # A ceiling fan turning over the aisle.
    roof.append(node("CeilingFan", pos=(-1.2, 4.1, -0.2), comps=[{"type": "Rotate", "angle": [0, 0, 0]}],
                     children=[mesh("Hub", "Cylinder", (0, 0, 0), (0.16, 0.08, 0.16), "#9aa0ad", segments=8)] +
                     [box("Blade%d" % b, (0.32 * math.cos(b * 2.0944), -0.02, 0.32 * math.sin(b * 2.0944)),
                          (0.5, 0.02, 0.12), "#f4f1e6", euler=(0, -b * 120, 0), outline=0.015) for b in range(3)]))
    floor_a = [box("Floor", (0, FLOOR - 0.04, 0.0), (R - L - 0.4, 0.08, 2.9), "#ffffff", tex="art/floorLv1",
                   outline=0, texScale=(10, 2))]
    floor_b = [box("Aisle", (0, FLOOR + 0.005, -0.6), (R - L - 2.0, 0.02, 0.9), "#ffffff", outline=0,
                   texScale=(12, 1))]
    door = [box("Step", (R - 1.6, FLOOR - 0.25, -1.2), (1.0, 0.2, 0.6), "#ffffff", tex="stage/bus/doorLv1"),
            box("DoorFrame", (L + 0.45, 2.6, 1.32), (0.9, 2.8, 0.1), orange, active=False)]
    front_window = [box("Windshield", (R - 0.12, 3.05, 0), (0.08, 1.9, 2.8), "#ffffff", tex="art/glass",
                        outline=0)]
    korden = [box("Curtain%d" % (k + 1), (L + 1.5 + k * 2.2, 3.35, 1.3), (0.7, 1.2, 0.06), "#ffffff",
                  tex="art/curtainLv1") for k in range(7)]
    pendingin, lampu, dekor = bus_decor()
    # Fever: party lights, a turning disco ball and a coloured window glow, shown only in fever.
    fever = [
        node("DiscoBall", pos=(0, 3.75, -0.1), children=[
            box("String", (0, 0.25, 0), (0.02, 0.5, 0.02), "#c0c4cf", outline=0),
            mesh("Ball", "Sphere", (0, 0, 0), (0.55, 0.55, 0.55), "#ffffff", tex="art/disco", segments=14),
        ], comps=[{"type": "RotateY", "speed": 90}]),
        node("PartyLights", children=[
            mesh("Light%d" % j, "Sphere", (-6.6 + j * 1.65, 4.1, -0.9), (0.22, 0.22, 0.22),
                 ["#ff4d9d", "#ffd23f", "#4cc9f0", "#8ac926", "#c74bff"][j % 5], unlit=True, outline=0.015,
                 segments=8) for j in range(9)]),
        node("Beams", children=[
            mesh("Beam%d" % j, "Cone", (-4 + j * 2.7, 2.6, -0.2), (1.3, 2.8, 0.4),
                 ["#ff4d9d55", "#4cc9f055", "#ffd23f55", "#c74bff55"][j], unlit=True, outline=0, segments=10,
                 layer="Foreground", order=2)
            for j in range(4)]),
        box("WindowGlow", (0, 3.05, 1.42), (R - L - 0.6, 1.75, 0.02), "#ff4d9d66", outline=0, unlit=True),
        node("Confetti", pos=(0, 4.0, -0.3), comps=[{
            "type": "ParticleSystem", "playOnAwake": True, "looping": True, "emissionRate": 18,
            "maxParticles": 40, "lifetime": 2.0, "speed": 0.6, "emitRadius": 5.5, "direction": [0, -1, 0],
            "spreadAngle": 30, "gravity": [0, -0.8, 0], "size": 0.16, "endSize": 0.12, "spin": 180,
            "color": "#ffd23f", "endColor": "#ff4d9d00", "mainTexture": "fx/star", "sortingLayer": "Foreground",
            "sortingOrder": 3}]),
    ]
    at = {"posChar": (0, FLOOR, 0.1), "posSupir": (R - 0.9, FLOOR, 0.05), "posKucing": (-1.05, FLOOR, -0.95),
          "posKucingEvent": (-0.1, FLOOR, -1.15), "posTukangKendang": (1.45, FLOOR, -0.55),
          "posBoxArisan": (-1.55, FLOOR, -0.75)}
    seats = []
    for i, x in enumerate(left):
        p, yaw = marker_for(x, -1)
        seats.append(node("Seat%d" % (i + 1), pos=p, euler=(0, yaw, 0), comps=[{"type": "SeatScript"}]))
    for i, x in enumerate(right):
        p, yaw = marker_for(x, 1)
        seats.append(node("Seat%d" % (len(left) + i + 1), pos=p, euler=(0, yaw, 0),
                          comps=[{"type": "SeatScript"}]))
    base = "Stages/Bus0"
    kids = [
        node("Exterior", children=ext),
        node("GOIntAWall", children=wall),
        node("GOIntCWindow", children=windows),
        node("GOIntBRoof", children=roof),
        node("GOLantaiA", children=floor_a),
        node("GOLantaiB", children=floor_b),
        node("GOIntDDoorStair", children=door),
        node("frontWindow", children=front_window),
        node("GOKursi", children=kursi),
        node("GOKorden", active=False, children=korden),
        node("GOKorden2", active=False, children=[box("Valance", (0, 3.9, 1.3), (R - L - 0.6, 0.3, 0.06),
                                                       "#ffffff", tex="art/curtainLv4", texScale=(10, 1))]),
        per_level("GOPendingin", pendingin, active=False),
        per_level("GOLampu", lampu, active=False),
        per_level("GODekor", dekor, active=False),
        television((-4.9, 3.45, 0.75), scale=0.9),
        node("Fever", children=fever),
        markers(at),
        node("ContainerPosPenonton", children=seats),
    ]
    textures = {}
    for field, image in [("TKursiLv", "art/seatLv"), ("TKordenLv", "art/curtainLv"), ("TLantaiALv", "art/floorLv"),
                         ("TLantaiBLv", "stage/bus/aisleLv"), ("TIntAWallLv", "art/wallLv"),
                         ("TIntBRoofLv", "stage/bus/roofLv"), ("TIntCWindowLv", "stage/bus/windowLv"),
                         ("TIntDDoorStairLv", "stage/bus/doorLv")]:
        textures.update(family(field, image, 5))
    textures.update(family("TLantaiAFever", "art/floorFever", 3))
    textures.update({"TKursiFever": "art/seatFever", "TKordenFever": "art/curtainFever",
                     "TLantaiBFever": "stage/bus/aisleFever", "TIntAWallFever": "stage/bus/wallFever",
                     "TIntBRoofFever": "stage/bus/roofFever", "TIntCWindowFever": "stage/bus/windowFever",
                     "TIntDDoorStairFever": "stage/bus/doorFever"})
    script = stage_script(base, 0, kids, textures, (0, 1.2, -17.6),
                          fever_objects=[base + "/Fever/" + n for n in
                                         ["DiscoBall", "PartyLights", "Beams", "WindowGlow", "Confetti"]])
    return node("Bus0", comps=[script], children=kids)


def venue_seats(xs_left, xs_right, z, yaw, floor=FLOOR):
    """Seat markers under the figures (off the bus the gold label floats straight over the marker),
    turned by yaw towards the performer."""
    seats = []
    for i, x in enumerate(xs_left):
        seats.append(node("Seat%d" % (i + 1), pos=(x, floor, z), euler=(0, -yaw, 0), comps=[{"type": "SeatScript"}]))
    for i, x in enumerate(xs_right):
        seats.append(node("Seat%d" % (len(xs_left) + i + 1), pos=(x, floor, z), euler=(0, yaw, 0),
                          comps=[{"type": "SeatScript"}]))
    return node("ContainerPosPenonton", children=seats)


