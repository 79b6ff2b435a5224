#!/usr/bin/env python3
"""A Unix socket that takes Wayland clients' connections and never answers
them as a compositor would: "sleep" keeps each connection open and sends
nothing, "garbage" sends bytes that are no Wayland message. It stops by
itself after LIFETIME seconds.

Usage: silent-compositor.py sleep|garbage SOCKET_PATH [LIFETIME, default 30]
The socket exists once the script prints "ready".
"""
import os
import socket
import sys
import threading
import time


def main():
    mode, path = sys.argv[1], sys.argv[2]
    lifetime = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
    if mode not in ("sleep", "garbage"):
        sys.exit("mode must be sleep or garbage")
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    kept = []

    def serve():
        while True:
            connection, _ = server.accept()
            kept.append(connection)
            if mode == "garbage":
                # Object 0x55555555, opcode 0x5555, a size of 0x5555 bytes,
                # and more of the same: no such object, no such message.
                connection.sendall(b"\x55" * 64 + b"\xff" * 64)

    threading.Thread(target=serve, daemon=True).start()
    print("ready", flush=True)
    time.sleep(lifetime)
    os.unlink(path)


if __name__ == "__main__":
    main()
