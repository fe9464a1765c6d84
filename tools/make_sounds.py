#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/ as small WAV files.

Every clip is made from sine, square and triangle tones, filtered noise and envelopes, with a
fixed random seed, so running this again writes the same files byte for byte.

    python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def seconds(n):
    return int(n * RATE)


def sine(freq, t):
    return math.sin(2.0 * math.pi * freq * t)


def square(freq, t):
    return 1.0 if math.fmod(freq * t, 1.0) < 0.5 else -1.0


def triangle(freq, t):
    phase = math.fmod(freq * t, 1.0)
    return 4.0 * abs(phase - 0.5) - 1.0


def envelope(t, length, attack=0.005, release=None):
    """0 -> 1 over the attack, then an exponential fall that reaches silence at `length`."""
    if t < attack:
        return t / attack
    release = release if release is not None else length - attack
    x = (t - attack) / max(release, 1e-6)
    return max(0.0, math.exp(-5.0 * x) * (1.0 - min(x, 1.0)))


class Noise:
    """White noise through a one-pole low-pass filter."""

    def __init__(self, rng, cutoff):
        self.rng = rng
        self.state = 0.0
        self.set_cutoff(cutoff)

    def set_cutoff(self, cutoff):
        self.alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)

    def next(self):
        self.state += self.alpha * (self.rng.uniform(-1.0, 1.0) - self.state)
        return self.state


def click(rng):
    length = 0.04
    return [0.8 * sine(1400, i / RATE) * envelope(i / RATE, length, 0.001)
            for i in range(seconds(length))]


def collect_gem(rng):
    out = []
    for freq, start, length in ((1318.5, 0.0, 0.12), (1975.5, 0.07, 0.22)):
        first = seconds(start)
        for i in range(seconds(length)):
            t = i / RATE
            v = 0.5 * envelope(t, length, 0.002) * (sine(freq, t) + 0.3 * sine(2 * freq, t))
            j = first + i
            while len(out) <= j:
                out.append(0.0)
            out[j] += v
    return out


def hit(rng):
    length = 0.25
    noise = Noise(rng, 1800)
    out = []
    phase = 0.0
    for i in range(seconds(length)):
        t = i / RATE
        freq = 160 * math.exp(-t * 9.0) + 50
        phase += freq / RATE
        thump = math.sin(2 * math.pi * phase) * envelope(t, length, 0.002)
        crack = noise.next() * 3.0 * envelope(t, 0.06, 0.001)
        out.append(0.8 * thump + 0.5 * crack)
    return out


def explosion(rng):
    length = 1.4
    noise = Noise(rng, 900)
    rumble = Noise(rng, 120)
    out = []
    for i in range(seconds(length)):
        t = i / RATE
        noise.set_cutoff(300 + 2500 * math.exp(-t * 4.0))
        body = noise.next() * 2.2 + rumble.next() * 6.0
        out.append(body * envelope(t, length, 0.004))
    return out


def cannon(rng):
    length = 0.7
    noise = Noise(rng, 1500)
    out = []
    phase = 0.0
    for i in range(seconds(length)):
        t = i / RATE
        freq = 110 * math.exp(-t * 6.0) + 40
        phase += freq / RATE
        boom = math.sin(2 * math.pi * phase) * envelope(t, length, 0.003)
        blast = noise.next() * 2.5 * envelope(t, 0.25, 0.001)
        out.append(0.8 * boom + 0.6 * blast)
    return out


def alarm(rng):
    out = []
    beep = 0.14
    for k, freq in enumerate((880, 660, 880, 660)):
        for i in range(seconds(beep)):
            t = i / RATE
            gate = min(1.0, t / 0.004, (beep - t) / 0.01)
            out.append(0.35 * square(freq, t + k * beep) * gate)
    return out


def jetpack_start(rng):
    length = 0.55
    noise = Noise(rng, 400)
    out = []
    for i in range(seconds(length)):
        t = i / RATE
        noise.set_cutoff(400 + 3000 * t / length)
        swell = min(1.0, t / 0.15) * (1.0 - max(0.0, (t - 0.4) / 0.15))
        out.append(noise.next() * 3.0 * swell + 0.15 * sine(90 + 140 * t, t) * swell)
    return out


