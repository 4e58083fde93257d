#!/usr/bin/env python3
"""Writes the game's sound clips and music (assets/Audio/*.ogg) from the recipes here.

    python3 tools/soundgen/make_sounds.py               # writes into the checkout's assets/Audio/
    python3 tools/soundgen/make_sounds.py --out DIR     # writes somewhere else (to compare)
    python3 tools/soundgen/make_sounds.py --only coin   # rewrites some clips (names or prefixes)
    python3 tools/soundgen/make_sounds.py --check       # lists length, size, peak and RMS per clip
    tools/soundgen/check_loudness.sh                    # measures every clip with sox

Everything is synthesised here with the Python standard library: additive voices shaped by
vowel formants, a plucked ukulele, bells, a reed horn and a hand drum; the music loops are in
music.py, and other modules add the clips of their own features to clips(). Noise comes from
random.Random with a fixed seed per clip. Every clip goes through one loudness step (level()):
effects to the same loudness of their loudest 50 ms, music to the same average level a good deal
below, both under a peak ceiling, so that they sound right together. The clips are mono Ogg
Vorbis at 22050 Hz, encoded by oggenc (vorbis-tools) with a fixed stream serial; the game finds
them by name ("coin" is Audio/coin.ogg). Edit a recipe and run it again; the files are its output
and are committed, so building the game needs none of these tools."""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arisan_sounds  # noqa: E402
import minigame_two_sounds  # noqa: E402
import music  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
AUDIO = os.path.join(ROOT, "assets", "Audio")

RATE = 22050
PEAK_DB = -3.0          # the ceiling of every clip (the encoder may add a fraction of a dB)
SOFT_PEAK_DB = -6.0     # a lower ceiling for the interface pop, which should stay in the background
LOUDEST_DB = -8.5       # the older per-clip cap of the loudest 50 ms (RMS), kept for normalise()
EFFECT_LOUD_DB = -12.0  # every effect's loudest 50 ms (RMS) is brought to this ...
SOFT_LOUD_DB = -15.0    # ... the soft ones (peak ceiling below PEAK_DB) to this
MUSIC_RMS_DB = -21.0    # the music's average level: under the effects and the voices
OGG_QUALITY = "3"       # oggenc -q: small files, no audible loss on these sounds
TWO_PI = 2.0 * math.pi
FRAME = 32              # voice spectra are worked out this often (samples) and blended between


# --- small tools -------------------------------------------------------------------------

