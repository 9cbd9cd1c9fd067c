"""Shared pieces of the exchange server tests: the server process, a throwaway PostgreSQL
cluster, forms encoded as the game encodes them, the game's token reading, and level files."""

import http.client
import os
import pwd
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time

GAME_BOUNDARY = "-" * 27 + "16079141025132"
PG_BIN = "/usr/lib/postgresql/15/bin"


# ---- forms and replies -----------------------------------------------------------------------

def game_form(fields, boundary=GAME_BOUNDARY):
    """The body the game sends: fields are (name, value bytes) or (name, bytes, file name)."""
    parts = []
    for field in fields:
        name, value = field[0], field[1]
        if isinstance(value, str):
            value = value.encode("cp1252")
        if len(field) == 3:
            head = ('--%s\r\nContent-Disposition: form-data; name="%s"; filename="%s"\r\n'
                    'Content-Type: text/plain\r\n\r\n' % (boundary, name, field[2]))
        else:
            head = '--%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\n' % (boundary, name)
        parts.append(head.encode("cp1252") + value)
    body = b"\r\n".join(parts) + ("\r\n--%s--\r\n" % boundary).encode() + b"\0"
    return body, "multipart/form-data; boundary=" + boundary


def token_section(reply):
    """The text between the first [TOKEN] and the [/TOKEN] after it, as the game takes it."""
    start = reply.find(b"[TOKEN]")
    if start < 0:
        return b""
    start += len(b"[TOKEN]")
    end = reply.find(b"[/TOKEN]", start)
    return reply[start:] if end < 0 else reply[start:end]


def tokenize(text):
    """The game's token reader: separators, /comments/, "quoted" tokens; bytes in, str out."""
    if isinstance(text, bytes):
        text = text.decode("cp1252", errors="replace")
    text = text.split("\0", 1)[0]
    tokens, i, n = [], 0, len(text)
    separators = " \t\r\n,"
    while i < n:
        while i < n:
            if text[i] in separators:
                i += 1
            elif text[i] == "/":
                i += 1
                while i < n and text[i] != "/":
                    i += 1
                if i < n:
                    i += 1
            else:
                break
        if i >= n:
            break
        if text[i] == '"':
            i += 1
            start = i
            while i < n and text[i] != '"':
                i += 1
            tokens.append(text[start:i])
            if i < n:
                i += 1
        else:
            start = i
            while i < n and text[i] not in separators and text[i] != "/":
                i += 1
            tokens.append(text[start:i])
    return tokens


def list_entries(reply):
    """List entries as the game reads them: 8 tokens each while tokens remain, at most 20."""
    tokens = tokenize(token_section(reply))
    entries = []
    while tokens and len(entries) < 20:
        chunk, tokens = tokens[:8], tokens[8:]
        chunk += [""] * (8 - len(chunk))
        entries.append({"id": int(chunk[0] or 0), "owner": chunk[1], "description": chunk[2],
                        "note": chunk[3], "rating_sum": int(chunk[4] or 0),
                        "rating_count": int(chunk[5] or 0), "downloads": int(chunk[6] or 0),
                        "panel": chunk[7]})
    return entries


def score_pairs(reply):
    tokens = tokenize(token_section(reply))
    return [(tokens[i], int(tokens[i + 1])) for i in range(0, len(tokens) - 1, 2)]


# ---- level files -----------------------------------------------------------------------------

def level_bytes(backdrop, units, version=1000, count=None):
    """A level file: units are (type file, dock, place)."""
    def field(text, size):
        data = text.encode("cp1252") if isinstance(text, str) else text
        return data[:size - 1] + b"\0" * (size - min(len(data), size - 1))
    data = struct.pack("<i", version) + field(backdrop, 512)
    data += struct.pack("<i", len(units) if count is None else count)
    for type_file, dock, place in units:
        data += field(type_file, 256) + struct.pack("<ii", dock, place)
    return data


FOX_HEN_GRAIN = ("Background\\doc2_bot1_meadow.bkf",
                 [("Template\\Fox.puzz", 0, 0), ("Template\\Hen.puzz", 0, 1), ("Template\\Grain.puzz", 0, 2)])


def fox_hen_grain(places=(0, 1, 2)):
    backdrop, units = FOX_HEN_GRAIN
    return level_bytes(backdrop, [(t, d, p) for (t, d, _), p in zip(units, places)])


def unwinnable():
    """Two foxes and two hens in a boat of one seat: whatever goes first, a fox eats a hen."""
    return level_bytes("Background\\doc2_bot1_meadow.bkf",
                       [("Template\\Fox.puzz", 0, 0), ("Template\\Fox.puzz", 0, 1),
                        ("Template\\Hen.puzz", 0, 2), ("Template\\Hen.puzz", 0, 3)])


# ---- the server process ----------------------------------------------------------------------

