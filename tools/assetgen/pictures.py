"""The window's pictures: a dark-blue launcher skin drawn from a few shapes and gradients.

Colours: navy panels, steel-blue edges, a cyan accent and one emblem (a hexagon with a four-point
star) that appears as the title picture, the skin icon and, as a glinting frame, the animated
picture. Pictures that the window stretches are drawn in the coordinates of the box they end up in
(the title bar is 385 x 44, an action button 120 x 40), so edges keep their width on screen.
"""

from __future__ import annotations

import math

from PIL import Image, ImageDraw

from . import encoders, targets
from .targets import Picture

RGB = tuple[int, int, int]

NAVY_DEEP: RGB = (8, 18, 40)
NAVY: RGB = (13, 29, 60)
BLUE: RGB = (30, 66, 124)
STEEL: RGB = (62, 118, 190)
CYAN: RGB = (90, 190, 255)
ICE: RGB = (214, 238, 255)


def mix(a: RGB, b: RGB, t: float) -> RGB:
    t = min(1.0, max(0.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def add(a: RGB, b: RGB, k: float) -> RGB:
    return tuple(min(255, max(0, round(x + y * k))) for x, y in zip(a, b))


def ramp(stops: list[tuple[float, RGB]], t: float) -> RGB:
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0.0)
    return stops[-1][1]


def smoothstep(e0: float, e1: float, x: float) -> float:
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def rounded_box_distance(x: float, y: float, w: float, h: float, r: float) -> float:
    """Signed distance from (x, y) to a w x h box with corner radius r at the origin (< 0 inside)."""
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def render(width: int, height: int, logical: tuple[float, float], shade) -> Image.Image:
    """An RGB picture whose pixel (x, y) is shade(u, v) at its centre in the logical box."""
    sx, sy = logical[0] / width, logical[1] / height
    image = Image.new("RGB", (width, height))
    image.putdata([shade((x + 0.5) * sx, (y + 0.5) * sy) for y in range(height) for x in range(width)])
    return image


def supersampled(size: tuple[int, int], draw_at, scale: int = 4) -> Image.Image:
    """Draws with draw_at(draw, scale) on a canvas `scale` times larger and shrinks it, which gives
    anti-aliased edges; alpha is averaged premultiplied so edges keep their colour."""
    big = Image.new("RGBA", (size[0] * scale, size[1] * scale), (0, 0, 0, 0))
    draw_at(big, ImageDraw.Draw(big), scale)
    return big.convert("RGBa").resize(size, Image.BOX).convert("RGBA")


def gradient_fill(image: Image.Image, mask: Image.Image, top: RGB, bottom: RGB, y0: int, y1: int) -> None:
    grad = Image.new("RGBA", image.size)
    gd = ImageDraw.Draw(grad)
    for y in range(image.size[1]):
        gd.line([(0, y), (image.size[0], y)], fill=mix(top, bottom, (y - y0) / max(1, y1 - y0)) + (255,))
    image.paste(grad, (0, 0), mask)


def polygon_mask(size, points) -> Image.Image:
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).polygon(points, fill=255)
    return mask


def hexagon(cx: float, cy: float, r: float) -> list[tuple[float, float]]:
    return [(cx + r * math.cos(math.radians(-90 + 60 * k)), cy + r * math.sin(math.radians(-90 + 60 * k)))
            for k in range(6)]


def star(cx: float, cy: float, rx: float, ry: float, waist: float) -> list[tuple[float, float]]:
    return [(cx, cy - ry), (cx + waist, cy - waist), (cx + rx, cy), (cx + waist, cy + waist),
            (cx, cy + ry), (cx - waist, cy + waist), (cx - rx, cy), (cx - waist, cy - waist)]


def draw_emblem(image: Image.Image, cx: float, cy: float, r: float) -> None:
    """The emblem: a cyan-rimmed hexagon, a navy face and a bright four-point star."""
    size = image.size
    top, bottom = round(cy - r), round(cy + r)
    gradient_fill(image, polygon_mask(size, hexagon(cx, cy, r)), ICE, STEEL, top, bottom)
    gradient_fill(image, polygon_mask(size, hexagon(cx, cy, r * 0.86)), CYAN, BLUE, top, bottom)
    gradient_fill(image, polygon_mask(size, hexagon(cx, cy, r * 0.74)), BLUE, NAVY_DEEP, top, bottom)
    glow = star(cx, cy, r * 0.50, r * 0.62, r * 0.13)
    gradient_fill(image, polygon_mask(size, glow), CYAN, STEEL, round(cy - r * 0.6), round(cy + r * 0.6))
    core = star(cx, cy, r * 0.40, r * 0.54, r * 0.07)
    gradient_fill(image, polygon_mask(size, core), (255, 255, 255), ICE, round(cy - r * 0.5),
                  round(cy + r * 0.5))


