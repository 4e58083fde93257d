"""The upgrade items of every performer and stage (templates under Prefabs/0*Upgrade*) and their
texts (Localization/Assets/ItemTexts.json), written from the tables below.

A stored item record is keyed by the item's position in its folder, so the order of every list
is fixed: it follows what each performer and stage dresses by item position. Keys name what an
item is, and performers (or stages) share a key where the item means the same."""
import json
import os
import shutil

from shapes import node

# What each performer and stage costs in the selection screens, by number:
# price, paid in stars, calendar prize (never sold), promotion badge, owned from the start.
PERFORMER_OFFERS = [
    (0, False, False, False, True),
    (150000, False, False, False, False),
    (1500000, False, False, True, False),
    (60, True, True, False, False),
    (150, True, False, False, True),
]
STAGE_OFFERS = [
    (0, False, False, False, True),
    (750000, False, False, False, False),
    (7500000, False, False, True, False),
    (200, True, False, False, True),
]

# --- texts -------------------------------------------------------------------------------------

# key -> (Indonesian name, English name, Indonesian description, English description)
ITEM_TEXTS = {
    # character items
    "upgCharLesVocal": ("Les Vocal", "Vocal Lessons", "Latihan vokal rutin, suaramu makin merdu.",
                        "Regular vocal lessons for a sweeter voice."),
    "upgCharMic": ("Mikrofon", "Microphone", "Mik yang jernih, suaramu sampai ke barisan belakang.",
                   "A clear mic that carries your voice to the back row."),
    "upgCharGoyang": ("Goyangan", "Dance Moves", "Jurus goyang baru, penonton ikut semangat.",
                      "New dance moves get the crowd going."),
    "upgCharAksesoris": ("Aksesoris", "Accessories", "Gaya makin kece, fans makin banyak.",
                         "Looking sharp wins more fans."),
    "upgCharNyalon": ("Nyalon", "Salon Visit", "Habis nyalon, auranya langsung berkilau.",
                      "Fresh from the salon and simply glowing."),
    "upgCharKacamata": ("Kacamata", "Glasses", "Kacamata keren ala bintang panggung.",
                        "Cool glasses like a real stage star."),
    "upgCharSpeaker": ("Speaker", "Speaker", "Speaker gede, semua ikut nyanyi.",
                       "A big speaker and everyone sings along."),
    "upgCharKostum": ("Kostum", "Costume", "Kostum panggung yang bikin pangling.",
                      "A stage costume nobody will forget."),
    "upgCharBaju": ("Baju Gaul", "Trendy Outfit", "Baju baru, makin percaya diri.",
                    "A new outfit and a lot more swagger."),
    "upgCharPita": ("Pita", "Bow", "Pita manis yang bikin gemes.", "A sweet bow everybody adores."),
    "upgCharAksesorisBC": ("Pernak-pernik", "Trinkets", "Gelang dan anting yang berkilau.",
                           "Sparkly bracelets and earrings."),
    "upgCharAksesorisKostum": ("Aksesoris & Kostum", "Accessories & Costume",
                               "Satu paket gaya: aksesoris plus kostum serasi.",
                               "A whole look: accessories with a matching costume."),
    "upgCharAksesorisB": ("Perhiasan", "Jewellery", "Kilau perhiasan yang bikin silau.",
                          "Jewellery that dazzles the crowd."),
    "upgCharPropertiB": ("Properti Panggung", "Stage Props", "Properti warna-warni buat aksi panggung.",
                         "Colourful props for the show."),
    "upgCharPropertiA": ("Properti Andalan", "Signature Prop", "Properti khas yang jadi ciri kamu.",
                         "The signature prop everyone knows you by."),
    # stage items
    "upgBusKursi": ("Kursi Empuk", "Comfy Seats", "Duduk nyaman, penumpang betah.",
                    "Comfy seats keep passengers happy."),
    "upgBusKorden": ("Gorden", "Curtains", "Gorden baru, bus makin adem.", "New curtains keep the bus cool."),
    "upgBusLantai": ("Lantai", "Floor", "Lantai bersih dan kinclong.", "A clean, shiny floor."),
    "upgBusInterior": ("Interior", "Interior", "Interior baru, serasa bus mewah.",
                       "A new interior that feels like a luxury coach."),
    "upgBusAC": ("Pendingin", "Air Cooler", "Angin sejuk, penumpang nggak gerah.",
                 "A cool breeze, no more sweaty passengers."),
    "upgBusLampu": ("Lampu", "Lights", "Lampu warna-warni ala konser.", "Colourful lights like a concert."),
    "upgBusDekor": ("Dekorasi", "Decorations", "Hiasan meriah di seluruh bus.",
                    "Festive decorations all over the bus."),
    "upgStgKursi": ("Kursi", "Seats", "Tempat duduk baru buat penonton.", "New seats for the audience."),
    "upgStgMeja": ("Meja", "Tables", "Meja buat ngopi sambil nonton.", "Tables for a coffee during the show."),
    "upgStgDekorB": ("Hiasan Panggung", "Stage Ornaments", "Panggung jadi makin meriah.",
                     "A livelier looking stage."),
    "upgStgAtap": ("Atap", "Roof", "Atap baru, hujan pun tetap manggung.",
                   "A new roof: the show goes on, rain or shine."),
    "upgStgKorden2": ("Tirai Panggung", "Stage Drapes", "Tirai megah di belakang panggung.",
                      "Grand drapes behind the stage."),
    "upgStgDekor": ("Dekorasi", "Decorations", "Hiasan meriah di mana-mana.", "Festive decorations everywhere."),
    "upgStgDinding": ("Dinding", "Walls", "Dinding dicat ulang, makin cerah.", "Freshly painted, brighter walls."),
    "upgStgLampu": ("Lampu", "Lights", "Lampu sorot ala konser.", "Spotlights like a real concert."),
    "upgStgLantai": ("Lantai", "Floor", "Lantai baru yang kinclong.", "A shiny new floor."),
    "upgStgLantaiTanah": ("Lantai & Halaman", "Floor & Yard", "Lantai dan halaman ditata rapi.",
                          "A neat floor and a tidy yard."),
    "upgStgKordenJendela": ("Tirai & Jendela", "Curtain & Window", "Tirai dan jendela baru.",
                            "A new curtain and new windows."),
    "upgStgLantaiB": ("Lantai Panggung", "Stage Floor", "Panggung makin mantap diinjak.",
                      "A stage floor that's a joy to dance on."),
    "upgStgSemak": ("Tanaman", "Bushes", "Taman hijau yang bikin adem.", "Green bushes that cool things down."),
    # route items
    "upgRuteSekolah": ("Sekolah", "School", "Anak sekolah naik sambil jajan.",
                       "Students hop on with their pocket money."),
    "upgRuteKantor": ("Perkantoran", "Office District", "Pegawai kantor pulang kerja.",
                      "Office workers on their way home."),
    "upgRutePasar": ("Pasar", "Market", "Nenek-nenek pulang belanja dari pasar.",
                     "Grannies heading home from the market."),
    "upgRutePabrik": ("Pabrik", "Factory", "Pedagang dari depan pabrik ikut naik.",
                      "Vendors from the factory gates climb aboard."),
    "upgRuteAlunAlun": ("Alun-alun", "Town Square", "Turis dari alun-alun yang royal kasih saweran.",
                        "Tourists from the town square who tip generously."),
    "upgRuteKampus": ("Kampus", "Campus", "Mahasiswa mampir nonton.", "University students drop by."),
    "upgRuteGedung": ("Gedung Kantor", "Office Tower", "Karyawan mampir habis lembur.",
                      "Staff dropping in after overtime."),
    "upgRutePerumahan": ("Perumahan", "Housing Estate", "Nenek dari kompleks sebelah.",
                         "Grannies from the estate next door."),
    "upgRuteGrosir": ("Pusat Grosir", "Wholesale Market", "Pedagang grosir lagi istirahat.",
                      "Wholesale traders on their break."),
    "upgRuteHotel": ("Hotel", "Hotel", "Tamu hotel cari hiburan.", "Hotel guests looking for fun."),
    "upgRuteSD": ("Sekolah Dasar", "Primary School", "Anak-anak sepulang sekolah.",
                  "Kids on their way home from school."),
    "upgRuteBisnis": ("Kawasan Bisnis", "Business Park", "Orang kantoran cari hiburan.",
                      "Office folk looking for a break."),
    "upgRuteTaman": ("Taman Kota", "City Park", "Nenek yang jalan pagi.", "Grannies on their morning walk."),
    "upgRuteStasiun": ("Stasiun", "Station", "Pedagang dari stasiun.", "Vendors from the station."),
    "upgRuteMuseum": ("Museum", "Museum", "Turis rombongan dari museum.", "Tour groups from the museum."),
    "upgRuteKos": ("Kos-kosan", "Student Lodgings", "Anak kos cari hiburan murah.",
                   "Lodgers looking for cheap fun."),
    "upgRuteMal": ("Mal", "Shopping Mall", "Karyawan mal habis shift.", "Mall staff after their shift."),
    "upgRuteKampung": ("Kampung", "Village", "Nenek-nenek dari kampung.", "Grannies from the village."),
    "upgRuteTerminal": ("Terminal", "Bus Terminal", "Pedagang asongan dari terminal.",
                        "Hawkers from the bus terminal."),
    "upgRuteBandara": ("Bandara", "Airport", "Turis yang baru mendarat.", "Tourists fresh off the plane."),
}

