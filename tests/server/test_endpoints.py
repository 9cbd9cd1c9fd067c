"""Every request of the exchange server over loopback, with forms encoded as the game encodes
them, on SQLite and on a throwaway PostgreSQL cluster.

usage: test_endpoints.py SERVER_PROGRAM GAME_DIR"""

import http.client
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import exchange_harness as h

PROGRAM = GAME_DIR = None
CLUSTER = None


def setUpModule():
    global CLUSTER
    if not h.postgres_missing():
        CLUSTER = h.PostgresCluster().start()


def tearDownModule():
    if CLUSTER:
        CLUSTER.stop()


def fixture_game(root):
    """The built game folder seen through links, with unit types of our own added: ten goods that
    eat nothing and an anchor that can never be moved, so that a level of them makes the solver
    search a very large space without an answer."""
    game = os.path.join(root, "game")
    os.makedirs(os.path.join(game, "Template"))
    for entry in os.listdir(GAME_DIR):
        if entry != "Template":
            os.symlink(os.path.join(GAME_DIR, entry), os.path.join(game, entry))
    for entry in os.listdir(os.path.join(GAME_DIR, "Template")):
        os.symlink(os.path.join(GAME_DIR, "Template", entry), os.path.join(game, "Template", entry))
    with open(os.path.join(GAME_DIR, "Template", "Cabbage.puzz"), encoding="cp1252") as source:
        cabbage = source.read()
    for i in range(10):
        with open(os.path.join(game, "Template", "Good%d.puzz" % i), "w", encoding="cp1252") as out:
            out.write(cabbage.replace('"Cabbage"', '"Good%d"' % i))
    lines = cabbage.replace('"Cabbage"', '"Anchor"').split("\n")
    lines[9] = "1 0 0"  # required, not selectable
    with open(os.path.join(game, "Template", "Anchor.puzz"), "w", encoding="cp1252") as out:
        out.write("\n".join(lines))
    return game


def endless_level():
    units = [("Template\\Good%d.puzz" % i, 0, i) for i in range(10)] + [("Template\\Anchor.puzz", 1, 0)]
    return h.level_bytes("Background\\doc4_bot2_meadow.bkf", units)


def upload_fields(owner="Ann", description="", level=None):
    return [("owner", owner), ("owner_desc", description),
            ("file", h.fox_hen_grain() if level is None else level, "Puzzle\\cache.tmp")]


def list_fields(kind, offset="0", count="20"):
    return [("type", str(kind)), ("offset", offset), ("count", count)]


def mail_fields(email="friend@example.org", sendby="Ann", cc="", subject="A puzzle", msg="Try it",
                level=None):
    return [("email", email), ("sendby", sendby), ("cc", cc), ("subject", subject), ("msg", msg),
            ("file", h.fox_hen_grain() if level is None else level, "Puzzle\\cache.tmp")]


