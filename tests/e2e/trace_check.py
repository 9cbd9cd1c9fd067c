#!/usr/bin/env python3
"""Checks an strace log of the game: nothing outside the case's folder is written, and nothing is
read outside it and the system's folders (so no game file leads the game elsewhere).
Usage: trace_check.py CASE_FOLDER TRACE   (prints the first calls that broke this; exit code 1)
"""
import re
import sys

SYSTEM = ("/usr/", "/lib", "/etc/", "/proc/", "/sys/", "/dev/", "/run/", "/var/cache/", "/var/lib/")
WRITTEN_OK = ("/dev/null", "/dev/tty", "/dev/shm/", "/dev/snd/", "/proc/self/")


def main():
    work, trace = sys.argv[1], sys.argv[2]
    bad = []
    for line in open(trace, errors="replace"):
        m = re.search(r'(\w+)\((?:AT_FDCWD|\d+)?,?\s*"([^"]*)"(.*)', line)
        if not m or ("= -1" in line and ("ENOENT" in line or "EEXIST" in line)):
            continue
        call, path, rest = m.groups()
        if not path.startswith("/"):
            continue  # relative to the game folder, the current folder of the game
        writes = call not in ("open", "openat") or re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", rest)
        inside = path.startswith(work + "/") or path == work
        if inside:
            continue
        if path in ("/etc/passwd",) or (writes and not path.startswith(WRITTEN_OK)) or not path.startswith(SYSTEM):
            bad.append(line.strip())
    for line in bad[:20]:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