# Passenger types in audience order: what their route levels bring (level 1 brings the type).
PASSENGER_FEATURES = [
    ("Anak sekolah", "Students",
     ["Tas ransel warna-warni", "Gaya rambut kekinian", "Paling gaul se-sekolah"],
     ["Colourful backpacks", "Trendy haircuts", "The coolest kids in school"]),
    ("Pegawai kantor", "Office workers",
     ["Dasi keren", "Gaya rambut baru", "Paling necis sekantor"],
     ["Smart ties", "New haircuts", "The sharpest dressers"]),
    ("Nenek", "Grannies",
     ["Kebaya cantik", "Sanggul baru", "Nenek paling modis"],
     ["Pretty kebayas", "New hair buns", "The most stylish grannies"]),
    ("Pedagang", "Vendors",
     ["Topi caping", "Celemek warna-warni", "Dagangan paling laris"],
     ["Straw hats", "Colourful aprons", "Best-selling wares"]),
    ("Turis", "Tourists",
     ["Kemeja pantai", "Kamera baru", "Turis paling royal"],
     ["Beach shirts", "New cameras", "The most generous tourists"]),
]


def feature_key(stage, i, lv):
    return "fiturRute%d_%dLv%d" % (stage, i, lv) if stage else "fiturRute%dLv%d" % (i, lv)


