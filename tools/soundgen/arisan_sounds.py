"""The arisan's clips, built with the tools of make_sounds.py:

    arisan_rattle  coins shaken in the box: a scrape of noise and a few clinks (each counted shake)
    arisan_get     the box springs open: a burst of coins and a bell fanfare climbing to the prize
"""
import random


def rattle():
    import make_sounds as ms
    rng = random.Random(61)
    out = ms.silence(0.2)
    # The box's wooden knock, low and short.
    ms.mix(out, ms.partial(0.08, 180.0, 0.6, 0.018, attack=0.002, glide=lambda t: 1.0 - 0.3 * t / 0.08))
    scrape = ms.smooth_edges(ms.bandpass(ms.noise(0.11, rng), 3200.0, 1.2), 0.003, 0.06)
    ms.mix(out, scrape, at=0.005, gain=0.45)
    for at, f in ((0.01, 2300.0), (0.045, 2950.0), (0.08, 2550.0), (0.12, 3300.0)):
        ms.mix(out, ms.bell(0.07, f * rng.uniform(0.97, 1.03), rng), at=at, gain=rng.uniform(0.35, 0.55))
    return ms.smooth_edges(out[:ms.count(0.2)], 0.001, 0.03)


def get():
    import make_sounds as ms
    rng = random.Random(67)
    length = 1.3
    out = ms.silence(length)
    # The lid pops.
    ms.mix(out, ms.partial(0.12, 420.0, 0.8, 0.03, attack=0.002, glide=lambda t: 1.0 + 1.2 * t / 0.12))
    # Coins tumbling out: many small clinks, thinning out.
    for k in range(26):
        at = 0.03 + 0.5 * (k / 26.0) ** 1.4 + rng.uniform(0, 0.02)
        ms.mix(out, ms.bell(0.22, rng.uniform(1800.0, 3400.0), rng), at=at, gain=rng.uniform(0.2, 0.42))
    # The fanfare: C major climbing, then the held top with a shimmer.
    for k, (n, at) in enumerate((("C5", 0.05), ("E5", 0.14), ("G5", 0.23), ("C6", 0.34))):
        ms.mix(out, ms.bell(0.9 if k == 3 else 0.45, ms.note(n), rng), at=at, gain=0.75 + 0.08 * k)
    ms.mix(out, ms.bell(0.8, ms.note("E6"), rng), at=0.34, gain=0.45)
    shimmer = ms.smooth_edges(ms.bandpass(ms.noise(0.5, rng), 7500.0, 2.0), 0.05, 0.3)
    ms.mix(out, shimmer, at=0.34, gain=0.18)
    return ms.smooth_edges(out[:ms.count(length)], 0.001, 0.15)


def clips():
    """Name -> (builder, peak dB), as make_sounds.clips() lists them."""
    import make_sounds as ms
    return {"arisan_rattle": (rattle, ms.SOFT_PEAK_DB), "arisan_get": (get, ms.PEAK_DB)}