class ExchangeTests:
    """The cases, run once per backend by the two classes at the end."""
    backend_kind = None

    def setUp(self):
        if self.backend_kind == "postgres" and not CLUSTER:
            self.skipTest(h.postgres_missing())
        self.work = tempfile.mkdtemp(prefix="tidewick-exchange-test-")
        self.backend = h.Backend(self.backend_kind, self.work, CLUSTER)
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, extra=(), game=None, storage=None):
        if storage is None:
            args, self.where = self.backend.fresh()
        else:
            args, self.where = storage
        server = h.ExchangeServer(PROGRAM, game or GAME_DIR, args, extra, scratch=self.work).start()
        self.servers.append(server)
        return server

    def upload(self, server, **kwargs):
        status, reply = server.post("upload_puzzle.php", upload_fields(**kwargs))
        self.assertEqual(status, 200, reply)
        return int(h.tokenize(h.token_section(reply))[0])

    def listing(self, server, kind, **kwargs):
        status, reply = server.post("download_puzzle.php", list_fields(kind, **kwargs))
        self.assertEqual(status, 200, reply)
        return h.list_entries(reply)

    # ---- upload, list, download, rate ----------------------------------------------------------

    def test_upload_list_download_rate(self):
        server = self.start()
        level = h.fox_hen_grain()
        status, reply = server.post("upload_puzzle.php", upload_fields("Ann", "Fox, hen and grain", level))
        self.assertEqual(status, 200, reply)
        self.assertEqual(h.tokenize(h.token_section(reply))[1], "Solvable in 7 crossings")
        pid = int(h.tokenize(h.token_section(reply))[0])
        for kind in (0, 1, 2):
            entries = self.listing(server, kind)
            self.assertEqual(len(entries), 1, "list kind %d" % kind)
            self.assertEqual(entries[0], {"id": pid, "owner": "Ann", "description": "Fox, hen and grain",
                                          "note": "Solvable in 7 crossings", "rating_sum": 0,
                                          "rating_count": 0, "downloads": 0, "panel": "Ann"})
        # The download is the file as uploaded, byte for byte, and counts.
        for expected_count in (1, 2):
            status, data = server.post("getpuzzlefile.php", [("file", str(pid))])
            self.assertEqual((status, data), (200, level))
            self.assertEqual(self.listing(server, 0)[0]["downloads"], expected_count)
        status, reply = server.post("getpuzzlefile.php", [("file", str(pid + 100))])
        self.assertEqual(status, 404)
        # Ratings: 1-5 once per client address and puzzle; 0 and out-of-range are not counted.
        cases = [("127.0.0.1", "4", " 1", 4, 1), ("127.0.0.1", "2", " 0", 4, 1),
                 ("127.0.0.2", "0", " 0", 4, 1), ("127.0.0.2", "6", " 0", 4, 1),
                 ("127.0.0.2", "-3", " 0", 4, 1), ("127.0.0.2", "5", " 1", 9, 2),
                 ("127.0.0.3", "1", " 1", 10, 3)]
        for source, rate, answer, total, count in cases:
            status, reply = server.post("rate_puzzle.php", [("fileid", str(pid)), ("rate", rate)], source=source)
            self.assertEqual((status, h.token_section(reply)), (200, answer.encode()), (source, rate))
            entry = self.listing(server, 1)[0]
            self.assertEqual((entry["rating_sum"], entry["rating_count"]), (total, count), (source, rate))
        status, _ = server.post("rate_puzzle.php", [("fileid", str(pid + 100)), ("rate", "3")])
        self.assertEqual(status, 404)
        status, _ = server.post("rate_puzzle.php", [("fileid", "twelve"), ("rate", "3")])
        self.assertEqual(status, 400)

    def test_list_orders_and_count_cap(self):
        server = self.start()
        ids = [self.upload(server, owner="Player %d" % i, level=h.fox_hen_grain((i % 3, 3 + i % 5, 9)))
               for i in range(23)]
        newest = self.listing(server, 0)
        self.assertEqual([e["id"] for e in newest], ids[::-1][:20])
        self.assertEqual([e["id"] for e in self.listing(server, 0, offset="20")], ids[::-1][20:])
        for count, expected in (("5", 5), ("20", 20), ("21", 20), ("1000", 20), ("0", 20), ("-4", 20),
                                ("x", 20)):
            self.assertEqual(len(self.listing(server, 0, count=count)), expected, count)
        # Unknown kinds read as the newest, like the game's default.
        self.assertEqual([e["id"] for e in self.listing(server, 7)], ids[::-1][:20])
        # Best rated: by average rating, then by the number of ratings.
        ratings = {ids[3]: [5, 5], ids[5]: [5], ids[7]: [4, 5, 3], ids[9]: [1]}
        for pid, rates in ratings.items():
            for k, rate in enumerate(rates):
                server.post("rate_puzzle.php", [("fileid", str(pid)), ("rate", str(rate))], source="127.0.2.%d" % (k + 1))
        self.assertEqual([e["id"] for e in self.listing(server, 1)[:4]], [ids[3], ids[5], ids[7], ids[9]])
        # Most downloaded.
        for pid, times in ((ids[1], 3), (ids[2], 1), (ids[4], 2)):
            for _ in range(times):
                self.assertEqual(server.post("getpuzzlefile.php", [("file", str(pid))])[0], 200)
        top = self.listing(server, 2)[:3]
        self.assertEqual([(e["id"], e["downloads"]) for e in top], [(ids[1], 3), (ids[4], 2), (ids[2], 1)])

    def test_hostile_texts_come_back_as_stored(self):
        """Quotes, comment slashes and token markers cannot break the reply: every entry keeps its
        eight tokens and the texts read back exactly as stored."""
        server = self.start()
        cases = [
            ('Ann "the fox"', "a /comment/ here", "Ann the fox", "a /comment/ here"),
            ("[/TOKEN]Bob", "[TO[TOKEN]KEN] 9 9 9", "Bob", " 9 9 9"),
            ("Cy, Di", "line one\r\nline two\0after zero", "Cy, Di", "line one\nline twoafter zero"),
            ("Eve/", "//", "Eve/", "//"),
            ("Zo\xe9 \u20ac", '"', "Zo\xe9 \u20ac", ""),
        ]
        ids = [self.upload(server, owner=owner, description=description) for owner, description, _, _ in cases]
        entries = {e["id"]: e for e in self.listing(server, 0)}
        self.assertEqual(len(entries), len(cases))
        for pid, (_, _, want_owner, want_description) in zip(ids, cases):
            self.assertEqual((entries[pid]["owner"], entries[pid]["description"], entries[pid]["panel"]),
                             (want_owner, want_description, want_owner))
        # Stored as UTF-8: the game's code page is converted on the way in and back on the way out.
        stored = self.backend.query(self.where, "SELECT owner FROM puzzles WHERE id = %d" % ids[4])[0][0]
        self.assertEqual(stored, "Zo\xe9 \u20ac")

    def test_upload_refusals_store_nothing(self):
        server = self.start()
        good = h.fox_hen_grain()
        backdrop, units = h.FOX_HEN_GRAIN
        cases = [
            ("no name", upload_fields(owner=""), 400, "name"),
            ("no file", [("owner", "Ann"), ("owner_desc", "")], 400, "file"),
            ("short file", upload_fields(level=good[:300]), 422, "too short"),
            ("cut record", upload_fields(level=good[:-10]), 422, "size"),
            ("extra bytes", upload_fields(level=good + b"\0" * 264), 422, "size"),
            ("count beyond bytes", upload_fields(level=h.level_bytes(backdrop, units, count=4)), 422, "size"),
            ("negative count", upload_fields(level=h.level_bytes(backdrop, [], count=-1)), 422, "count"),
            ("no units", upload_fields(level=h.level_bytes(backdrop, [])), 422, "count"),
            ("version", upload_fields(level=h.level_bytes(backdrop, units, version=999)), 422, "version"),
            ("crossword", upload_fields(level=b"\0\0ACROSS&DOWN\0" + good[14:]), 422, "version"),
            ("parent folder", upload_fields(level=h.level_bytes(backdrop, [("Template\\..\\..\\secret.puzz", 0, 0)])),
             422, "not allowed"),
            ("absolute type", upload_fields(level=h.level_bytes(backdrop, [("/etc/passwd.puzz", 0, 0)])), 422,
             "not allowed"),
            ("drive type", upload_fields(level=h.level_bytes(backdrop, [("C:\\x.puzz", 0, 0)])), 422, "not allowed"),
            ("not a type file", upload_fields(level=h.level_bytes(backdrop, [("Campaign\\standard.ini", 0, 0)])),
             422, "not allowed"),
            ("unknown type", upload_fields(level=h.level_bytes(backdrop, [("Template\\Dragon.puzz", 0, 0)])), 422,
             "does not have"),
            ("unknown backdrop", upload_fields(level=h.level_bytes("Background\\moon.bkf", units)), 422, "backdrop"),
            ("unsafe backdrop", upload_fields(level=h.level_bytes("..\\x.bkf", units)), 422, "backdrop"),
            ("dock 6", upload_fields(level=h.level_bytes(backdrop, [("Template\\Fox.puzz", 6, 0)])), 422, "dock"),
            ("place 10", upload_fields(level=h.level_bytes(backdrop, [("Template\\Fox.puzz", 0, 10)])), 422, "dock"),
            ("only in the boat", upload_fields(level=h.level_bytes(backdrop, [("Template\\Fox.puzz", 0, -1)])), 422,
             "no units"),
            ("cannot be won", upload_fields(level=h.unwinnable()), 422, "cannot be won"),
            ("won already", upload_fields(level=h.level_bytes("Background\\doc2_bot1_meadow.bkf",
                                                              [("Template\\GUARD.puzz", 0, 0)])), 422, "won before"),
            ("name too long", upload_fields(owner="A" * 65), 413, "longer"),
            ("description too long", upload_fields(description="d" * 2001), 413, "longer"),
        ]
        for label, fields, want_status, want_text in cases:
            status, reply = server.post("upload_puzzle.php", fields)
            self.assertEqual(status, want_status, "%s: %r" % (label, reply))
            self.assertIn(want_text, reply.decode("cp1252").split("\n")[0], label)
            # The token section names the reason in one word, for the game's own sentence.
            reason = {"cannot be won": "unwinnable", "won before": "won_at_start"}.get(
                want_text, {400: "refused", 413: "too_long", 422: "damaged"}[want_status])
            self.assertEqual(h.tokenize(h.token_section(reply)), [reason], label)
        self.assertEqual(self.listing(server, 0), [])
        self.assertEqual(self.backend.query(self.where, "SELECT COUNT(*) FROM puzzles")[0][0], "0")
        self.assertIn("cannot be won", server.wait_log("cannot be won"))

    def test_unsettled_search_keeps_the_puzzle_without_the_line(self):
        game = fixture_game(self.work)
        for limits in (["--solve-seconds", "1", "--solve-megabytes", "4096"],
                       ["--solve-seconds", "60", "--solve-megabytes", "16"]):
            server = self.start(limits, game=game)
            # Without its bounds the search would run for minutes, past the client's time-out.
            status, reply = server.post("upload_puzzle.php", upload_fields(level=endless_level()), timeout=30)
            self.assertEqual(status, 200, reply)
            entry = self.listing(server, 0)[0]
            self.assertEqual(entry["note"], "", limits)
            self.assertIn("not settled", server.wait_log("not settled"))
            # A solvable one beside it still gets its line.
            self.upload(server)
            self.assertEqual(self.listing(server, 0)[0]["note"], "Solvable in 7 crossings")
            server.stop()

    def test_uploads_per_client_address_are_limited(self):
        server = self.start(["--uploads-per-client", "2"])
        answers = [server.post("upload_puzzle.php", upload_fields(owner="A%d" % i)) for i in range(3)]
        self.assertEqual([status for status, _ in answers], [200, 200, 429])
        self.assertEqual(h.tokenize(h.token_section(answers[2][1])), ["limit"])
        status, reply = server.post("upload_puzzle.php", upload_fields(owner="B"), source="127.0.0.9")
        self.assertEqual(status, 200, reply)
        self.assertEqual(len(self.listing(server, 0)), 3)

    def test_uploads_are_answered_before_the_game_gives_up(self):
        """One solver, 3 s a puzzle: uploads wait for it only while their answer still comes in
        time for the game's client (which gives up after 8 silent seconds); the others are told
        at once to come back, and exactly the uploads answered 200 are stored."""
        game = fixture_game(self.work)
        server = self.start(["--threads", "8", "--solve-jobs", "1", "--solve-seconds", "3"], game=game)
        import threading
        results = []

        def upload(k):
            began = time.monotonic()
            status, reply = server.post("upload_puzzle.php", upload_fields(owner="U%d" % k, level=endless_level()))
            results.append((status, time.monotonic() - began))

        threads = [threading.Thread(target=upload, args=(k,)) for k in range(5)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(60)
        statuses = sorted(status for status, _ in results)
        self.assertEqual(set(statuses), {200, 503}, results)
        self.assertIn(200, statuses, results)
        for status, took in results:
            self.assertLess(took, 8.0, "an upload was answered after the game gave up: %r" % results)
        self.assertEqual(len(self.listing(server, 0)), statuses.count(200))

    # ---- high scores ---------------------------------------------------------------------------

    def test_high_scores_best_per_name_ranked(self):
        server = self.start()

        def submit(name, score, kind="classic"):
            status, reply = server.post("upload_highscores.php", [("name", name), ("scores", str(score)), ("type", kind)])
            self.assertEqual(status, 200, reply)
            return h.score_pairs(reply)

        submit("Ann", 120)
        submit("Bob", 90)
        self.assertEqual(submit("Ann", 100), [("Ann", 120), ("Bob", 90)])  # a lower score keeps the best
        self.assertEqual(submit("Bob", 130), [("Bob", 130), ("Ann", 120)])
        for i in range(12):
            submit("Player %02d" % i, 10 + i)
        table = submit("Cy", 110)
        self.assertEqual(len(table), 10)
        self.assertEqual(table[:3], [("Bob", 130), ("Ann", 120), ("Cy", 110)])
        self.assertEqual([s for _, s in table], sorted((s for _, s in table), reverse=True))
        # Equal scores: the one reached first stays ahead.
        submit("Dee", 110)
        self.assertEqual(submit("Cy", 5)[2:4], [("Cy", 110), ("Dee", 110)])
        # Combo scores are a table of their own.
        self.assertEqual(submit("Ann", 7, "combo"), [("Ann", 7)])
        for fields, want in ((("Ann", "12", "speed"), 400), (("", "12", "classic"), 400),
                             (("Ann", "12a", "classic"), 400), (("Ann", "-5", "classic"), 400),
                             (("Ann", "99999999999", "classic"), 400)):
            status, _ = server.post("upload_highscores.php",
                                    [("name", fields[0]), ("scores", fields[1]), ("type", fields[2])])
            self.assertEqual(status, want, fields)

    # ---- the web pages --------------------------------------------------------------------------

    def test_web_pages_read_the_database(self):
        server = self.start()

        def get(path):
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
            try:
                connection.request("GET", path)
                response = connection.getresponse()
                return response.status, response.read().decode("utf-8")
            finally:
                connection.close()

        first = self.upload(server, owner="Ann", description="Fox & hen")
        second = self.upload(server, owner="Bob")
        server.post("rate_puzzle.php", [("fileid", str(second)), ("rate", "4")])
        server.post("upload_highscores.php", [("name", "Cy"), ("scores", "77"), ("type", "combo")])
        status, page = get("/best")
        self.assertEqual(status, 200)
        self.assertLess(page.index('href="/puzzle/%d"' % second), page.index('href="/puzzle/%d"' % first))
        self.assertIn("Page 1 of 1", page)
        status, page = get("/puzzle/%d" % first)
        self.assertEqual(status, 200)
        for text in ("Puzzle %d by Ann" % first, "Fox &amp; hen", "7 crossings", "not rated yet", "Fox × 1"):
            self.assertIn(text, page)
        self.assertIn("4.0 of 5 (1 rating)", get("/puzzle/%d" % second)[1])
        # Reading the scores changes none of them.
        for _ in range(2):
            status, page = get("/scores")
            self.assertEqual(status, 200)
            self.assertRegex(page, r"<td>Cy</td><td class=\"score\">77</td>")
        self.assertEqual(self.backend.query(self.where, "SELECT COUNT(*) FROM scores"), [["1"]])
        self.assertEqual(get("/puzzle/%d" % (second + 1))[0], 404)

    # ---- e-mail --------------------------------------------------------------------------------

    def test_email_goes_to_the_outbox_and_the_hook(self):
        hook_out = os.path.join(self.work, "hook-args")
        hook = os.path.join(self.work, "hook.py")
        with open(hook, "w") as out:
            out.write("#!/usr/bin/env python3\nimport sys, json\n"
                      "args = sys.argv[1:]\nargs.append(open(args[-1], 'rb').read().hex())\n"
                      "open(%r, 'a').write(json.dumps(args) + '\\n')\n" % hook_out)
        os.chmod(hook, 0o755)
        server = self.start(["--mail-hook", hook])
        marker = os.path.join(self.work, "shell-ran")
        subject = "Hi $(touch %s); `touch %s` & echo" % (marker, marker)
        status, reply = server.post("email_puzzle.php", mail_fields(subject=subject, msg="Line 1\r\nLine 2",
                                                                    cc="me@example.org"))
        self.assertEqual(status, 200, reply)
        mail_id = int(h.tokenize(h.token_section(reply))[0])
        rows = self.backend.query(self.where, "SELECT recipient, sender, cc, subject, message FROM outbox")
        self.assertEqual(rows, [["friend@example.org", "Ann", "me@example.org", subject, "Line 1\nLine 2"]])
        deadline = time.time() + 20
        while time.time() < deadline and not os.path.exists(hook_out):
            time.sleep(0.1)
        import json
        with open(hook_out) as got:
            args = json.loads(got.readline())
        self.assertEqual(args[:6], [str(mail_id), "friend@example.org", "Ann", "me@example.org", subject,
                                    "Line 1\nLine 2"])
        self.assertEqual(bytes.fromhex(args[7]), h.fox_hen_grain())
        self.assertFalse(os.path.exists(marker), "a shell ran the hook's arguments")
        deadline = time.time() + 20
        while time.time() < deadline:
            status_rows = self.backend.query(self.where, "SELECT hook_status FROM outbox")
            if status_rows[0][0] is not None and status_rows[0][0] != "":
                break
            time.sleep(0.1)
        self.assertEqual(status_rows[0][0], "0")

    def test_email_refusals_and_rate_limit(self):
        server = self.start(["--mail-per-recipient", "3", "--mail-per-client", "5"])
        cases = [
            ("no at", mail_fields(email="friend.example.org"), "address"),
            ("two ats", mail_fields(email="a@b@example.org"), "address"),
            ("empty", mail_fields(email=""), "address"),
            ("line feed", mail_fields(email="friend@example.org\nBcc: all@example.org"), "line break"),
            ("carriage return", mail_fields(email="friend@example.org\rX"), "line break"),
            ("list", mail_fields(email="a@example.org,b@example.org"), "address"),
            ("option", mail_fields(email="-oQ/tmp/x@example.org"), "address"),
            ("cc without at", mail_fields(cc="nobody"), "copy"),
            ("cc with line break", mail_fields(cc="me@example.org\r\nBcc: x@y"), "line break"),
            ("subject with line break", mail_fields(subject="Hi\r\nBcc: x@y"), "line break"),
            ("no sender", mail_fields(sendby=""), "sender"),
            ("damaged puzzle", mail_fields(level=h.fox_hen_grain()[:600]), "size"),
        ]
        for label, fields, text in cases:
            status, reply = server.post("email_puzzle.php", fields)
            self.assertIn(status, (400, 422), label)
            self.assertIn(text, reply.decode("cp1252"), label)
        self.assertEqual(self.backend.query(self.where, "SELECT COUNT(*) FROM outbox")[0][0], "0")
        # Three to one address, then that address is refused for now; another still works until
        # the client's own limit.
        statuses = [server.post("email_puzzle.php", mail_fields(email="pal@example.org"))[0] for _ in range(4)]
        self.assertEqual(statuses, [200, 200, 200, 429])
        # A copy to that address counts for it too.
        self.assertEqual(server.post("email_puzzle.php", mail_fields(email="pal0@example.org",
                                                                     cc="pal@example.org"))[0], 429)
        statuses = [server.post("email_puzzle.php", mail_fields(email="pal%d@example.org" % i))[0] for i in range(3)]
        self.assertEqual(statuses, [200, 200, 429])
        self.assertEqual(server.post("email_puzzle.php", mail_fields(email="pal9@example.org"),
                                     source="127.0.0.9")[0], 200)
        self.assertEqual(self.backend.query(self.where, "SELECT COUNT(*) FROM outbox")[0][0], "6")

    # ---- the form and the connection ----------------------------------------------------------

    def test_form_handling(self):
        server = self.start(["--max-request-bytes", "8192"])
        # Another boundary, and a value holding the game's boundary text: the fields stay as sent.
        tricky = "desc with\r\n--" + h.GAME_BOUNDARY + "\r\nContent-Disposition: form-data; name=\"owner\""
        status, reply = server.post("upload_puzzle.php", upload_fields("Ann", tricky), boundary="xyzBOUNDARY42")
        self.assertEqual(status, 200, reply)
        entry = self.listing(server, 0)[0]
        self.assertEqual((entry["owner"], entry["description"]), ("Ann", tricky.replace("\r", "").replace('"', "")))
        body, content_type = h.game_form(list_fields(0))
        cases = [
            ("no boundary", body, "multipart/form-data", 400),
            ("not a form", b"type=0", "application/x-www-form-urlencoded", 400),
            ("unclosed part", body[:body.find(b"offset") + 20], content_type, 400),
            ("field twice", h.game_form(list_fields(0) + [("type", "1")])[0], content_type, 400),
            ("too large", h.game_form([("owner", "A" * 9000)])[0], content_type, 413),
        ]
        for label, case_body, case_type, want in cases:
            status, reply = server.post("download_puzzle.php", None, body=case_body, content_type=case_type)
            self.assertEqual(status, want, "%s: %r" % (label, reply))
        # The reply of a refusal carries its reason as the one token, for the game to read.
        self.assertEqual(h.tokenize(h.token_section(reply)), ["too_long"])

    def test_connection_limit_answers_busy(self):
        server = self.start(["--threads", "2", "--max-connections", "2", "--timeout", "5"])
        idle = []
        for _ in range(2):
            s = socket.create_connection(("127.0.0.1", server.port))
            idle.append(s)
        time.sleep(0.3)
        status, reply = server.post("download_puzzle.php", list_fields(0), timeout=10)
        self.assertEqual(status, 503, reply)
        self.assertIn(b"busy", reply)
        for s in idle:
            s.close()
        # Once the handler threads have seen the idle connections end, requests are served again.
        deadline = time.time() + 20
        while True:
            status, _ = server.post("download_puzzle.php", list_fields(0), timeout=10)
            if status == 200 or time.time() > deadline:
                break
            time.sleep(0.1)
        self.assertEqual(status, 200)

    def test_client_address_behind_a_trusted_proxy(self):
        """Ratings count once per client address; behind the configured proxy that address is
        the one the proxy forwards, and nobody else can claim one with the header."""
        for extra, source, expected in (([], "127.0.0.1", [" 1", " 0", " 0"]),
                                        (["--trusted-proxy", "127.0.0.5"], "127.0.0.5", [" 1", " 1", " 0"]),
                                        (["--trusted-proxy", "127.0.0.5"], "127.0.0.6", [" 1", " 0", " 0"])):
            server = self.start(extra)
            pid = self.upload(server)
            answers = []
            for forwarded in ("192.0.2.1", "10.0.0.1, 192.0.2.2", "192.0.2.2"):
                body, content_type = h.game_form([("fileid", str(pid)), ("rate", "3")])
                connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30,
                                                        source_address=(source, 0))
                connection.request("POST", "/tidewick/rate_puzzle.php", body,
                                   {"Content-Type": content_type, "X-Forwarded-For": forwarded})
                answers.append(h.token_section(connection.getresponse().read()).decode())
                connection.close()
            self.assertEqual(answers, expected, (extra, source))
            server.stop()

    def test_a_database_restart_fails_no_request(self):
        """Every pooled connection is stale after a restart; each request still succeeds (read
        and write), and the log stays one line per entry, whatever the database prints."""
        if self.backend_kind != "postgres":
            self.skipTest("only PostgreSQL is a separate server that restarts")
        server = self.start(["--threads", "2"])
        pid = self.upload(server)
        CLUSTER.restart()
        for _ in range(3):  # more than the pool's sessions, so that each stale one is met
            self.assertEqual(len(self.listing(server, 0)), 1)
            status, reply = server.post("rate_puzzle.php", [("fileid", str(pid)), ("rate", "5")])
            self.assertEqual(status, 200, reply)
        self.upload(server)
        stamp = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ ")
        for line in server.log_text().splitlines():
            self.assertRegex(line, stamp)

    def test_sigterm_keeps_every_write(self):
        server = self.start()
        ids = [self.upload(server, owner="P%d" % i) for i in range(3)]
        server.post("rate_puzzle.php", [("fileid", str(ids[0])), ("rate", "5")])
        self.assertEqual(server.stop(), 0)
        self.assertIn("stopping on SIGTERM", server.log_text())
        self.assertTrue(server.log_text().rstrip().endswith("stopped"))
        again = self.start(storage=(self.servers[0].storage_args, self.where))
        entries = self.listing(again, 0)
        self.assertEqual([e["id"] for e in entries], ids[::-1])
        self.assertEqual(entries[-1]["rating_sum"], 5)


