"""Load on loopback, for each backend: 50 concurrent clients, each from an address of its own,
mix uploads, lists, downloads and ratings for a while; half-way the server is killed with
SIGKILL and started again on the same storage while the clients go on. Afterwards every
acknowledged write must be there: every acknowledged upload listed, every counted rating and
every delivered download in the puzzle's totals. A request that was in flight when the server
died may or may not have been kept; the totals must lie between the acknowledged count and that
count plus the requests in flight. Throughput and latency percentiles are printed; no timing is
asserted.

usage: test_load.py SERVER_PROGRAM GAME_DIR [SECONDS]   (default 20 per backend)"""

import http.client
import os
import random
import shutil
import sys
import tempfile
import threading
import time
from collections import defaultdict

import exchange_harness as h

CLIENTS = 50
KINDS = ("upload", "list", "download", "rate")
WEIGHTS = (10, 35, 30, 25)


class Ledger:
    """What the clients know: acknowledged writes, and writes whose answer never came."""

    def __init__(self):
        self.lock = threading.Lock()
        self.uploads = {}              # owner tag -> id, acknowledged
        self.uploads_unsure = set()    # owner tags sent without an answer
        self.ratings = defaultdict(lambda: [0, 0])         # id -> [sum, count] counted by the server
        self.ratings_unsure = defaultdict(lambda: [0, 0])  # id -> [sum, count] in flight
        self.downloads = defaultdict(int)
        self.downloads_unsure = defaultdict(int)
        self.latency = defaultdict(list)   # kind -> milliseconds of answered requests
        self.refused = defaultdict(int)    # kind -> answers other than 200
        self.not_sent = 0                  # the server was down at connect time
        self.busy = 0                      # uploads answered "busy" while the solver had a queue
        self.known_ids = []


def percentile(values, p):
    if not values:
        return 0.0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


class Client(threading.Thread):
    # Answers that say the request may or may not have been done (a balancer's "bad gateway"
    # when the instance behind it died mid-request); none when the client talks to the server.
    unsure_statuses = ()

    def __init__(self, number, server, ledger, stop_at, levels):
        super().__init__(daemon=True)
        self.number, self.server, self.ledger, self.stop_at = number, server, ledger, stop_at
        self.source = "127.0.1.%d" % (number + 1)
        self.random = random.Random(number)
        self.levels = levels
        self.uploads = 0
        self.rated = set()
        self.errors = []

    def post(self, path, fields):
        """(status, body), or ("down", None) when nothing was sent, or ("lost", None) when the
        request went out and no whole answer came back."""
        body, content_type = h.game_form(fields)
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30,
                                                source_address=(self.source, 0))
        try:
            connection.connect()
        except OSError:
            connection.close()
            return "down", None
        try:
            connection.request("POST", "/tidewick/" + path, body, {"Content-Type": content_type})
            response = connection.getresponse()
            return response.status, response.read()
        except (OSError, http.client.HTTPException):
            return "lost", None
        finally:
            connection.close()

    def run(self):
        try:
            while time.monotonic() < self.stop_at:
                kind = self.random.choices(KINDS, WEIGHTS)[0]
                with self.ledger.lock:
                    ids = list(self.ledger.known_ids)
                if kind in ("download", "rate") and not ids:
                    kind = "upload"
                self.step(kind, ids)
        except Exception as error:  # a fault of the test itself must show
            self.errors.append(repr(error))

    def step(self, kind, ids):
        ledger = self.ledger
        started = time.monotonic()
        if kind == "upload":
            self.uploads += 1
            level = self.random.randrange(len(self.levels))
            tag = "c%d-%d-L%d" % (self.number, self.uploads, level)
            status, reply = self.post("upload_puzzle.php",
                                      [("owner", tag), ("owner_desc", "load"),
                                       ("file", self.levels[level], "Puzzle\\cache.tmp")])
        elif kind == "list":
            status, reply = self.post("download_puzzle.php",
                                      [("type", str(self.random.randrange(3))), ("offset", "0"), ("count", "20")])
        elif kind == "download":
            pid = self.random.choice(ids)
            status, reply = self.post("getpuzzlefile.php", [("file", str(pid))])
        else:
            pid = self.random.choice(ids)
            rating = self.random.randint(1, 5)
            status, reply = self.post("rate_puzzle.php", [("fileid", str(pid)), ("rate", str(rating))])
        elapsed = (time.monotonic() - started) * 1000.0
        if status in self.unsure_statuses and b"[TOKEN]" not in (reply or b""):
            status = "lost"  # the balancer's own answer, not the server's
        with ledger.lock:
            if status == "down":
                ledger.not_sent += 1
                time.sleep(0.02)
                return
            if status != "lost":
                ledger.latency[kind].append(elapsed)
            if kind == "upload" and status == 503:
                ledger.busy += 1  # told to come back later: not stored, and nothing to check
                return
            if status not in (200, "lost"):
                ledger.refused[kind] += 1
                return
            if kind == "upload":
                if status == "lost":
                    ledger.uploads_unsure.add(tag)
                else:
                    pid_new = int(h.tokenize(h.token_section(reply))[0])
                    ledger.uploads[tag] = pid_new
                    ledger.known_ids.append(pid_new)
            elif kind == "download":
                if status == "lost":
                    ledger.downloads_unsure[pid] += 1
                elif len(reply) >= 520:
                    ledger.downloads[pid] += 1
                else:
                    self.errors.append("download %d gave %d bytes" % (pid, len(reply)))
            elif kind == "rate":
                if status == "lost":
                    ledger.ratings_unsure[pid][0] += rating
                    ledger.ratings_unsure[pid][1] += 1
                elif h.token_section(reply).strip() == b"1":
                    ledger.ratings[pid][0] += rating
                    ledger.ratings[pid][1] += 1


