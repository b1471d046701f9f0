#!/usr/bin/python3
"""Contact sheets of the models and characters for docs/screens/ (run by tools/models/generate).

  models-entries.png   the view each entry opens on (frame 1; frame 9 on the eye-protector swing)
  models-turns.png     every frame of a few models, one row each
  characters.png       frame 1 of every character, and a few frames of two loops
Models are drawn on the panels' pale teal (red for the heart); characters are rasterised with
tools/art/preview.py, the program's own SVG reader.
"""

import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import catalog  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

ROOT = HERE.parent.parent
ART = ROOT / "assets" / "art"
DOCS = ROOT / "docs" / "screens"
FONT = str(ROOT / "assets" / "fonts" / "Andika-Bold.ttf")
PALE = {"jantung": (255, 241, 242)}
TEAL = (237, 250, 247)
INK = (43, 58, 85)


def frame(cls, f):
    return Image.open(ART / "models" / catalog.slug(cls) / f"{f:02d}.png").convert("RGBA")


def entries(path):
    cell, cols, foot = 256, 8, 50
    font = ImageFont.truetype(FONT, 17)
    rows = (len(catalog.MODELS) + cols - 1) // cols
    out = Image.new("RGB", (cols * cell, rows * (cell + foot)), (255, 255, 255))
    d = ImageDraw.Draw(out)
    for i, (cls, organ, _part, caption) in enumerate(catalog.MODELS):
        x, y = (i % cols) * cell, (i // cols) * (cell + foot)
        d.rounded_rectangle((x + 4, y + 4, x + cell - 4, y + cell + foot - 4), 18, fill=PALE.get(organ, TEAL))
        im = frame(cls, 9 if catalog.model_motion(organ) == "swing" else 1).resize((cell - 16, cell - 16),
                                                                                    Image.LANCZOS)
        out.paste(im, (x + 8, y + 6), im)
        d.text((x + cell / 2, y + cell + 2), cls, font=font, fill=INK, anchor="mm")
        d.text((x + cell / 2, y + cell + 24), caption, font=font, fill=INK, anchor="mm")
    out.save(path, optimize=True)


def turns(path, classes):
    cell = 150
    font = ImageFont.truetype(FONT, 20)
    cols = 17
    out = Image.new("RGB", (cols * cell, len(classes) * (cell + 30)), (255, 255, 255))
    d = ImageDraw.Draw(out)
    for r, cls in enumerate(classes):
        organ = next(m[1] for m in catalog.MODELS if m[0] == cls)
        n = catalog.model_frames(organ)
        y = r * (cell + 30)
        d.text((8, y + 4), f"{cls}: frames 1 to {n}", font=font, fill=INK)
        for f in range(1, n + 1):
            x = (f - 1) * cell
            d.rectangle((x + 2, y + 30, x + cell - 2, y + cell + 28), fill=PALE.get(organ, TEAL))
            im = frame(cls, f).resize((cell - 4, cell - 4), Image.LANCZOS)
            out.paste(im, (x + 2, y + 30), im)
    out.save(path, optimize=True)


def characters(path):
    files = [str(ART / "chars" / catalog.slug(c) / "01.svg") for c, _n, _w in catalog.CHARACTERS]
    for cls, frames in (("mcChar02", (1, 5, 9, 13)), ("mcChar05", (1, 4, 7, 31))):
        files += [str(ART / "chars" / catalog.slug(cls) / f"{f:02d}.svg") for f in frames]
    subprocess.run([sys.executable, str(ROOT / "tools" / "art" / "preview.py"), "sheet", *files, "-o", str(path)],
                   check=True)


def main():
    DOCS.mkdir(parents=True, exist_ok=True)
    entries(DOCS / "models-entries.png")
    turns(DOCS / "models-turns.png", ["mc3DBMata", "mc3DPlMata", "mc3DTelingaAll", "mc3DJantung", "mc3DKulit3"])
    characters(DOCS / "characters.png")
    print("sheets in", DOCS.relative_to(ROOT))


if __name__ == "__main__":
    main()
