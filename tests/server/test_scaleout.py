"""Scale-out behind a real load balancer: three exchange servers on one throwaway PostgreSQL
cluster behind HAProxy (its "option forwardfor" and health checks, as in deploy/haproxy.cfg), the
load generator through HAProxy, and a SIGKILL of one server mid-run. Afterwards every
acknowledged upload is stored, ratings and downloads are exact up to the requests that were in
flight at the kill, and the balancer kept serving on the two servers left. No timing is asserted.

usage: test_scaleout.py SERVER_PROGRAM GAME_DIR [SECONDS]   (default 16)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import exchange_harness as h
import test_load

HAPROXY = shutil.which("haproxy") or "/usr/sbin/haproxy"
INSTANCES = 3

CONFIG = """global
    maxconn 4096
defaults
    mode http
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    timeout http-request 10s
    retries 2
    retry-on conn-failure
    option redispatch
frontend exchange
    bind 127.0.0.1:%(port)d
    option forwardfor
    default_backend exchange_servers
backend exchange_servers
    balance leastconn
    option httpchk GET /health
    http-check expect status 200
    default-server check inter 500ms fall 2 rise 2
%(servers)s
"""


class Balancer:
    """HAProxy in the foreground, on a free loopback port; posts go through it."""

    def __init__(self, work, ports):
        self.port = h.free_port()
        servers = "\n".join("    server exchange%d 127.0.0.1:%d" % (k + 1, port) for k, port in enumerate(ports))
        self.config = os.path.join(work, "haproxy.cfg")
        with open(self.config, "w") as out:
            out.write(CONFIG % {"port": self.port, "servers": servers})
        self.process = subprocess.Popen([HAPROXY, "-db", "-f", self.config], stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(work, "haproxy.log"), "w"))
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                if self.post("download_puzzle.php", [("type", "0")])[0] == 200:
                    return
            except OSError:
                pass
            time.sleep(0.1)
        raise RuntimeError("HAProxy did not start serving")

    post = h.ExchangeServer.post

    def stop(self):
        self.process.terminate()
        self.process.wait(20)


class BalancedClient(test_load.Client):
    # A request to the server that died mid-request is answered 502 or 503 by HAProxy: it may or
    # may not have been done.
    unsure_statuses = (502, 503, 504)


def main():
    program, game_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 16.0
    missing = h.postgres_missing()
    if missing:
        print("scale-out test skipped: " + missing, flush=True)
        return 0
    if not os.access(HAPROXY, os.X_OK):
        print("scale-out test skipped: HAProxy is not installed (Debian package haproxy)", flush=True)
        return 0
    work = tempfile.mkdtemp(prefix="tidewick-scaleout-")
    cluster = h.PostgresCluster().start()
    servers, balancer, failures = [], None, []
    levels = [h.fox_hen_grain((a, b, c)) for a in range(3) for b in range(3, 6) for c in range(6, 10)]
    try:
        notes = test_load.level_notes(program, game_dir, levels, work)
        conninfo = cluster.new_database()
        for _ in range(INSTANCES):
            servers.append(h.ExchangeServer(program, game_dir, ["--postgres", conninfo],
                                            ["--trusted-proxy", "127.0.0.1", "--solve-jobs", "1",
                                             "--uploads-per-client", "0"],
                                            scratch=work).start())
        balancer = Balancer(work, [s.port for s in servers])
        ledger = test_load.Ledger()
        started = time.monotonic()
        clients = [BalancedClient(k, balancer, ledger, started + seconds, levels) for k in range(test_load.CLIENTS)]
        for client in clients:
            client.start()
        time.sleep(seconds / 2.0)
        with ledger.lock:
            answered_before = sum(len(v) for v in ledger.latency.values())
        killed = servers[1]
        killed_pid = killed.process.pid
        killed.kill()
        for client in clients:
            client.join(seconds + 60)
        wall = time.monotonic() - started
        failures += [e for client in clients for e in client.errors]
        answered_after = sum(len(v) for v in ledger.latency.values()) - answered_before

        entries = {e["id"]: e for e in test_load.all_entries(balancer)}
        failures += test_load.check_ledger(entries, ledger, notes)
        # Ratings came through the balancer from 50 client addresses: each address counts once
        # per puzzle, so no puzzle has more ratings than clients.
        for entry in entries.values():
            if entry["rating_count"] > test_load.CLIENTS:
                failures.append("puzzle %d has %d ratings from %d clients" % (entry["id"], entry["rating_count"],
                                                                            test_load.CLIENTS))
        if answered_after < answered_before / 4:
            failures.append("the balancer served %d requests after the kill, %d before" % (answered_after,
                                                                                        answered_before))
        if any(ledger.refused.values()):
            failures.append("requests refused: %r" % dict(ledger.refused))
        print("\n== HAProxy with %d servers on PostgreSQL, %d clients for %.1f s, SIGKILL of server 2 "
              "(process %d) at %.1f s; answered %d before it and %d after" % (
                  INSTANCES, test_load.CLIENTS, wall, killed_pid, seconds / 2.0, answered_before, answered_after))
        test_load.print_figures(ledger, entries, wall)
        for survivor in (servers[0], servers[2]):
            if survivor.process.poll() is not None:
                failures.append("server on port %d ended" % survivor.port)
        # Both servers left took part after the kill.
        for survivor in (servers[0], servers[2]):
            if "127.0.1." not in survivor.log_text():
                failures.append("server on port %d logged no client address from X-Forwarded-For" % survivor.port)
    finally:
        if balancer:
            balancer.stop()
        for server in servers:
            server.stop()
        cluster.stop()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL", failure)
    print("scale-out test: %s" % ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
