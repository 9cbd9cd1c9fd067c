#!/usr/bin/env python3
"""A stand-in for the exchange server on loopback, for the download browser's end-to-end runs:
it answers the first request with a reply read from a file and then, by its mode, goes on
answering every request so, stops listening (a server that went down), or accepts connections
and never answers them (a hung server).

Usage: [STAND_IN_STATUS="413 Payload Too Large"] list_server.py MODE REPLY_FILE PORT_FILE
  MODE        always | then_down | then_silent
  REPLY_FILE  the reply body (the whole text after the HTTP headers)
  PORT_FILE   written with the port listened on once the socket listens
  STAND_IN_STATUS  the reply's status after "HTTP/1.1 " (default "200 OK"), for refusals
"""
import os
import socket
import sys


def read_request(conn):
    """Reads one HTTP request (headers and a body of Content-Length bytes)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
        if name.strip().lower() == b"expect" and b"100-continue" in value.lower():
            conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head


STATUS = os.environ.get("STAND_IN_STATUS", "200 OK").encode()


def answer(conn, reply):
    if read_request(conn) is None:
        conn.close()
        return
    conn.sendall(b"HTTP/1.1 " + STATUS + b"\r\nContent-Type: text/plain; charset=windows-1252\r\n"
                 b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(reply) + reply)
    conn.close()


def main():
    mode, reply_file, port_file = sys.argv[1:4]
    with open(reply_file, "rb") as f:
        reply = f.read()
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    conn, _ = server.accept()
    answer(conn, reply)
    if mode == "then_down":
        server.close()
        return
    held = []
    while True:
        conn, _ = server.accept()
        if mode == "always":
            answer(conn, reply)
        else:
            held.append(conn)  # read from never, answered never


if __name__ == "__main__":
    main()
