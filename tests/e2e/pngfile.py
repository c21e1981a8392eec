"""PNG files written by the suites: pictures of the window, test images."""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def header(width, height):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))


def png_encode(rows, level=-1):
    """An RGB PNG of the given rows of (r, g, b), no colour profile or gamma."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    return SIGNATURE + header(len(rows[0]), len(rows)) + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b"")


def png_solid(width, height, rgb):
    """An RGB PNG of one colour, however large, made row by row."""
    row = b"\x00" + bytes(rgb) * width
    packer = zlib.compressobj(9)
    idat = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return SIGNATURE + header(width, height) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")
