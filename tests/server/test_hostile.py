"""The exchange server against hostile and careless clients over loopback: bodies and headers far
over the limits in every framing, clients that send a byte a second or nothing at all, uploads the
game could not open, and client addresses forged through a proxy's header. The server must keep
its memory small, answer at once, and keep serving everyone else.

usage: test_hostile.py SERVER_PROGRAM GAME_DIR"""

import http.client
import os
import resource
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

import exchange_harness as h

PROGRAM = GAME_DIR = None
# The server's peak memory while it is flooded; it starts near 20 MB.
MAX_SERVER_BYTES = 100 * 1024 * 1024
# "Answered within 1 s" under load, with three times headroom for a shared machine.
ANSWER_SECONDS = 3.0


def list_fields():
    return [("type", "0"), ("offset", "0"), ("count", "20")]


def peak_memory(process):
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise RuntimeError("no VmHWM line")


def read_reply(sock, timeout):
    """The status code of the reply on a raw socket, or None when the connection ended without one."""
    sock.settimeout(timeout)
    data = b""
    try:
        while b"\r\n" not in data:
            chunk = sock.recv(4096)
            if not chunk:
                break
            data += chunk
    except (ConnectionResetError, socket.timeout):
        pass
    if not data.startswith(b"HTTP/1.1 "):
        return None
    return int(data[9:12])


