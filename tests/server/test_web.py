"""The exchange's web pages in a real browser: the server on loopback with SQLite and a few
uploaded puzzles, ratings and scores; every page shot at a phone's and a desktop's width and
compared with its golden image, hostile texts checked in the DOM as the browser built it, and the
download and start picture checked over HTTP.

usage: test_web.py SERVER_PROGRAM GAME_DIR
TIDEWICK_UPDATE_GOLDEN=1 writes the golden images that differ or are missing."""

import http.client
import os
import shutil
import struct
import sys
import tempfile
import unittest

import exchange_harness as h
import headless_browser

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "data", "golden")
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import compare_golden  # noqa: E402  (the game's golden comparison, for the pixel count of a difference)

PROGRAM = GAME_DIR = None
PHONE = (390, 844, True)
DESKTOP = (1280, 900, False)

# The exchange keeps no double quotes (the game's replies cannot carry them).
HOSTILE_OWNER = "<script>alert('x')</script>"
HOSTILE_TEXT = ("<b>bold</b> & <img src=x onerror=alert(1)> 'single' &amp; </p><p>closed? <!-- "
                + "W" * 400)
HOSTILE_SCORER = "<i>Eve</i> & co"

FOUR_DOCKS = h.level_bytes("Background\\doc3_bot2_meadow.bkf",
                           [("Template\\Fox.puzz", 0, 0), ("Template\\Hen.puzz", 0, 1),
                            ("Template\\Grain.puzz", 0, 2), ("Template\\Cabbage.puzz", 1, 0)])

# The pages shot, by golden image name.
PAGES = [("newest", "/"), ("newest_page2", "/?page=2"), ("best", "/best"),
         ("puzzle", "/puzzle/2"), ("puzzle_hostile", "/puzzle/3"), ("scores", "/scores")]


def get(port, path):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read()
    finally:
        connection.close()


def same_picture(shot, golden):
    """None when the shot shows what the golden image shows, else why not."""
    update = os.environ.get("TIDEWICK_UPDATE_GOLDEN") == "1"
    if not os.path.exists(golden):
        if update:
            shutil.copyfile(shot, golden)
            return None
        return "golden image missing: %s (run with TIDEWICK_UPDATE_GOLDEN=1 to create it)" % golden
    # The browser encodes the same pixels to the same bytes: decode only when they differ.
    if open(shot, "rb").read() == open(golden, "rb").read():
        return None
    (size, got), (want_size, want) = compare_golden.pixels(shot), compare_golden.pixels(golden)
    if (size, got) == (want_size, want):
        return None
    if update:
        shutil.copyfile(shot, golden)
        return None
    keep = os.path.join(tempfile.gettempdir(), "tidewick-" + os.path.basename(golden))
    shutil.copyfile(shot, keep)
    if size != want_size:
        return "%s: size %s, golden %s (drawn: %s)" % (golden, size, want_size, keep)
    differ = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3])
    return "%s: %d pixels differ (drawn: %s)" % (golden, differ, keep)