def feature_texts(stage, i):
    """What each level of route item i brings, in both languages: on the bus a passenger climbs
    aboard, at a venue the audience comes to watch."""
    nid, nen, fid, fen = PASSENGER_FEATURES[i]
    come_id, come_en = (" ikut naik!", " hop on board!") if stage == 0 else (" datang nonton!", " come to watch!")
    return ([nid + come_id] + ["%s: %s" % (nid, f) for f in fid],
            [nen + come_en] + ["%s: %s" % (nen, f) for f in fen])


# --- content -------------------------------------------------------------------------------------
# Character item: (key, value (popularity per step), priceBase, levelMax, levelBase, level-ups in stars)
# Stage item: (key, value (gold per passenger per step), priceBase, levelMax, level-ups in stars)
# Route item: (key, value (gold per step for its passenger type), priceBase, levelBase,
#              required level of the previous route item); its levels are its feature texts.
# Every level has SUBLEVELS steps, each costing PRICE_GROWTH x priceBase x steps more than the one
# before. From level 5 on a level is a single step; the items whose looks have five levels (the
# singer's hats, glasses, costume and dances, every part of the bus) go up to it.
# Tuned with the balance run (tools/balance): at three taps a second the first step is bought
# after a few seconds, something every minute or so in the first hour, stage 1 after 2.5 hours.