def count(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * count(seconds)


def note(name):
    """Frequency of a note name such as "C4", "A#3" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def semitones(f, st):
    return f * 2.0 ** (st / 12.0)


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -120.0


def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds (dst grows if needed)."""
    start = count(at)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def track(keys, t):
    """Piecewise-linear value of (time, value) keys at time t; values may be tuples."""
    if t <= keys[0][0]:
        return keys[0][1]
    for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            if isinstance(v0, tuple):
                return tuple(a + (b - a) * u for a, b in zip(v0, v1))
            return v0 + (v1 - v0) * u
    return keys[-1][1]


def smooth_edges(s, attack, release):
    """Raised-cosine fade in and out: a clip never starts or stops on a step (no clicks)."""
    n = len(s)
    a, r = max(1, count(attack)), max(1, count(release))
    for i in range(min(a, n)):
        s[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        s[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return s


def loudest(s, window=0.05):
    """RMS of the loudest stretch of `window` seconds (half-overlapping windows)."""
    w = min(len(s), count(window))
    best = 0.0
    for i in range(0, max(1, len(s) - w + 1), max(1, w // 2)):
        best = max(best, sum(v * v for v in s[i:i + w]) / w)
    return math.sqrt(best)


def normalise(s, peak_db=PEAK_DB, loudest_db=LOUDEST_DB):
    peak = max(abs(v) for v in s)
    if peak == 0:
        return s
    k = 10.0 ** (peak_db / 20.0) / peak
    k = min(k, 10.0 ** (loudest_db / 20.0) / loudest(s))
    return [v * k for v in s]


def bandpass(s, freq, q):
    """A two-pole band-pass (constant peak gain), used to colour noise."""
    w = TWO_PI * freq / RATE
    alpha = math.sin(w) / (2.0 * q)
    a0 = 1.0 + alpha
    b0, b2 = alpha / a0, -alpha / a0
    a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in s:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def lowpass(s, freq):
    """A one-pole low-pass: takes the edge off bright partials."""
    k = 1.0 - math.exp(-TWO_PI * freq / RATE)
    y, out = 0.0, []
    for x in s:
        y += k * (x - y)
        out.append(y)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def partial(seconds, freq, amp, tau, attack=0.002, glide=None):
    """One decaying sine, faded out at its end; glide(t) may bend the frequency (a factor
    over time)."""
    out, phase = [], 0.0
    a = max(1, count(attack))
    for i in range(count(seconds)):
        t = i / RATE
        f = freq * (glide(t) if glide else 1.0)
        phase += TWO_PI * f / RATE
        env = math.exp(-t / tau) * (min(1.0, i / a))
        out.append(amp * env * math.sin(phase))
    return smooth_edges(out, 0.0, 0.012)


# --- the voice ---------------------------------------------------------------------------

# Vowel (and consonant) shapes: four formants as (centre Hz, bandwidth Hz, gain dB).
SHAPES = {
    "a": ((780, 130, 0), (1220, 140, -5), (2600, 180, -17), (3400, 220, -24)),
    "o": ((520, 110, 0), (870, 120, -7), (2500, 180, -22), (3300, 220, -28)),
    "u": ((360, 100, 0), (740, 120, -12), (2400, 180, -28), (3200, 220, -32)),
    "e": ((540, 110, 0), (1850, 150, -9), (2550, 180, -13), (3450, 220, -20)),
    "i": ((320, 100, 0), (2200, 160, -11), (2950, 180, -13), (3600, 220, -19)),
    "l": ((380, 100, 0), (1050, 140, -12), (2650, 180, -26), (3300, 220, -32)),
    "n": ((270, 90, 0), (1500, 200, -24), (2550, 200, -30), (3300, 220, -34)),
    "d": ((420, 110, 0), (1750, 160, -12), (2650, 180, -18), (3400, 220, -26)),
}


def formant_gain(f, shape):
    """How loud the vocal tract lets a harmonic at f through (sum of resonances)."""
    g = 0.004
    for centre, width, gain in shape:
        x = (f - centre) / (0.5 * width)
        g += 10.0 ** (gain / 20.0) / math.sqrt(1.0 + x * x)
    return g


def harmonic_amps(f0, shape, tilt, top):
    """Amplitudes of the harmonics of f0: a glottal source falling with `tilt`, shaped
    by the formants and faded out towards `top` Hz (no harsh highs, no aliasing)."""
    amps = []
    k = 1
    while k * f0 < top:
        f = k * f0
        fade = 1.0 if f < 0.75 * top else (top - f) / (0.25 * top)
        amps.append(k ** -tilt * formant_gain(f, shape) * fade)
        k += 1
    return amps


def sing(length, pitch, shapes, level, hiss=None, bright=0.0, vibrato=0.22, seed=1):
    """A sung phrase.

    pitch: (t, Hz) keys, glided in between; shapes: (t, shape) keys, names from SHAPES;
    level: (t, gain) keys for the voice; hiss: (t, gain) keys for breath noise ("h", stops).
    bright lifts the upper formants and flattens the source (0 warm .. 1 bright)."""
    rng = random.Random(seed)
    n = count(length)
    shape_keys = [(t, tuple(v for fm in SHAPES[s] for v in fm)) for t, s in shapes]
    log_keys = [(t, math.log(f)) for t, f in pitch]
    tilt = 1.05 - 0.35 * bright
    top = 4200.0 + 1800.0 * bright
    lift = 5.0 * bright
    rate, wobble = 5.6 + rng.uniform(-0.2, 0.2), rng.uniform(0.0, TWO_PI)
    out = [0.0] * n
    phase = 0.0
    prev = None
    for start in range(0, n, FRAME):
        t = (start + FRAME * 0.5) / RATE
        # Vibrato fades in after the onset, as a singer's does.
        depth = vibrato * min(1.0, max(0.0, (t - 0.07) / 0.12))
        f0 = math.exp(track(log_keys, t)) * 2.0 ** (depth * math.sin(TWO_PI * rate * t + wobble) / 12.0)
        flat = track(shape_keys, t)
        shape = [(flat[j], flat[j + 1], flat[j + 2] + (lift if j >= 6 else 0.0)) for j in range(0, 12, 3)]
        amps = harmonic_amps(f0, shape, tilt, top)
        g = track(level, t)
        amps = [a * g for a in amps]
        if prev is None:
            prev = amps
        m = max(len(amps), len(prev))
        amps += [0.0] * (m - len(amps))
        prev += [0.0] * (m - len(prev))
        step = TWO_PI * f0 / RATE
        for i in range(start, min(n, start + FRAME)):
            u = (i - start) / FRAME
            phase += step
            v = 0.0
            for k in range(m):
                a = prev[k] + (amps[k] - prev[k]) * u
                if a:
                    v += a * math.sin((k + 1) * phase)
            out[i] = v
        prev = amps
    peak = max(abs(v) for v in out) or 1.0
    # Breath: band-limited noise, always a trace of it, more where hiss asks.
    air = bandpass(noise(length, rng), 2400.0, 0.7)
    for i in range(n):
        t = i / RATE
        h = track(hiss, t) if hiss else 0.0
        out[i] += peak * air[i] * (0.012 * track(level, t) + h)
    return out


def syllable(consonant, vowel, length, at=0.0, end_vowel=None):
    """Shape, level and hiss keys for one sung syllable such as "la", "na", "da", "oh".

    at shifts the keys (for phrases of several syllables); end_vowel glides the vowel
    there over the last third (o -> u for "oh", e -> i for "hey")."""
    end = end_vowel or vowel
    tail = [(at + length * 0.62, vowel), (at + length, end)]
    if consonant == "l":
        shapes = [(at, "l"), (at + 0.04, "l"), (at + 0.085, vowel)] + tail
        level = [(at, 0.55), (at + 0.045, 0.6), (at + 0.085, 1.0)]
        hiss = [(at, 0.0)]
    elif consonant == "n":
        shapes = [(at, "n"), (at + 0.05, "n"), (at + 0.085, vowel)] + tail
        level = [(at, 0.5), (at + 0.05, 0.5), (at + 0.08, 1.0)]
        hiss = [(at, 0.0)]
    elif consonant == "d":
        # A voiced stop: a quiet murmur, a short burst on release, then the vowel.
        shapes = [(at, "d"), (at + 0.015, "d"), (at + 0.055, vowel)] + tail
        level = [(at, 0.22), (at + 0.014, 0.25), (at + 0.024, 1.0)]
        hiss = [(at, 0.0), (at + 0.013, 0.0), (at + 0.016, 0.35), (at + 0.028, 0.0)]
    elif consonant == "h":
        shapes = [(at, vowel)] + tail
        level = [(at, 0.0), (at + 0.035, 0.05), (at + 0.06, 1.0)]
        hiss = [(at, 0.0), (at + 0.012, 0.3), (at + 0.045, 0.22), (at + 0.07, 0.0)]
    elif consonant == "y":
        # The "y" of "yeah" is a quick glide from i.
        shapes = [(at, "i"), (at + 0.05, "i"), (at + 0.13, "e"), (at + 0.24, vowel)] + tail[1:]
        level = [(at, 0.6), (at + 0.06, 1.0)]
        hiss = [(at, 0.0)]
    else:
        shapes = [(at, vowel)] + tail
        level = [(at, 1.0)]
        hiss = [(at, 0.0)]
    return shapes, level, hiss


def scooped(f, length, at=0.0, scoop=-0.7, fall=-0.25):
    """Pitch keys for one held note: slides up into it, sags a little at the end."""
    return [(at, semitones(f, scoop)), (at + 0.055, f), (at + length * 0.75, f),
            (at + length, semitones(f, fall))]


# The tap tune: eight notes of C major pentatonic up and back down, so that eight taps in a
# row sing a phrase and the ninth starts it again from the tonic.
TAP_TUNE = [("l", "a", "C4", 0.30), ("l", "a", "D4", 0.28), ("n", "a", "E4", 0.30), ("d", "a", "G4", 0.28),
            ("", "o", "A4", 0.34), ("d", "a", "G4", 0.28), ("n", "a", "E4", 0.30), ("l", "a", "D4", 0.32)]


def voice_tap(index, octave=0):
    """One light sung note of the tap tune (octave=-1 for the lower-voiced performers)."""
    consonant, vowel, name, length = TAP_TUNE[index]
    f = note(name) * 2.0 ** octave
    shapes, level, hiss = syllable(consonant, vowel, length, end_vowel="u" if vowel == "o" else None)
    level = level + [(length * 0.7, 1.0), (length, 0.75)]
    s = sing(length, scooped(f, length, scoop=-0.6, fall=-0.2), shapes, level, hiss,
             bright=0.1, seed=100 + index + 10 * octave)
    return smooth_edges(s, 0.025, 0.06)


# --- the ukulele under the shakes ----------------------------------------------------------

# Re-entrant G-C-E-A ukulele voicings, strings in strumming order.
CHORDS = {
    "C": ("G4", "C4", "E4", "C5"),
    "Am": ("A4", "C4", "E4", "A4"),
    "F": ("A4", "C4", "F4", "A4"),
    "G": ("G4", "D4", "G4", "B4"),
}


def pluck(f, length, rng, pos=0.22):
    """A plucked nylon string: harmonics set by where it is plucked, the high ones dying first."""
    n = count(length)
    out = [0.0] * n
    k = 1
    while k * f < 5000.0:
        amp = abs(math.sin(k * math.pi * pos)) / k ** 1.4
        tau = 0.9 / (1.0 + 0.35 * k ** 1.3)
        w = TWO_PI * k * f * (1.0 + 0.0004 * k * k) / RATE
        decay = math.exp(-1.0 / (tau * RATE))
        e = amp
        ph = rng.uniform(0.0, TWO_PI)
        for i in range(n):
            out[i] += e * math.sin(ph + w * i)
            e *= decay
        k += 1
    # The pick itself: a few milliseconds of soft noise.
    pick = lowpass(noise(0.006, rng), 3000.0)
    for i, v in enumerate(pick):
        out[i] += 0.15 * v * (1.0 - i / len(pick))
    return smooth_edges(out, 0.002, 0.01)


def strum(chord, length, rng, spread=0.013):
    """A down-strum of the chord: strings a few milliseconds apart, later ones a bit softer."""
    out = [0.0] * count(length)
    for j, name in enumerate(CHORDS[chord]):
        mix(out, pluck(note(name), length - j * spread, rng), at=j * spread, gain=1.0 - 0.08 * j)
    return out[:count(length)]


# --- the shakes: brighter flourishes over a strum ------------------------------------------

def phrase(length, parts, bright, seed):
    """Several syllables sung as one breath: parts are (consonant, vowel, start, length,
    pitch keys, end vowel)."""
    shapes, level, hiss, pitch = [], [], [], []
    for consonant, vowel, at, dur, keys, end in parts:
        s, l, h = syllable(consonant, vowel, dur, at=at, end_vowel=end)
        shapes += s
        # Each syllable dips to a breath at its end, so two of them are heard as two.
        level += l + [(at + dur * 0.7, 1.0), (at + dur - 0.02, 0.35)]
        hiss += h
        pitch += keys
    for keys in (shapes, level, hiss, pitch):
        keys.sort(key=lambda kv: kv[0])
    return sing(length, pitch, shapes, level, hiss, bright=bright, vibrato=0.3, seed=seed)


def voice_shake(index):
    """One "yeah!"/"hey!" flourish with its ukulele chord (I-vi-IV-V over the four)."""
    G4, A4, C5, D5, E4 = note("G4"), note("A4"), note("C5"), note("D5"), note("E4")
    if index == 0:   # "yeah!": up into A4, a wide fall at the end
        length, chord = 0.62, "C"
        parts = [("y", "a", 0.0, 0.62,
                  [(0.0, E4), (0.09, A4), (0.42, A4), (0.62, semitones(A4, -5))], None)]
    elif index == 1:  # "hey!": bright and short on C5
        length, chord = 0.52, "Am"
        parts = [("h", "e", 0.0, 0.52, scooped(C5, 0.52, scoop=-2.0, fall=-1.0), "i")]
    elif index == 2:  # "oh-yeah!": a pickup on G4, then up to C5
        length, chord = 0.68, "F"
        parts = [("", "o", 0.0, 0.2, scooped(G4, 0.2, scoop=-0.8, fall=0.0), "u"),
                 ("y", "a", 0.2, 0.48,
                  [(0.2, A4), (0.28, C5), (0.5, C5), (0.68, semitones(C5, -3))], None)]
    else:             # "hey-hey!": G4 then up to D5
        length, chord = 0.64, "G"
        parts = [("h", "e", 0.0, 0.22, scooped(G4, 0.22, scoop=-1.0, fall=0.0), "i"),
                 ("h", "e", 0.25, 0.39, scooped(D5, 0.39, at=0.25, scoop=-1.5, fall=-1.5), "i")]
    rng = random.Random(200 + index)
    voice = phrase(length, parts, bright=0.85, seed=300 + index)
    uke = strum(chord, length, rng)
    gain = 0.45 * max(abs(v) for v in voice) / max(abs(v) for v in uke)
    out = mix(voice, uke, gain=gain)
    return smooth_edges(out[:count(length)], 0.008, 0.08)


# --- effects -----------------------------------------------------------------------------

COIN_RING = ((1.0, 1.0, 0.09), (1.59, 0.5, 0.06), (2.26, 0.3, 0.04), (2.9, 0.15, 0.03))


def bell(length, f, rng, ratios=COIN_RING, attack=0.001):
    """A small metallic ring: inharmonic partials (ratio, gain, decay seconds)."""
    out = [0.0] * count(length)
    for ratio, amp, tau in ratios:
        if f * ratio < 8000.0:
            mix(out, partial(length, f * ratio * (1.0 + rng.uniform(-0.003, 0.003)), amp, tau, attack=attack))
    return out


def coin():
    """Two coins touching: a clink and a higher one right after."""
    rng = random.Random(11)
    out = silence(0.36)
    mix(out, bell(0.3, 1900.0, rng))
    mix(out, bell(0.27, 2550.0, rng), at=0.085, gain=0.85)
    tick = smooth_edges(bandpass(noise(0.004, rng), 4500.0, 1.5), 0.0005, 0.002)
    mix(out, tick, gain=0.6)
    mix(out, tick, at=0.085, gain=0.5)
    return smooth_edges(out[:count(0.36)], 0.001, 0.03)


def upgrade():
    """A bought upgrade: three bells climbing a major chord, then a bright sparkle on top."""
    rng = random.Random(23)
    out = silence(0.62)
    for k, (f, at) in enumerate(((note("C6"), 0.0), (note("E6"), 0.07), (note("G6"), 0.14))):
        mix(out, bell(0.42, f, rng), at=at, gain=0.8 + 0.1 * k)
    mix(out, bell(0.4, note("C7"), rng), at=0.22, gain=0.55)
    sparkle = smooth_edges(bandpass(noise(0.12, rng), 7000.0, 2.0), 0.004, 0.08)
    mix(out, sparkle, at=0.22, gain=0.25)
    return smooth_edges(out[:count(0.62)], 0.001, 0.08)


def button():
    """A soft pop: a round tone dropping an octave in a few milliseconds."""
    out = partial(0.09, 560.0, 1.0, 0.022, attack=0.003, glide=lambda t: 0.5 + 0.5 * math.exp(-t / 0.018))
    mix(out, partial(0.09, 1120.0, 0.15, 0.01, attack=0.003, glide=lambda t: 0.5 + 0.5 * math.exp(-t / 0.018)))
    return smooth_edges(lowpass(out, 2500.0), 0.002, 0.02)


def brass(length, f, rng, level=1.0):
    """A bright brass-like note: harmonics open up during the attack, a little vibrato."""
    n = count(length)
    out = [0.0] * n
    detune = 1.0 + rng.uniform(0.0015, 0.003)
    for voice_f in (f, f * detune):
        phase = rng.uniform(0.0, TWO_PI)
        for i in range(n):
            t = i / RATE
            vib = 1.0 + 0.004 * math.sin(TWO_PI * 5.5 * t) * min(1.0, t / 0.2)
            phase += TWO_PI * voice_f * vib / RATE
            # Brightness: a few harmonics at first, more once the note speaks.
            b = 1.0 + 2.2 * min(1.0, t / 0.05)
            v, k = 0.0, 1
            while k * voice_f < 5500.0 and k <= 14:
                v += math.exp(-(k - 1) / b) * math.sin(k * phase)
                k += 1
            out[i] += 0.5 * level * v
    return smooth_edges(out, 0.012, 0.04)


def fever():
    """A rising fanfare: G4 C5 E5 up to a held G5 over a C major chord."""
    rng = random.Random(13)
    out = silence(1.0)
    steps = [("G4", 0.0), ("C5", 0.11), ("E5", 0.22)]
    for name, at in steps:
        mix(out, brass(0.15, note(name), rng), at=at, gain=0.8)
    mix(out, brass(0.67, note("G5"), rng), at=0.33, gain=0.85)
    for name in ("C4", "E4", "G4"):
        mix(out, brass(0.67, note(name), rng), at=0.33, gain=0.32)
    # A little cymbal swish to lift the last chord.
    swish = bandpass(noise(0.4, rng), 6000.0, 1.2)
    swish = smooth_edges([v * math.exp(-i / (0.1 * RATE)) for i, v in enumerate(swish)], 0.002, 0.05)
    mix(out, swish, at=0.33, gain=0.3)
    out = out[:count(1.0)]
    return smooth_edges(lowpass(out, 5000.0), 0.003, 0.22)


def like():
    """A sparkly blip: an upward chirp, then three quick tinkles of C major."""
    rng = random.Random(17)
    out = silence(0.36)
    mix(out, partial(0.09, 880.0, 1.0, 0.04, attack=0.003, glide=lambda t: 2.0 ** min(1.0, t / 0.06)))
    tinkle = ((1.0, 1.0, 0.05), (2.0, 0.25, 0.03), (3.01, 0.08, 0.02))
    for name, at in (("E6", 0.05), ("G6", 0.1), ("C7", 0.15)):
        mix(out, bell(0.2, note(name), rng, ratios=tinkle, attack=0.003), at=at, gain=0.5)
    return smooth_edges(out[:count(0.36)], 0.002, 0.03)


def toot(length, rng):
    """One horn blast: two reedy tones a major third apart, bending up as the air hits."""
    n = count(length)
    out = [0.0] * n
    for f in (note("F4"), note("A4")):
        phase = rng.uniform(0.0, TWO_PI)
        for i in range(n):
            t = i / RATE
            phase += TWO_PI * f * 2.0 ** (-0.5 * math.exp(-t / 0.025) / 12.0) / RATE
            v, k = 0.0, 1
            while k * f < 4500.0:
                v += math.sin(k * phase) / k ** 0.9
                k += 1
            out[i] += v
    return smooth_edges(lowpass(out, 2200.0), 0.012, 0.03)


def horn():
    """The bus horn: toot-toot."""
    rng = random.Random(19)
    out = silence(0.58)
    mix(out, toot(0.18, rng), at=0.01)
    mix(out, toot(0.26, rng), at=0.29)
    return smooth_edges(out[:count(0.58)], 0.002, 0.02)


def drum():
    """A kendang hit: a low "dhung" sliding down from the slap, and the slap itself."""
    rng = random.Random(23)
    length = 0.45
    bend = lambda t: (110.0 + 85.0 * math.exp(-t / 0.03)) / 110.0
    out = partial(length, 110.0, 1.0, 0.16, attack=0.001, glide=bend)
    mix(out, partial(length, 110.0 * 1.52, 0.4, 0.07, attack=0.001, glide=bend))
    mix(out, partial(length, 110.0 * 2.31, 0.18, 0.04, attack=0.001, glide=bend))
    slap = bandpass(noise(0.06, rng), 950.0, 1.2)
    slap = smooth_edges([v * math.exp(-i / (0.012 * RATE)) for i, v in enumerate(slap)], 0.0005, 0.02)
    mix(out, slap, gain=1.2)
    return smooth_edges(out[:count(length)], 0.001, 0.05)


# --- the other performers' voices --------------------------------------------------------

# Each performer sings its own six-note tune for the taps and four flourishes for the shakes:
# (tune of (consonant, vowel, note, seconds), brightness, vibrato depth, breathiness, backing).
# The diva sings high with a wide dangdut vibrato over a kendang, the rocker low and raspy
# over a distorted power chord, Mba Korea high, light and clean over a bell, Mba Korvin warm
# and steady over a frame drum.
PERFORMER_VOICES = {
    1: ([("y", "a", "A4", 0.32), ("l", "a", "C5", 0.3), ("n", "e", "B4", 0.3), ("", "a", "A4", 0.34),
         ("d", "e", "G#4", 0.3), ("l", "a", "E4", 0.36)], 0.35, 0.5, 0.0, "kendang"),
    2: ([("h", "e", "E3", 0.28), ("y", "a", "G3", 0.32), ("h", "e", "A3", 0.28), ("d", "a", "B3", 0.3),
         ("y", "a", "D4", 0.34), ("h", "o", "E4", 0.34)], 0.95, 0.12, 0.08, "power"),
    3: ([("n", "a", "E5", 0.24), ("n", "a", "D5", 0.24), ("l", "a", "B4", 0.26), ("n", "e", "G5", 0.26),
         ("l", "a", "E5", 0.26), ("", "o", "D5", 0.3)], 0.65, 0.1, 0.0, "bell"),
    4: ([("y", "a", "D4", 0.34), ("l", "a", "F4", 0.32), ("", "a", "G4", 0.34), ("l", "i", "A4", 0.32),
         ("y", "a", "G4", 0.32), ("", "u", "F4", 0.38)], 0.05, 0.32, 0.0, "rebana"),
}


def performer_tap(p, index):
    tune, bright, vib, breath, _ = PERFORMER_VOICES[p]
    consonant, vowel, name, length = tune[index]
    f = note(name)
    shapes, level, hiss = syllable(consonant, vowel, length, end_vowel="u" if vowel == "o" else None)
    level = level + [(length * 0.7, 1.0), (length, 0.7)]
    if breath:
        hiss = sorted(hiss + [(length * 0.2, breath), (length * 0.9, breath)], key=lambda kv: kv[0])
    s = sing(length, scooped(f, length, scoop=-1.2 if p == 1 else -0.6, fall=-0.3), shapes, level, hiss,
             bright=bright, vibrato=vib, seed=400 + 20 * p + index)
    return smooth_edges(s, 0.02, 0.06)


def power_chord(f, length, rng):
    """Root, fifth and octave plucked hard and clipped: a small distorted guitar."""
    out = [0.0] * count(length)
    for j, ratio in enumerate((1.0, 1.5, 2.0)):
        mix(out, pluck(f * ratio, length - j * 0.008, rng, pos=0.12), at=j * 0.008)
    peak = max(abs(v) for v in out) or 1.0
    return [math.tanh(3.5 * v / peak) for v in out]


def backing(kind, length, index, rng):
    if kind == "kendang":
        out = drum()
        mix(out, drum(), at=0.22 if index % 2 else 0.3, gain=0.6)
        return out[:count(length)] + [0.0] * max(0, count(length) - len(out))
    if kind == "power":
        return power_chord(note(("E2", "G2", "A2", "D3")[index]), length, rng)
    if kind == "bell":
        out = []
        for k, name in enumerate(("E6", "G6", "B6")):
            mix(out, bell(0.4, note(name), rng), at=0.07 * k, gain=0.6)
        return out
    # rebana: a bright slap with jingles
    out = partial(length, 230.0, 1.0, 0.08, attack=0.001)
    mix(out, smooth_edges([v * math.exp(-i / (0.05 * RATE)) for i, v in enumerate(
        bandpass(noise(0.25, rng), 6500.0, 2.0))], 0.001, 0.02), gain=0.8)
    return out


def performer_shake(p, index):
    tune, bright, vib, breath, kind = PERFORMER_VOICES[p]
    first, second = tune[index % len(tune)], tune[(index + 2) % len(tune)]
    f1, f2 = note(first[2]), semitones(note(second[2]), 12 if p in (2, 4) else 0)
    length = 0.6
    parts = [(first[0], first[1], 0.0, 0.22, scooped(f1, 0.22, scoop=-1.0, fall=0.0), None),
             (second[0] or "h", "a", 0.24, 0.36, scooped(f2, 0.36, at=0.24, scoop=-1.5, fall=-2.0), None)]
    rng = random.Random(500 + 10 * p + index)
    voice = phrase(length, parts, bright=bright, seed=600 + 10 * p + index)
    back = backing(kind, length, index, rng)
    gain = 0.45 * max(abs(v) for v in voice) / (max(abs(v) for v in back) or 1.0)
    out = mix(voice, back, gain=gain)
    return smooth_edges(out[:count(length)], 0.008, 0.08)


# --- more effects: the cockroach, the calendar, the wheel, the driver ----------------------

def slap():
    """A sandal on the floor: a flat smack of noise with a woody thump under it."""
    rng = random.Random(31)
    length = 0.26
    smack = bandpass(noise(length, rng), 1800.0, 0.8)
    smack = [v * math.exp(-i / (0.03 * RATE)) for i, v in enumerate(smack)]
    thump = partial(length, 150.0, 0.8, 0.05, attack=0.001, glide=lambda t: 1.0 + 0.8 * math.exp(-t / 0.01))
    out = mix(smack, thump)
    return smooth_edges(out[:count(length)], 0.0005, 0.04)


def claim():
    """A prize claimed: coins pouring into a jar over a rising bell."""
    rng = random.Random(37)
    out = silence(0.8)
    for k in range(6):
        mix(out, bell(0.3, 1700.0 + 180.0 * k + rng.uniform(-40, 40), rng), at=0.05 * k, gain=0.55)
    for k, name in enumerate(("G5", "C6", "E6")):
        mix(out, bell(0.5, note(name), rng), at=0.3 + 0.08 * k, gain=0.6)
    return smooth_edges(out[:count(0.8)], 0.001, 0.12)


def wheel_tick():
    """One peg of the spinning wheel passing the pointer: a short wooden tick."""
    rng = random.Random(41)
    click = bandpass(noise(0.035, rng), 2600.0, 3.0)
    click = [v * math.exp(-i / (0.006 * RATE)) for i, v in enumerate(click)]
    mix(click, partial(0.035, 900.0, 0.5, 0.008, attack=0.0005))
    return smooth_edges(click, 0.0005, 0.01)


# The driver's shouts: a low, speech-like voice, each falling at its end; one for each of his
# own comments, in their order.
DRIVER_SHOUTS = [
    # "ayo!": let's go
    [("", "a", 0.0, 0.16, "D3", -1.0), ("y", "o", 0.15, 0.3, "G3", -4.0)],
    # "wah-ha!": a laugh
    [("h", "a", 0.0, 0.18, "A3", -1.5), ("h", "a", 0.2, 0.26, "E3", -3.0)],
    # "hei-yo!": a cheer
    [("h", "e", 0.0, 0.2, "F3", 1.0), ("y", "o", 0.2, 0.32, "A3", -5.0)],
    # "oi!": a call to the back of the bus
    [("", "o", 0.0, 0.36, "C3", -3.0)],
    # "i-hiir!": a squeal of delight
    [("", "i", 0.0, 0.14, "A3", 0.0), ("h", "i", 0.14, 0.34, "D4", -6.0)],
    # "wo-yo, wo-yo": egging the singer on
    [("", "o", 0.0, 0.14, "E3", 0.0), ("y", "o", 0.15, 0.16, "G3", -1.0),
     ("", "o", 0.34, 0.14, "E3", 0.0), ("y", "o", 0.49, 0.22, "G3", -4.0)],
]


def driver_shout(index):
    parts = []
    length = 0.0
    for consonant, vowel, at, dur, name, fall in DRIVER_SHOUTS[index]:
        f = note(name)
        end = "u" if vowel == "o" and len(DRIVER_SHOUTS[index]) > 1 else ("i" if vowel in "eo" else None)
        parts.append((consonant, vowel, at, dur, scooped(f, dur, at=at, scoop=1.5, fall=fall), end))
        length = max(length, at + dur)
    s = phrase(length, parts, bright=0.6, seed=500 + index)
    return smooth_edges(s, 0.01, 0.06)


# --- the clip list -----------------------------------------------------------------------

def clips():
    """Name -> (builder, peak dB). voice_pP_* are performer P's own tune and flourishes."""
    table = {}
    for i in range(len(TAP_TUNE)):
        table["voice_tap_%d" % (i + 1)] = (lambda i=i: voice_tap(i), PEAK_DB)
    for i in range(4):
        table["voice_shake_%d" % (i + 1)] = (lambda i=i: voice_shake(i), PEAK_DB)
    for p in sorted(PERFORMER_VOICES):
        for i in range(len(PERFORMER_VOICES[p][0])):
            table["voice_p%d_tap_%d" % (p, i + 1)] = (lambda p=p, i=i: performer_tap(p, i), PEAK_DB)
        for i in range(4):
            table["voice_p%d_shake_%d" % (p, i + 1)] = (lambda p=p, i=i: performer_shake(p, i), PEAK_DB)
    table.update({"coin": (coin, PEAK_DB), "button": (button, SOFT_PEAK_DB), "fever": (fever, PEAK_DB),
                  "like": (like, PEAK_DB), "horn": (horn, PEAK_DB), "drum": (drum, PEAK_DB),
                  "upgrade": (upgrade, PEAK_DB)})
    table.update({"slap": (slap, PEAK_DB), "claim": (claim, PEAK_DB), "wheel_tick": (wheel_tick, SOFT_PEAK_DB)})
    for i in range(len(DRIVER_SHOUTS)):
        table["driver_%d" % (i + 1)] = (lambda i=i: driver_shout(i), PEAK_DB)
    table.update(__import__("minigame_one_sounds").clips())
    table.update(arisan_sounds.clips())
    table.update(minigame_two_sounds.clips(sys.modules[__name__]))
    table.update(__import__("wheel_sounds").clips())
    return table


def music_tracks():
    """Name -> builder of the background loops (levelled as music, not as effects)."""
    return music.tracks(sys.modules[__name__])


# --- loudness ----------------------------------------------------------------------------

def limit(s, ceiling):
    """A soft knee under the ceiling: loud peaks are rounded off, never cut."""
    knee = 0.6 * ceiling
    span = ceiling - knee
    out = []
    for v in s:
        a = abs(v)
        if a > knee:
            a = knee + span * math.tanh((a - knee) / span)
        out.append(math.copysign(a, v))
    return out


def level(s, is_music=False, peak_db=PEAK_DB):
    """Brings a clip to the loudness of its kind, then keeps its peaks under the ceiling."""
    if not s or max(abs(v) for v in s) == 0:
        return s
    if is_music:
        now = math.sqrt(sum(v * v for v in s) / len(s))
        target = MUSIC_RMS_DB
    else:
        now = loudest(s)
        target = SOFT_LOUD_DB if peak_db < PEAK_DB else EFFECT_LOUD_DB
    k = 10.0 ** (target / 20.0) / now
    return limit([v * k for v in s], 10.0 ** (min(peak_db, PEAK_DB) / 20.0))


def write_wav(path, samples):
    ints = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))


def read_wav(path):
    """(channels, sample width, rate, samples in -1..1) of a 16-bit WAV."""
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(n)
    if width != 2:
        return ch, width, rate, []
    return ch, width, rate, [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]


def check(folder):
    """Prints every clip's format, length, size, peak and RMS; returns False on a bad file."""
    ok = True
    total = 0
    print("%-20s %5s %6s %7s %8s %8s %8s" % ("clip", "Hz", "sec", "bytes", "peak dB", "RMS dB", "50ms dB"))
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".wav", ".ogg")):
            continue
        path = os.path.join(folder, name)
        size = os.path.getsize(path)
        total += size
        try:
            if name.endswith(".ogg"):
                with tempfile.TemporaryDirectory() as tmp:
                    wav = os.path.join(tmp, "clip.wav")
                    subprocess.run(["sox", path, "-b", "16", wav], check=True)
                    ch, width, rate, s = read_wav(wav)
            else:
                ch, width, rate, s = read_wav(path)
        except (wave.Error, EOFError, struct.error) as e:
            print("%-20s unreadable: %s" % (name, e))
            ok = False
            continue
        if ch != 1 or width != 2 or not s:
            print("%-20s not 16-bit mono (%d channels, %d bytes a sample)" % (name, ch, width))
            ok = False
            continue
        peak = max(abs(v) for v in s)
        rms = math.sqrt(sum(v * v for v in s) / len(s))
        print("%-20s %5d %6.3f %7d %8.1f %8.1f %8.1f" % (name, rate, len(s) / rate, size, db(peak), db(rms),
                                                         db(loudest(s))))
    print("%-20s %5s %6s %7d" % ("total", "", "", total))
    return ok


def write_ogg(path, samples):
    """Encodes through a temporary WAV; the fixed serial makes the same sound the same bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "clip.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "--serial", "1", "-o", path, wav], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=AUDIO)
    ap.add_argument("--only", nargs="*", help="names or name prefixes to rewrite")
    ap.add_argument("--check", action="store_true", help="only list the clips already in --out")
    a = ap.parse_args()
    if not a.check:
        os.makedirs(a.out, exist_ok=True)
        jobs = [(n, b, p, False) for n, (b, p) in clips().items()]
        jobs += [(n, b, PEAK_DB, True) for n, b in music_tracks().items()]
        for name, build, peak, is_music in jobs:
            if a.only and not any(name.startswith(o) for o in a.only):
                continue
            write_ogg(os.path.join(a.out, name + ".ogg"), level(build(), is_music, peak))
            old = os.path.join(a.out, name + ".wav")
            if os.path.exists(old):
                os.remove(old)  # the encoded clip replaces it
    raise SystemExit(0 if check(a.out) else 1)


if __name__ == "__main__":
    main()
