"""A remote-framebuffer client over a unix socket, just enough to drive a seat
through wayvnc: a headless compositor's seat has no pointer or keyboard of
its own, and wayvnc gives it both. No picture is ever asked for."""
import socket
import struct
import time

ESCAPE = 0xFF1B
ENTER = 0xFF0D
F1 = 0xFFBE
F4, F5, F6, F7, F8 = 0xFFC1, 0xFFC2, 0xFFC3, 0xFFC4, 0xFFC5


class Rfb:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self._read(12)  # the server's version
        self.sock.sendall(b"RFB 003.008\n")
        types = self._read(self._read(1)[0])
        if 1 not in types:
            raise RuntimeError("the server asks for authentication: %r" % types)
        self.sock.sendall(b"\x01")  # no authentication
        if struct.unpack(">I", self._read(4))[0] != 0:
            raise RuntimeError("the server refused the connection")
        self.sock.sendall(b"\x01")  # shared
        self._read(4)  # the framebuffer's size
        self._read(16)  # pixel format
        self._read(struct.unpack(">I", self._read(4))[0])  # desktop name

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("the server closed the connection")
            data += chunk
        return data

    def _pointer(self, buttons, x, y):
        return struct.pack(">BBHH", 5, buttons, x, y)

    def press_and_leave(self, x, y, away):
        """A left-button press at (x, y) and, in the same write, the pointer
        on to `away` before the release: the compositor moves the pointer
        before any client can answer the press."""
        self.sock.sendall(self._pointer(0, x, y) + self._pointer(1, x, y) + self._pointer(1, *away) +
                          self._pointer(0, *away))

    def key(self, keysym):
        self.sock.sendall(struct.pack(">BBxxI", 4, 1, keysym))
        time.sleep(0.03)
        self.sock.sendall(struct.pack(">BBxxI", 4, 0, keysym))

    def tap(self, keysym):
        """A press and its release in one write, for presses a few
        milliseconds apart."""
        self.sock.sendall(struct.pack(">BBxxI", 4, 1, keysym) + struct.pack(">BBxxI", 4, 0, keysym))

    def close(self):
        self.sock.close()