# --- title bar and panels ----------------------------------------------------------------------------

def title_bar_skin() -> bytes:
    def shade(u: float, v: float) -> RGB:
        c = ramp([(0.0, (34, 70, 126)), (0.45, (17, 38, 76)), (1.0, (9, 20, 44))], v / 44)
        c = add(c, (60, 90, 120), 0.35 * (1 - smoothstep(0.0, 2.5, v)))  # top sheen
        glow = math.exp(-((u - 23) ** 2 + (v - 22) ** 2) / (2 * 26.0 ** 2))
        c = add(c, (30, 70, 130), 0.55 * glow)  # light behind the emblem
        if u > 220:  # a few faint diagonal streaks towards the buttons
            band = 0.5 + 0.5 * math.cos((u + 1.4 * v) * 2 * math.pi / 26)
            c = add(c, (20, 40, 70), 0.18 * band ** 6 * smoothstep(220, 300, u))
        accent = math.exp(-((v - 42.6) ** 2) / (2 * 0.7 ** 2))
        c = mix(c, CYAN, 0.85 * accent * (0.35 + 0.65 * smoothstep(0, 200, u)))
        return c

    target = targets.TITLE_BAR_SKIN
    return encoders.jpeg_exact(render(target.width, target.height, (385, 44), shade), target.size)


def panel_skin() -> bytes:
    target = targets.PANEL_SKIN
    w, h = target.width, target.height
    image = Image.new("RGBA", (w, h))
    px = []
    for y in range(h):
        for x in range(w):
            d = rounded_box_distance(x + 0.5, y + 0.5, w, h, 3.0)
            alpha = smoothstep(0.5, -0.5, d)
            c = ramp([(0.0, (22, 46, 88)), (0.5, (14, 31, 63)), (1.0, (10, 22, 47))], y / (h - 1))
            if (x + y) % 6 == 0:  # fine diagonal hatch
                c = add(c, (4, 8, 14), 0.6)
            c = mix(c, (56, 110, 180), smoothstep(-1.6, -0.6, d))  # border
            c = mix(c, (40, 82, 146), 0.7 * smoothstep(-2.6, -1.9, d) * (1 - smoothstep(-1.9, -1.5, d))
                    * (1 if y < h / 2 else 0.4))  # inner highlight
            px.append(c + (round(255 * alpha),))
    image.putdata(px)
    return encoders.png_exact(image, target.size)


# --- buttons -----------------------------------------------------------------------------------------

FACE_STYLES = {
    # name: (border, inner top, inner bottom, sheen, inner line at top)
    "normal": ((64, 128, 210), (36, 78, 142), (15, 36, 78), 0.10, (90, 150, 225)),
    "hover": ((120, 200, 255), (48, 104, 182), (22, 54, 110), 0.16, (140, 205, 255)),
    "pressed": ((44, 94, 166), (10, 26, 58), (26, 60, 116), 0.0, (6, 14, 32)),
}


def action_face(style: str) -> bytes:
    border, top, bottom, sheen, line = FACE_STYLES[style]
    w, h, r = 120.0, 40.0, 5.0
    backdrop = (12, 27, 56)

    def shade(u: float, v: float) -> RGB:
        d = rounded_box_distance(u, v, w, h, r)
        c = mix(top, bottom, v / h)
        if sheen:
            c = add(c, (120, 160, 220), sheen * (1 - smoothstep(h * 0.42, h * 0.5, v)))
        c = mix(c, line, 0.8 * smoothstep(-2.6, -2.0, d) * (1 - smoothstep(-2.0, -1.4, d))
                * (1 - smoothstep(h * 0.3, h * 0.6, v)))
        c = mix(c, border, smoothstep(-1.9, -1.3, d))
        return mix(c, backdrop, smoothstep(-0.3, 0.3, d))

    target = targets.ACTION_FACES[style]
    return encoders.jpeg_exact(render(target.width, target.height, (w, h), shade), target.size)


