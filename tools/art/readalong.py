"""The read-along artwork: the speaker button that plays a narration again, the speaking sign that
shows a narration is being said, and the guide's speech bubble on the home screen.

Called from build.py's main() as readalong.build(build_module); writes assets/art/readalong/ and the
library file assets/library/readalong.xml through build.py's helpers. The screens make these symbols
by code and place them themselves (the positions are constants beside the code that places them, in
shell/home_page.cpp, panels/organ_panel.cpp, pages/page.cpp and quiz/question_clip.cpp).
"""

import shutil

from svg import Svg, circle, path, place, rect, stroke_path

B = None  # build.py, set by build()

# The speaker button: a round white face like the shell's buttons, a little smaller.
SPEAKER_D = 104
# The speaking sign: a sun badge with one to three sound waves.
SIGN_D = 64
# The home guide's speech bubble (stage pixels): a rounded box and a tail pointing at the guide.
BUBBLE_W = 340
BUBBLE_PAD_X, BUBBLE_PAD_Y = 20, 22
BUBBLE_TAIL = 46                      # how far the tail reaches right of the box
BUBBLE_TEXT_SIZE = 34
BUBBLE_TAIL_Y = 170                   # the tail's middle, from the box's top


def speaker(color, waves=2):
    """A loudspeaker facing right with `waves` arcs, in a 100 box."""
    body = path("M14 38 L32 38 L54 18 L54 82 L32 62 L14 62 Z", fill=color, stroke=color, stroke_width=6,
                stroke_linejoin="round")
    arcs = [stroke_path(f"M{62 + 10 * k} {38 - 8 * k} Q{74 + 14 * k} 50 {62 + 10 * k} {62 + 8 * k}", color, 7)
            for k in range(waves)]
    return body + "".join(arcs)


def speaker_button():
    """mcbtnSpeaker: "up" and "down", each a stop."""
    sym = B.define("readalong", B.Sym("mcbtnSpeaker", 2, "up:1 down:2", "1 2"))
    lay = sym.layer("art")
    size = SPEAKER_D + 2 * B.MARGIN
    for i, state in enumerate(("up", "down"), 1):
        rel = f"readalong/speaker-{state}.svg"
        B.write_svg(rel, B.round_face(state, lambda c: speaker(c, 2), d=SPEAKER_D))
        lay.image(rel, size, size, frm=i, to=i, x=-B.MARGIN, y=-B.MARGIN)


def sign_svg(waves):
    s = Svg(SIGN_D, SIGN_D + 6)
    r = SIGN_D / 2
    s.add(circle(r, r + 6, r, fill=B.SUN_DARK), circle(r, r, r, fill=B.SUN))
    size = SIGN_D * 0.72
    s.add(place(speaker(B.INK, waves), r - size / 2, r - size / 2, size))
    return B.write_svg(f"readalong/sign-{waves}.svg", s)


def speaking_sign():
    """mcSpeakingSign: frame 1 shows nothing (silent); frames 2 to 4 the badge with 1, 2, 3 waves.
    Every frame is a stop: the screen steps the waves with the narration's position."""
    sym = B.define("readalong", B.Sym("mcSpeakingSign", 4, "silent:1 speak:2", "1 2 3 4"))
    lay = sym.layer("art")
    for waves in (1, 2, 3):
        lay.image(sign_svg(waves), SIGN_D, SIGN_D + 6, frm=waves + 1, to=waves + 1)


BUBBLE_LINES = 7                      # the longest home sentence wraps to 7 lines


def bubble_h(lines):
    return 2 * BUBBLE_PAD_Y + lines * B.line_height(B.READ, BUBBLE_TEXT_SIZE)


def bubble_svg(lines):
    w, h, t = BUBBLE_W, bubble_h(lines), BUBBLE_TAIL
    s = Svg(w + t, h + 10)
    ty = min(BUBBLE_TAIL_Y, h / 2)
    tail = f"M{w - 4} {ty - 34} L{w + t} {ty + 6} L{w - 4} {ty + 22} Z"
    s.add(rect(0, 10, w, h, 48, fill=B.INK, opacity=0.22), path(tail, fill=B.INK, opacity=0.22,
                                                               transform="translate(0 10)"))
    s.add(rect(0, 0, w, h, 48, fill=B.WHITE), path(tail, fill=B.WHITE))
    s.add(rect(3, 3, w - 6, h - 6, 45, fill="none", stroke=B.THEMES["home"]["light"], stroke_width=6))
    return B.write_svg(f"readalong/bubble-{lines}.svg", s)


def caption_bubble():
    """mcCaptionBubble: frame n is the bubble for a sentence of n lines (1 to 7), each a stop; the text
    field captCaption (the sentence spoken) stands on every frame."""
    sym = B.define("readalong", B.Sym("mcCaptionBubble", BUBBLE_LINES, None,
                                      " ".join(str(n) for n in range(1, BUBBLE_LINES + 1))))
    lay = sym.layer("bubble")
    for n in range(1, BUBBLE_LINES + 1):
        lay.image(bubble_svg(n), BUBBLE_W + BUBBLE_TAIL, bubble_h(n) + 10, frm=n, to=n, x=0, y=0)
    sym.layer("text").text("", B.READ, BUBBLE_TEXT_SIZE, B.INK, BUBBLE_PAD_X, BUBBLE_PAD_Y,
                           BUBBLE_W - 2 * BUBBLE_PAD_X, bubble_h(BUBBLE_LINES) - 2 * BUBBLE_PAD_Y, align="left",
                           wrap=True, name="captCaption", frm=1, to=BUBBLE_LINES)


def build(build_module):
    global B
    B = build_module
    shutil.rmtree(B.ART / "readalong", ignore_errors=True)
    B.LIBRARY.setdefault("readalong", [])
    speaker_button()
    speaking_sign()
    caption_bubble()
