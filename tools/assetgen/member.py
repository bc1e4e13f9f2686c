"""The archive's one member: the legacy-interface mutator table (GameMutatorExpansions.inibin).

Layout (little-endian): the version byte 2; the string-area size (1,731), the flags 0x1000 (string
values present) and the key count (79) as 16-bit values; 79 ascending 32-bit keys; 79 16-bit offsets
into the string area, one per key; the string area of 68 NUL-terminated ASCII texts. A key is the
FNV-1a hash of its lower-cased "Section*Name"; a text is the key's value. Eleven keys reuse the value
text of another key, so 79 keys point at 68 texts.

The values are drawn from a seeded generator: the catalog below fixes every key and the shape of its
value, the seed fixes the numbers. Two things are then searched for (see make_member):
  * the seed: the first one whose texts fill exactly 1,731 bytes and whose raw deflate stream lands
    within a few bytes of the wanted 1,196;
  * the CRC-32: flipping the lowest bit of a digit turns it into its neighbour ('4' <-> '5'), so the
    last digit of every multi-digit number is a free bit that keeps the text plausible. CRC-32 is
    linear over GF(2), so a Gaussian elimination over those bits gives every flip set that yields
    0x50318CBE; the solutions are walked in Gray-code order until zlib's raw deflate (level 9,
    memLevel 9, default strategy) is exactly 1,196 bytes in one final dynamic-Huffman block.
"""

from __future__ import annotations

import random
import struct
import zlib

from . import targets

VERSION = 2
FLAGS = 0x1000
KEY_COUNT = 79
TEXT_COUNT = 68
AREA_SIZE = targets.MEMBER_AREA_SIZE
MEMBER_SIZE = targets.MEMBER_SIZE
MEMBER_CRC = 0x50318CBE
DEFLATED_SIZE = targets.MEMBER_DEFLATED_SIZE

# (section, name, value shape). A shape naming another "Section*Name" shares that key's text.
CATALOG = [
    ("LegacyHud", "Enabled", "flag"),
    ("LegacyHud", "FrameTexture", "tex:hud/frame_main"),
    ("LegacyHud", "FrameAtlas", "tex:hud/frame_atlas"),
    ("LegacyHud", "Scale", "float"),
    ("LegacyHud", "Opacity", "unit"),
    ("LegacyHud", "AnchorOffset", "vec2"),
    ("LegacyHud", "FontFace", "font"),
    ("LegacyHud", "FontColour", "rgba"),
    ("LegacyHud", "FadeInMs", "int:ms"),
    ("LegacyHud", "FadeOutMs", "int:ms"),
    ("LegacyHud", "ShowClock", "LegacyHud*Enabled"),
    ("Minimap", "FrameTexture", "tex:minimap/frame"),
    ("Minimap", "PingTexture", "tex:minimap/ping_ring"),
    ("Minimap", "PingAnimation", "anim:Minimap_Ping"),
    ("Minimap", "Scale", "float"),
    ("Minimap", "Margin", "vec2"),
    ("Minimap", "AllyColour", "rgba"),
    ("Minimap", "EnemyColour", "rgba"),
    ("Minimap", "Opacity", "LegacyHud*Opacity"),
    ("Minimap", "PingSound", "snd:minimap_ping"),
    ("Scoreboard", "Background", "tex:scoreboard/background"),
    ("Scoreboard", "RowTexture", "tex:scoreboard/row"),
    ("Scoreboard", "RowHeight", "int:px"),
    ("Scoreboard", "Columns", "rect"),
    ("Scoreboard", "HeaderFont", "font"),
    ("Scoreboard", "HeaderColour", "rgba"),
    ("Scoreboard", "FontColour", "LegacyHud*FontColour"),
    ("Scoreboard", "Title", "loc:scoreboard_title"),
    ("Chat", "Background", "tex:chat/background"),
    ("Chat", "FadeDelayMs", "int:ms"),
    ("Chat", "FadeOutMs", "LegacyHud*FadeOutMs"),
    ("Chat", "MaxLines", "int:count"),
    ("Chat", "AllColour", "rgba"),
    ("Chat", "TeamColour", "rgba"),
    ("Chat", "SystemColour", "rgba"),
    ("Chat", "Font", "LegacyHud*FontFace"),
    ("Chat", "Position", "vec2"),
    ("Shop", "Background", "tex:shop/background"),
    ("Shop", "SlotTexture", "tex:shop/slot"),
    ("Shop", "SlotSize", "int:px"),
    ("Shop", "Layout", "rect"),
    ("Shop", "OpenSound", "snd:shop_open"),
    ("Shop", "BuySound", "snd:shop_buy"),
    ("Shop", "Title", "loc:shop_title"),
    ("Shop", "Hotkey", "word:P"),
    ("Portrait", "FrameTexture", "tex:portrait/frame"),
    ("Portrait", "LevelBadge", "tex:portrait/level_badge"),
    ("Portrait", "Offset", "vec2"),
    ("Portrait", "Size", "int:px"),
    ("Portrait", "HealthColour", "rgba"),
    ("Portrait", "ManaColour", "rgba"),
    ("Portrait", "Scale", "Minimap*Scale"),
    ("AbilityBar", "Background", "tex:abilitybar/background"),
    ("AbilityBar", "SlotTexture", "Shop*SlotTexture"),
    ("AbilityBar", "CooldownTexture", "tex:abilitybar/cooldown_sweep"),
    ("AbilityBar", "SlotSize", "Shop*SlotSize"),
    ("AbilityBar", "Spacing", "int:px"),
    ("AbilityBar", "OffsetY", "int:offset"),
    ("AbilityBar", "ReadyAnimation", "anim:AbilityBar_Ready"),
    ("AbilityBar", "ReadySound", "snd:ability_ready"),
    ("AbilityBar", "CooldownFont", "font"),
    ("Tooltip", "Background", "tex:tooltip/background"),
    ("Tooltip", "BorderColour", "rgba"),
    ("Tooltip", "DelayMs", "int:ms"),
    ("Tooltip", "MaxWidth", "int:width"),
    ("Tooltip", "Font", "Scoreboard*HeaderFont"),
    ("Tooltip", "Title", "loc:tooltip_title"),
    ("Loading", "Background", "tex:loading/background"),
    ("Loading", "CardFrame", "tex:loading/card_frame"),
    ("Loading", "TipInterval", "int:ms"),
    ("Loading", "ProgressColour", "rgba"),
    ("Loading", "Music", "snd:loading_theme"),
    ("Loading", "Hint", "loc:loading_hint"),
    ("Announcer", "Enabled", "LegacyHud*Enabled"),
    ("Announcer", "Voice", "snd:announcer_classic"),
    ("Announcer", "BannerTexture", "tex:announcer/banner"),
    ("Announcer", "BannerAnimation", "anim:Announcer_Banner"),
    ("Announcer", "Volume", "unit"),
    ("Announcer", "Duration", "LegacyHud*FadeInMs"),
]

