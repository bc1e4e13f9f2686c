"""Encoders that reach an exact byte size: the picture is encoded as well as fits, and a comment
(JPEG COM segment, PNG tEXt chunk, GIF comment extension) takes up the bytes that are left."""

from __future__ import annotations

import io
import struct
import zlib

from PIL import Image

NOTE = b"Quendrix launcher skin"


def _filler(n: int) -> bytes:
    return (NOTE + b" " * n)[:n] if n >= len(NOTE) else b" " * n


# --- JPEG -------------------------------------------------------------------------------------------

def jpeg_exact(image: Image.Image, size: int) -> bytes:
    """Baseline JPEG (SOF0, 3 components, 4:2:0) of exactly `size` bytes at the best quality that fits."""
    best = None
    for quality in range(95, 4, -1):
        buf = io.BytesIO()
        image.convert("RGB").save(buf, "JPEG", quality=quality, optimize=True, progressive=False,
                                  subsampling=2)
        data = buf.getvalue()
        if len(data) + 4 <= size:
            best = data
            break
    assert best is not None, "picture too busy for its byte size"
    pad = size - len(best) - 4
    # COM segment right after SOI and the JFIF APP0 segment.
    app0_end = 2 + 2 + struct.unpack(">H", best[4:6])[0] if best[2:4] == b"\xff\xe0" else 2
    com = b"\xff\xfe" + struct.pack(">H", pad + 2) + _filler(pad)
    out = best[:app0_end] + com + best[app0_end:]
    assert len(out) == size
    return out


# --- PNG --------------------------------------------------------------------------------------------

def _chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def _filtered_rows(raw: bytes, width: int, height: int, method: int | None) -> bytes:
    bpp, stride = 4, width * 4
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        candidates = []
        for f in ([method] if method is not None else range(5)):
            line = bytearray(stride)
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                if f == 0:
                    p = 0
                elif f == 1:
                    p = a
                elif f == 2:
                    p = b
                elif f == 3:
                    p = (a + b) >> 1
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (row[i] - p) & 0xFF
            candidates.append((sum(v if v < 128 else 256 - v for v in line), f, line))
        _, f, line = min(candidates, key=lambda c: c[:2])
        out.append(f)
        out += line
        prev = row
    return bytes(out)


def png_exact(image: Image.Image, size: int) -> bytes:
    """8-bit RGBA PNG of exactly `size` bytes: the smallest of a few filter and zlib choices, then a
    tEXt comment for the rest."""
    image = image.convert("RGBA")
    width, height = image.size
    raw = image.tobytes()
    best = None
    for method in (None, 0, 1, 2, 3, 4):
        rows = _filtered_rows(raw, width, height, method)
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
            c = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            idat = c.compress(rows) + c.flush()
            if best is None or len(idat) < len(best):
                best = idat
    head = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    tail = _chunk(b"IDAT", best) + _chunk(b"IEND", b"")
    pad = size - len(head) - len(tail) - 12 - len(b"Comment\0")
    assert pad >= 0, f"PNG {width}x{height} is {len(head) + len(tail)} bytes, over {size - 20}"
    out = head + _chunk(b"tEXt", b"Comment\0" + _filler(pad)) + tail
    assert len(out) == size
    return out


# --- GIF --------------------------------------------------------------------------------------------

def _lzw(indices: bytes, min_code_size: int) -> bytes:
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code: int, width: int) -> None:
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    # Strings are keyed by (code of their prefix, last index).
    table: dict[tuple[int, int], int] = {}
    next_code, width = end + 1, min_code_size + 1
    emit(clear, width)
    current = -1
    for value in indices:
        if current < 0:
            current = value
            continue
        code = table.get((current, value))
        if code is not None:
            current = code
            continue
        emit(current, width)
        if next_code < 4096:
            table[(current, value)] = next_code
            next_code += 1
            # The decoder adds its entry one code later, so it widens when we pass 2^width.
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table.clear()
            next_code, width = end + 1, min_code_size + 1
        current = value
    if current >= 0:
        emit(current, width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def _sub_blocks(data: bytes) -> bytes:
    out = bytearray()
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out.append(len(piece))
        out += piece
    return bytes(out) + b"\0"


def _comment(total: int) -> bytes:
    """A comment extension of exactly `total` bytes (3, or 5 and more)."""
    if total == 3:
        return b"\x21\xfe\x00"
    body = total - 3  # data bytes plus one length byte per sub-block
    blocks = -(-body // 256)
    data = _filler(body - blocks)
    out, at = bytearray(b"\x21\xfe"), 0
    for b in range(blocks):
        n = len(data) // blocks + (1 if b < len(data) % blocks else 0)
        out.append(n)
        out += data[at:at + n]
        at += n
    out.append(0)
    assert len(out) == total
    return bytes(out)


def gif_exact(frames: list[bytes], width: int, height: int, palette: list[tuple[int, int, int]],
              transparent: int, delays: list[int], size: int) -> bytes:
    """GIF89a of full-size frames over a global palette, looping forever, of exactly `size` bytes.
    Each frame keeps `transparent` transparent and is cleared to it afterwards (disposal 2)."""
    assert len(palette) in (2, 4, 8, 16, 32, 64, 128, 256)
    bits = len(palette).bit_length() - 1
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1),
                                   transparent, 0)
    head += b"".join(bytes(c) for c in palette)
    head += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    body = bytearray()
    for pixels, delay in zip(frames, delays):
        body += b"\x21\xf9\x04" + struct.pack("<BHB", (2 << 2) | 1, delay, transparent) + b"\0"
        body += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        code_size = max(2, bits)
        body.append(code_size)
        body += _sub_blocks(_lzw(pixels, code_size))
    pad = size - len(head) - len(body) - 1
    assert pad >= 5 or pad == 3, f"GIF is {len(head) + len(body) + 1} bytes for {size}"
    out = head + _comment(pad) + bytes(body) + b"\x3b"
    assert len(out) == size
    return out
