#!/usr/bin/env python3
"""A Unix socket that takes Wayland clients' connections and never answers
them as a compositor would: "sleep" keeps each connection open and sends
nothing, "garbage" sends bytes that are no Wayland message, "registry"
answers the first sync with the globals a window needs and then falls
silent. It stops by itself after LIFETIME seconds.

Usage: silent-compositor.py sleep|garbage|registry SOCKET_PATH [LIFETIME, default 30]
The socket exists once the script prints "ready".
"""
import os
import socket
import struct
import sys
import threading
import time

# What a window needs, and the compositor's decorations (without them the
# client would wait for libdecor's start instead of making its window).
GLOBALS = [(1, "wl_compositor", 4), (2, "wl_shm", 1), (3, "xdg_wm_base", 2),
           (4, "zxdg_decoration_manager_v1", 1)]


def message(object_id, opcode, body):
    return struct.pack("<II", object_id, (8 + len(body)) << 16 | opcode) + body


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def answer_registry(connection):
    """Reads the client's requests; the first wl_display.sync is answered
    with the globals on the registry the client asked for, later ones never."""
    data, registry, answered = b"", None, False
    while True:
        chunk = connection.recv(4096)
        if not chunk:
            return
        data += chunk
        while len(data) >= 8:
            object_id, word = struct.unpack_from("<II", data)
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8 or len(data) < size:
                break
            body, data = data[8:size], data[size:]
            if object_id != 1 or len(body) < 4:
                continue
            (new_id,) = struct.unpack_from("<I", body)
            if opcode == 1:  # get_registry
                registry = new_id
            elif opcode == 0 and not answered and registry is not None:  # sync
                answered = True
                reply = b"".join(
                    message(registry, 0, struct.pack("<I", name) + string(iface) +
                            struct.pack("<I", version))
                    for name, iface, version in GLOBALS)
                reply += message(new_id, 0, struct.pack("<I", 0))
                reply += message(1, 1, struct.pack("<I", new_id))  # delete_id
                connection.sendall(reply)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    lifetime = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
    if mode not in ("sleep", "garbage", "registry"):
        sys.exit("mode must be sleep, garbage or registry")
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
            elif mode == "registry":
                threading.Thread(target=answer_registry, args=(connection,),
                                 daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    print("ready", flush=True)
    time.sleep(lifetime)
    os.unlink(path)


if __name__ == "__main__":
    main()
