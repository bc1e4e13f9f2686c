"""Every size the carried files must come out at, in one place: each picture's pixels and bytes, the
archive's, its member's and the list's bytes, and the sounds' frames and bytes. The generators take
their sizes from here and state none of their own.
"""

from __future__ import annotations

from dataclasses import dataclass


@dataclass(frozen=True)
class Picture:
    width: int  # pixels
    height: int
    size: int  # bytes of the encoded file


@dataclass(frozen=True)
class Sound:
    frames: int
    size: int  # bytes of the whole file, header included


# The interface archive and its one member.
ARCHIVE_SIZE = 1376
MEMBER_SIZE = 2212
MEMBER_AREA_SIZE = 1731  # the member's string area
MEMBER_DEFLATED_SIZE = 1196  # the member's raw deflate stream inside the archive

STOCK_LIST_SIZE = 622

INSTALL_SOUND = Sound(frames=12000, size=24044)  # stereo, unsigned 8-bit
RESTORE_SOUND = Sound(frames=8686, size=17416)  # mono, signed 16-bit

TITLE_BAR_SKIN = Picture(600, 400, 7222)
PANEL_SKIN = Picture(212, 69, 1058)
ACTION_FACES = {
    "normal": Picture(600, 400, 7227),
    "hover": Picture(600, 400, 7224),
    "pressed": Picture(600, 400, 7221),
}
BROWSE_FACES = {
    "normal": Picture(56, 23, 677),
    "hover": Picture(56, 23, 529),
    "pressed": Picture(56, 23, 644),
}
ANIMATED_PICTURE = Picture(96, 96, 13981)
TITLE_PICTURE = Picture(200, 200, 3422)
SKIN_ICON = Picture(48, 48, 2309)
