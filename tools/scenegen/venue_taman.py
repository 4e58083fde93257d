"""Stage 2: a taman (city park) stage: a board stage under a canopy, bushes, benches and a fence."""
from shapes import box, mesh, node
from stage import (FLOOR, family, markers, per_level, stage_script, television, venue_seats)

SEATS_L = [-7.2, -5.7, -4.2, -2.7]
SEATS_R = [2.7, 4.2, 5.7]
SEAT_Z = 0.2
YAW = 30


def _benches(kind):
    out = []
    for side, xs in ((-1, SEATS_L), (1, SEATS_R)):
        for i in range(0, len(xs), 2):
            pair = xs[i:i + 2]
            x = sum(pair) / len(pair)
            w = 1.5 * len(pair)
            yaw = -YAW * 0.6 * side
            if kind == 0:  # plain plank benches
                kids = [box("Plank", (0, 0.42, 0), (w, 0.08, 0.55), "#c68b59"),
                        box("LegL", (-w / 2 + 0.2, 0.2, 0), (0.1, 0.4, 0.5), "#6b4423"),
                        box("LegR", (w / 2 - 0.2, 0.2, 0), (0.1, 0.4, 0.5), "#6b4423")]
            elif kind == 1:  # park benches with a backrest
                kids = [box("Seat", (0, 0.42, 0), (w, 0.1, 0.6), "#2a9d8f"),
                        box("Back", (0, 0.85, 0.3), (w, 0.55, 0.08), "#2a9d8f"),
                        box("LegL", (-w / 2 + 0.2, 0.2, 0), (0.08, 0.4, 0.55), "#264653"),
                        box("LegR", (w / 2 - 0.2, 0.2, 0), (0.08, 0.4, 0.55), "#264653")]
            else:  # swing benches under a little roof
                kids = [box("Seat", (0, 0.45, 0), (w, 0.14, 0.65), "#ffafcc"),
                        box("Back", (0, 0.9, 0.32), (w, 0.6, 0.1), "#cdb4db"),
                        box("Roof", (0, 2.1, 0.1), (w + 0.3, 0.1, 1.0), "#9d4edd"),
                        box("PostL", (-w / 2 - 0.1, 1.05, 0.1), (0.08, 2.1, 0.08), "#5a189a"),
                        box("PostR", (w / 2 + 0.1, 1.05, 0.1), (0.08, 2.1, 0.08), "#5a189a")]
            out.append(node("Bench%d%d" % (side + 1, i), pos=(x, FLOOR, SEAT_Z), euler=(0, yaw, 0), children=kids))
    return out


def _lamps(kind):
    out = []
    for j, x in enumerate([-8.6, -3.4, 3.4, 8.6]):
        if kind == 0:
            kids = [box("Pole", (0, 1.2, 0), (0.1, 2.4, 0.1), "#3b3b4f"),
                    mesh("Globe", "Sphere", (0, 2.5, 0), (0.35, 0.35, 0.35), "#fff3b0", unlit=True, segments=10)]
        elif kind == 1:
            kids = [box("Pole", (0, 1.3, 0), (0.12, 2.6, 0.12), "#264653"),
                    box("Arm", (0.25, 2.6, 0), (0.6, 0.06, 0.06), "#264653"),
                    mesh("Shade", "Cone", (0.5, 2.5, 0), (0.45, 0.3, 0.45), "#2a9d8f", segments=10),
                    mesh("Bulb", "Sphere", (0.5, 2.35, 0), (0.16, 0.16, 0.16), "#ffe08a", unlit=True, segments=8)]
        else:
            kids = [box("Pole", (0, 1.4, 0), (0.14, 2.8, 0.14), "#c9a227"),
                    mesh("Lantern", "Cylinder", (0, 2.95, 0), (0.4, 0.5, 0.4), "#ffd6e0", unlit=True, segments=8),
                    mesh("Cap", "Cone", (0, 3.3, 0), (0.55, 0.25, 0.55), "#c9a227", segments=8),
                    mesh("Halo", "Disc", (0, 2.95, -0.25), (0.9, 0.9, 1), "#fff3b055", unlit=True, outline=0)]
        out.append(node("Lamp%d" % (j + 1), pos=(x, FLOOR, 1.3), children=kids))
    return out


