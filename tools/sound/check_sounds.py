#!/usr/bin/env python3
"""Checks the generated sounds of a game folder: every effect is a readable 16-bit WAV of the
expected length that starts and ends at silence (or, for loops, runs on from its end into its
start) and peaks below full scale; the story's sounds (won, lost, the fight) lead the mix, each
at least LEAD_DB louder than every voice a unit speaks on hover (the RMS of the loudest 300 ms,
in dB); the tiger's growl has energy above 4 kHz; both pieces of music decode, last at least 90
seconds, stay below full scale and end where they begin.

    check_sounds.py GAME_FOLDER [--oggdec PATH]
"""

import argparse
import array
import math
import os
import statistics
import struct
import subprocess
import sys
import tempfile

# File, shortest and longest length in seconds, loop.
EFFECTS = [
    ("Walk.wav", 0.4, 1.5, True),
    ("Bull.wav", 0.8, 2.5, False),
    ("Cat.wav", 0.4, 1.5, False),
    ("Hay.wav", 0.3, 1.5, False),
    ("Tiger.wav", 0.8, 2.5, False),
    ("Fox.wav", 0.3, 1.5, False),
    ("Dog.wav", 0.3, 1.5, False),
    ("Sheep.wav", 0.5, 2.0, False),
    ("Skunk.wav", 0.4, 2.0, False),
    ("Snake.wav", 0.5, 2.0, False),
    ("Win.wav", 0.8, 3.0, False),
    ("Lost.wav", 1.0, 3.0, False),
    ("Boat.wav", 0.6, 2.5, False),
    ("SnakeWalk.wav", 0.5, 2.0, True),
    ("fight.wav", 0.6, 2.5, False),
    ("cling.wav", 0.3, 1.5, False),
    ("Refused.wav", 0.2, 0.6, False),
]
STORY = ["Win.wav", "Lost.wav", "fight.wav"]
VOICES = ["Bull.wav", "Cat.wav", "Hay.wav", "Tiger.wav", "Fox.wav", "Dog.wav", "Sheep.wav", "Skunk.wav", "Snake.wav"]
LEAD_DB = 2.0
# The tiger's growl: the share of its energy above 4 kHz, in dB, at least this.
BITE = ("Tiger.wav", 4000.0, -30.0)
MUSIC = ["Music1.ogg", "Music2.ogg"]  # in Sound/, the effects in sound/ (as the game spells them)

PEAK_LIMIT = 0.95      # of full scale
EDGE_LIMIT = 0.01      # first and last sample of a one-shot
SEAM_ABSOLUTE = 0.01   # a jump at a loop point this small is never heard
SEAM_RELATIVE = 4.0    # nor one within a few times the usual step around it
MIN_MUSIC_SECONDS = 90.0


