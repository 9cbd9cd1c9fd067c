"""Load figures of the exchange server: the load generator of the server tests (10 % uploads,
35 % lists, 30 % downloads, 25 % ratings, each client from a loopback address of its own) at 50
and at 200 clients, on SQLite and on a throwaway PostgreSQL cluster, with no kill. Prints what
was served per second and the share of "busy" answers for each run. A benchmark, not a test:
nothing is asserted.

usage: python3 bench/exchange_load.py build/server/tidewick-exchange build/game [SECONDS]   (default 20)"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "server"))
import exchange_harness as h  # noqa: E402
import test_load  # noqa: E402


def run(program, game_dir, storage_args, clients, seconds, levels, work):
    server = h.ExchangeServer(program, game_dir, storage_args, ["--solve-jobs", "2", "--uploads-per-client", "0"], scratch=work).start()
    ledger = test_load.Ledger()
    stop_at = time.monotonic() + seconds
    started = time.monotonic()
    threads = [test_load.Client(k, server, ledger, stop_at, levels) for k in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(seconds + 60)
    wall = time.monotonic() - started
    server.stop()
    answered = sum(len(v) for v in ledger.latency.values())
    busy = ledger.busy + sum(ledger.refused.values())
    every = [ms for values in ledger.latency.values() for ms in values]
    return answered / wall, 100.0 * busy / max(1, answered), test_load.percentile(every, 99)


def main():
    program, game_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    levels = [h.fox_hen_grain((a, b, c)) for a in range(3) for b in range(3, 6) for c in range(6, 10)]
    work = tempfile.mkdtemp(prefix="tidewick-exchange-bench-")
    cluster = None
    print("%-10s %8s %12s %8s %8s" % ("database", "clients", "served/s", "busy %", "p99 ms"))
    try:
        backends = [("sqlite", lambda n: ["--data", os.path.join(work, "data%d" % n)])]
        if not h.postgres_missing():
            cluster = h.PostgresCluster().start()
            backends.append(("postgres", lambda n: ["--postgres", cluster.new_database()]))
        else:
            print(h.postgres_missing())
        runs = 0
        for name, storage in backends:
            for clients in (50, 200):
                runs += 1
                served, busy, p99 = run(program, game_dir, storage(runs), clients, seconds, levels, work)
                print("%-10s %8d %12.0f %8.1f %8.0f" % (name, clients, served, busy, p99), flush=True)
    finally:
        if cluster:
            cluster.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
