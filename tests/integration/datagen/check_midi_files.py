"""Reads the generated rhythm and pattern files with an independent MIDI
parser (mido), as a host would, and checks their layout and that every
note they play is mapped in every kit of SetupData.xml (in the plain kits,
every note but the "+" kits' own percussion).

usage: check_midi_files.py BUNDLE_DIR
"""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

import mido

# file number -> (numerator, denominator), from the rhythm catalogue
METERS = {100: (4, 4), 101: (4, 4), 102: (4, 4), 103: (10, 8), 104: (4, 4), 105: (12, 8),
          106: (12, 8), 107: (12, 8), 108: (4, 4), 109: (4, 4), 110: (4, 4), 111: (4, 4),
          112: (7, 8), 113: (4, 4), 114: (6, 8), 115: (4, 4), 116: (2, 4), 117: (4, 4),
          118: (4, 4), 119: (4, 4), 120: (4, 4), 121: (4, 4), 122: (4, 4), 123: (2, 4),
          124: (9, 8), 125: (4, 4), 126: (10, 4), 127: (16, 4), 128: (4, 4), 129: (6, 8),
          130: (4, 4), 131: (4, 4), 132: (6, 8), 133: (3, 4), 134: (4, 4), 135: (13, 4)}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def notes_on(track):
    time, out = 0, []
    for msg in track:
        time += msg.time
        if msg.type == 'note_on' and msg.velocity > 0:
            out.append((time, msg))
    return out


def end_time(track):
    return sum(msg.time for msg in track)


def kit_maps(setup_path):
    root = ET.parse(setup_path).getroot()
    maps = {}
    for m in root.findall('Map'):
        maps[m.findtext('Name')] = {int(n.text) for n in m.iter('Number')}
    return maps


def check_rhythm_file(path, number, used):
    mid = mido.MidiFile(path)
    num, den = METERS[number]
    bar = mid.ticks_per_beat * num * 4 // den
    check(mid.type == 1 and len(mid.tracks) == 49, f"{path.name}: type {mid.type}, {len(mid.tracks)} tracks")
    meta = mid.tracks[0]
    check(not notes_on(meta), f"{path.name}: notes in the first track")
    sigs = [m for m in meta if m.type == 'time_signature']
    check(sigs and (sigs[0].numerator, sigs[0].denominator) == (num, den), f"{path.name}: time signature {sigs}")
    check(any(m.type == 'set_tempo' for m in meta), f"{path.name}: no tempo")
    lengths = {}
    for index, track in enumerate(mid.tracks[1:]):
        hits = notes_on(track)
        name = f"{path.name} track {index + 2}"
        check(hits, f"{name}: empty")
        if not hits:
            continue
        channel = 0 if index < 24 else 1
        check(all(m.channel == channel for _, m in hits), f"{name}: not all on channel {channel + 1}")
        check(len({m.velocity for _, m in hits}) > 1, f"{name}: flat velocities")
        end = end_time(track)
        check(end % bar == 0 and end > 0, f"{name}: end {end} not a whole number of bars")
        check(end - bar < hits[-1][0] < end, f"{name}: last note {hits[-1][0]} not in the last bar of {end}")
        if index >= 24:
            check(end == bar, f"{name}: fill of {end} ticks, bar {bar}")
        used.update(m.note for _, m in hits)
        lengths[index + 1] = (end, sorted((t, m.note, m.velocity) for t, m in hits))
    return lengths


def check_pattern_file(path, number, expected):
    mid = mido.MidiFile(path)
    num, den = METERS[number]
    check(mid.type == 0 and len(mid.tracks) == 1, f"{path.name}: type {mid.type}, {len(mid.tracks)} tracks")
    track = mid.tracks[0]
    sigs = [m for m in track if m.type == 'time_signature']
    check(sigs and (sigs[0].numerator, sigs[0].denominator) == (num, den), f"{path.name}: time signature")
    check(any(m.type == 'set_tempo' for m in track), f"{path.name}: no tempo")
    time, sounding, hits = 0, {}, []
    for msg in track:
        time += msg.time
        if msg.type == 'note_on' and msg.velocity > 0:
            check(msg.channel == 9, f"{path.name}: note on channel {msg.channel + 1}")
            sounding[msg.note] = sounding.get(msg.note, 0) + 1
            hits.append((time, msg.note, msg.velocity))
        elif msg.type == 'note_off' or (msg.type == 'note_on' and msg.velocity == 0):
            sounding[msg.note] = sounding.get(msg.note, 0) - 1
    check(all(v == 0 for v in sounding.values()), f"{path.name}: notes without note-off")
    end, reference = expected
    check(end_time(track) == end, f"{path.name}: ends at {end_time(track)}, pattern is {end}")
    check(sorted(hits) == reference, f"{path.name}: differs from its rhythm file's track")


def main():
    bundle = Path(sys.argv[1])
    data = bundle / 'data'
    maps = kit_maps(data / 'SetupData.xml')
    check(len(maps) == 12, f"{len(maps)} key maps")
    used = set()
    checked = 0
    for number in range(100, 136):
        tracks = check_rhythm_file(data / f"{number}.mid", number, used)
        # All pattern files of the first rhythm and a spread of the others.
        for index in range(1, 49):
            if number == 100 or (number * 7 + index) % 5 == 0:
                check_pattern_file(data / f"{number}{index:02d}.mid", number, tracks.get(index, (0, [])))
                checked += 1
    # A plain kit may leave out only the sounds its "+" kit adds (the
    # patterns double those with sounds every kit has).
    for name, notes in maps.items():
        plus = maps.get(name if name.endswith(' +') else name + ' +', notes)
        missing = used - notes - (plus - notes)
        check(not missing, f"{name}: pattern notes without a key: {sorted(missing)}")
        check(not (used - plus), f"{name}: pattern notes no kit maps: {sorted(used - plus)}")
    print(f"checked 36 rhythm files and {checked} pattern files; {len(used)} distinct pattern notes")
    for f in failures[:40]:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