class ExchangeServer:
    """One tidewick-exchange process on a free loopback port; its log lines are kept."""

    def __init__(self, program, game_dir, storage_args, extra=(), scratch=None):
        self.program, self.game_dir, self.scratch = program, game_dir, scratch
        self.storage_args, self.extra = list(storage_args), list(extra)
        self.process, self.port, self.log = None, None, []
        self._drainer = None
        self._log_lock = threading.Lock()

    def start(self, port=0):
        args = [self.program, "--port", str(port), "--game", self.game_dir] + self.storage_args + self.extra
        # A server killed with SIGKILL leaves its temporary folder behind: keep those in scratch.
        env = dict(os.environ, TMPDIR=self.scratch) if self.scratch else None
        self.process = subprocess.Popen(args, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env)
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.process.stderr.readline().decode("utf-8", "replace")
            if not line:
                break
            self._keep(line)
            match = re.search(r"listening on \S+ port (\d+)", line)
            if match:
                self.port = int(match.group(1))
                self._drainer = threading.Thread(target=self._drain, args=(self.process,), daemon=True)
                self._drainer.start()
                return self
        raise RuntimeError("the exchange server did not start:\n" + "".join(self.log))

    def _keep(self, line):
        with self._log_lock:
            self.log.append(line)

    def _drain(self, process):
        for raw in process.stderr:
            self._keep(raw.decode("utf-8", "replace"))

    def wait_log(self, text, timeout=10):
        """The log once it holds text (lines are written after the answer is sent)."""
        deadline = time.time() + timeout
        while time.time() < deadline and text not in self.log_text():
            time.sleep(0.05)
        return self.log_text()

    def log_text(self):
        with self._log_lock:
            return "".join(self.log)

    def stop(self, timeout=30):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout)
        self._release()
        return self.process.returncode if self.process else None

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait(30)
        self._release()

    def _release(self):
        if self.process and self.process.poll() is not None and not self.process.stderr.closed:
            if self._drainer:
                self._drainer.join(10)
            self.process.stderr.close()

    def post(self, path, fields, source="127.0.0.1", boundary=GAME_BOUNDARY, timeout=30, body=None,
             content_type=None):
        if body is None:
            body, content_type = game_form(fields, boundary)
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout,
                                                source_address=(source, 0))
        try:
            connection.request("POST", "/tidewick/" + path, body, {"Content-Type": content_type})
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()


# ---- a throwaway PostgreSQL cluster ----------------------------------------------------------

def postgres_missing():
    """Why the PostgreSQL half cannot run, or None."""
    for tool in ("initdb", "pg_ctl", "createdb"):
        if not os.access(os.path.join(PG_BIN, tool), os.X_OK):
            return "PostgreSQL binaries not found in %s: the PostgreSQL half is skipped" % PG_BIN
    return None


class PostgresCluster:
    """initdb and pg_ctl in a temporary folder, listening only on a socket in that folder; run as
    the unprivileged user "nobody" when the tests run as root (PostgreSQL refuses root)."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="tidewick-pg-")
        os.chmod(self.root, 0o755)
        self.data = os.path.join(self.root, "data")
        self.socket_dir = os.path.join(self.root, "socket")
        os.mkdir(self.socket_dir)
        self.port = free_port()
        self.user = None
        if os.geteuid() == 0:
            self.user = "nobody"
            entry = pwd.getpwnam(self.user)
            os.chown(self.socket_dir, entry.pw_uid, entry.pw_gid)
            os.mkdir(self.data, 0o700)
            os.chown(self.data, entry.pw_uid, entry.pw_gid)
        self.databases = 0

    def _run(self, args):
        command = ([shutil.which("runuser"), "-u", self.user, "--"] if self.user else []) + args
        result = subprocess.run(command, cwd=self.root, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError("%s failed:\n%s%s" % (" ".join(args), result.stdout, result.stderr))
        return result.stdout

    def start(self):
        self._run([os.path.join(PG_BIN, "initdb"), "-D", self.data, "-U", "tidewick", "--auth=trust",
                   "-E", "UTF8", "--locale=C"])
        self._pg_ctl("start")
        return self

    def _pg_ctl(self, action, *extra):
        # The server's output goes to a log file: an inherited pipe would keep the caller waiting.
        options = "-k %s -c listen_addresses='' -p %d -c fsync=on" % (self.socket_dir, self.port)
        self._run([os.path.join(PG_BIN, "pg_ctl"), "-D", self.data, "-o", options, "-l",
                   os.path.join(self.root if not self.user else self.data, "server.log"), "-w"] + list(extra) + [action])

    def restart(self):
        """A fast restart: every connection the servers hold breaks."""
        self._pg_ctl("restart", "-m", "fast")

    def new_database(self):
        self.databases += 1
        name = "exchange%d" % self.databases
        self._run([os.path.join(PG_BIN, "createdb"), "-h", self.socket_dir, "-p", str(self.port),
                   "-U", "tidewick", name])
        return "host=%s port=%d dbname=%s user=tidewick" % (self.socket_dir, self.port, name)

    def query(self, conninfo, sql):
        """Rows of a query through psql, as lists of texts."""
        psql = os.path.join(PG_BIN, "psql") if os.path.exists(os.path.join(PG_BIN, "psql")) else "psql"
        # Records end in a zero byte and fields are split by the unit separator: texts may hold line breaks.
        out = subprocess.run([psql, "-At", "-0", "-F", "\x1f", "-d", conninfo, "-c", sql], capture_output=True,
                             text=True, check=True).stdout
        return [record.split("\x1f") for record in out.split("\0")[:-1]]

    def stop(self):
        try:
            self._run([os.path.join(PG_BIN, "pg_ctl"), "-D", self.data, "-m", "immediate", "stop"])
        finally:
            shutil.rmtree(self.root, ignore_errors=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Backend:
    """Fresh storage for one server: a SQLite folder or a new PostgreSQL database."""

    def __init__(self, kind, workdir, cluster=None):
        self.kind, self.workdir, self.cluster = kind, workdir, cluster
        self.count = 0

    def fresh(self):
        self.count += 1
        if self.kind == "sqlite":
            folder = os.path.join(self.workdir, "data%d" % self.count)
            return ["--data", folder], folder
        conninfo = self.cluster.new_database()
        return ["--postgres", conninfo], conninfo

    def query(self, where, sql):
        if self.kind == "sqlite":
            import sqlite3
            with sqlite3.connect(os.path.join(where, "exchange.sqlite")) as db:
                return [[None if v is None else (v if isinstance(v, bytes) else str(v)) for v in row]
                        for row in db.execute(sql)]
        return self.cluster.query(where, sql)
