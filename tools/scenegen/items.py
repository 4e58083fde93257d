"""The upgrade items of every performer and stage (templates under Prefabs/0*Upgrade*)."""
import os
import shutil

from shapes import node

# What each performer and stage costs in the selection screens, by number:
# price, paid in stars, calendar prize (never sold), promotion badge, owned from the start.
PERFORMER_OFFERS = [
    (0, False, False, False, True),
    (25000, False, False, False, False),
    (150000, False, False, True, False),
    (60, True, True, False, False),
    (150, True, False, False, True),
]
STAGE_OFFERS = [
    (0, False, False, False, True),
    (50000, False, False, False, False),
    (400000, False, False, True, False),
    (200, True, False, False, True),
]

CHAR_ITEMS = [  # name, key, value, priceBase, levelBase
    ("Suara Merdu", "upgCharVokal", 0.1, 15, 1),
    ("Mikrofon", "upgCharMic", 0.15, 60, 0),
    ("Goyangan", "upgCharGoyang", 0.1, 150, 0),
    ("Topi Keren", "upgCharAksesoris", 0.2, 400, 0),
    ("Salon", "upgCharSalon", 0.1, 1000, 0),
    ("Kacamata", "upgCharKacamata", 0.15, 2500, 0),
    ("Speaker", "upgCharSpeaker", 0.2, 6000, 0),
    ("Kostum", "upgCharKostum", 0.2, 15000, 0),
]
STAGE_ITEMS = [
    ("Kursi Empuk", "upgBusKursi", 1, 50), ("Gorden", "upgBusKorden", 2, 200), ("Lantai", "upgBusLantai", 3, 800),
    ("Interior", "upgBusInterior", 5, 3000), ("AC", "upgBusAC", 8, 10000), ("Lampu", "upgBusLampu", 12, 40000),
    ("Dekorasi", "upgBusDekor", 20, 150000),
]
ROUTE_ITEMS = [  # unlocks type k; value = more fare of that type per step
    ("Halte Sekolah", "upgRuteSekolah", 1, 30), ("Perkantoran", "upgRuteKantor", 2, 150),
    ("Pasar", "upgRutePasar", 3, 600), ("Pelabuhan", "upgRutePelabuhan", 4, 2500),
    ("Tempat Wisata", "upgRuteWisata", 6, 10000),
]


def item(tab, i, name, key, value, price_base, level_base, extra=None):
    c = {"type": "UpgradeGOManager", "upgradeTab": tab, "myIcon": ["", "art/note", "art/coin", "art/star"][tab],
         "nama": name, "deskripsiDefault": name, "NamaLocalizedID": key, "value": value, "priceBase": price_base,
         "priceDivider": 1.5, "levelBase": level_base, "levelMax": 5, "sublevelMaxDefault": 5, "sublevelMax": 5}
    if extra:
        c.update(extra)
    return node("%02d_%s" % (i, key), comps=[c])


def write_items(out, write, finish):
    """Writes every item folder; finish(data) prepares a template for writing."""
    for folder, items in (("01UpgradeChar", [item(1, i, *c) for i, c in enumerate(CHAR_ITEMS)]),
                          ("02UpgradeStage", [item(2, i, n, k, v, p, 0) for i, (n, k, v, p) in
                                              enumerate(STAGE_ITEMS)]),
                          # The first two stops are on the route from the start: a fresh bus carries
                          # three passengers, so the loop shows at once.
                          ("03UpgradeRoute", [item(3, i, n, k, v, p, 1 if i < 2 else 0, {
                              "gratisan": i == 0, "reqToUnlockFromPreviousUpdate": 0 if i == 0 else 1,
                              "fiturUnlock": ["Penumpang baru"] + ["Gaya baru"] * 4,
                              "fiturUnlockLocalizeID": ["fiturRute%dLv%d" % (i, lv) for lv in range(1, 6)]})
                              for i, (n, k, v, p) in enumerate(ROUTE_ITEMS)])):
        d = os.path.join(out, "Prefabs", folder)
        if os.path.isdir(d):
            shutil.rmtree(d)
        for it in items:
            write(os.path.join(d, it["name"] + ".json"), finish(it))

