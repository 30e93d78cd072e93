#!/usr/bin/python3
"""Makes FeatherFall's sounds in code, so that nothing is copied from elsewhere.

  snd/pling.wav        the grain pick-up: two quick bell tones, a fifth apart
  snd/bg-slow.wav      the background music: "Henhouse Morning", a slow barnyard tune in G major,
                       25 bars at 100 beats per minute (60 s), made to loop without a seam
  snd/*.ogg            the same as Ogg Vorbis (bg-slow-mono.ogg for the small platforms)

Needs Python 3 with numpy (python3-numpy) and sox (sox, libsox-fmt-base) for the Ogg files. The made
files are committed; run this again after changing it. The output depends on nothing but this file.
"""
import os
import subprocess
import wave

import numpy as np

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "qml", "snd")


def note_hz(name):
    """'G4' -> frequency in Hz (equal temperament, A4 = 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def envelope(n, attack, decay_rate):
    t = np.arange(n) / RATE
    env = np.exp(-t * decay_rate)
    a = max(1, int(attack * RATE))
    env[:a] *= np.linspace(0, 1, a)
    return env


def bell(freq, seconds, decay=6.0):
    t = np.arange(int(seconds * RATE)) / RATE
    tone = np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2.76 * freq * t) + 0.15 * np.sin(2 * np.pi * 5.4 * freq * t)
    return tone * envelope(len(t), 0.002, decay)


def pluck(freq, seconds):
    t = np.arange(int(seconds * RATE)) / RATE
    tone = sum(np.sin(2 * np.pi * k * freq * t) / k ** 1.6 for k in range(1, 6))
    return tone * envelope(len(t), 0.004, 4.5)


def soft_triangle(freq, seconds):
    t = np.arange(int(seconds * RATE)) / RATE
    phase = (t * freq) % 1.0
    tri = 4 * np.abs(phase - 0.5) - 1
    return tri * envelope(len(t), 0.01, 2.5)


def shaker(seconds, seed):
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    noise = rng.uniform(-1, 1, n)
    noise = noise - np.concatenate(([0.0], noise[:-1]))  # brighter: first difference
    return noise * envelope(n, 0.001, 40.0)


def add(track, start_s, sound, gain):
    i = int(round(start_s * RATE))
    if i >= len(track):
        return
    end = min(len(track), i + len(sound))
    track[i:end] += gain * sound[: end - i]


def write_wav(path, samples):
    samples = np.clip(samples, -1.0, 1.0)
    data = (samples * 32000).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def make_pling():
    out = np.zeros(int(0.45 * RATE))
    add(out, 0.0, bell(note_hz("B5"), 0.2, 14), 0.5)
    add(out, 0.07, bell(note_hz("E6"), 0.38, 9), 0.6)
    out[-200:] *= np.linspace(1, 0, 200)
    return out


BEAT = 0.6  # 100 beats per minute
CHORDS = {  # root for the bass, chord tones for the arpeggio
    "G": ("G2", ["G3", "B3", "D4"]),
    "D": ("D2", ["D3", "F#3", "A3"]),
    "Em": ("E2", ["E3", "G3", "B3"]),
    "C": ("C2", ["C3", "E3", "G3"]),
    "Am": ("A2", ["A3", "C4", "E4"]),
}
PROGRESSION = ["G", "D", "Em", "C", "G", "C", "D", "G",
               "Em", "C", "G", "D", "Am", "C", "D", "D",
               "G", "D", "Em", "C", "G", "C", "D", "G", "G"]
# Melody per bar: (beat offset, note, length in beats); None rests.
PHRASE_A = [
    [(0, "B4", 1), (1, "D5", 1), (2, "G5", 1.5), (3.5, "F#5", 0.5)],
    [(0, "E5", 1), (1, "D5", 1), (2, "A4", 2)],
    [(0, "B4", 1), (1, "G4", 0.5), (1.5, "A4", 0.5), (2, "B4", 1), (3, "E5", 1)],
    [(0, "D5", 1.5), (1.5, "C5", 0.5), (2, "E4", 2)],
    [(0, "D4", 0.5), (0.5, "G4", 0.5), (1, "B4", 1), (2, "D5", 1), (3, "B4", 1)],
    [(0, "C5", 1), (1, "E5", 1), (2, "G5", 1), (3, "E5", 1)],
    [(0, "D5", 1), (1, "C5", 0.5), (1.5, "B4", 0.5), (2, "A4", 1), (3, "F#4", 1)],
    [(0, "G4", 3)],
]
PHRASE_B = [
    [(0, "G5", 1), (1, "E5", 1), (2, "B4", 1), (3, "E5", 1)],
    [(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "C5", 1), (3, "G4", 1)],
    [(0, "B4", 0.5), (0.5, "C5", 0.5), (1, "D5", 1), (2, "G5", 2)],
    [(0, "F#5", 1), (1, "E5", 1), (2, "D5", 1), (3, "A4", 1)],
    [(0, "C5", 1), (1, "E5", 1), (2, "A5", 1.5), (3.5, "G5", 0.5)],
    [(0, "E5", 1), (1, "C5", 1), (2, "G4", 2)],
    [(0, "A4", 1), (1, "B4", 1), (2, "C5", 1), (3, "D5", 1)],
    [(0, "F#5", 1), (1, "E5", 0.5), (1.5, "D5", 0.5), (2, "A4", 2)],
]
LAST_BAR = [(0, "G4", 1), (1, "B4", 1), (2, "D5", 1), (3, "D4", 1)]


def make_music():
    bars = len(PROGRESSION)
    total = bars * 4 * BEAT
    track = np.zeros(int(round(total * RATE)) + RATE)  # one second of tail, folded back for the loop
    melody = PHRASE_A + PHRASE_B + PHRASE_A + [LAST_BAR]
    for bar, chord in enumerate(PROGRESSION):
        t0 = bar * 4 * BEAT
        root, tones = CHORDS[chord]
        for beat in (0, 2):
            add(track, t0 + beat * BEAT, soft_triangle(note_hz(root), 1.2 * BEAT), 0.32)
        add(track, t0 + 3 * BEAT, soft_triangle(note_hz(root) * 1.5, 0.8 * BEAT), 0.18)
        for eighth in range(8):
            tone = tones[[0, 1, 2, 1, 0, 1, 2, 1][eighth]]
            add(track, t0 + eighth * BEAT / 2, pluck(note_hz(tone), 0.9 * BEAT), 0.10)
        for eighth in range(1, 8, 2):
            add(track, t0 + eighth * BEAT / 2, shaker(0.12, bar * 8 + eighth), 0.045)
        for offset, name, length in melody[bar]:
            add(track, t0 + offset * BEAT, pluck(note_hz(name), (length + 0.6) * BEAT), 0.30)
            add(track, t0 + offset * BEAT, bell(note_hz(name) * 2, length * BEAT, 5), 0.04)
    n = int(round(total * RATE))
    # Seamless loop: what rings past the end sounds again at the start.
    tail = track[n:]
    track = track[:n]
    track[: len(tail)] += tail
    peak = np.max(np.abs(track))
    return track * (0.85 / peak)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav(os.path.join(OUT, "pling.wav"), make_pling())
    write_wav(os.path.join(OUT, "bg-slow.wav"), make_music())
    for wav, ogg in (("pling.wav", "pling.ogg"), ("bg-slow.wav", "bg-slow.ogg"), ("bg-slow.wav", "bg-slow-mono.ogg")):
        subprocess.run(["sox", os.path.join(OUT, wav), "-C", "3", os.path.join(OUT, ogg)], check=True)
    print("make-sounds: files in", os.path.normpath(OUT), sorted(os.listdir(OUT)))


if __name__ == "__main__":
    main()
