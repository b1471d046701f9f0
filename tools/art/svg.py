"""Small SVG writer for the lesson's artwork.

Everything it writes stays inside what the program's rasteriser draws faithfully: paths and basic
shapes, fills, strokes and opacity, transforms, and gradients whose coordinates are percentages.
No text, filters, masks, clip paths, style sheets or external references.
"""

import math


def num(v):
    """A number as short as it can be written without losing what matters at stage scale."""
    if isinstance(v, str):
        return v
    r = round(float(v), 2)
    if r == int(r):
        return str(int(r))
    return f"{r:.2f}".rstrip("0").rstrip(".")


def attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{num(v)}"')
    return " ".join(out)


def el(tag, **a):
    return f"<{tag} {attrs(a)}/>"


def g(children, transform=None, opacity=None):
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    a = attrs({"transform": transform, "opacity": opacity})
    return f"<g {a}>{body}</g>" if a else f"<g>{body}</g>"


def rect(x, y, w, h, r=0, **a):
    return el("rect", x=x, y=y, width=w, height=h, rx=r if r else None, ry=r if r else None, **a)


def circle(cx, cy, r, **a):
    return el("circle", cx=cx, cy=cy, r=r, **a)


def ellipse(cx, cy, rx, ry, **a):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)


def path(d, **a):
    return el("path", d=d, **a)


def polygon(points, **a):
    return el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **a)


def line(x1, y1, x2, y2, stroke, width, **a):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width,
              stroke_linecap="round", **a)


def stroke_path(d, stroke, width, **a):
    return path(d, fill="none", stroke=stroke, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", **a)


def place(markup, x, y, size, design=100):
    """Places markup drawn in a design × design box into a size × size box at (x, y)."""
    return g(markup, transform=f"translate({num(x)} {num(y)}) scale({num(size / design)})")


def rotated(markup, deg, cx, cy):
    return g(markup, transform=f"rotate({num(deg)} {num(cx)} {num(cy)})")


def ring_points(cx, cy, r, n, phase=0.0):
    return [(cx + r * math.cos(phase + 2 * math.pi * i / n), cy + r * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


class Svg:
    """One SVG document of a fixed box; gradients are collected into its defs."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self):
        self._ids += 1
        return f"g{self._ids}"

    def linear(self, stops, horizontal=False):
        """A gradient across the shape's own box: stops are (percent, colour[, opacity])."""
        gid = self._id()
        x2, y2 = ("100%", "0%") if horizontal else ("0%", "100%")
        st = "".join(
            f'<stop offset="{num(s[0])}%" stop-color="{s[1]}"'
            + (f' stop-opacity="{num(s[2])}"' if len(s) > 2 else "") + "/>"
            for s in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops):
        gid = self._id()
        st = "".join(
            f'<stop offset="{num(s[0])}%" stop-color="{s[1]}"'
            + (f' stop-opacity="{num(s[2])}"' if len(s) > 2 else "") + "/>"
            for s in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="50%" cy="50%" r="50%">{st}</radialGradient>')
        return f"url(#{gid})"

    def add(self, *parts):
        for p in parts:
            if isinstance(p, (list, tuple)):
                self.body.extend(p)
            else:
                self.body.append(p)
        return self

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(self.w)}" height="{num(self.h)}" '
                f'viewBox="0 0 {num(self.w)} {num(self.h)}">{defs}{"".join(self.body)}</svg>\n')
