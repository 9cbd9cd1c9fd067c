#!/usr/bin/env python3
"""A host on loopback that accepts every connection and never answers. For each connection the
client closes it writes a line to LOG_FILE: how many seconds it was held open.

Usage: silent_host.py LOG_FILE PORT_FILE   (PORT_FILE is written with the port once it listens)
"""
import os
import socket
import sys
import threading
import time


def hold(connection, log):
    start = time.monotonic()
    while True:
        try:
            if not connection.recv(65536):
                break
        except OSError:
            break
    log.write(f"{time.monotonic() - start:.1f}\n")
    log.flush()


def main():
    log_file, port_file = sys.argv[1:3]
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    log = open(log_file, "a")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=hold, args=(connection, log), daemon=True).start()


if __name__ == "__main__":
    main()
