"""The likes mini-game's clips, built with the recipes' tools of make_sounds.py:

    mg1Like       a tapped like: a bubbly pop and a bright tinkle, short enough for quick taps
    mg1Completed  the result: a "ta-da" of brass over a bell arpeggio and a sparkle"""
import math
import random

import make_sounds as ms


def like_pop():
    rng = random.Random(41)
    out = ms.silence(0.2)
    # The pop: a round tone that falls an octave in a few milliseconds.
    pop = ms.partial(0.08, 1300.0, 1.0, 0.02, attack=0.002, glide=lambda t: 0.5 + 0.5 * math.exp(-t / 0.012))
    ms.mix(out, ms.lowpass(pop, 3500.0))
    tinkle = ((1.0, 1.0, 0.04), (2.0, 0.3, 0.025), (3.02, 0.1, 0.015))
    ms.mix(out, ms.bell(0.15, ms.note("G6"), rng, ratios=tinkle, attack=0.002), at=0.03, gain=0.55)
    ms.mix(out, ms.bell(0.13, ms.note("D7"), rng, ratios=tinkle, attack=0.002), at=0.06, gain=0.35)
    return ms.smooth_edges(out[:ms.count(0.2)], 0.001, 0.03)


def completed():
    rng = random.Random(43)
    length = 1.3
    out = ms.silence(length)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        ms.mix(out, ms.bell(0.5, ms.note(name), rng), at=0.06 * k, gain=0.5)
    # Ta-da: a short pick-up note, then the held chord.
    ms.mix(out, ms.brass(0.14, ms.note("G4"), rng), at=0.26, gain=0.7)
    for name, gain in (("C5", 0.8), ("E5", 0.45), ("G5", 0.45), ("C4", 0.3)):
        ms.mix(out, ms.brass(0.8, ms.note(name), rng), at=0.42, gain=gain)
    sparkle = ms.smooth_edges(ms.bandpass(ms.noise(0.5, rng), 7500.0, 2.0), 0.004, 0.3)
    ms.mix(out, sparkle, at=0.42, gain=0.18)
    return ms.smooth_edges(ms.lowpass(out[:ms.count(length)], 6000.0), 0.002, 0.25)


def clips():
    """Name -> (builder, peak dB), as make_sounds.clips() lists them."""
    return {"mg1Like": (like_pop, ms.SOFT_PEAK_DB), "mg1Completed": (completed, ms.PEAK_DB)}
