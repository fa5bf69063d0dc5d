#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ (16-bit stereo WAV, 44.1 kHz):
engine_loop.wav (a seamless one-second loop of a four-stroke burble at 55 Hz, pitched up with
rpm while playing), skid_loop.wav (band-passed tyre hiss, seamless), landing_thump.wav (a low
thud), horn.wav (a two-tone horn) and tick.wav (the countdown's short tick in its last seconds).

The tyres' rolling sound on each ground, roll_<ground>.wav, is a seamless 1.5 s loop in mono at
22.05 kHz (small; the mixer converts it as it loads), all of one loudness (RMS), so that the
vehicles' data alone sets how loud each ground is: the dirt road's rumble with loose grit, grass
brushing the tyres, the soft hiss of sand, mud's low squelch and sucking, water's wash and
bubbles, snow's packed crunch, ice's thin hiss, gravel's dense crunch of stones, bare rock's low
rumble with knocks, and scree's crunch sliding into a hiss. Nothing here is recorded: each is filtered
noise, clicks and short tones, seeded so the files come out the same each run."""
import math
import pathlib
import random
import struct
import wave

RATE = 44100
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds"


ROLL_RATE = 22050
ROLL_SECONDS = 1.5


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 * 32767 / peak
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<hh", int(s * scale), int(s * scale)) for s in samples))
    print(f"wrote {OUT / name} ({len(samples) / RATE:.2f} s)")


def engine_loop():
    f0 = 55.0  # one second holds 55 whole cycles, so the loop has no seam
    out = []
    for n in range(RATE):
        t = n / RATE
        s = sum(math.sin(2 * math.pi * f0 * k * t + k * 0.7) / k ** 1.1 for k in range(1, 9))
        s *= 0.75 + 0.25 * math.sin(2 * math.pi * f0 / 2 * t)  # the uneven firing of a four-stroke
        out.append(math.tanh(1.6 * s))
    return out


def band_noise(seconds, low, high, seed):
    rnd = random.Random(seed)
    a_lo, a_hi = math.exp(-2 * math.pi * low / RATE), math.exp(-2 * math.pi * high / RATE)
    lp1 = lp2 = 0.0
    out = []
    for _ in range(int(seconds * RATE)):
        x = rnd.uniform(-1, 1)
        lp1 = a_hi * lp1 + (1 - a_hi) * x   # below the high edge
        lp2 = a_lo * lp2 + (1 - a_lo) * lp1  # the part below the low edge, taken away
        out.append(lp1 - lp2)
    return out


def skid_loop():
    raw = band_noise(1.2, 700, 3200, 7)
    fade = int(0.2 * RATE)
    body = raw[: RATE]
    # Cross-fade the tail into the head so the loop joins smoothly.
    for i in range(fade):
        w = i / fade
        body[i] = body[i] * w + raw[RATE + i] * (1 - w)
    return [s * (0.8 + 0.2 * math.sin(2 * math.pi * 6 * n / RATE)) for n, s in enumerate(body)]


def landing_thump():
    noise = band_noise(0.45, 40, 900, 3)
    out = []
    for n in range(len(noise)):
        t = n / RATE
        out.append(math.exp(-t * 11) * math.sin(2 * math.pi * (70 - 30 * t) * t) + 0.35 * math.exp(-t * 30) * noise[n])
    return out


def horn():
    out = []
    for n in range(int(0.6 * RATE)):
        t = n / RATE
        env = min(1.0, t / 0.02) * min(1.0, (0.6 - t) / 0.05)
        s = sum(math.tanh(3 * math.sin(2 * math.pi * f * t)) for f in (392.0, 494.0))
        out.append(env * s)
    return out


def tick():
    """A short woodblock-like tick: a high tone and its fifth, a sharp attack, gone in 90 ms."""
    out = []
    for n in range(int(0.09 * RATE)):
        t = n / RATE
        env = min(1.0, t / 0.002) * math.exp(-t * 55)
        out.append(env * (math.sin(2 * math.pi * 1320 * t) + 0.45 * math.sin(2 * math.pi * 1980 * t)))
    return out


def write_loop(name, samples, rms=0.2):
    """Mono at ROLL_RATE, scaled to the given RMS and kept inside full scale."""
    level = math.sqrt(sum(s * s for s in samples) / len(samples)) or 1e-9
    scale = rms / level
    peak = max(abs(s) for s in samples) * scale
    if peak > 0.97:
        scale *= 0.97 / peak
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(ROLL_RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))
    print(f"wrote {OUT / name} ({len(samples) / ROLL_RATE:.2f} s)")


class Filter:
    """A one-pole low-pass at `cutoff` Hz; `high` keeps what lies above it instead."""

    def __init__(self, cutoff, rate=ROLL_RATE, high=False):
        self.a = math.exp(-2 * math.pi * cutoff / rate)
        self.y = 0.0
        self.high = high

    def __call__(self, x):
        self.y = self.a * self.y + (1 - self.a) * x
        return x - self.y if self.high else self.y


def band(rnd, n, low, high, order=2):
    """n samples of noise between low and high Hz (each edge `order` poles steep)."""
    lows = [Filter(high) for _ in range(order)]
    highs = [Filter(low, high=True) for _ in range(order)]
    out = []
    for _ in range(n):
        x = rnd.uniform(-1, 1)
        for f in lows + highs:
            x = f(x)
        out.append(x)
    return out


def clicks(rnd, n, per_second, low, high, decay, spread=1.0):
    """Grit: short bursts of band noise at random moments, each at a random strength, dying away
    by `decay` (1/s) and faded to nothing at its end (a burst cut off at a loudness clicks)."""
    out = [0.0] * n
    length = int(min(0.2, 5 / decay) * ROLL_RATE)
    tail = max(1, length // 4)
    grain = band(rnd, length, low, high)
    for k in range(length):
        grain[k] *= math.exp(-k / ROLL_RATE * decay)
        if k >= length - tail:
            grain[k] *= 0.5 + 0.5 * math.cos(math.pi * (k - (length - tail)) / tail)
    for _ in range(int(per_second * n / ROLL_RATE)):
        at, gain = rnd.randrange(n), rnd.uniform(1 - spread, 1) ** 2
        for k, g in enumerate(grain):
            out[(at + k) % n] += gain * g
    return out


def blips(rnd, n, per_second, f_lo, f_hi, seconds, rise):
    """Short tones gliding up by `rise` (mud's sucking, water's bubbles)."""
    out = [0.0] * n
    m = int(seconds * ROLL_RATE)
    for _ in range(int(per_second * n / ROLL_RATE)):
        at, f0, gain = rnd.randrange(n), rnd.uniform(f_lo, f_hi), rnd.uniform(0.3, 1)
        phase = 0.0
        for k in range(m):
            if at + k >= n:
                break
            t = k / m
            phase += 2 * math.pi * f0 * (1 + rise * t) / ROLL_RATE
            out[at + k] += gain * math.sin(phase) * math.sin(math.pi * t) ** 2
    return out


def wobble(rnd, n, rate_hz, depth):
    """A slow random swell of loudness, 1 - depth .. 1."""
    smooth = Filter(rate_hz)
    out = []
    for _ in range(n):
        out.append(smooth(rnd.uniform(0, 1)))
    lo, hi = min(out), max(out)
    return [1 - depth + depth * (v - lo) / max(1e-9, hi - lo) for v in out]


def mix(*layers):
    return [sum(v) for v in zip(*layers)]


def scaled(gain, layer):
    return [gain * v for v in layer]


def seamless(make):
    """Makes ROLL_SECONDS plus a quarter second and folds the tail over the head, so the loop
    joins without a click."""
    n, fade = int(ROLL_SECONDS * ROLL_RATE), int(0.25 * ROLL_RATE)
    raw = make(n + fade)
    body = raw[:n]
    for i in range(fade):
        w = i / fade
        body[i] = body[i] * w + raw[n + i] * (1 - w)
    return body


def roll_road(n):
    rnd = random.Random(101)
    rumble = band(rnd, n, 50, 380)
    grit = clicks(rnd, n, 35, 1800, 5000, 260)
    return mix(rumble, scaled(0.35, grit))


def roll_grass(n):
    rnd = random.Random(102)
    swish = [a * b for a, b in zip(band(rnd, n, 1400, 6000), wobble(rnd, n, 5, 0.8))]
    return mix(scaled(0.6, band(rnd, n, 60, 250)), swish)


def roll_sand(n):
    rnd = random.Random(103)
    hiss = [a * b for a, b in zip(band(rnd, n, 400, 3000), wobble(rnd, n, 3, 0.35))]
    return mix(hiss, scaled(0.4, band(rnd, n, 40, 200)), scaled(0.08, clicks(rnd, n, 60, 2500, 6000, 500)))


def roll_mud(n):
    rnd = random.Random(104)
    squelch = [a * b for a, b in zip(band(rnd, n, 70, 500), wobble(rnd, n, 7, 0.85))]
    return mix(squelch, scaled(0.55, blips(rnd, n, 6, 140, 260, 0.07, 1.2)))


def roll_water(n):
    rnd = random.Random(105)
    wash = [a * b for a, b in zip(band(rnd, n, 250, 5000), wobble(rnd, n, 6, 0.75))]
    return mix(wash, scaled(0.35, blips(rnd, n, 14, 500, 1400, 0.03, 0.8)), scaled(0.3, band(rnd, n, 40, 160)))


def roll_snow(n):
    rnd = random.Random(106)
    crunch = clicks(rnd, n, 90, 1500, 7000, 140, spread=0.7)
    return mix(crunch, scaled(0.3, band(rnd, n, 60, 300)))


def roll_ice(n):
    rnd = random.Random(107)
    return mix(band(rnd, n, 3000, 9000), scaled(0.5, band(rnd, n, 40, 180)))


def roll_gravel(n):
    rnd = random.Random(108)
    crunch = clicks(rnd, n, 160, 1200, 5500, 180, spread=0.8)
    return mix(crunch, scaled(0.45, band(rnd, n, 50, 300)))


def roll_rock(n):
    rnd = random.Random(109)
    knocks = clicks(rnd, n, 7, 90, 450, 35, spread=0.6)
    return mix(band(rnd, n, 35, 220), scaled(1.4, knocks), scaled(0.12, clicks(rnd, n, 25, 2000, 5000, 300)))


def roll_scree(n):
    rnd = random.Random(110)
    crunch = clicks(rnd, n, 120, 1000, 4500, 120, spread=0.9)
    slide = [a * b for a, b in zip(band(rnd, n, 600, 3500), wobble(rnd, n, 2.5, 0.7))]
    return mix(crunch, scaled(0.5, slide), scaled(0.4, band(rnd, n, 45, 260)))


ROLLING = {"road": roll_road, "grass": roll_grass, "sand": roll_sand, "mud": roll_mud,
           "water": roll_water, "snow": roll_snow, "ice": roll_ice, "gravel": roll_gravel,
           "rock": roll_rock, "scree": roll_scree}


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write("engine_loop.wav", engine_loop())
    write("skid_loop.wav", skid_loop())
    write("landing_thump.wav", landing_thump())
    write("horn.wav", horn())
    write("tick.wav", tick())
    for ground, make in ROLLING.items():
        write_loop(f"roll_{ground}.wav", seamless(make))
