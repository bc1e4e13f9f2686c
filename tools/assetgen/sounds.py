"""The two action sounds: short bell-like chimes, synthesised as decaying sine partials.

Install: a bright rising two-note chime (E6 then B6) in stereo, each note leaning to one side, in
unsigned 8-bit samples. Restore: a softer falling pair (B5 then E5) in mono, in signed 16-bit
samples; their lengths are in targets.py. Both start with a few-millisecond attack and fade to silence
at the end, so neither clicks.
"""

from __future__ import annotations

import math
import struct

from . import targets

RATE = 22050


def _wav(channels: int, bits: int, frames: bytes) -> bytes:
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, RATE, RATE * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames))
    return b"RIFF" + struct.pack("<I", len(body) + len(frames)) + body + frames


def _bell(t: float, freq: float, decay: float) -> float:
    """A bell-ish note started at t = 0: a fundamental with a few quieter, faster-dying partials."""
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.004)
    partials = ((1.0, 1.0, 1.0), (2.0, 0.35, 1.8), (3.01, 0.12, 2.6), (4.2, 0.05, 3.5))
    return attack * sum(a * math.exp(-t * decay * d) * math.sin(2 * math.pi * freq * m * t)
                        for m, a, d in partials)


def _tail(i: int, count: int, fade: int) -> float:
    return min(1.0, (count - 1 - i) / fade)


def make_install_sound() -> bytes:
    count = targets.INSTALL_SOUND.frames
    notes = ((0.000, 1318.5, 0.30, 0.75), (0.085, 1975.5, 0.75, 0.30))  # start, Hz, left, right gain
    out = bytearray()
    for i in range(count):
        t = i / RATE
        fade = _tail(i, count, 600)
        left = right = 0.0
        for start, freq, gl, gr in notes:
            s = _bell(t - start, freq, 7.0)
            left += gl * s
            right += gr * s
        for v in (left, right):
            out.append(max(0, min(255, 128 + round(v * 0.55 * fade * 127))))
    wav = _wav(2, 8, bytes(out))
    assert len(wav) == targets.INSTALL_SOUND.size, len(wav)
    return wav


def make_restore_sound() -> bytes:
    count = targets.RESTORE_SOUND.frames
    notes = ((0.000, 987.8, 0.6), (0.070, 659.3, 0.7))
    out = bytearray()
    for i in range(count):
        t = i / RATE
        v = sum(g * _bell(t - start, freq, 9.0) for start, freq, g in notes)
        sample = round(v * 0.32 * _tail(i, count, 500) * 32767)
        out += struct.pack("<h", max(-32768, min(32767, sample)))
    wav = _wav(1, 16, bytes(out))
    assert len(wav) == targets.RESTORE_SOUND.size, len(wav)
    return wav
