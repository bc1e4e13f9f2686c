"""The interface archive (one deflated member, no extras, no comments) and the stock archive list."""

from __future__ import annotations

import struct
import zlib

from . import targets

MEMBER_NAME = rb"DATA\Globals\GameMutatorExpansions.inibin"
DOS_TIME = 0xA9E1  # 21:15:02
DOS_DATE = 0x46E7  # 2015-07-07
VERSION_NEEDED = 20
VERSION_MADE_BY = 0x002D  # 4.5 on MS-DOS

STOCK_NAMES = [
    "Aatrox.zip", "Azir.zip", "CharacterAnimations.zip", "CharacterAnimations1.zip",
    "CharacterAnimations2.zip", "CharacterAnimations3.zip", "CharacterAnimations4.zip", "Characters.zip",
    "CharacterSkins.zip", "CharacterSkins1.zip", "CharacterTextures.zip", "CharacterTextures1.zip",
    "CharacterTextures2.zip", "CharacterTextures3.zip", "CharacterTextures4.zip", "CharacterTextures5.zip",
    "CharacterTextures6.zip", "CharacterTextures7.zip", "CharacterTextures8.zip", "Datas.zip",
    "Datas1.zip", "Datas2.zip", "Datas3.zip", "Jinx.zip", "Loading.zip", "Lucian.zip", "Particles.zip",
    # The game's own spelling.
    "ParticleTextrues.zip", "ParticleTextrues1.zip", "ParticleTextrues2.zip", "ParticleTextrues3.zip",
    "Yasuo.zip",
]


def make_archive(member: bytes, stream: bytes) -> bytes:
    crc = zlib.crc32(member)
    common = struct.pack("<HHHHIIIH", 0, 8, DOS_TIME, DOS_DATE, crc, len(stream), len(member),
                         len(MEMBER_NAME))
    local = b"PK\x03\x04" + struct.pack("<H", VERSION_NEEDED) + common + struct.pack("<H", 0) + MEMBER_NAME
    central = (b"PK\x01\x02" + struct.pack("<HH", VERSION_MADE_BY, VERSION_NEEDED) + common
               + struct.pack("<HHHHII", 0, 0, 0, 0, 0, 0) + MEMBER_NAME)
    central_at = len(local) + len(stream)
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, 1, 1, len(central), central_at, 0)
    archive = local + stream + central + end
    assert len(archive) == targets.ARCHIVE_SIZE, len(archive)
    return archive


def make_stock_list() -> bytes:
    data = "".join(name + "\r\n" for name in STOCK_NAMES).encode("ascii")
    assert len(STOCK_NAMES) == 32 and len(data) == targets.STOCK_LIST_SIZE, len(data)
    return data
