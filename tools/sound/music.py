#!/usr/bin/env python3
"""Renders a piece of music written as notes (content/music/*.txt) into a seamless Ogg Vorbis loop.

    music.py render NOTES OUT.ogg --soundfont SF2 --work DIR   notes -> MIDI -> fluidsynth -> loop -> oggenc
    music.py midi NOTES OUT.mid                                 only the MIDI file
    music.py lint NOTES                                         strong-beat melody notes that are not chord tones

The notes format is described at the top of content/music/music1.txt. The loop is made by rendering
the piece once with a few seconds of silence after it and adding that tail (the notes and reverb
ringing on past the end) onto the start, which is what playing the piece over and over sounds like.
Only the standard library is used; fluidsynth and oggenc do the audio work.
"""

import argparse
import array
import os
import re
import struct
import subprocess
import sys

RATE = 44100
TICKS = 480  # MIDI ticks per unit

NOTE_NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
    "dim": (0, 3, 6),
    "6": (0, 4, 7, 9),
}


class NotesError(Exception):
    pass


def parse_pitch(text):
    """'c#4' -> MIDI number (c4 = 60)."""
    name = text[0].lower()
    if name not in NOTE_NAMES:
        raise NotesError("bad note %r" % text)
    i = 1
    pitch = NOTE_NAMES[name]
    while i < len(text) and text[i] in "#b":
        pitch += 1 if text[i] == "#" else -1
        i += 1
    try:
        octave = int(text[i:])
    except ValueError:
        raise NotesError("bad octave in %r" % text)
    return 12 * (octave + 1) + pitch


def parse_chord(text):
    """'F#m7' -> (root pitch class, intervals)."""
    name = text[0].lower()
    if name not in NOTE_NAMES:
        raise NotesError("bad chord %r" % text)
    root = NOTE_NAMES[name]
    rest = text[1:]
    if rest[:1] == "#":
        root, rest = root + 1, rest[1:]
    elif rest[:1] == "b":
        root, rest = root - 1, rest[1:]
    if rest not in QUALITIES:
        raise NotesError("bad chord quality in %r" % text)
    return root % 12, QUALITIES[rest]


def split_token(token):
    """'d5:2' -> ('d5', 2.0); 'd5' -> ('d5', None)."""
    if ":" in token:
        head, length = token.split(":", 1)
        return head, float(length)
    return token, None


class Voice:
    def __init__(self, name, fields):
        self.name = name
        self.program = 0
        self.channel = None
        self.volume = 100
        self.pan = 64
        self.reverb = 40
        self.velocity = 90
        self.low = 48  # lowest note of accompaniment chords
        self.transpose = 0
        self.legato = 0.9
        for key, value in zip(fields[::2], fields[1::2]):
            if not hasattr(self, key):
                raise NotesError("voice %s: unknown field %r" % (name, key))
            setattr(self, key, float(value) if key == "legato" else int(value))


class Piece:
    def __init__(self):
        self.title = ""
        self.tempo = 240  # units per minute
        self.bar = 8  # units per bar
        self.tail = 4.0
        self.voices = {}
        self.patterns = {}
        self.sections = {}
        self.arrangement = []

    def loop_samples(self):
        units = sum(self.sections[name]["bars"] for name, _ in self.arrangement) * self.bar
        samples = units * 60.0 * RATE / self.tempo
        if abs(samples - round(samples)) > 1e-6:
            raise NotesError("tempo %d does not give a whole number of samples" % self.tempo)
        return int(round(samples))


def parse_bars(text, bar, what):
    """Notes separated by '|' -> list of (pitch or None, start, length); checks every bar is full."""
    notes = []
    time = 0.0
    length = 1.0
    bars = [b.split() for b in text.split("|")]
    for index, tokens in enumerate(bars):
        start = time
        for token in tokens:
            head, given = split_token(token)
            if given is not None:
                length = given
            if head in ("r", "-"):
                pitch = None
            elif head == "~":  # tie: lengthen the previous note
                if not notes or notes[-1][0] is None:
                    raise NotesError("%s: tie without a note" % what)
                p, s, l = notes[-1]
                notes[-1] = (p, s, l + length)
                time += length
                continue
            else:
                pitch = parse_pitch(head)
            notes.append((pitch, time, length))
            time += length
        if abs(time - start - bar) > 1e-9:
            raise NotesError("%s: bar %d holds %g units, not %d" % (what, index + 1, time - start, bar))
    return notes, len(bars)