def all_entries(server):
    """Every stored puzzle, through the newest list page by page."""
    entries, offset = [], 0
    while True:
        status, reply = server.post("download_puzzle.php", [("type", "0"), ("offset", str(offset)), ("count", "20")])
        assert status == 200, reply
        page = h.list_entries(reply)
        entries += page
        if len(page) < 20:
            return entries
        offset += 20


def check_ledger(entries, ledger, notes):
    """Failures where the stored puzzles disagree with what the clients were told."""
    failures = []
    for tag, pid in ledger.uploads.items():
        if pid not in entries or entries[pid]["owner"] != tag:
            failures.append("acknowledged upload %s (puzzle %d) is not listed" % (tag, pid))
    for entry in entries.values():
        if entry["owner"] not in ledger.uploads and entry["owner"] not in ledger.uploads_unsure:
            failures.append("puzzle %d of %r was never sent" % (entry["id"], entry["owner"]))
        want = notes[int(entry["owner"].rsplit("L", 1)[1])]
        if entry["note"] != want:
            failures.append("puzzle %d has the note %r, not %r" % (entry["id"], entry["note"], want))
    for pid, entry in entries.items():
        low_sum, low_count = ledger.ratings[pid]
        extra_sum, extra_count = ledger.ratings_unsure[pid]
        if not (low_count <= entry["rating_count"] <= low_count + extra_count and
                low_sum <= entry["rating_sum"] <= low_sum + extra_sum):
            failures.append("puzzle %d: ratings %d/%d, acknowledged %d/%d, in flight %d/%d" % (
                pid, entry["rating_sum"], entry["rating_count"], low_sum, low_count, extra_sum, extra_count))
        low, unsure = ledger.downloads[pid], ledger.downloads_unsure[pid]
        if not low <= entry["downloads"] <= low + unsure:
            failures.append("puzzle %d: %d downloads counted, %d delivered, %d in flight" % (
                pid, entry["downloads"], low, unsure))
    return failures


