#!/usr/bin/python3
"""Builds the files under assets/ that Quendrix carries: the interface archive, the stock archive
list, the two action sounds and the window's pictures. Deterministic; the build and the tests use
the committed files and never run this.

    /usr/bin/python3 tools/make_assets.py            rewrite assets/*
    /usr/bin/python3 tools/make_assets.py --check    rebuild in memory, compare with assets/*
    /usr/bin/python3 tools/make_assets.py --out DIR  write into DIR instead

Needs Python 3 with zlib and PIL (Debian: python3-pil). Takes a few seconds on one core, most of it
spent drawing the pictures pixel by pixel.

How each file is made
---------------------
interface_archive.zip (1,376 bytes)
    A hand-packed ZIP (assetgen/archive.py): local header, the raw deflate stream, one central
    directory entry, the end record; no extras, comments or data descriptor; the member is named
    DATA\\Globals\\GameMutatorExpansions.inibin with backslashes, dated 2015-07-07 21:15:02.
    The member (assetgen/member.py) is a 2,212-byte key/value table: a header (2; 1,731; 0x1000;
    79), 79 ascending 32-bit keys (FNV-1a of our own "Section*Name" strings), 79 16-bit offsets and
    a 1,731-byte area of 68 NUL-terminated value texts (texture and sound paths, numbers, colours,
    fonts) that 79 keys share. Its CRC-32 must be 0x50318CBE and zlib's raw deflate of it (level 9,
    windowBits -15, memLevel 9, default strategy) exactly 1,196 bytes in one final dynamic block:
      1. Walk seeds 1, 2, ...: a seed draws the catalog's numbers; keep the first draw whose 68
         texts fill exactly 1,731 bytes and whose deflate size is within 4 bytes of 1,196.
      2. Free bits: the lowest bit of the last digit of every number of two or more digits (XOR 1
         turns '4' into '5' and back), so the texts stay ASCII and plausible and no length moves.
      3. CRC-32 is affine over GF(2): each free bit flips a fixed 32-bit pattern of the CRC. A
         Gaussian elimination gives one flip set that reaches 0x50318CBE and a basis of the flip
         sets that leave the CRC alone; walking that null space in Gray-code order, deflate every
         candidate until one is 1,196 bytes with BFINAL=1, BTYPE=2. The first hit is kept.
    The zlib output is part of the committed file; a different zlib build may pick another seed,
    which --check would show.
stock_archive_list.txt (622 bytes)
    The game's 32 archive names in their order, each followed by CR LF; ASCII, no signature.
install_sound.wav, restore_sound.wav (24,044 and 17,416 bytes)
    assetgen/sounds.py: 44-byte PCM headers, then bell-like chimes from decaying sine partials.
    Install: a rising E6-B6 pair, 12,000 stereo frames, unsigned 8-bit. Restore: a softer falling
    B5-E5 pair, 8,686 mono frames, signed 16-bit. Both fade to silence at the end.
pictures (assetgen/pictures.py, assetgen/encoders.py)
    Drawn from gradients, rounded boxes and one emblem (a hexagon with a four-point star) in a
    navy / steel-blue / cyan palette. Pictures the window stretches are drawn in the coordinates
    of the box they fill on screen, so borders keep their width there. Each reaches its exact size
    through a comment: JPEGs (PIL, baseline SOF0, 4:2:0) are saved at the best quality that fits
    and a COM segment fills the rest; PNGs (written here: IHDR RGBA 8-bit, the smallest of a few
    filter/zlib choices, IEND) get a tEXt "Comment" chunk; the GIF89a (written here, with its own
    LZW coder: 128-colour global palette, index 0 transparent, 14 full frames, disposal 2, delays
    13 x 10 and 1 x 100 hundredths, looping) gets a comment extension.
"""

from __future__ import annotations

import argparse
import hashlib
import pathlib
import sys
import time

sys.dont_write_bytecode = True  # leave no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from assetgen import archive, member, pictures, sounds  # noqa: E402


def build(log) -> dict[str, bytes]:
    files: dict[str, bytes] = {}
    t = time.monotonic()
    data, stream, _ = member.make_member(log=log)
    files["interface_archive.zip"] = archive.make_archive(data, stream)
    log(f"archive: {time.monotonic() - t:.1f} s")
    files["stock_archive_list.txt"] = archive.make_stock_list()
    files["install_sound.wav"] = sounds.make_install_sound()
    files["restore_sound.wav"] = sounds.make_restore_sound()
    t = time.monotonic()
    files["title_bar_skin.jpg"] = pictures.title_bar_skin()
    files["panel_skin.png"] = pictures.panel_skin()
    for style in ("normal", "hover", "pressed"):
        files[f"action_face_{style}.jpg"] = pictures.action_face(style)
    for style in ("normal", "hover", "pressed"):
        files[f"browse_face_{style}.png"] = pictures.browse_face(style)
    files["animated_picture.gif"] = pictures.animated_picture()
    files["title_picture.jpg"] = pictures.title_picture()
    files["skin_icon.png"] = pictures.skin_icon()
    log(f"pictures: {time.monotonic() - t:.1f} s")
    return files


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "assets")
    parser.add_argument("--check", action="store_true", help="compare with the files in --out")
    args = parser.parse_args()
    start = time.monotonic()
    files = build(print)
    differ = 0
    for name, data in files.items():
        path = args.out / name
        digest = hashlib.sha256(data).hexdigest()[:16]
        if args.check:
            same = path.exists() and path.read_bytes() == data
            differ += not same
            print(f"{'same ' if same else 'DIFFERS'} {name:28} {len(data):6} {digest}")
        else:
            path.write_bytes(data)
            print(f"wrote {name:28} {len(data):6} {digest}")
    print(f"{len(files)} files in {time.monotonic() - start:.1f} s")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