def browse_face(style: str) -> bytes:
    border, top, bottom, sheen, _ = FACE_STYLES[style]
    glyph = {"normal": (190, 222, 255), "hover": (240, 250, 255), "pressed": (150, 190, 235)}[style]
    shift = 1 if style == "pressed" else 0

    def draw_at(image: Image.Image, draw: ImageDraw.ImageDraw, s: int) -> None:
        w, h = image.size
        body = Image.new("L", image.size, 0)
        ImageDraw.Draw(body).rounded_rectangle([s, s, w - s - 1, h - s - 1], radius=4 * s, fill=255)
        outer = Image.new("L", image.size, 0)
        ImageDraw.Draw(outer).rounded_rectangle([0, 0, w - 1, h - 1], radius=5 * s, fill=255)
        image.paste(border + (255,), (0, 0), outer)
        gradient_fill(image, body, mix(top, (255, 255, 255), sheen), bottom, 0, h)
        # A folder and an ellipsis, "browse...", centred in the button's left 40 columns: the window
        # shows no more of it.
        ox, oy = (5 + shift) * s, (5 + shift) * s
        draw.polygon([(ox, oy + 2 * s), (ox, oy), (ox + 6 * s, oy), (ox + 7.5 * s, oy + 2 * s)], fill=glyph)
        draw.rectangle([ox, oy + 2 * s, ox + 16 * s, oy + 12 * s], fill=glyph)
        draw.line([(ox, oy + 4 * s), (ox + 16 * s, oy + 4 * s)], fill=mix(glyph, bottom, 0.45), width=s)
        for k in range(3):  # pixel-sized square dots stay crisp
            dx, dy = ox + (20 + 4 * k) * s, oy + 10 * s
            draw.rectangle([dx, dy, dx + 2 * s - 1, dy + 2 * s - 1], fill=glyph)

    target = targets.BROWSE_FACES[style]
    return encoders.png_exact(supersampled((target.width, target.height), draw_at), target.size)


# --- emblem pictures ---------------------------------------------------------------------------------

def title_picture() -> bytes:
    def backdrop(u: float, v: float) -> RGB:
        d = math.hypot(u - 100, v - 100) / 141
        return ramp([(0.0, (30, 66, 122)), (0.6, (14, 32, 66)), (1.0, (8, 18, 40))], d)

    target = targets.TITLE_PICTURE
    image = render(target.width, target.height, (200, 200), backdrop).convert("RGBA")

    def draw_at(big: Image.Image, draw: ImageDraw.ImageDraw, s: int) -> None:
        draw_emblem(big, 100 * s, 100 * s, 84 * s)

    image.alpha_composite(supersampled((target.width, target.height), draw_at, 2))
    return encoders.jpeg_exact(image.convert("RGB"), target.size)


def skin_icon() -> bytes:
    def draw_at(big: Image.Image, draw: ImageDraw.ImageDraw, s: int) -> None:
        draw_emblem(big, 24 * s, 24 * s, 23 * s)

    target = targets.SKIN_ICON
    return encoders.png_exact(supersampled((target.width, target.height), draw_at, 3), target.size)


# --- animated frame ----------------------------------------------------------------------------------

GIF: Picture = targets.ANIMATED_PICTURE
RING = 11.0  # ring width in GIF pixels: a little more than the 5 screen pixels left around the title picture
LEVELS = 127


def gif_palette() -> list[RGB]:
    stops = [(0.0, NAVY_DEEP), (0.3, BLUE), (0.55, STEEL), (0.8, CYAN), (1.0, (250, 253, 255))]
    return [NAVY] + [ramp(stops, i / (LEVELS - 1)) for i in range(LEVELS)]


def gif_frame(glint: float | None) -> bytes:
    """Indices of one frame: the ring's bevel, lit from above, and a glint at the ring's `glint`
    (0..1 clockwise from the top); the rest is transparent (index 0)."""
    n = GIF.width
    out = bytearray()
    for y in range(n):
        for x in range(n):
            d = rounded_box_distance(x + 0.5, y + 0.5, n, n, 15.0)
            if d > 0.0 or d < -RING:
                out.append(0)
                continue
            t = -d / RING  # 0 at the outer edge, 1 at the inner edge
            s = 0.30 + (0.06 if y < n / 2 else 0.0)  # lit from above, in two bands to keep LZW small
            s += 0.22 * (1 - smoothstep(0.0, 0.22, t))  # outer rim
            s += 0.38 * smoothstep(0.72, 0.92, t)  # cyan inner rim
            s -= 0.12 * smoothstep(0.92, 1.0, t)
            if glint is not None:
                angle = (math.atan2(x + 0.5 - n / 2, -(y + 0.5 - n / 2)) / (2 * math.pi)) % 1.0
                behind = (glint - angle) % 1.0  # how far the point trails the glint
                s += 0.55 * math.exp(-min(behind, 1 - behind) ** 2 / (2 * 0.025 ** 2))
                s += 0.25 * math.exp(-behind / 0.06) * (behind < 0.5)
            # Steps of 8 of the 127 levels: the ring is 5 pixels wide on screen, and fewer distinct
            # values keep the 14 frames within the picture's byte size.
            level = round(min(1.0, max(0.0, s)) * (LEVELS - 1) / 8) * 8
            out.append(1 + min(LEVELS - 1, level))
    return bytes(out)


def animated_picture() -> bytes:
    sweep = 13
    frames = [gif_frame(k / sweep) for k in range(sweep)] + [gif_frame(None)]
    delays = [10] * sweep + [100]
    return encoders.gif_exact(frames, GIF.width, GIF.height, gif_palette(), 0, delays, GIF.size)