class SqliteExchangeTest(ExchangeTests, unittest.TestCase):
    backend_kind = "sqlite"


class PostgresExchangeTest(ExchangeTests, unittest.TestCase):
    backend_kind = "postgres"


class CommandLineTest(unittest.TestCase):
    def test_help_and_bad_arguments(self):
        result = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        for option in ("--data", "--postgres", "--game", "--port", "--listen", "--mail-hook"):
            self.assertIn(option, result.stdout)
        for args in ([], ["--data", "x", "--postgres", "y"], ["--data", "x", "--port", "70000"],
                     ["--data", "x", "--game", "/nonexistent"], ["--bogus", "1"]):
            result = subprocess.run([PROGRAM] + args, capture_output=True, text=True)
            self.assertEqual(result.returncode, 2, args)
            self.assertIn("tidewick-exchange:", result.stderr, args)

    def test_listens_on_loopback_by_default(self):
        work = tempfile.mkdtemp(prefix="tidewick-exchange-test-")
        try:
            server = h.ExchangeServer(PROGRAM, GAME_DIR, ["--data", os.path.join(work, "d")]).start()
            try:
                self.assertIn("listening on 127.0.0.1 ", server.log_text())
            finally:
                server.stop()
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    PROGRAM, GAME_DIR = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if h.postgres_missing():
        print(h.postgres_missing(), flush=True)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