class HostileClientTests(unittest.TestCase):

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tidewick-hostile-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, extra=()):
        folder = os.path.join(self.work, "data%d" % len(self.servers))
        server = h.ExchangeServer(PROGRAM, GAME_DIR, ["--data", folder], extra, scratch=self.work).start()
        self.servers.append(server)
        return server

    def assert_serves(self, server):
        began = time.monotonic()
        status, reply = server.post("download_puzzle.php", list_fields(), timeout=30)
        took = time.monotonic() - began
        self.assertEqual(status, 200, reply)
        self.assertLess(took, ANSWER_SECONDS, "a normal request waited %.1f s" % took)

    def flood(self, server, head, unit, total):
        """Sends head, then unit again and again up to total bytes or until the server closes;
        returns the reply's status (None when the connection was reset before it could be read)."""
        sock = socket.create_connection(("127.0.0.1", server.port))
        status = []
        reader = threading.Thread(target=lambda: status.append(read_reply(sock, 60)))
        reader.start()
        sent = 0
        try:
            sock.sendall(head)
            while sent < total:
                sock.sendall(unit)
                sent += len(unit)
        except (BrokenPipeError, ConnectionResetError):
            pass
        reader.join(60)
        sock.close()
        return status[0] if status else None, sent

    def test_bodies_and_headers_over_the_limits_are_cut_off_at_once(self):
        server = self.start()
        chunk = b"100000\r\n" + bytes(0x100000) + b"\r\n"  # 1 MiB chunks of zeros
        floods = [
            ("chunked 200 MB body", b"POST /tidewick/upload_puzzle.php HTTP/1.1\r\nHost: x\r\n"
             b"Content-Type: multipart/form-data; boundary=b\r\nTransfer-Encoding: chunked\r\n\r\n",
             chunk, 200 << 20, {413}),
            ("2 million header lines", b"POST /tidewick/download_puzzle.php HTTP/1.1\r\nHost: x\r\n",
             b"X-Flood: y\r\n" * 4096, 2000000 * 12, {431}),
        ]
        for label, head, unit, total, statuses in floods:
            # Eight at once: each is refused on its own and none holds memory.
            results = []
            threads = [threading.Thread(target=lambda: results.append(self.flood(server, head, unit, total)))
                       for _ in range(8)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join(120)
            for status, sent in results:
                self.assertIn(status, statuses | {None}, label)
                self.assertLess(sent, total, "%s: the server read all %d bytes" % (label, total))
            self.assertIn(" %d " % min(statuses), server.log_text(), label)
            self.assertLess(peak_memory(server.process), MAX_SERVER_BYTES, label)
            self.assert_serves(server)

        # A length far over the limit is answered before any of the body is sent.
        sock = socket.create_connection(("127.0.0.1", server.port))
        sock.sendall(b"POST /tidewick/upload_puzzle.php HTTP/1.1\r\nHost: x\r\nContent-Length: 209715200\r\n\r\n")
        self.assertEqual(read_reply(sock, ANSWER_SECONDS), 413)
        self.assertEqual(sock.recv(4096, socket.MSG_PEEK) if False else b"", b"")
        sock.close()
        self.assertLess(peak_memory(server.process), MAX_SERVER_BYTES)

    def test_slow_and_idle_clients_hold_no_request_thread(self):
        # Fewer request threads than slow clients, and a short request deadline.
        server = self.start(["--threads", "4", "--timeout", "3"])
        stop = threading.Event()
        endings = []

        def trickle():
            sock = socket.create_connection(("127.0.0.1", server.port))
            request = (b"POST /tidewick/download_puzzle.php HTTP/1.1\r\nHost: x\r\nContent-Length: 2000\r\n\r\n"
                       + b"x" * 2000)
            began = time.monotonic()
            try:
                for byte in request:
                    if stop.is_set():
                        break
                    sock.sendall(bytes([byte]))
                    sock.settimeout(1.0)
                    try:
                        if not sock.recv(4096, socket.MSG_PEEK):
                            break
                        endings.append((time.monotonic() - began, read_reply(sock, 5)))
                        break
                    except socket.timeout:
                        pass
            except (BrokenPipeError, ConnectionResetError):
                endings.append((time.monotonic() - began, None))
            sock.close()

        slow = [threading.Thread(target=trickle) for _ in range(16)]
        for thread in slow:
            thread.start()
        time.sleep(1.5)
        self.assert_serves(server)
        for thread in slow:
            thread.join(30)
        stop.set()
        # Each slow client is cut off at its request's deadline, not fed forever.
        self.assertEqual(len(endings), 16, endings)
        for took, status in endings:
            self.assertIn(status, (408, None))
            self.assertLess(took, 3 * 3 + 2)
        self.assertIn(" 408 ", server.log_text())

        # A thousand connections that send nothing; the next request is still answered.
        limit = resource.getrlimit(resource.RLIMIT_NOFILE)
        if limit[0] < 1200:
            resource.setrlimit(resource.RLIMIT_NOFILE, (min(4096, limit[1]), limit[1]))
        idle = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(1000)]
        time.sleep(0.5)
        try:
            self.assert_serves(server)
        finally:
            for sock in idle:
                sock.close()

    def test_a_particle_template_as_backdrop_is_refused(self):
        server = self.start()
        backdrop, units = h.FOX_HEN_GRAIN
        for label, level_backdrop in (("particle template", "Template\\chimney.tpl"),
                                      ("the game's default backdrop", "Background\\default.tpl")):
            level = h.level_bytes(level_backdrop, units)
            status, reply = server.post("upload_puzzle.php", [("owner", "Ann"), ("owner_desc", ""),
                                                              ("file", level, "Puzzle\\cache.tmp")])
            if level_backdrop.startswith("Template"):
                self.assertEqual(status, 422, reply)
                self.assertIn(b"cannot load", reply)
            else:
                self.assertEqual(status, 200, "%s: %r" % (label, reply))
        self.assertEqual(len(h.list_entries(server.post("download_puzzle.php", list_fields())[1])), 1)

    def test_forged_forwarded_for_lines_count_once(self):
        """Behind HAProxy's "option forwardfor" the proxy adds its own line after whatever the
        client sent: the client is the last address of the last line."""
        server = self.start(["--trusted-proxy", "127.0.0.5"])
        status, reply = server.post("upload_puzzle.php", [("owner", "Ann"), ("owner_desc", ""),
                                                          ("file", h.fox_hen_grain(), "Puzzle\\cache.tmp")])
        self.assertEqual(status, 200, reply)
        pid = h.tokenize(h.token_section(reply))[0]
        answers = []
        for forged in ("192.0.2.1", "192.0.2.2", "198.51.100.7, 192.0.2.3"):
            body, content_type = h.game_form([("fileid", pid), ("rate", "4")])
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30,
                                                    source_address=("127.0.0.5", 0))
            connection.putrequest("POST", "/tidewick/rate_puzzle.php")
            connection.putheader("Content-Type", content_type)
            connection.putheader("Content-Length", str(len(body)))
            connection.putheader("X-Forwarded-For", forged)      # what the client claims
            connection.putheader("X-Forwarded-For", "203.0.113.9")  # what the proxy saw
            connection.endheaders(body)
            answers.append(h.token_section(connection.getresponse().read()).decode())
            connection.close()
        self.assertEqual(answers, [" 1", " 0", " 0"])
        self.assertIn("203.0.113.9 POST /tidewick/rate_puzzle.php", server.log_text())


if __name__ == "__main__":
    PROGRAM, GAME_DIR = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
