"""Name labels for the small highlighted parts, drawn over the model frames.

A part that shows smaller than SMALL stage px either way on its panel (the 640 px box at 0.68) gets a
label with its name and a leader line to it. The label rides with the model: on every frame the
leader line and a ring go to where the part is on that frame's picture, found by its sun-dark outline
(the colour render.py rings the highlighted part with). The name stands in a white pill at the box's
top or bottom edge, whichever is farther from the part, and stays put while the model turns; on a
frame where the part is out of sight (turned away behind the organ) there is no label.

Everything stays inside the model's 640 x 640 box, so the model's size, and with it the scrub
rules, do not change. The leader lines and rings are SVGs, one per frame
(assets/art/models/SLUG/label-NN.svg), each in a small symbol placed on its own frame of the model;
the name is a text field of the model (the program draws text, never the SVGs).
"""

from pathlib import Path

from catalog import MODEL_BOX, MODELS, model_frames, slug

PANEL_SCALE = 0.68        # the panels show the 640 px box at 435 px
SMALL = 82                # stage px: a part under this either way is labelled
FONT = "fonts/Andika-Bold.ttf"
SIZE = 44                 # box px: 30 stage px on the panel
PILL_H, PILL_PAD, EDGE = 64, 22, 10
INK, INK_SOFT, WHITE = "#2B3A55", "#5A6B85", "#FFFFFF"


def _is_outline(p):
    return p[3] > 150 and 195 <= p[0] <= 235 and 140 <= p[1] <= 180 and p[2] <= 60


def part_box(png):
    """The highlighted part's box in the model's 640 px box on one frame: (x0, y0, x1, y1), or None."""
    from PIL import Image
    im = Image.open(png).convert("RGBA")
    w, h = im.size
    px = im.load()
    xs, ys = [], []
    for y in range(h):
        for x in range(w):
            if _is_outline(px[x, y]):
                xs.append(x)
                ys.append(y)
    if len(xs) < 12:
        return None
    xs.sort()
    ys.sort()
    # the outline's extent without its few stray pixels
    lo, hi = len(xs) // 40, len(xs) - 1 - len(xs) // 40
    k = MODEL_BOX / w
    return xs[lo] * k, ys[lo] * k, xs[hi] * k, ys[hi] * k


def text_width(root, text, size):
    from PIL import ImageFont
    return ImageFont.truetype(str(root / "assets" / FONT), size).getlength(text)


class Label:
    """One labelled model: its name, the pill's place and each frame's part box."""

    def __init__(self, cls, caption, boxes, root):
        self.cls, self.caption, self.boxes = cls, caption, boxes
        found = [b for b in boxes if b]
        mx = sum((b[0] + b[2]) / 2 for b in found) / len(found)
        my = sum((b[1] + b[3]) / 2 for b in found) / len(found)
        # SIZE, or a little smaller for a name that would not fit the box; a little slack over the
        # measured width, as SDL_ttf and PIL measure alike but not to the pixel
        room = MODEL_BOX - 2 * EDGE - 2 * PILL_PAD
        self.size = next(z for z in range(SIZE, 20, -1) if text_width(root, caption, z) * 1.03 <= room)
        self.w = round(text_width(root, caption, self.size) * 1.03 + 2 * PILL_PAD)
        self.x = min(max(mx - self.w / 2, EDGE), MODEL_BOX - EDGE - self.w)
        self.top = my > MODEL_BOX * 0.47
        self.y = EDGE if self.top else MODEL_BOX - EDGE - PILL_H

    def svg(self, frame):
        """The leader line, the ring round the part and the pill, on one frame (1-based)."""
        out = []
        b = self.boxes[frame - 1]
        if b:
            cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
            r = max(b[2] - b[0], b[3] - b[1]) / 2 + 12
            sx = min(max(cx, self.x + PILL_H / 2), self.x + self.w - PILL_H / 2)
            sy = self.y + PILL_H if self.top else self.y
            # the line ends on the ring, on the side that faces the pill
            dx, dy = cx - sx, cy - sy
            d = max((dx * dx + dy * dy) ** 0.5, 1)
            ex, ey = cx - dx / d * r, cy - dy / d * r
            for colour, width in ((WHITE, 11), (INK, 4.5)):
                if d > r + 4:
                    out.append(f'<path d="M{sx:.1f} {sy:.1f} L{ex:.1f} {ey:.1f}" fill="none" stroke="{colour}" '
                               f'stroke-width="{width}" stroke-linecap="round"/>')
                out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="none" stroke="{colour}" '
                           f'stroke-width="{width}"/>')
            out.append(f'<rect x="{self.x:.1f}" y="{self.y}" width="{self.w}" height="{PILL_H}" rx="{PILL_H / 2}" '
                       f'fill="{WHITE}" stroke="{INK_SOFT}" stroke-width="3"/>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{MODEL_BOX}" height="{MODEL_BOX}" '
                f'viewBox="0 0 {MODEL_BOX} {MODEL_BOX}">{"".join(out)}</svg>\n')

    def text_top(self):
        """Top of the name's one-line box, its letters centred in the pill (Andika's metrics)."""
        return self.y + PILL_H / 2 - 0.87 * self.size