FONTS = ["Arial Bold", "Tahoma", "Verdana Bold", "Segoe UI Semibold", "Georgia Bold", "Trebuchet MS"]
WORDS = ["Classic", "Legacy", "Season", "Bronze", "Silver", "Gold", "Azure", "Steel", "Ember", "Frost"]


def fnv1a(text: str) -> int:
    h = 0x811C9DC5
    for b in text.lower().encode("ascii"):
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def _value(shape: str, rnd: random.Random) -> str:
    kind, _, arg = shape.partition(":")
    r = rnd.randrange
    if kind == "flag":
        return "true"
    if kind == "float":
        return f"{r(60, 160) / 100:.2f}"
    if kind == "unit":
        return f"0.{r(55, 99)}"
    if kind == "vec2":
        return f"{r(-40, 41)},{r(-40, 41)}"
    if kind == "rgba":
        return f"{r(0, 256)},{r(0, 256)},{r(0, 256)},255"
    if kind == "rect":
        return f"{r(0, 24)},{r(0, 24)},{r(96, 480)},{r(24, 320)}"
    if kind == "font":
        return f"{rnd.choice(FONTS)} {r(10, 19)}"
    if kind == "int":
        lo, hi = {"ms": (120, 4000), "px": (16, 72), "count": (6, 40), "offset": (-160, -40),
                  "width": (180, 420)}[arg]
        return str(r(lo, hi))
    if kind == "tex":
        folder, _, stem = arg.rpartition("/")
        return f"DATA/Menu/Textures/Legacy/{folder}/{stem}_{r(1, 40):02d}.dds"
    if kind == "snd":
        return f"DATA/Sounds/Interface/Legacy/{arg}_{r(1, 30):02d}.wav"
    if kind == "anim":
        return f"{arg}_{rnd.choice(WORDS)}_Loop{r(10, 99)}"
    if kind == "loc":
        return f"game_legacy_interface_{arg}_{r(10, 99)}"
    if kind == "word":
        return arg
    raise ValueError(shape)


