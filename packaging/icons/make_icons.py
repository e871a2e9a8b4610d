#!/usr/bin/env python3
"""Draws the game's icon (ridgeline.svg) and renders the PNG sizes the desktop wants.

The picture: an evening sky, three mountain ridges going back in paler blues, and the road
winding up the front ridge to a gate flag on its crest. Every shape comes from the numbers
below, so the icon can be tuned here and regenerated:

    packaging/icons/make_icons.py          # writes ridgeline.svg and ridgeline-<N>.png beside itself

The PNGs need rsvg-convert (Debian: librsvg2-bin).
"""
import math
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 256  # the SVG's own units; the PNG sizes scale it
PNG_SIZES = (64, 128, 256, 512)


def ridge(base_y, peaks, color, seed_shift=0.0):
    """A closed mountain outline: a smooth curve through the peak points, filled to the bottom."""
    points = [(-4, base_y)] + peaks + [(SIZE + 4, base_y)]
    d = [f"M {points[0][0]:.1f} {points[0][1]:.1f}"]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx = (x0 + x1) / 2
        d.append(f"Q {x0 + (mx - x0) * 0.9 + seed_shift:.1f} {y0:.1f} {mx:.1f} {(y0 + y1) / 2:.1f}")
    d.append(f"T {points[-1][0]:.1f} {points[-1][1]:.1f}")
    d.append(f"L {SIZE + 4} {SIZE + 4} L -4 {SIZE + 4} Z")
    return f'<path d="{" ".join(d)}" fill="{color}"/>'


def road():
    """The road: a band that swings left and right as it climbs, narrowing with distance."""
    steps = 40
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        y = 250 - t * 118
        x = 128 + math.sin(t * 2.6 * math.pi) * 46 * (1 - t * 0.55)
        half = 30 * (1 - t) + 4
        left.append((x - half, y))
        right.append((x + half, y))
    outline = left + right[::-1]
    d = "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in outline) + " Z"
    centre = [((lx + rx) / 2, ly) for (lx, ly), (rx, _) in zip(left, right)]
    line = "M " + " L ".join(f"{x:.1f} {y:.1f}" for x, y in centre[:-4])
    return (f'<path d="{d}" fill="#6b5a4a"/>'
            f'<path d="{line}" fill="none" stroke="#f4d35e" stroke-width="3" '
            f'stroke-dasharray="9 7" stroke-linecap="round"/>')


def flag(x, y):
    return (f'<rect x="{x - 1.5}" y="{y - 30}" width="3" height="30" fill="#2b2d42"/>'
            f'<path d="M {x + 1.5} {y - 30} L {x + 22} {y - 23} L {x + 1.5} {y - 16} Z" fill="#ef476f"/>')


def svg():
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        "<title>Ridgeline</title>",
        "<defs>",
        '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ff9f5a"/><stop offset="0.55" stop-color="#ffd49a"/>'
        '<stop offset="1" stop-color="#fff1d6"/></linearGradient>',
        f'<clipPath id="tile"><rect x="8" y="8" width="{SIZE - 16}" height="{SIZE - 16}" rx="44"/></clipPath>',
        "</defs>",
        '<g clip-path="url(#tile)">',
        f'<rect width="{SIZE}" height="{SIZE}" fill="url(#sky)"/>',
        '<circle cx="176" cy="78" r="30" fill="#fff7e0"/>',
        ridge(150, [(40, 96), (96, 120), (150, 84), (214, 112)], "#8fa9c8"),
        ridge(176, [(24, 140), (88, 110), (142, 138), (200, 118), (240, 132)], "#56779e"),
        ridge(210, [(30, 170), (128, 128), (226, 166)], "#2f4f6f", 2.0),
        road(),
        flag(128, 130),
        "</g>",
        f'<rect x="8" y="8" width="{SIZE - 16}" height="{SIZE - 16}" rx="44" fill="none" '
        'stroke="#1d3147" stroke-opacity="0.35" stroke-width="3"/>',
        "</svg>",
        "",
    ])


def main():
    vector = HERE / "ridgeline.svg"
    vector.write_text(svg())
    for size in PNG_SIZES:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(HERE / f"ridgeline-{size}.png"), str(vector)], check=True)


if __name__ == "__main__":
    main()