class WebPages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = headless_browser.chromium_missing()
        if missing:
            raise unittest.SkipTest(missing)
        cls.work = tempfile.mkdtemp(prefix="tidewick-web-test-")
        cls.server = h.ExchangeServer(PROGRAM, GAME_DIR, ["--data", os.path.join(cls.work, "data")],
                                      scratch=cls.work).start()
        try:
            cls.fill_and_open()
        except BaseException:
            # tearDownClass does not run when this fails: stop what was started here.
            cls.server.stop()
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def fill_and_open(cls):
        uploads = [("Ann", "Fox, hen and grain: the classic.", h.fox_hen_grain()),
                   ("Bob", "Four docks, and a cabbage waiting on the island.", FOUR_DOCKS),
                   (HOSTILE_OWNER, HOSTILE_TEXT, h.fox_hen_grain((2, 1, 0)))]
        uploads += [("Player %d" % n, "Puzzle number %d of the filler." % n, h.fox_hen_grain())
                    for n in range(4, 24)]
        for owner, text, level in uploads:
            status, reply = cls.server.post("upload_puzzle.php", [("owner", owner), ("owner_desc", text),
                                                                  ("file", level, "Puzzle\\cache.tmp")])
            assert status == 200, reply
        for source, puzzle, rating in [("127.0.0.1", 1, 5), ("127.0.0.2", 1, 4), ("127.0.0.3", 1, 4),
                                       ("127.0.0.1", 2, 3)]:
            status, reply = cls.server.post("rate_puzzle.php", [("fileid", str(puzzle)), ("rate", str(rating))],
                                            source=source)
            assert status == 200, reply
        for name, score, kind in [("Ann", "1200", "classic"), (HOSTILE_SCORER, "900", "classic"),
                                  ("Bob", "300", "combo")]:
            status, reply = cls.server.post("upload_highscores.php",
                                            [("name", name), ("scores", score), ("type", kind)])
            assert status == 200, reply
        cls.browser = headless_browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.port, path)

    def test_pages_match_their_golden_images(self):
        problems = []
        for name, path in PAGES:
            for suffix, (width, height, phone) in (("phone", PHONE), ("desktop", DESKTOP)):
                self.browser.open(self.url(path), width, height, phone)
                shot = os.path.join(self.work, "%s_%s.png" % (name, suffix))
                self.browser.screenshot(shot)
                problem = same_picture(shot, os.path.join(GOLDEN, "web_%s_%s.png" % (name, suffix)))
                if problem:
                    problems.append(problem)
        self.assertEqual(problems, [])

    def test_hostile_texts_are_shown_as_text(self):
        b = self.browser
        for width, height, phone in (PHONE, DESKTOP):
            b.open(self.url("/puzzle/3"), width, height, phone)
            self.assertEqual(b.evaluate("document.querySelector('h1').textContent"),
                             "Puzzle 3 by " + HOSTILE_OWNER)
            self.assertEqual(b.evaluate("document.querySelector('main p.text').textContent"), HOSTILE_TEXT)
            # Nothing typed became an element: the one picture is the start picture.
            self.assertEqual(b.evaluate("document.querySelectorAll('script, b, i, p p, [onerror]').length"), 0)
            self.assertEqual(b.evaluate("[...document.images].map(i => i.getAttribute('src'))"),
                             ["/puzzle/3/start.png"])
            # The long word wraps instead of widening the page past the window.
            self.assertLessEqual(b.evaluate("document.documentElement.scrollWidth"), width)
        b.open(self.url("/?page=2"), *PHONE)
        self.assertIn(HOSTILE_OWNER, b.evaluate("document.querySelector('main').textContent"))
        self.assertEqual(b.evaluate("document.querySelectorAll('main script, main b').length"), 0)
        self.assertLessEqual(b.evaluate("document.documentElement.scrollWidth"), PHONE[0])
        b.open(self.url("/scores"), *PHONE)
        self.assertEqual(b.evaluate("[...document.querySelectorAll('td:nth-child(2)')].map(c => c.textContent)"),
                         ["Ann", HOSTILE_SCORER, "Bob"])
        self.assertEqual(b.evaluate("document.querySelectorAll('main i').length"), 0)

    def test_lists_page_and_order(self):
        b = self.browser
        first_ids = "[...document.querySelectorAll('.puzzles li > a')].map(a => a.getAttribute('href'))"
        cases = [("/", 20, "/puzzle/23", "/?page=2"), ("/?page=2", 3, "/puzzle/3", None),
                 ("/best", 20, "/puzzle/1", "/best?page=2"), ("/played", 20, None, "/played?page=2")]
        for path, count, first, next_page in cases:
            b.open(self.url(path), *DESKTOP)
            links = b.evaluate(first_ids)
            self.assertEqual(len(links), count, path)
            if first:
                self.assertEqual(links[0], first, path)
            self.assertEqual(b.evaluate("(document.querySelector('a[rel=next]') || {}).getAttribute?.('href') ?? null"),
                             next_page, path)
        # Puzzle 1 is the best rated (4.3 of 5); the second best has one rating of 3.
        b.open(self.url("/best"), *DESKTOP)
        self.assertEqual(b.evaluate(first_ids)[:2], ["/puzzle/1", "/puzzle/2"])
        for path in ("/?page=3", "/?page=0", "/?page=x", "/puzzle/99", "/puzzle/1/other", "/puzzle/01"):
            status, headers, body = get(self.server.port, path)
            self.assertEqual(status, 404, path)
            self.assertIn(b"<title>Not found", body, path)

    def test_download_and_start_picture(self):
        status, headers, body = get(self.server.port, "/puzzle/2/download")
        self.assertEqual((status, headers["Content-Type"], body), (200, "application/x-tidewick-puzzle", FOUR_DOCKS))
        self.assertIn('filename="tidewick-2.puz"', headers["Content-Disposition"])
        self.server.wait_log("/puzzle/2/download 200")
        # The web download counts for "Most played", as the game's does.
        self.browser.open(self.url("/played"), *DESKTOP)
        self.assertEqual(self.browser.evaluate("document.querySelector('.puzzles li > a').getAttribute('href')"),
                         "/puzzle/2")
        status, headers, picture = get(self.server.port, "/puzzle/2/start.png")
        self.assertEqual((status, headers["Content-Type"]), (200, "image/png"))
        self.assertEqual(picture[:8], b"\x89PNG\r\n\x1a\n")
        # Four docks: the layout is 2,020 level pixels wide, drawn at half size.
        self.assertEqual(struct.unpack(">II", picture[16:24]), (1010, 140))
        self.assertEqual(get(self.server.port, "/puzzle/2/start.png")[2], picture)
        status, headers, body = get(self.server.port, "/puzzle/2")
        self.assertEqual(headers["Content-Type"], "text/html; charset=utf-8")
        self.assertIn(b'<meta name="viewport" content="width=device-width, initial-scale=1">', body)
        self.assertNotIn(b"<script", body)


if __name__ == "__main__":
    PROGRAM, GAME_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