# Performer 0 is the yardstick; the others start from a higher base popularity (their
# CharacterScript).
CHAR_ITEMS = [
    [("upgCharLesVocal", 0.1, 15, 4, 1, False),  # owned from the start, the first cheap steps
     ("upgCharMic", 0.1, 20, 3, 0, False),
     ("upgCharGoyang", 0.2, 80, 5, 0, False),
     ("upgCharAksesoris", 0.3, 300, 5, 0, False),
     ("upgCharNyalon", 0.4, 1000, 4, 0, False),
     ("upgCharKacamata", 0.6, 3500, 5, 0, False),
     ("upgCharSpeaker", 0.8, 12000, 3, 0, False),
     ("upgCharKostum", 1.2, 40000, 5, 0, True)],
    # Performers 1-3 are bought (or won) later: their steps start about as cheap as the singer's and
    # give a little more, so a new performer soon outsings the one before (the balance run with
    # --performer: after an hour from fresh, 1.2x to 1.6x the singer's popularity).
    [("upgCharLesVocal", 0.13, 20, 4, 1, False),
     ("upgCharNyalon", 0.2, 40, 4, 0, False),
     ("upgCharAksesoris", 0.33, 200, 3, 0, False),
     ("upgCharGoyang", 0.45, 700, 3, 0, False),
     ("upgCharKostum", 0.65, 2500, 3, 0, False),
     ("upgCharSpeaker", 0.91, 9000, 3, 0, False),
     ("upgCharBaju", 1.3, 30000, 3, 0, True)],
    [("upgCharNyalon", 0.21, 25, 4, 1, False),
     ("upgCharKacamata", 0.21, 50, 3, 0, False),
     ("upgCharAksesoris", 0.35, 200, 3, 0, False),
     ("upgCharGoyang", 0.49, 600, 3, 0, False),
     ("upgCharMic", 0.63, 2000, 3, 0, False),
     ("upgCharKostum", 0.84, 6000, 3, 0, False),
     ("upgCharPita", 1.12, 18000, 3, 0, False),
     ("upgCharBaju", 1.4, 50000, 3, 0, False),
     ("upgCharAksesorisBC", 1.82, 150000, 3, 0, True)],
    [("upgCharLesVocal", 0.17, 25, 4, 1, False),
     ("upgCharNyalon", 0.22, 60, 4, 0, False),
     ("upgCharAksesorisKostum", 0.33, 250, 3, 0, False),
     ("upgCharAksesorisB", 0.5, 900, 3, 0, False),
     ("upgCharGoyang", 0.66, 3000, 3, 0, False),
     ("upgCharSpeaker", 0.88, 10000, 3, 0, False),
     ("upgCharBaju", 1.21, 35000, 3, 0, True)],
    # Performer 4 is owned from the start with a high base popularity: a head start whose steps
    # cost more, so the singer catches up within the first hours.
    [("upgCharLesVocal", 0.3, 300, 4, 1, False),
     ("upgCharNyalon", 0.3, 600, 4, 0, False),
     ("upgCharAksesoris", 0.5, 3000, 3, 0, False),
     ("upgCharGoyang", 0.7, 10000, 3, 0, False),
     ("upgCharSpeaker", 1.0, 30000, 3, 0, False),
     ("upgCharPropertiB", 1.4, 90000, 3, 0, False),
     ("upgCharPropertiA", 2.0, 250000, 3, 0, True)],
]

STAGE_ITEMS = [
    [("upgBusKursi", 2, 30, 5, False),
     ("upgBusKorden", 3, 80, 5, False),
     ("upgBusLantai", 5, 300, 5, False),
     ("upgBusInterior", 8, 1200, 5, False),
     ("upgBusAC", 12, 4000, 5, False),
     ("upgBusLampu", 20, 12000, 5, False),
     ("upgBusDekor", 30, 40000, 5, True)],
    [("upgStgKursi", 10, 300, 3, False),
     ("upgStgMeja", 12, 600, 3, False),
     ("upgStgDekorB", 16, 1500, 3, False),
     ("upgStgAtap", 20, 4000, 3, False),
     ("upgStgKorden2", 24, 9000, 3, False),
     ("upgStgDekor", 30, 20000, 4, False),
     ("upgStgDinding", 40, 45000, 3, False),
     ("upgStgLampu", 50, 100000, 3, False),
     ("upgStgLantai", 70, 220000, 3, True)],
    [("upgStgLantaiTanah", 20, 2000, 3, False),
     ("upgStgKordenJendela", 24, 4000, 3, False),
     ("upgStgKursi", 30, 9000, 3, False),
     ("upgStgLampu", 36, 20000, 3, False),
     ("upgStgLantaiB", 44, 45000, 3, False),
     ("upgStgSemak", 56, 100000, 3, False),
     ("upgStgDekor", 70, 220000, 3, False),
     ("upgStgDinding", 90, 480000, 3, False),
     ("upgStgAtap", 120, 1000000, 3, True)],
    # Stage 3 is owned from the start: a second home as rich as the bus, not a shortcut past it.
    [("upgStgAtap", 2, 30, 3, False),
     ("upgStgLantai", 3, 80, 3, False),
     ("upgStgDekorB", 4, 250, 3, False),
     ("upgStgLampu", 6, 900, 3, False),
     ("upgStgKursi", 9, 3000, 3, False),
     ("upgStgDekor", 14, 9000, 3, False),
     ("upgStgMeja", 20, 30000, 3, False),
     ("upgStgDinding", 30, 90000, 3, True)],
]