def print_figures(ledger, entries, wall):
    answered = sum(len(v) for v in ledger.latency.values())
    print("answered %d requests: %.0f per second; not sent while down %d; uploads answered busy %d; "
          "lost in flight: %d uploads, %d ratings, %d downloads" % (
              answered, answered / wall, ledger.not_sent, ledger.busy, len(ledger.uploads_unsure),
              sum(c for _, c in ledger.ratings_unsure.values()), sum(ledger.downloads_unsure.values())))
    print("%-9s %7s %8s %8s %8s %8s %8s" % ("request", "count", "refused", "p50 ms", "p90 ms", "p99 ms", "max ms"))
    for kind in KINDS:
        values = ledger.latency[kind]
        print("%-9s %7d %8d %8.1f %8.1f %8.1f %8.1f" % (kind, len(values), ledger.refused[kind],
                                                       percentile(values, 50), percentile(values, 90),
                                                       percentile(values, 99), max(values) if values else 0.0))
    print("stored: %d puzzles, %d ratings counted, %d downloads counted" % (
        len(entries), sum(e["rating_count"] for e in entries.values()),
        sum(e["downloads"] for e in entries.values())), flush=True)


def level_notes(program, game_dir, levels, work):
    """The free text each level gets, from a server of its own (so the load run starts with
    nothing solved)."""
    server = h.ExchangeServer(program, game_dir, ["--data", os.path.join(work, "notes")]).start()
    try:
        notes = []
        for level in levels:
            status, reply = server.post("upload_puzzle.php", [("owner", "notes"), ("owner_desc", ""),
                                                              ("file", level, "Puzzle\\cache.tmp")])
            assert status == 200, reply
            notes.append(h.tokenize(h.token_section(reply))[1])
        return notes
    finally:
        server.stop()


def run_backend(name, program, game_dir, storage_args, seconds, levels, notes, work):
    extra = ["--threads", "16", "--max-connections", "256", "--solve-jobs", "2", "--uploads-per-client", "0"]
    server = h.ExchangeServer(program, game_dir, storage_args, extra, scratch=work).start()
    ledger = Ledger()
    started = time.monotonic()
    stop_at = started + seconds
    clients = [Client(k, server, ledger, stop_at, levels) for k in range(CLIENTS)]
    for client in clients:
        client.start()
    # Half-way: SIGKILL, then the server again on the same storage and port.
    time.sleep(seconds / 2.0)
    killed_pid = server.process.pid
    server.kill()
    down_at = time.monotonic()
    server.start(port=server.port)
    restart_seconds = time.monotonic() - down_at
    for client in clients:
        client.join(seconds + 60)
    wall = time.monotonic() - started
    failures = [e for client in clients for e in client.errors]

    entries = {e["id"]: e for e in all_entries(server)}
    failures += check_ledger(entries, ledger, notes)
    rc = server.stop()
    if rc != 0:
        failures.append("the server ended with %r after SIGTERM" % rc)

    print("\n== %s: %d clients for %.1f s, SIGKILL of process %d at %.1f s, up again after %.2f s" % (
        name, CLIENTS, wall, killed_pid, seconds / 2.0, restart_seconds))
    print_figures(ledger, entries, wall)
    for kind in ("list", "download", "rate"):
        if not ledger.latency[kind]:
            failures.append("no %s request was answered" % kind)
    if any(ledger.refused.values()):
        failures.append("requests refused: %r" % dict(ledger.refused))
    return failures


def main():
    program, game_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    work = tempfile.mkdtemp(prefix="tidewick-exchange-load-")
    failures = []
    # Puzzles with the same units in different places: some take fewer crossings than others.
    levels = [h.fox_hen_grain((a, b, c)) for a in range(3) for b in range(3, 6) for c in range(6, 10)]
    try:
        notes = level_notes(program, game_dir, levels, work)
        failures += ["sqlite: " + f for f in
                     run_backend("sqlite", program, game_dir, ["--data", os.path.join(work, "data")], seconds,
                                 levels, notes, work)]
        missing = h.postgres_missing()
        if missing:
            print(missing, flush=True)
        else:
            cluster = h.PostgresCluster().start()
            try:
                failures += ["postgres: " + f for f in
                             run_backend("postgres", program, game_dir, ["--postgres", cluster.new_database()],
                                         seconds, levels, notes, work)]
            finally:
                cluster.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL", failure)
    print("load test: %s" % ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
