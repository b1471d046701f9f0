#!/usr/bin/python3
"""Screenshots of every organ panel entry, one contact sheet per panel, in docs/screens/.

Runs the program's scenario runner (build it first: cmake --build --preset ci) through each panel:
it opens the panel from its menu or drawer, shows entry 0, then steps with the next button through
every entry and takes a screenshot of each, 20 frames after the selection.

  tools/models/panel_sheets.py [BINARY]      default build/ci/jelajah-tubuh
"""

import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
DOCS = ROOT / "docs" / "screens"

AI = ["frames 30", "tap pageHome.btnHomeAI", "frames 25", "tap pageAI.btnMata", "frames 40"]


def drawer(button):
    return ["tap btnSideNavAI.btnSideNavA", "frames 15", f"tap btnSideNavAI.navSideCont.{button}", "frames 2",
            "tap btnSideNavAI.btnSideNavA", "frames 40"]


# panel name, how to reach it from the start, number of entries
PANELS = [
    ("plmata", AI, 5),
    ("bmata", AI + drawer("btnBMata"), 10),
    ("telingaall", AI + drawer("btnTelingaSide"), 10),
    ("telingadalam", AI + drawer("btnTelingaSide") + drawer("btnTelingaDalam"), 7),
    ("hidung", AI + drawer("btnHidungSide"), 4),
    ("lidah", AI + drawer("btnLidahSide"), 6),
    ("kulit", AI + drawer("btnKulitSide"), 7),
    ("jantung", ["frames 30", "tap pageHome.btnHomePD", "frames 25", "tap pagePD.btnOrgan", "frames 40"], 7),
]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "ci" / "jelajah-tubuh")
    DOCS.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="jt-panels-") as tmp:
        for name, reach, n in PANELS:
            lines = list(reach)
            shots = []
            for i in range(n):
                if i:
                    lines += ["tap subScreen.btnNextPart", "frames 20"]
                shot = f"{tmp}/{name}-{i}.png"
                lines.append(f"screenshot {shot}")
                shots.append(shot)
            script = Path(tmp) / f"{name}.txt"
            script.write_text("\n".join(lines) + "\n")
            subprocess.run([binary, "--headless", "--script", str(script)], check=True, cwd=ROOT,
                           stdout=subprocess.DEVNULL)
            w, h = 324, 576
            cols = min(n, 5)
            rows = (n + cols - 1) // cols
            sheet = Image.new("RGB", (cols * w, rows * h), (255, 255, 255))
            for i, shot in enumerate(shots):
                im = Image.open(shot).convert("RGB").resize((w - 4, h - 4), Image.LANCZOS)
                sheet.paste(im, ((i % cols) * w + 2, (i // cols) * h + 2))
            sheet.save(DOCS / f"panel-{name}.png", optimize=True)
            print("panel", name, n, "entries")


if __name__ == "__main__":
    main()
