"""The game's background music: one seamless loop for the bus, each venue and each mini-game.

A loop is rendered into a buffer of exactly its length; whatever rings past the end (the last
chord's tail, a delayed echo) is folded back onto its start, so the end meets the start without a
step and the mixer can repeat it without a click. Built from the instruments of make_sounds.py
(passed in as `m`); every random choice comes from a fixed seed."""
import math
import random
import zlib

# Chord tones by name, low to high (for strums and the bass).
CHORDS = {
    "C": ("C3", "G3", "C4", "E4"), "Am": ("A2", "E3", "A3", "C4"), "F": ("F2", "C3", "F3", "A3"),
    "G": ("G2", "D3", "G3", "B3"), "Dm": ("D3", "A3", "D4", "F4"), "Em": ("E2", "B2", "E3", "G3"),
    "E": ("E2", "B2", "E3", "G#3"), "D": ("D3", "A3", "D4", "F#4"), "Bm": ("B2", "F#3", "B3", "D4"),
}
# A melody note is a chord tone or a step of the scale above the root.
SCALES = {
    "C": ("C5", "D5", "E5", "G5", "A5"), "Am": ("A4", "C5", "D5", "E5", "G5"), "F": ("F4", "A4", "C5", "D5", "F5"),
    "G": ("G4", "A4", "B4", "D5", "E5"), "Dm": ("D5", "F5", "G5", "A5", "C6"), "Em": ("E4", "G4", "A4", "B4", "D5"),
    "E": ("E4", "G#4", "B4", "D5", "E5"), "D": ("D5", "E5", "F#5", "A5", "B5"), "Bm": ("B4", "D5", "E5", "F#5", "A5"),
}


class Loop:
    """A buffer of a fixed length into which sounds are added with wrap-around."""

    def __init__(self, m, seconds):
        self.m = m
        self.n = m.count(seconds)
        self.s = [0.0] * self.n

    def add(self, src, at, gain=1.0):
        start = self.m.count(at) % self.n
        s, n = self.s, self.n
        for i, v in enumerate(src):
            s[(start + i) % n] += v * gain


class Cache:
    """Notes are rendered once per (instrument, pitch, length) and reused."""

    def __init__(self):
        self.notes = {}

    def get(self, key, build):
        if key not in self.notes:
            self.notes[key] = build()
        return self.notes[key]


def bass(m, f, length, bright=0.5):
    """A round plucked bass: a few harmonics dying quickly over a sustained root."""
    n = m.count(length)
    out = [0.0] * n
    for k, amp in ((1, 1.0), (2, 0.35 * bright + 0.1), (3, 0.15 * bright)):
        w = m.TWO_PI * f * k / m.RATE
        tau = 0.5 / k
        decay = math.exp(-1.0 / (tau * m.RATE))
        e = amp
        for i in range(n):
            out[i] += e * math.sin(w * i)
            e *= decay
    return m.smooth_edges(out, 0.004, 0.04)


def kick(m, rng):
    bend = lambda t: 1.0 + 1.6 * math.exp(-t / 0.02)
    return m.partial(0.25, 55.0, 1.0, 0.09, attack=0.001, glide=bend)


def shaker(m, rng, length=0.06):
    s = m.bandpass(m.noise(length, rng), 7000.0, 1.0)
    return m.smooth_edges([v * math.exp(-i / (0.015 * m.RATE)) for i, v in enumerate(s)], 0.003, 0.02)


def snare(m, rng):
    s = m.bandpass(m.noise(0.16, rng), 2200.0, 0.7)
    body = m.partial(0.16, 190.0, 0.6, 0.04, attack=0.001)
    s = [v * math.exp(-i / (0.045 * m.RATE)) + b for i, (v, b) in enumerate(zip(s, body))]
    return m.smooth_edges(s, 0.001, 0.03)


def square_blip(m, f, length):
    """A soft 8-bit blip: odd harmonics of f, quickly decaying."""
    n = m.count(length)
    out = [0.0] * n
    k = 1
    while k * f < 6000.0 and k <= 9:
        w = m.TWO_PI * f * k / m.RATE
        for i in range(n):
            out[i] += math.sin(w * i) / k
        k += 2
    decay = math.exp(-1.0 / (0.12 * m.RATE))
    e = 1.0
    for i in range(n):
        out[i] *= e
        e *= decay
    return m.smooth_edges(m.lowpass(out, 4000.0), 0.003, 0.02)


def flute(m, f, length, rng):
    """A breathy flute: a sine with a little second harmonic, a slow vibrato and air."""
    n = m.count(length)
    out = [0.0] * n
    phase = rng.uniform(0.0, m.TWO_PI)
    for i in range(n):
        t = i / m.RATE
        vib = 1.0 + 0.005 * math.sin(m.TWO_PI * 5.0 * t) * min(1.0, t / 0.25)
        phase += m.TWO_PI * f * vib / m.RATE
        out[i] = math.sin(phase) + 0.18 * math.sin(2 * phase)
    air = m.bandpass(m.noise(length, rng), f * 2.0, 2.0)
    out = [v + 0.08 * a for v, a in zip(out, air)]
    return m.smooth_edges(out, 0.04, 0.08)


