# The golden-image comparison the end-to-end cases share (sourced by them).
golden=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../data/golden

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