def jetpack_loop(rng):
    """A steady roar whose end runs into its start, so it loops without a click."""
    length = 1.0
    n = seconds(length)
    fade = seconds(0.1)
    noise = Noise(rng, 1200)
    raw = [noise.next() * 3.0 for _ in range(n + fade)]
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = raw[i] * w + raw[n + i] * (1.0 - w)
    return [0.8 * v for v in out]


def glass(rng):
    length = 0.6
    noise = Noise(rng, 7000)
    partials = [(rng.uniform(2500, 7000), rng.uniform(0.0, 0.2)) for _ in range(9)]
    out = []
    for i in range(seconds(length)):
        t = i / RATE
        v = noise.next() * 1.2 * envelope(t, 0.12, 0.001)
        for freq, start in partials:
            if t >= start:
                v += 0.12 * sine(freq, t) * envelope(t - start, length - start, 0.001)
        out.append(v)
    return out


def win(rng):
    out = []
    note = 0.14
    for k, freq in enumerate((523.25, 659.25, 783.99, 1046.5)):
        length = note if k < 3 else 0.5
        for i in range(seconds(length)):
            t = i / RATE
            out.append(0.45 * envelope(t, length, 0.004) *
                       (triangle(freq, t) + 0.25 * sine(2 * freq, t)))
    return out


def fail(rng):
    out = []
    for k, freq in enumerate((392.0, 329.63, 261.63)):
        length = 0.22 if k < 2 else 0.55
        for i in range(seconds(length)):
            t = i / RATE
            bend = 1.0 - (0.06 * t / length if k == 2 else 0.0)
            out.append(0.45 * envelope(t, length, 0.006) * triangle(freq * bend, t))
    return out


def music_loop(rng):
    """Eight seconds at 120 beats a minute: four bars of bass, chords, kick and hats."""
    beat = 0.5
    n = seconds(16 * beat)
    out = [0.0] * n
    chords = [(220.0, 261.63, 329.63), (174.61, 220.0, 261.63),
              (196.0, 246.94, 293.66), (164.81, 207.65, 246.94)]
    bass = [110.0, 87.31, 98.0, 82.41]

    def add(start, length, fn):
        first = seconds(start)
        for i in range(min(seconds(length), n - first)):
            out[first + i] += fn(i / RATE)

    hats = Noise(rng, 8000)
    hat = [hats.next() for _ in range(seconds(0.05))]
    for bar in range(4):
        root = bar * 4 * beat
        for k in range(4):
            t0 = root + k * beat
            add(t0, beat * 0.9, lambda t, f=bass[bar]: 0.30 * triangle(f, t) *
                envelope(t, beat * 0.9, 0.005))
            add(t0, 0.2, lambda t: 0.5 * math.sin(2 * math.pi * (55 * t + 60 * (1 - math.exp(-t * 30)) / 30)) *
                envelope(t, 0.2, 0.002))
            add(t0 + beat / 2, 0.05, lambda t: 0.25 * hat[min(int(t * RATE), len(hat) - 1)] * 4 *
                envelope(t, 0.05, 0.001))
        for f in chords[bar]:
            add(root, 4 * beat * 0.98, lambda t, f=f: 0.07 * (sine(f, t) + 0.5 * sine(2 * f, t)) *
                min(1.0, t / 0.05, (4 * beat * 0.98 - t) / 0.1))
    return out


SOUNDS = {
    "click.wav": click,
    "collect_gem.wav": collect_gem,
    "hit.wav": hit,
    "explosion.wav": explosion,
    "cannon.wav": cannon,
    "alarm.wav": alarm,
    "jetpack_start.wav": jetpack_start,
    "jetpack_loop.wav": jetpack_loop,
    "glass.wav": glass,
    "win.wav": win,
    "fail.wav": fail,
    "music_loop.wav": music_loop,
}


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = min(1.0, 0.9 / peak)  # no clipping; quiet sounds keep their level
    frames = b"".join(struct.pack("<h", int(round(v * scale * 32767))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        rng = random.Random(name)
        samples = make(rng)
        write(os.path.join(folder, name), samples)
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