def _bushes(kind):
    """Hedges along the fence; every piece wears the bush texture of the level."""
    tex = "stage/taman/bushLv1"
    out = []
    xs = [-8.3, -6.0, 6.0, 8.3] if kind == 0 else [-8.5, -6.8, -5.1, 5.1, 6.8, 8.5]
    for j, x in enumerate(xs):
        r = 0.9 + 0.2 * kind
        if kind < 2:
            out.append(mesh("Bush%d" % j, "Sphere", (x, FLOOR + 0.35 + 0.1 * kind, 1.9), (r * 1.3, r, r * 0.8),
                            "#ffffff", tex=tex, segments=12))
        else:  # trimmed hedges with a round top
            out.append(box("Hedge%d" % j, (x, FLOOR + 0.45, 1.9), (1.5, 0.9, 0.7), "#ffffff", tex=tex))
            out.append(mesh("Top%d" % j, "Sphere", (x, FLOOR + 1.05, 1.9), (0.8, 0.6, 0.6), "#ffffff", tex=tex,
                            segments=10))
    return out


def _decor(kind):
    if kind == 0:  # flower pots along the stage
        return [node("Pot%d" % j, pos=(x, FLOOR, -0.9), children=[
            mesh("Pot", "Cylinder", (0, 0.2, 0), (0.4, 0.4, 0.4), "#e76f51", segments=10),
            mesh("Bloom", "Sphere", (0, 0.5, 0), (0.45, 0.35, 0.45), ["#ff70a6", "#ffd166", "#c77dff"][j % 3],
                 segments=10)]) for j, x in enumerate([-2.6, 2.6])]
    if kind == 1:  # a balloon arch over the stage
        return [mesh("Balloon%d" % j, "Sphere", (-2.9 + j * 0.58, 4.2 + 0.5 * (1 - ((j - 5) / 5.0) ** 2), 1.1),
                     (0.45, 0.5, 0.45), ["#ff4d6d", "#ffd166", "#4cc9f0", "#8ac926"][j % 4], segments=10)
                for j in range(11)]
    return [node("Fountain", pos=(-8.0, FLOOR, -1.0), children=[
        mesh("Basin", "Cylinder", (0, 0.2, 0), (1.2, 0.4, 1.0), "#adb5bd", segments=16),
        mesh("Water", "Cylinder", (0, 0.41, 0), (1.05, 0.02, 0.85), "#4cc9f0", unlit=True, segments=16),
        mesh("Column", "Cylinder", (0, 0.7, 0), (0.2, 0.7, 0.2), "#adb5bd", segments=8),
        mesh("Jet", "Cone", (0, 1.2, 0), (0.4, 0.5, 0.4), "#bde0fe", unlit=True, segments=8)]),
        node("Butterflies", pos=(0, 4.0, 0.6), comps=[{"type": "RotateY", "speed": 40}], children=[
            mesh("B%d" % j, "Disc", (2.6 * (1 if j % 2 else -1), 0.2 * j, 0.3), (0.3, 0.2, 1),
                 ["#ff70a6", "#ffd166", "#c77dff"][j % 3], segments=6, outline=0) for j in range(3)])]


