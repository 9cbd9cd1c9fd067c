#!/usr/bin/env bash
# The real launcher: the closing window headless on its virtual clock (closes after 21 ticks,
# hover and links through a recording xdg-open), the starter mode, and the game's quit starting it.
# Usage: launcher.sh path/to/launcher path/to/tidewick
set -euo pipefail
launcher=$1
game=$2
work=$(mktemp -d)
cleanup() { rm -rf "$work" 2>/dev/null || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
golden=$(cd "$(dirname "$0")" && pwd)/../data/golden
# Compares a screenshot with its golden image, pixel by pixel; TIDEWICK_UPDATE_GOLDEN=1 writes it.
compare_golden() {
  python3 - "$1" "$golden/$2.png" "${TIDEWICK_UPDATE_GOLDEN:-}" <<'PY'
import os, shutil, struct, sys, zlib
def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}[colour]
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return (width, height), [row[x:x + 3] for row in rows for x in range(0, stride, channels)]
shot, reference, update = sys.argv[1:4]
if update == "1" and (not os.path.exists(reference) or pixels(shot) != pixels(reference)):
    shutil.copyfile(shot, reference)
    print("golden image written:", reference)
    sys.exit(0)
if not os.path.exists(reference):
    sys.exit(f"golden image missing: {reference} (run with TIDEWICK_UPDATE_GOLDEN=1 to create it)")
(size, got), (want_size, want) = pixels(shot), pixels(reference)
assert size == want_size, (size, want_size)
differ = sum(1 for a, b in zip(got, want) if a != b)
if differ:
    keep = os.path.join(os.environ.get("TMPDIR", "/tmp"), "tidewick-" + os.path.basename(reference))
    shutil.copyfile(shot, keep)
    sys.exit(f"{differ} pixels differ from {reference} (drawn: {keep})")
PY
}
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$work/bin" "$XDG_CONFIG_HOME/tidewick"
# A recording xdg-open: how many arguments it got and each on its own line.
cat > "$work/bin/xdg-open" <<SH
#!/bin/sh
{ echo "\$#"; for a in "\$@"; do echo "\$a"; done; } >> "$work/opened"
SH
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

settings() {
  printf '[SOFTWARE\\Tidewick]\nSiteBase=string:%s\nSupportAddress=string:help@games.example.org\n' "$1" \
    > "$XDG_CONFIG_HOME/tidewick/settings.ini"
}

# 1. Left alone, the window counts 20 down to 0 and closes on the 21st tick.
settings "https://games.example.org"
out=$("$launcher" -end --headless)
[ "$(grep -c '^tick' <<< "$out")" -eq 21 ] || fail "ticks: $out"
grep -q '^tick 0: This window would automatically close in 0 seconds$' <<< "$out" || fail "no zero: $out"
[ "$(tail -n 2 <<< "$out" | head -n 1)" = "quit 0" ] || fail "did not close on the 21st tick: $out"

# 2. Hover from one button straight onto the other, then a click on each link button.
printf 'move 450 430\nmove 600 430\nmove 500 100\nclick 450 430\nclick 600 430\nwait 5\n' > "$work/script"
out=$("$launcher" -end --headless --script "$work/script")
[ "$(grep -E '^(enter|leave)' <<< "$out" | head -n 4 | tr '\n' ,)" = "enter games,leave games,enter extras,leave extras," ] \
  || fail "hover order: $out"
for _ in $(seq 50); do [ "$(grep -c . "$work/opened" 2>/dev/null || echo 0)" -ge 4 ] && break; sleep 0.1; done
printf '1\nhttps://games.example.org/index.php?genre=casual\n1\nhttps://games.example.org/index.php?page=stuff.htm\n' \
  | cmp -s - "$work/opened" || fail "xdg-open got: $(cat "$work/opened")"

# The window as drawn: the content build's pictures, the wrapped texts and the extras button
# pressed (the games button was hot on the way and is normal again).
printf 'move 450 430\nwait 1\ndown 600 430\nwait 1\nscreenshot %s\n' "$work/window.png" > "$work/shot"
"$launcher" -end --headless --script "$work/shot" > /dev/null
compare_golden "$work/window.png" launcher_window

# 3. A site base that is a file or an option opens nothing and is reported.
for base in 'file:///etc/passwd' '-x'; do
  rm -f "$work/opened"
  settings "$base"
  "$launcher" -end --headless --script "$work/script" > "$work/out" 2> "$work/err"
  sleep 0.3
  [ ! -e "$work/opened" ] || fail "$base reached xdg-open: $(cat "$work/opened")"
  [ "$(grep -c -F -- "no web page opened: the site base \"$base\"" "$work/err")" -eq 2 ] \
    || fail "$base was not reported: $(cat "$work/err")"
done

# 4. Without arguments it starts the game beside it (posix_spawn, no arguments) and ends.
mkdir -p "$work/folder"
cp "$launcher" "$work/folder/launcher"
printf '#!/bin/sh\necho "started with $# arguments" > "%s/started"\n' "$work" > "$work/folder/tidewick"
chmod +x "$work/folder/tidewick"
"$work/folder/launcher"
for _ in $(seq 50); do [ -e "$work/started" ] && break; sleep 0.1; done
[ "$(cat "$work/started" 2>/dev/null)" = "started with 0 arguments" ] || fail "the game was not started"
rm "$work/folder/tidewick"
if "$work/folder/launcher" 2> "$work/err"; then fail "a missing game was reported as success"; fi
grep -q 'cannot start' "$work/err" || fail "a missing game was not reported"

# 5. The game's quit starts the real launcher with -end (headless here), which closes by itself.
rm -f "$XDG_CONFIG_HOME/tidewick/settings.ini"
printf 'wait 2\nquit\n' > "$work/quit"
out=$("$game" --headless --with-launcher --script "$work/quit" 2>&1)
grep -q '^tick 0: This window would automatically close in 0 seconds$' <<< "$out" \
  || fail "the game's quit did not show the closing window: $out"
out=$("$game" --headless --script "$work/quit" 2>&1)
! grep -q '^tick' <<< "$out" || fail "a headless run started the launcher unasked"
echo "ok: launcher"