def parse_chords(text, bar, what):
    """'G | C D | ...' -> list of (start, length, root, intervals) and the bar count."""
    chords = []
    bars = [b.split() for b in text.split("|")]
    for index, names in enumerate(bars):
        if not names:
            raise NotesError("%s: empty chord bar %d" % (what, index + 1))
        share = bar / len(names)
        for i, name in enumerate(names):
            root, intervals = parse_chord(name)
            chords.append((index * bar + i * share, share, root, intervals))
    return chords, len(bars)


def load(path):
    piece = Piece()
    section = None
    in_arrange = False
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    # A line starting with a bar line continues the one before it.
    joined = []
    for raw in lines:
        line = re.split(r"(?:^|\s)#", raw, maxsplit=1)[0].strip()  # '#' after a letter is a sharp
        if not line:
            continue
        if line.startswith("|") and joined:
            joined[-1] += " " + line
        else:
            joined.append(line)
    for number, line in enumerate(joined, 1):
        words = line.split()
        key = words[0]
        try:
            if in_arrange:
                name = key
                if name not in piece.sections:
                    raise NotesError("arrange: unknown section %r" % name)
                parts = []
                for word in words[1:]:
                    if "=" in word:
                        voices, source = word.split("=", 1)
                        for voice in voices.split(","):
                            parts.append((voice, "notes", source))
                    elif "@" in word:
                        voice, pattern = word.split("@", 1)
                        parts.append((voice, "pattern", pattern))
                    else:
                        raise NotesError("arrange: bad part %r" % word)
                    if parts[-1][0] not in piece.voices:
                        raise NotesError("arrange: unknown voice %r" % parts[-1][0])
                piece.arrangement.append((name, parts))
            elif key == "title":
                piece.title = line[len("title"):].strip()
            elif key == "tempo":
                piece.tempo = int(words[1])
            elif key == "bar":
                piece.bar = int(words[1])
            elif key == "tail":
                piece.tail = float(words[1])
            elif key == "voice":
                piece.voices[words[1]] = Voice(words[1], words[2:])
            elif key == "pattern":
                piece.patterns[words[1]] = words[2:]
            elif key == "section":
                section = {"name": words[1], "parts": {}, "chords": [], "bars": None}
                piece.sections[words[1]] = section
            elif key == "arrange":
                in_arrange = True
            elif section is not None and key == "chords":
                chords, bars = parse_chords(" ".join(words[1:]), piece.bar, section["name"] + " chords")
                section["chords"] = chords
                set_bars(section, bars)
            elif section is not None:
                notes, bars = parse_bars(" ".join(words[1:]), piece.bar, section["name"] + " " + key)
                section["parts"][key] = notes
                set_bars(section, bars)
            else:
                raise NotesError("unknown line")
        except (NotesError, ValueError, IndexError) as error:
            raise NotesError("%s: line %d (%s): %s" % (path, number, line[:40], error))
    if not piece.arrangement:
        raise NotesError("%s: no arrangement" % path)
    for name, parts in piece.arrangement:
        for voice, kind, source in parts:
            if kind == "notes" and source not in piece.sections[name]["parts"]:
                raise NotesError("%s: section %s has no part %r" % (path, name, source))
            if kind == "pattern" and source not in piece.patterns:
                raise NotesError("%s: unknown pattern %r" % (path, source))
    return piece


def set_bars(section, bars):
    if section["bars"] is None:
        section["bars"] = bars
    elif section["bars"] != bars:
        raise NotesError("section %s: parts of %d and %d bars" % (section["name"], section["bars"], bars))


def chord_at(chords, time):
    for start, length, root, intervals in chords:
        if start - 1e-9 <= time < start + length - 1e-9:
            return root, intervals
    return chords[-1][2], chords[-1][3]


def chord_tone(voice, root, intervals, tone):
    """One pattern tone as MIDI pitches, placed at or above the voice's lowest note."""
    base = voice.low + (root - voice.low) % 12
    if tone == "R":
        return [base]
    if tone == "O":
        return [base + 12]
    if tone == "L":  # the root an octave down
        return [base - 12]
    if tone == "3":
        return [base + intervals[1]]
    if tone == "5":
        return [base + intervals[2]]
    if tone == "5-":  # the fifth below the root
        return [base + intervals[2] - 12]
    if tone == "7":
        return [base + (intervals[3] if len(intervals) > 3 else 12)]
    if tone == "C":
        # Close position starting at the lowest note: the chord in the inversion nearest the low note.
        pitches = []
        for interval in intervals[:3] if len(intervals) == 3 else intervals:
            pitch = voice.low + (root + interval - voice.low) % 12
            pitches.append(pitch)
        return sorted(pitches)
    if tone.isdigit() or tone.startswith("n"):  # a fixed note number (drums)
        return [int(tone.lstrip("n"))]
    raise NotesError("bad pattern tone %r" % tone)