def find(art, root):
    """The labels of every model whose part is small on its panel, from the committed frames."""
    labels = []
    for cls, organ, part, caption in MODELS:
        if not part:
            continue
        frames = model_frames(organ)
        d = art / "models" / slug(cls)
        first = part_box(d / f"{(frames + 1) // 2 if frames == 17 else 1:02d}.png")
        if not first:
            continue
        shown = max(first[2] - first[0], first[3] - first[1]) * PANEL_SCALE
        if shown >= SMALL:
            continue
        boxes = [part_box(d / f"{f:02d}.png") for f in range(1, frames + 1)]
        labels.append(Label(cls, caption, boxes, root))
    return labels


def write(art, root):
    """Writes every label's frames; returns {class: Label}."""
    out = {}
    for lab in find(art, root):
        d = art / "models" / slug(lab.cls)
        for old in d.glob("label-*.svg"):
            old.unlink()
        for f in range(1, len(lab.boxes) + 1):
            (d / f"label-{f:02d}.svg").write_text(lab.svg(f), encoding="utf-8")
        out[lab.cls] = lab
    return out


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def symbols(lab):
    """The library symbols of one label: one per frame, each its frame's leader line and pill."""
    lines = []
    for f in range(1, len(lab.boxes) + 1):
        lines += [f'  <symbol class="{lab.cls}Label{f}" frames="1">', '    <layer name="art">',
                  f'      <image src="models/{slug(lab.cls)}/label-{f:02d}.svg" x="0" y="0" w="{MODEL_BOX}" '
                  f'h="{MODEL_BOX}"/>', "    </layer>", "  </symbol>"]
    return lines


def layers(lab):
    """The model symbol's own label layers: the frame's leader line and pill, then the name."""
    lines = ['    <layer name="label">']
    for f in range(1, len(lab.boxes) + 1):
        lines.append(f'      <place symbol="{lab.cls}Label{f}" from="{f}" to="{f}" x="0" y="0" target="false"/>')
    lines += ["    </layer>", '    <layer name="name">']
    # the name shows on the frames where the part is in sight, one text for each run of them
    runs, start = [], None
    for f in range(1, len(lab.boxes) + 2):
        seen = f <= len(lab.boxes) and lab.boxes[f - 1] is not None
        if seen and start is None:
            start = f
        elif not seen and start is not None:
            runs.append((start, f - 1))
            start = None
    for f0, f1 in runs:
        lines.append(f'      <text font="{FONT}" size="{lab.size}" color="{INK}" align="center" wrap="false" '
                     f'from="{f0}" to="{f1}" x="{lab.x:.1f}" y="{lab.text_top():.2f}" w="{lab.w}" '
                     f'h="{round(1.62 * lab.size + 0.5)}">{esc(lab.caption)}</text>')
    lines.append("    </layer>")
    return lines


if __name__ == "__main__":
    here = Path(__file__).resolve()
    for lab in find(here.parents[2] / "assets" / "art", here.parents[2]):
        print(lab.cls, lab.caption, "top" if lab.top else "bottom", sum(1 for b in lab.boxes if b), "frames found")