# One track: tempo, chords (one a bar), and which parts play. Beats are quarter notes.
TRACKS = {
    # The bus: a ukulele busking I-vi-IV-V with a walking bass and a shaker.
    "music_bus": dict(bpm=104, chords=["C", "Am", "F", "G", "C", "Am", "F", "G"], strum="uke", bass=True,
                      shaker=True, lead="bell", seed=1),
    # The food stall: a dangdut sway in A minor, kendang on the off-beats, a flute.
    "music_warung": dict(bpm=96, chords=["Am", "Am", "Dm", "Am", "Dm", "Am", "E", "Am"], strum="uke", bass=True,
                         kendang=True, lead="flute", seed=2),
    # The park: calm G major, bells over soft plucks.
    "music_taman": dict(bpm=84, chords=["G", "Em", "C", "D", "G", "Em", "C", "D"], strum="soft", bass=True,
                        lead="bell", seed=3),
    # The concert stage: driving E minor with a kick and snare.
    "music_konser": dict(bpm=124, chords=["Em", "C", "G", "D", "Em", "C", "G", "D"], strum="uke", bass=True,
                         drums=True, lead="blip", seed=4),
    # The likes game: quick and bright arpeggios.
    "music_minigame1": dict(bpm=140, chords=["C", "G", "Am", "F", "C", "G", "F", "G"], arp=True, bass=True,
                            shaker=True, drums=True, seed=5),
    # The horn game: a bouncy march.
    "music_minigame2": dict(bpm=116, chords=["F", "C", "F", "C", "Dm", "C", "F", "C"], strum="uke", bass=True,
                            drums=True, lead="flute", seed=6),
}


def melody(chords, rng, per_bar):
    """Per bar a list of (beat, scale index, beats long); a gentle walk that returns home."""
    out = []
    idx = 2
    for bar, _ in enumerate(chords):
        notes = []
        beat = 0.0
        for k in range(per_bar):
            step = rng.choice((-1, 0, 1, 1, -1, 2, -2))
            idx = max(0, min(4, idx + step))
            if bar == len(chords) - 1 and k == per_bar - 1:
                idx = 0  # the phrase ends on the root, ready for the loop
            length = 4.0 / per_bar
            if rng.random() < 0.2 and k < per_bar - 1:
                beat += length  # a rest
                continue
            notes.append((beat, idx, length))
            beat += length
        out.append(notes)
    return out


def render(m, track):
    rng = random.Random(100 + track["seed"])
    beat = 60.0 / track["bpm"]
    bar = 4 * beat
    chords = track["chords"]
    loop = Loop(m, bar * len(chords))
    cache = Cache()
    for b, chord in enumerate(chords):
        t0 = b * bar
        tones = CHORDS[chord]
        if track.get("strum"):
            soft = track["strum"] == "soft"
            # Down on 1 and 3, up-strums (softer) on the off-beats.
            pattern = ((0.0, 1.0), (1.5, 0.55), (2.0, 0.85), (3.5, 0.55)) if not soft else ((0.0, 0.8), (2.0, 0.6))
            for at, gain in pattern:
                key = ("strum", chord, soft)

                def build(tones=tones):
                    out = [0.0] * m.count(beat * 2.2)
                    r = random.Random(zlib.crc32(" ".join(tones).encode()))
                    for j, name in enumerate(tones):
                        m.mix(out, m.pluck(m.note(name), beat * 2.2 - j * 0.014, r), at=j * 0.014,
                              gain=1.0 - 0.08 * j)
                    return out

                loop.add(cache.get(key, build), t0 + at * beat, 0.32 * gain)
        if track.get("arp"):
            for k in range(8):
                name = tones[1 + k % 3] if k % 4 != 3 else tones[2]
                f = m.note(name) * 2.0
                loop.add(cache.get(("blip", f), lambda f=f: square_blip(m, f, beat * 0.6)), t0 + k * beat / 2, 0.18)
        if track.get("bass"):
            root = m.note(tones[0])
            while root > 130.0:
                root /= 2.0
            fifth = root * 1.5
            for at, f in ((0.0, root), (2.0, fifth), (3.0, root)):
                loop.add(cache.get(("bass", f), lambda f=f: bass(m, f, beat * 1.6)), t0 + at * beat, 0.55)
        if track.get("shaker"):
            for k in range(8):
                loop.add(cache.get(("shaker", k % 2), lambda: shaker(m, rng)), t0 + k * beat / 2,
                         0.12 if k % 2 else 0.07)
        if track.get("kendang"):
            dhung = cache.get("kendang", lambda: m.drum())
            for at, gain in ((0.0, 0.5), (1.5, 0.3), (2.5, 0.35), (3.0, 0.3), (3.5, 0.25)):
                loop.add(dhung, t0 + at * beat, gain)
        if track.get("drums"):
            for k in range(4):
                loop.add(cache.get("kick", lambda: kick(m, rng)), t0 + k * beat, 0.5 if k % 2 == 0 else 0.35)
                if k % 2 == 1:
                    loop.add(cache.get("snare", lambda: snare(m, rng)), t0 + k * beat, 0.22)
    lead = track.get("lead")
    if lead:
        per_bar = 4 if lead != "blip" else 8
        for b, notes in enumerate(melody(chords, rng, per_bar)):
            scale = SCALES[chords[b]]
            for at, idx, length in notes:
                f = m.note(scale[idx])
                secs = length * beat
                if lead == "bell":
                    snd = cache.get(("bell", f), lambda f=f: m.bell(1.2, f, random.Random(int(f))))
                    gain = 0.16
                elif lead == "flute":
                    snd = cache.get(("flute", f, secs), lambda f=f, secs=secs: flute(m, f, secs * 0.95, rng))
                    gain = 0.22
                else:
                    snd = cache.get(("blip", f), lambda f=f: square_blip(m, f, beat * 0.6))
                    gain = 0.16
                loop.add(snd, b * bar + at * beat, gain)
    # A light echo, folded round like everything else, softens the seams between notes.
    delay = m.count(beat * 0.75)
    dry = list(loop.s)
    n = loop.n
    for i in range(n):
        loop.s[(i + delay) % n] += 0.18 * dry[i]
    return loop.s


def tracks(m):
    """Name -> builder of the samples of one whole loop."""
    return {name: (lambda track=track: render(m, track)) for name, track in TRACKS.items()}
