#!/usr/bin/env python3
"""Runs a program under an address-space limit and writes its peak resident memory.

Usage: peak_memory.py LIMIT_MB REPORT_FILE PROGRAM ARGS...
  LIMIT_MB     the address space the program may map (RLIMIT_AS), or "none"
  REPORT_FILE  written with the program's peak resident set in kilobytes (its own, from wait4)
Standard input and output pass through; the exit code is the program's (128 + N for signal N).
"""
import os
import resource
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    limit, report, program = sys.argv[1], sys.argv[2], sys.argv[3:]
    pid = os.fork()
    if pid == 0:
        if limit != "none":
            size = int(limit) << 20
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        try:
            os.execvp(program[0], program)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    with open(report, "w") as f:
        f.write(f"{usage.ru_maxrss}\n")
    return os.waitstatus_to_exitcode(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)


if __name__ == "__main__":
    sys.exit(main())