def read_wave(path):
    """(rate, channels, samples as floats in [-1, 1) interleaved) of a 16-bit PCM WAV."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    fmt = None
    samples = None
    offset = 12
    while offset + 8 <= len(data):
        chunk, size = data[offset:offset + 4], struct.unpack("<I", data[offset + 4:offset + 8])[0]
        body = data[offset + 8:offset + 8 + size]
        if len(body) < size:
            raise ValueError("chunk %r is cut short" % chunk)
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif chunk == b"data":
            samples = body
        offset += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError("no fmt or data chunk")
    tag, channels, rate, _, align, bits = fmt
    if tag != 1 or bits != 16 or align != 2 * channels:
        raise ValueError("not 16-bit PCM (tag %d, %d bits)" % (tag, bits))
    values = array.array("h")
    values.frombytes(samples[:len(samples) // 2 * 2])
    if sys.byteorder != "little":
        values.byteswap()
    return rate, channels, [v / 32768.0 for v in values]


def channel(samples, channels, index):
    return samples[index::channels]


def seam_problem(x, rate):
    """None when the end runs on into the start without a jump, else a description."""
    jump = abs(x[0] - x[-1])
    window = max(2, int(rate * 0.05))
    around = x[-window:] + x[:window]
    steps = [abs(b - a) for a, b in zip(around, around[1:])]
    usual = statistics.median(steps)
    if jump <= SEAM_ABSOLUTE or jump <= SEAM_RELATIVE * usual:
        return None
    return "jump of %.4f at the loop point (usual step %.4f)" % (jump, usual)


def check_effect(path, shortest, longest, loop):
    rate, channels, samples = read_wave(path)
    problems = []
    if rate != 44100 or channels != 1:
        problems.append("%d Hz, %d channels (want 44100 Hz mono)" % (rate, channels))
    seconds = len(samples) / float(rate * channels)
    if not shortest <= seconds <= longest:
        problems.append("%.2f s long (want %.1f to %.1f)" % (seconds, shortest, longest))
    peak = max(abs(v) for v in samples) if samples else 0.0
    if peak >= PEAK_LIMIT:
        problems.append("peak %.3f reaches full scale" % peak)
    if peak < 0.05:
        problems.append("nearly silent (peak %.3f)" % peak)
    if samples and loop:
        seam = seam_problem(samples, rate)
        if seam:
            problems.append(seam)
    elif samples and (abs(samples[0]) > EDGE_LIMIT or abs(samples[-1]) > EDGE_LIMIT):
        problems.append("starts or ends away from silence (%.3f, %.3f): a click" % (samples[0], samples[-1]))
    return problems


def loudest_level(samples, rate, seconds=0.3):
    """The RMS of the loudest window of a sound (all of it when shorter), in dB of full scale."""
    window = max(1, min(len(samples), int(rate * seconds)))
    squares = [v * v for v in samples]
    total = sum(squares[:window])
    most = total
    for i in range(window, len(squares)):
        total += squares[i] - squares[i - window]
        most = max(most, total)
    return 10.0 * math.log10(max(most / window, 1e-20))


def high_share(samples, rate, cutoff):
    """The energy above cutoff (two second-order high-pass sections) over all of it, in dB."""
    w = 2.0 * math.pi * cutoff / rate
    alpha = math.sin(w) / (2.0 * 0.7071)
    cos_w = math.cos(w)
    a0 = 1.0 + alpha
    b = [(1.0 + cos_w) / 2.0 / a0, -(1.0 + cos_w) / a0, (1.0 + cos_w) / 2.0 / a0]
    a = [-2.0 * cos_w / a0, (1.0 - alpha) / a0]
    x = samples
    for _ in range(2):
        y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
        for v in x:
            out = b[0] * v + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2
            x2, x1, y2, y1 = x1, v, y1, out
            y.append(out)
        x = y
    high = sum(v * v for v in x)
    total = sum(v * v for v in samples)
    return 10.0 * math.log10(max(high, 1e-20) / max(total, 1e-20))


def mix_problems(folder):
    """The mix's order and the tiger's bite; unreadable files are told by the effects' check."""
    levels = {}
    for name in STORY + VOICES:
        try:
            rate, _, samples = read_wave(os.path.join(folder, name))
        except (OSError, ValueError, struct.error):
            continue
        levels[name] = loudest_level(samples, rate)
    problems = []
    for story in STORY:
        for voice in VOICES:
            if story in levels and voice in levels and levels[story] < levels[voice] + LEAD_DB:
                problems.append("%s (%.1f dB) does not lead %s (%.1f dB) by %.0f dB"
                                % (story, levels[story], voice, levels[voice], LEAD_DB))
    name, cutoff, least = BITE
    try:
        rate, _, samples = read_wave(os.path.join(folder, name))
        share = high_share(samples, rate, cutoff)
        if share < least:
            problems.append("%s: %.1f dB of its energy above %.0f Hz, want at least %.0f dB"
                            % (name, share, cutoff, least))
    except (OSError, ValueError, struct.error):
        pass
    return problems


def check_music(path, oggdec):
    with tempfile.TemporaryDirectory() as work:
        decoded = os.path.join(work, "decoded.wav")
        result = subprocess.run([oggdec, "-Q", "-b", "16", "-o", decoded, path], capture_output=True)
        if result.returncode != 0:
            return ["does not decode: %s" % result.stderr.decode(errors="replace").strip()]
        rate, channels, samples = read_wave(decoded)
    problems = []
    seconds = len(samples) / float(rate * channels)
    if seconds < MIN_MUSIC_SECONDS:
        problems.append("%.1f s long (want at least %.0f)" % (seconds, MIN_MUSIC_SECONDS))
    peak = max(abs(v) for v in samples)
    if peak >= PEAK_LIMIT:
        problems.append("peak %.3f reaches full scale" % peak)
    for index in range(channels):
        seam = seam_problem(channel(samples, channels, index), rate)
        if seam:
            problems.append("channel %d: %s" % (index, seam))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--oggdec", default="oggdec")
    args = parser.parse_args()
    failures = 0
    checks = [(os.path.join("sound", entry[0]), lambda p, e=entry: check_effect(p, *e[1:])) for entry in EFFECTS]
    checks += [(os.path.join("Sound", name), lambda p: check_music(p, args.oggdec)) for name in MUSIC]
    for name, check in checks:
        path = os.path.join(args.game, name)
        try:
            problems = check(path) if os.path.isfile(path) else ["missing"]
        except (OSError, ValueError, struct.error) as error:
            problems = ["unreadable: %s" % error]
        for problem in problems:
            print("%s: %s" % (name, problem))
        failures += bool(problems)
    print("%d of %d sound files pass" % (len(checks) - failures, len(checks)))
    mix = mix_problems(os.path.join(args.game, "sound"))
    for problem in mix:
        print("mix: %s" % problem)
    return 1 if failures or mix else 0


if __name__ == "__main__":
    sys.exit(main())
