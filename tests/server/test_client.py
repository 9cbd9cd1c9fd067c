"""The game's own exchange client against the exchange server over loopback, on SQLite and on a
throwaway PostgreSQL cluster: runs the client test program once per database.

usage: test_client.py CLIENT_TEST_PROGRAM"""

import os
import shutil
import subprocess
import sys
import tempfile

import exchange_harness as h


def run(program, kind, value):
    env = dict(os.environ, TIDEWICK_EXCHANGE_STORAGE=kind, TIDEWICK_EXCHANGE_STORAGE_VALUE=value,
               SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    print("== the game's client against the server on %s" % ("SQLite" if kind == "--data" else "PostgreSQL"),
          flush=True)
    return subprocess.run([program], env=env).returncode


def main():
    program = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="tidewick-exchange-client-")
    failed = 0
    try:
        failed |= run(program, "--data", os.path.join(work, "data")) != 0
        missing = h.postgres_missing()
        if missing:
            print(missing, flush=True)
        else:
            cluster = h.PostgresCluster().start()
            try:
                failed |= run(program, "--postgres", cluster.new_database()) != 0
            finally:
                cluster.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