class Layout:
    """The keys, texts and offsets of one draw of the catalog."""

    def __init__(self, seed: int):
        rnd = random.Random(seed)
        values: dict[str, str] = {}
        for section, name, shape in CATALOG:
            full = f"{section}*{name}"
            values[full] = values[shape] if "*" in shape else _value(shape, rnd)
        keyed = sorted((fnv1a(full), full) for full in values)
        assert len({k for k, _ in keyed}) == KEY_COUNT, "two names hash alike"
        self.keys = [k for k, _ in keyed]
        # Texts stand in the order of their first key, so offsets mostly ascend.
        self.texts: list[str] = []
        index: dict[str, int] = {}
        self.text_of_key: list[int] = []
        for _, full in keyed:
            text = values[full]
            if text not in index:
                index[text] = len(self.texts)
                self.texts.append(text)
            self.text_of_key.append(index[text])
        self.area = b"".join(t.encode("ascii") + b"\0" for t in self.texts)
        starts, at = [], 0
        for t in self.texts:
            starts.append(at)
            at += len(t) + 1
        self.offsets = [starts[i] for i in self.text_of_key]

    def fits(self) -> bool:
        return len(self.texts) == TEXT_COUNT and len(self.area) == AREA_SIZE

    def to_bytes(self) -> bytearray:
        out = bytearray(struct.pack("<BHHH", VERSION, len(self.area), FLAGS, KEY_COUNT))
        out += struct.pack(f"<{KEY_COUNT}I", *self.keys)
        out += struct.pack(f"<{KEY_COUNT}H", *self.offsets)
        out += self.area
        return out

    def free_digit_positions(self) -> list[int]:
        """Byte positions (in the member) of the last digit of every number of two or more digits,
        except the fixed alpha of a colour."""
        base = MEMBER_SIZE - AREA_SIZE
        positions, at = [], base
        for t in self.texts:
            alpha_at = len(t) - 3 if t.count(",") == 3 and t.endswith(",255") else -1
            for i, ch in enumerate(t):
                last = ch.isdigit() and (i + 1 == len(t) or not t[i + 1].isdigit())
                if last and i >= 1 and t[i - 1].isdigit() and i - 2 != alpha_at:
                    positions.append(at + i)
            at += len(t) + 1
        return positions


def deflate(data: bytes) -> bytes:
    c = zlib.compressobj(9, zlib.DEFLATED, -15, 9, zlib.Z_DEFAULT_STRATEGY)
    return c.compress(bytes(data)) + c.flush()


def one_dynamic_final_block(stream: bytes) -> bool:
    # BFINAL=1 and BTYPE=2 in the first three bits; with BFINAL set there is no other block.
    return stream[0] & 0x07 == 0b101


def _solve(columns: list[int], target: int):
    """Solve sum(x_i * columns[i]) = target over GF(2) for 32-bit columns. Returns (one solution,
    basis of the null space), each as a list of index sets, or None when target is out of reach."""
    pivots: list[tuple[int, int, int]] = []  # (pivot bit, reduced vector, combination mask)
    null_basis = []
    for i, col in enumerate(columns):
        vec, mask = col, 1 << i
        for bit, pvec, pmask in pivots:
            if vec >> bit & 1:
                vec ^= pvec
                mask ^= pmask
        if vec:
            pivots.append((vec.bit_length() - 1, vec, mask))
        else:
            null_basis.append(mask)
    vec, mask = target, 0
    for bit, pvec, pmask in pivots:
        if vec >> bit & 1:
            vec ^= pvec
            mask ^= pmask
    if vec:
        return None
    return mask, null_basis


def _flip(data: bytearray, positions: list[int], mask: int) -> None:
    i = 0
    while mask:
        if mask & 1:
            data[positions[i]] ^= 0x01
        mask >>= 1
        i += 1


def fix_crc_and_size(layout: Layout, max_tries: int = 1 << 16):
    """The member with the wanted CRC and deflate size, or None."""
    data = layout.to_bytes()
    positions = layout.free_digit_positions()
    base_crc = zlib.crc32(data)
    columns = []
    for p in positions:
        data[p] ^= 0x01
        columns.append(zlib.crc32(data) ^ base_crc)
        data[p] ^= 0x01
    solved = _solve(columns, MEMBER_CRC ^ base_crc)
    if solved is None:
        return None
    mask, null_basis = solved
    for step in range(min(max_tries, 1 << len(null_basis))):
        if step:
            # Gray code: step k differs from step k-1 in the basis vector of k's lowest set bit.
            mask ^= null_basis[(step & -step).bit_length() - 1]
        trial = bytearray(data)
        _flip(trial, positions, mask)
        stream = deflate(trial)
        if len(stream) == DEFLATED_SIZE and one_dynamic_final_block(stream):
            assert zlib.crc32(trial) == MEMBER_CRC
            return bytes(trial), stream, step
    return None


def make_member(first_seed: int = 1, near: int = 4, log=print):
    """Walk the seeds from first_seed; returns (member, raw deflate stream, seed)."""
    seed = first_seed
    while True:
        layout = Layout(seed)
        if layout.fits():
            size = len(deflate(layout.to_bytes()))
            if abs(size - DEFLATED_SIZE) <= near:
                found = fix_crc_and_size(layout)
                if found:
                    member, stream, step = found
                    log(f"member: seed {seed}, {len(layout.free_digit_positions())} free digits, "
                        f"CRC solution no. {step}")
                    return member, stream, seed
        seed += 1
