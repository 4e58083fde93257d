"""The wheel of fortune's clip, built with the tools of make_sounds.py (its pegs' tick is there):

    wheel_win   the wheel has stopped: a bright two-note chime with a sparkle
"""
import random


def win():
    import make_sounds as ms
    rng = random.Random(73)
    length = 0.9
    out = ms.silence(length)
    for at, n, g in ((0.0, "G5", 0.7), (0.11, "C6", 0.85)):
        ms.mix(out, ms.bell(0.7, ms.note(n), rng), at=at, gain=g)
    sparkle = ms.smooth_edges(ms.bandpass(ms.noise(0.4, rng), 8000.0, 2.0), 0.03, 0.25)
    ms.mix(out, sparkle, at=0.11, gain=0.15)
    return ms.smooth_edges(out[:ms.count(length)], 0.001, 0.12)


def clips():
    """Name -> (builder, peak dB), as make_sounds.clips() lists them."""
    import make_sounds as ms
    return {"wheel_win": (win, ms.PEAK_DB)}
