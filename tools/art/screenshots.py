#!/usr/bin/python3
"""The README's screenshots, docs/screenshots/*.png, taken through the program's scenario runner.

Build the program first (cmake --build --preset ci); each picture is one state of the lesson reached
by taps and frames as a pupil would reach it, written by the runner's `screenshot`.

  tools/art/screenshots.py [BINARY]      default build/ci/jelajah-tubuh
"""

import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "docs" / "screenshots"

HOME = ["frames 60"]
AI = HOME + ["tap pageHome.btnHomeAI", "frames 45"]
NOSE = AI + ["tap pageAI.btnHidung", "frames 60"]
DRAWER = NOSE + ["tap btnSideNavAI.btnSideNavA", "frames 20"]
EAR = AI + ["tap pageAI.btnTelinga", "frames 60"]
PD_DISEASE = HOME + ["tap pageHome.btnHomePD", "frames 45", "tap pagePD.btnPenyakitPD", "frames 60"]
QUIZ = AI + ["tap pageAI.btnEvalAI", "frames 45", "tap @mcrdoJawab", "tap subScreen.btnPeriksa", "frames 20"]

# file name (in docs/screenshots), the way there
SHOTS = [
    ("home", HOME),
    ("ai", AI),
    ("drawer", DRAWER),
    ("setting", DRAWER + ["tap btnSetting", "frames 20"]),
    ("exit", HOME + ["tap btnClose", "frames 20"]),
    ("panel", EAR),
    ("panel-list", EAR + ["tap subScreen.btnTitlePart", "frames 20"]),
    ("page", PD_DISEASE),
    ("quiz", QUIZ),
]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "ci" / "jelajah-tubuh")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="jt-shots-") as tmp:
        for name, way in SHOTS:
            script = Path(tmp) / f"{name}.txt"
            script.write_text("\n".join(way + [f"screenshot {OUT / name}.png"]) + "\n")
            # a fixed seed: the quiz shows the same first question on every run
            subprocess.run([binary, "--headless", "--seed", "1", "--script", str(script)], check=True, cwd=ROOT,
                           stdout=subprocess.DEVNULL)
            print("screenshot", name)


if __name__ == "__main__":
    main()