def taman():
    base = "Stages/Stage2"
    scenery = node("Scenery", children=[
        box("Earth", (0, FLOOR - 0.75, 0.6), (20, 0.9, 5.0), "#7f5539", order=-1),
        box("PostL", (-3.05, 2.95, 1.2), (0.22, 3.4, 0.22), "#6b4423"),
        box("PostR", (3.05, 2.95, 1.2), (0.22, 3.4, 0.22), "#6b4423"),
        box("StageFront", (0, FLOOR - 0.2, -1.1), (5.6, 0.3, 0.1), "#6b4423"),
    ] + [mesh("Stump%d" % (i + 1), "Cylinder", (x, FLOOR + 0.17, SEAT_Z), (0.5, 0.34, 0.5), "#9b6a43", segments=10)
         for i, x in enumerate(SEATS_L + SEATS_R)] + [
        node("Tree1", pos=(-9.3, FLOOR, 2.6), children=[
            mesh("Trunk", "Cylinder", (0, 1.0, 0), (0.4, 2.0, 0.4), "#9b6a43"),
            mesh("Crown", "Sphere", (0, 2.6, 0), (2.2, 2.0, 2.0), "#5cc46e", segments=14)]),
        node("Tree2", pos=(9.3, FLOOR, 2.6), children=[
            mesh("Trunk", "Cylinder", (0, 1.0, 0), (0.4, 2.0, 0.4), "#9b6a43"),
            mesh("Crown", "Sphere", (0, 2.6, 0), (2.2, 2.0, 2.0), "#74d483", segments=14)]),
    ])
    kids = [
        scenery,
        node("GOTanah", children=[box("Grass", (0, FLOOR - 0.15, 0.6), (20, 0.3, 5.0), "#8ac926", outline=0,
                                      texScale=(10, 3))]),
        node("GOLantaiA", children=[box("Boards", (0, FLOOR - 0.02, 0.1), (5.6, 0.14, 2.4), "#c68b59",
                                        texScale=(4, 2))]),
        node("GOLantaiB", children=[box("Path", (0, FLOOR + 0.0, -1.7), (19.5, 0.04, 0.9), "#d9d2c5", outline=0,
                                        texScale=(14, 1))]),
        node("GOKorden", children=[box("Backdrop", (0, 2.9, 1.3), (5.8, 3.0, 0.12), "#4cc9f0", texScale=(3, 2))]),
        node("GOIntCWindow", children=[box("Arch", (0, 4.65, 1.2), (6.6, 0.5, 0.34), "#f4a261", texScale=(5, 1))]),
        node("GOIntAWall", children=[box("Fence", (0, FLOOR + 0.7, 2.5), (19.5, 1.4, 0.1), "#fff8e7",
                                         texScale=(14, 1))]),
        node("GOIntDDoorStair", children=[box("Gate", (-6.9, FLOOR + 0.95, 2.42), (1.6, 1.9, 0.08), "#9c6b3f",
                                              texScale=(1, 1))]),
        node("GOIntBRoof", children=[box("Canopy", (0, 5.1, 0.6), (7.0, 0.14, 2.6), "#fff3d6", euler=(-8, 0, 0),
                                         texScale=(5, 2))]),
        per_level("GOKursi", [_benches(k) for k in range(3)]),
        per_level("GOLampu", [_lamps(k) for k in range(3)]),
        per_level("GOKorden2", [_bushes(k) for k in range(3)]),
        per_level("GODekor", [_decor(k) for k in range(3)]),
        node("GODekorC", children=[box("BedL", (-5.0, FLOOR + 0.08, -1.05), (3.4, 0.22, 0.6), "#ffffff",
                                       tex="stage/taman/flowerLv1", texScale=(4, 1))]),
        node("GODekorD", children=[box("BedR", (5.0, FLOOR + 0.08, -1.05), (3.4, 0.22, 0.6), "#ffffff",
                                       tex="stage/taman/flowerLv1", texScale=(4, 1))]),
        television((7.6, FLOOR + 1.2, 1.6), scale=0.9),
        markers({"posChar": (0, FLOOR + 0.05, 0.1), "posSupir": (-8.2, FLOOR, 0.9),
                 "posKucing": (-1.05, FLOOR + 0.05, -0.75), "posKucingEvent": (-0.1, FLOOR + 0.05, -0.95),
                 "posTukangKendang": (1.45, FLOOR + 0.05, -0.5), "posBoxArisan": (-1.55, FLOOR + 0.05, -0.7)}),
        venue_seats(SEATS_L, SEATS_R, SEAT_Z, YAW),
    ]
    textures = {}
    for field, image in [("TLantaiALv", "stage/taman/boardsLv"), ("TTanahLv", "stage/taman/groundLv"),
                         ("TKordenLv", "stage/taman/backdropLv"), ("TIntCWindowLv", "stage/taman/archLv"),
                         ("TLantaiBLv", "stage/taman/pathLv"), ("TDekorDLv", "stage/taman/bushLv"),
                         ("TDekorLv", "stage/taman/flowerLv"), ("TIntAWallLv", "stage/taman/fenceLv"),
                         ("TIntDDoorStairLv", "stage/taman/gateLv"), ("TIntBRoofLv", "stage/taman/canopyLv")]:
        textures.update(family(field, image, 3))
    for field, image in [("TPanggungFever", "stage/taman/backdropFever"), ("TLantaiAFever", "stage/taman/boardsFever"),
                         ("TDekorFever", "stage/taman/flowerFever"), ("TDekorDFever", "stage/taman/flowerDFever"),
                         ("TBushFever", "stage/taman/bushFever"), ("TTanahFever", "stage/taman/groundFever")]:
        textures.update(family(field, image, 3))
    textures.update({"TLantaiBFever": "stage/taman/pathFever", "TIntAWallFever": "stage/taman/fenceFever",
                     "TIntDDoorStairFever": "stage/taman/gateFever", "TIntBRoofFever": "stage/taman/canopyFever",
                     "TIntCWindowFever": "stage/taman/archFever"})
    script = stage_script(base, 2, kids, textures, (0, 1.2, -17.6))
    return node("Stage2", active=False, comps=[script], children=kids)