# Route item k brings passenger type k of the stage's audience. A bought venue opens with its
# first two stops and the third one free, so its audience is nearly full soon after the move.
ROUTE_ITEMS = [
    # A fresh bus serves the first two stops: three passengers from the start.
    [("upgRuteSekolah", 1, 30, 1, 0), ("upgRuteKantor", 2, 150, 1, 1),
     ("upgRutePasar", 5, 150, 0, 1), ("upgRutePabrik", 8, 700, 0, 2), ("upgRuteAlunAlun", 12, 3000, 0, 2)],
    [("upgRuteKampus", 10, 200, 1, 0), ("upgRuteGedung", 12, 400, 1, 1),
     ("upgRutePerumahan", 16, 800, 0, 1), ("upgRuteGrosir", 20, 1500, 0, 1), ("upgRuteHotel", 30, 3000, 0, 1)],
    [("upgRuteSD", 20, 1000, 1, 0), ("upgRuteBisnis", 24, 2000, 1, 1),
     ("upgRuteTaman", 30, 4000, 0, 1), ("upgRuteStasiun", 40, 8000, 0, 1), ("upgRuteMuseum", 60, 15000, 0, 1)],
    [("upgRuteKos", 1, 30, 1, 0), ("upgRuteMal", 2, 150, 1, 1),
     ("upgRuteKampung", 5, 150, 0, 1), ("upgRuteTerminal", 8, 700, 0, 2), ("upgRuteBandara", 12, 3000, 0, 2)],
]

ICONS = {1: "art/note", 2: "art/coin", 3: "art/star"}
SUBLEVELS = 5
PRICE_GROWTH = 1.5


def folder(prefix, n):
    return prefix if n == 0 else "%s_%d" % (prefix, n)


def item(tab, i, key, value, price_base, level_max, level_base, stars=False, extra=None):
    name, _, des, _ = ITEM_TEXTS[key]
    c = {"type": "UpgradeGOManager", "upgradeTab": tab, "myIcon": ICONS[tab], "nama": name, "deskripsiDefault": des,
         "NamaLocalizedID": key, "value": value, "priceBase": price_base, "priceDivider": PRICE_GROWTH,
         "levelBase": level_base, "levelMax": level_max, "sublevelMaxDefault": SUBLEVELS, "sublevelMax": SUBLEVELS}
    if stars:
        c["unlockLevelWithStars"] = True
    if extra:
        c.update(extra)
    return node("%02d_%s" % (i, key), comps=[c])


def route_item(stage, i, key, value, price_base, level_base, req):
    free = stage in (1, 2) and i == 2  # a bought venue's third stop: the first thing after the move
    fid, _ = feature_texts(stage, i)
    return item(3, i, key, value, price_base, len(fid), level_base, extra={
        "gratisan": free, "reqToUnlockFromPreviousUpdate": req,
        "fiturUnlock": fid, "fiturUnlockLocalizeID": [feature_key(stage, i, lv + 1) for lv in range(len(fid))]})


def folders():
    """{folder: [templates]} for every performer and stage."""
    out = {}
    for p, items in enumerate(CHAR_ITEMS):
        out[folder("01UpgradeChar", p)] = [item(1, i, *c) for i, c in enumerate(items)]
    for s, items in enumerate(STAGE_ITEMS):
        out[folder("02UpgradeStage", s)] = [item(2, i, k, v, pb, lm, 0, st) for i, (k, v, pb, lm, st) in
                                            enumerate(items)]
    for s, items in enumerate(ROUTE_ITEMS):
        out[folder("03UpgradeRoute", s)] = [route_item(s, i, *r) for i, r in enumerate(items)]
    return out


def texts():
    """{"key": ["Indonesian", "English"]} for every name, description and feature text used."""
    t = {}
    used = set(c[0] for items in CHAR_ITEMS for c in items) | set(c[0] for items in STAGE_ITEMS for c in items) | \
        set(c[0] for items in ROUTE_ITEMS for c in items)
    for key in sorted(used):
        nid, nen, did, den = ITEM_TEXTS[key]
        t[key] = [nid, nen]
        t[key + "Des"] = [did, den]
    for s, items in enumerate(ROUTE_ITEMS):
        for i in range(len(items)):
            fid, fen = feature_texts(s, i)
            for lv in range(len(fid)):
                t[feature_key(s, i, lv + 1)] = [fid[lv], fen[lv]]
    return t


def write_texts(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["  %s: %s" % (json.dumps(k, ensure_ascii=False), json.dumps(v, ensure_ascii=False))
             for k, v in sorted(texts().items())]
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


def write_items(out, write, finish):
    """Writes every item folder and the item texts; finish(data) prepares a template for writing."""
    for name, items in folders().items():
        d = os.path.join(out, "Prefabs", name)
        if os.path.isdir(d):
            shutil.rmtree(d)
        for it in items:
            write(os.path.join(d, it["name"] + ".json"), finish(it))
    write_texts(os.path.join(out, "Localization", "Assets", "ItemTexts.json"))