def build_events(piece):
    """Every note of the arrangement: (start unit, length units, channel, pitch, velocity)."""
    channels = {}
    free = [c for c in range(16) if c != 9]
    for voice in piece.voices.values():
        if voice.channel is None:
            voice.channel = free.pop(0)
        channels[voice.name] = voice.channel
    events = []
    offset = 0
    for name, parts in piece.arrangement:
        section = piece.sections[name]
        for voice_name, kind, source in parts:
            voice = piece.voices[voice_name]
            if kind == "notes":
                for pitch, start, length in section["parts"][source]:
                    if pitch is None:
                        continue
                    events.append((offset + start, length * voice.legato, voice.channel, pitch + voice.transpose,
                                   accent(piece, voice, start)))
            else:
                pattern = piece.patterns[source]
                for bar in range(section["bars"]):
                    time = bar * piece.bar
                    for token in pattern:
                        head, length = split_token(token)
                        length = length or 1.0
                        if head not in ("-", "r"):
                            root, intervals = chord_at(section["chords"], time) if section["chords"] else (0, (0,))
                            for tone in head.split("+"):
                                for pitch in chord_tone(voice, root, intervals, tone):
                                    events.append((offset + time, length * voice.legato, voice.channel,
                                                   pitch + voice.transpose, accent(piece, voice, time)))
                        time += length
                    if abs(time - (bar + 1) * piece.bar) > 1e-9:
                        raise NotesError("pattern %s is not one bar long" % source)
        offset += section["bars"] * piece.bar
    return events, offset


def accent(piece, voice, time):
    """Louder on the bar's first beat and a little on its middle, so the metre is felt."""
    position = time % piece.bar
    velocity = voice.velocity
    if abs(position) < 1e-9:
        velocity += 12
    elif abs(position - piece.bar / 2) < 1e-9:
        velocity += 6
    elif abs(position - round(position)) > 1e-9:
        velocity -= 8
    return max(1, min(127, velocity))


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_track(events):
    """events: (tick, order, bytes) -> track chunk."""
    events.sort(key=lambda e: (e[0], e[1]))
    data = bytearray()
    last = 0
    for tick, _, message in events:
        data += var_len(tick - last) + message
        last = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(piece, path):
    events, units = build_events(piece)
    tracks = []
    # Tempo track; a last harmless event after the tail keeps the player (and the renderer) running.
    micro = int(round(60_000_000 / piece.tempo))
    tail_tick = int(round((units + piece.tail * piece.tempo / 60.0) * TICKS))
    tempo = [(0, 0, b"\xff\x51\x03" + micro.to_bytes(3, "big")),
             (tail_tick, 1, b"\xff\x01" + var_len(3) + b"end")]
    tracks.append(midi_track(tempo))
    by_channel = {}
    for start, length, channel, pitch, velocity in events:
        if not 0 <= pitch <= 127:
            raise NotesError("note %d out of range" % pitch)
        on = int(round(start * TICKS))
        off = max(on + 1, int(round((start + length) * TICKS)))
        by_channel.setdefault(channel, []).append((on, 2, bytes([0x90 | channel, pitch, velocity])))
        by_channel.setdefault(channel, []).append((off, 1, bytes([0x80 | channel, pitch, 0])))
    for voice in sorted(piece.voices.values(), key=lambda v: v.channel):
        c = voice.channel
        setup = [(0, 0, bytes([0xB0 | c, 7, voice.volume])), (0, 0, bytes([0xB0 | c, 10, voice.pan])),
                 (0, 0, bytes([0xB0 | c, 91, voice.reverb])), (0, 0, bytes([0xB0 | c, 93, 0]))]
        if c != 9:
            setup.append((0, 0, bytes([0xC0 | c, voice.program])))
        tracks.append(midi_track(setup + by_channel.pop(c, [])))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    with open(path, "wb") as f:
        f.write(header + b"".join(tracks))


