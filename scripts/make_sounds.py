#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ (16-bit stereo WAV, 44.1 kHz):
engine_loop.wav (a seamless one-second loop of a four-stroke burble at 55 Hz, pitched up with
rpm while playing), skid_loop.wav (band-passed tyre hiss, seamless), landing_thump.wav (a low
thud), horn.wav (a two-tone horn) and tick.wav (the countdown's short tick in its last seconds)."""
import math
import pathlib
import random
import struct
import wave

RATE = 44100
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds"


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


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    write("engine_loop.wav", engine_loop())
    write("skid_loop.wav", skid_loop())
    write("landing_thump.wav", landing_thump())
    write("horn.wav", horn())
    write("tick.wav", tick())
