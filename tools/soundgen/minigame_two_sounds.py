"""The horn game's clips: three "telolet" tunes of a bus's air horns (played in a loop while the
horn button is held), the short cue of each attempt, the child's cheer for a hit in the green and
the sagging horn of an overshoot. Built from the helpers of make_sounds.py (passed in as `m`)."""
import math
import random

# The tunes: (note, seconds) pairs, None for a breath between blasts. Each ends on a short rest
# so that the loop breathes before it starts again.
TUNES = [
    # te-lo-let, te-lo-let, teloleeet!
    [("G4", 0.13), ("C5", 0.13), ("E5", 0.26), (None, 0.06), ("G4", 0.13), ("C5", 0.13), ("E5", 0.26),
     (None, 0.06), ("G4", 0.11), ("C5", 0.11), ("E5", 0.11), ("G5", 0.5), (None, 0.22)],
    # the dangdut swing: down the scale and a bounce back up
    [("E5", 0.16), ("D5", 0.16), ("C5", 0.16), ("D5", 0.16), ("E5", 0.16), ("E5", 0.16), ("E5", 0.34),
     (None, 0.08), ("D5", 0.16), ("D5", 0.16), ("E5", 0.16), ("G5", 0.42), (None, 0.2)],
    # the fanfare: up an arpeggio and a held top, then a wink down
    [("C5", 0.12), ("E5", 0.12), ("G5", 0.12), ("C6", 0.4), (None, 0.05), ("A5", 0.12), ("G5", 0.12),
     ("E5", 0.12), ("G5", 0.48), (None, 0.22)],
]


def pipe(m, length, f, rng, bend_in=-1.2, sag=0.0):
    """One air-horn blast: a reedy pipe with its octave below and a brassy fifth over it, bending
    up into the note as the air hits; sag bends it down (semitones) over the blast."""
    n = m.count(length)
    out = [0.0] * n
    for ratio, gain in ((1.0, 1.0), (0.5, 0.45), (1.5, 0.22)):
        pf = f * ratio
        phase = rng.uniform(0.0, m.TWO_PI)
        for i in range(n):
            t = i / m.RATE
            bend = bend_in * math.exp(-t / 0.02) + sag * (t / length)
            wobble = 0.08 * math.sin(m.TWO_PI * 6.0 * t)
            phase += m.TWO_PI * pf * 2.0 ** ((bend + wobble) / 12.0) / m.RATE
            v, k = 0.0, 1
            while k * pf < 4200.0:
                v += math.sin(k * phase) / k ** 0.85
                k += 1
            out[i] += gain * v
    return m.smooth_edges(m.lowpass(out, 2600.0), 0.01, 0.025)


def telolet(m, index):
    rng = random.Random(41 + index)
    tune = TUNES[index]
    length = sum(d for _, d in tune)
    out = m.silence(length)
    at = 0.0
    for name, d in tune:
        if name:
            # Each blast rings a little into the next, as horns do.
            m.mix(out, pipe(m, d + 0.03, m.note(name), rng), at=at)
        at += d
    out = out[:m.count(length)]
    # The loop starts and ends in a rest: no click where it wraps.
    return m.smooth_edges(out, 0.004, 0.03)


def start_cue(m):
    """A light double tick, the driver tapping the dashboard: a new attempt."""
    rng = random.Random(43)
    out = m.silence(0.2)
    tick = [(1.0, 1.0, 0.03), (2.76, 0.3, 0.015)]
    m.mix(out, m.bell(0.1, m.note("A5"), rng, ratios=tick, attack=0.002), at=0.0, gain=0.5)
    m.mix(out, m.bell(0.1, m.note("E6"), rng, ratios=tick, attack=0.002), at=0.08, gain=0.6)
    return m.smooth_edges(out[:m.count(0.2)], 0.002, 0.03)


def cheer(m):
    """The child: "ye-ay!", sliding up, with a little clap of hands behind it."""
    length = 0.75
    shapes, level, hiss = m.syllable("y", "a", length, end_vowel="i")
    level = level + [(0.55, 1.0), (length, 0.0)]
    pitch = [(0.0, m.note("E5")), (0.12, m.note("G5")), (0.3, m.note("C6")), (0.6, m.note("D6")),
             (length, m.note("B5"))]
    voice = m.sing(length, pitch, shapes, level, hiss, bright=0.8, vibrato=0.3, seed=47)
    out = m.silence(0.9)
    m.mix(out, voice, at=0.0)
    rng = random.Random(53)
    peak = max(abs(v) for v in voice) or 1.0
    for at in (0.12, 0.3, 0.48):
        clap = m.bandpass(m.noise(0.08, rng), 1800.0, 1.1)
        clap = [v * math.exp(-i / (0.012 * m.RATE)) for i, v in enumerate(clap)]
        m.mix(out, clap, at=at, gain=0.9 * peak)
    return m.smooth_edges(out[:m.count(0.9)], 0.003, 0.08)


def fail(m):
    """The horn runs out of air: two blasts sagging down, the second longer (wah-waaah)."""
    rng = random.Random(59)
    out = m.silence(1.0)
    m.mix(out, pipe(m, 0.3, m.note("D4"), rng, sag=-1.0), at=0.0)
    m.mix(out, pipe(m, 0.62, m.note("C#4"), rng, sag=-3.0), at=0.34)
    out = out[:m.count(1.0)]
    return m.smooth_edges(m.lowpass(out, 1600.0), 0.004, 0.12)


def clips(m):
    """Name -> (builder, peak dB) for the clip table of make_sounds.py."""
    table = {"mg2_telolet_%d" % (i + 1): (lambda i=i: telolet(m, i), m.PEAK_DB) for i in range(len(TUNES))}
    table.update({"mg2_start": (lambda: start_cue(m), m.SOFT_PEAK_DB), "mg2_cheer": (lambda: cheer(m), m.PEAK_DB),
                  "mg2_fail": (lambda: fail(m), m.PEAK_DB)})
    return table