def lint(piece):
    """Melody notes on a beat of the bar that are not in the chord: usually a wrong note."""
    problems = 0
    for name, section in piece.sections.items():
        if not section["chords"]:
            continue
        for part, notes in section["parts"].items():
            for pitch, start, length in notes:
                if pitch is None or abs(start - round(start)) > 1e-9:
                    continue
                beat = start % piece.bar
                strong = beat == 0 or (piece.bar % 3 == 0 and beat % 3 == 0) or (piece.bar % 4 == 0 and beat % 2 == 0)
                root, intervals = chord_at(section["chords"], start)
                tones = {(root + i) % 12 for i in intervals}
                if strong and pitch % 12 not in tones and length >= 1:
                    print("%s %s bar %d unit %g: %d not in chord" % (name, part, start // piece.bar + 1, beat, pitch))
                    problems += 1
    return problems


def write_float_wave(path, samples, channels):
    data = samples.tobytes() if sys.byteorder == "little" else swapped(samples)
    header = b"RIFF" + struct.pack("<I", 4 + 26 + 8 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHHH", 18, 3, channels, RATE, RATE * 4 * channels, 4 * channels, 32, 0)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def swapped(samples):
    copy = array.array("f", samples)
    copy.byteswap()
    return copy.tobytes()


def make_loop(raw_path, loop_samples, tail_seconds, peak):
    """The rendered piece cut to one loop, with everything past the end added onto the start."""
    samples = array.array("f")
    with open(raw_path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    frames = len(samples) // 2
    length = loop_samples * 2
    if frames < loop_samples:
        raise NotesError("rendering is shorter than the piece")
    tail = min(frames - loop_samples, int(tail_seconds * RATE))
    loop = samples[:length]
    # The very end of the tail is faded out so the addition stops at silence.
    fade = min(tail, RATE // 2)
    for i in range(tail):
        gain = 1.0 if i < tail - fade else (tail - i) / fade
        loop[2 * i] += samples[length + 2 * i] * gain
        loop[2 * i + 1] += samples[length + 2 * i + 1] * gain
    top = max(max(loop), -min(loop))
    if top > 0:
        scale = peak / top
        loop = array.array("f", (x * scale for x in loop))
    return loop


def render(args):
    piece = load(args.notes)
    os.makedirs(args.work, exist_ok=True)
    stem = os.path.join(args.work, os.path.splitext(os.path.basename(args.out))[0])
    midi, raw, wave = stem + ".mid", stem + ".raw", stem + ".wav"
    write_midi(piece, midi)
    subprocess.run([args.fluidsynth, "-q", "-n", "-i", "-C", "0", "-R", "1", "-g", "0.5", "-r", str(RATE),
                    "-o", "synth.cpu-cores=1", "-o", "synth.polyphony=128", "-T", "raw", "-O", "float",
                    "-E", "little", "-F", raw, args.soundfont, midi],
                   check=True, stdout=subprocess.DEVNULL)
    loop = make_loop(raw, piece.loop_samples(), piece.tail, args.peak)
    write_float_wave(wave, loop, 2)
    os.remove(raw)
    subprocess.run([args.oggenc, "-Q", "-q", str(args.quality), "--serial", "1", "-t", piece.title or "Tidewick",
                    "-o", args.out, wave], check=True)
    os.remove(wave)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("render")
    r.add_argument("notes")
    r.add_argument("out")
    r.add_argument("--soundfont", required=True)
    r.add_argument("--work", required=True)
    r.add_argument("--quality", type=float, default=4)
    r.add_argument("--peak", type=float, default=0.7)
    r.add_argument("--fluidsynth", default="fluidsynth")
    r.add_argument("--oggenc", default="oggenc")
    m = sub.add_parser("midi")
    m.add_argument("notes")
    m.add_argument("out")
    l = sub.add_parser("lint")
    l.add_argument("notes")
    args = parser.parse_args()
    try:
        if args.command == "render":
            render(args)
        elif args.command == "midi":
            write_midi(load(args.notes), args.out)
        else:
            piece = load(args.notes)
            print("%s: %.1f s" % (piece.title, piece.loop_samples() / RATE))
            return 1 if lint(piece) else 0
    except NotesError as error:
        print("music.py: %s" % error, file=sys.stderr)
        return 1
    except subprocess.CalledProcessError as error:
        print("music.py: %s failed (%d)" % (error.cmd[0], error.returncode), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
