"""The reading screens' shared artwork (the info card and the scroll indicator) and the pages.

Called from build.py's main() as pages.build(build_module); writes assets/art/pages/ and the library
file assets/library/pages.xml through build.py's helpers.
"""

from svg import Svg, rect, stroke_path

# The info card of the organ panels and the circulation pages (docs/layout.md, "Info card").
INFO_W, INFO_WINDOW = 728, 500
INFO_PAD_SIDE, INFO_PAD_TOP = 20, 10
INFO_SHEET_H = 700              # the longest text (travel 140) ends well inside the sheet
INFO_TEXT_SIZE = 34
CARD_FILL, CARD_BORDER, CARD_TEXT = "#FFF8E7", "#F2B84B", "#2B3A55"

# The scroll indicator: a small pill beside the card.
STAT_W, STAT_H = 72, 112

B = None  # build.py, set by build()


def masked(sym, x, y, w, h):
    """Gives a symbol a mask over its whole drawing (the library's symbol-level <mask>)."""
    plain = sym.xml

    def xml():
        lines = plain().split("\n")
        lines.insert(1, f'    <mask x="{x}" y="{y}" w="{w}" h="{h}"/>')
        return "\n".join(lines)

    sym.xml = xml
    return sym


def info_sheet_svg():
    s = Svg(INFO_W, INFO_SHEET_H)
    s.add(rect(1.5, 1.5, INFO_W - 3, INFO_SHEET_H + 40, 24, fill=CARD_FILL, stroke=CARD_BORDER, stroke_width=3))
    return B.write_svg("pages/info-card.svg", s)


def info_part():
    """mcInfoPart: the sheet and its text field captInfoPart; the mask is the 728 x 500 window."""
    sym = masked(B.define("pages", B.Sym("mcInfoPart", 1)), 0, 0, INFO_W, INFO_WINDOW)
    sym.layer("sheet").image(info_sheet_svg(), INFO_W, INFO_SHEET_H, x=0, y=0)
    sym.layer("text").text("", B.READ, INFO_TEXT_SIZE, CARD_TEXT, INFO_PAD_SIDE, INFO_PAD_TOP,
                           INFO_W - 2 * INFO_PAD_SIDE, INFO_SHEET_H - 2 * INFO_PAD_TOP, align="left", wrap=True,
                           name="captInfoPart")


def stat_svg(state):
    s = Svg(STAT_W, STAT_H)
    w, h, r = STAT_W - 8, STAT_H - 8, (STAT_W - 8) / 2
    if state == "none":
        s.add(rect(4, 10, w, h - 6, r, fill=B.GREY_SHADOW), rect(4, 4, w, h - 6, r, fill=B.GREY_FACE))
        s.add(stroke_path(f"M{STAT_W / 2 - 14} {STAT_H / 2 - 3} L{STAT_W / 2 + 14} {STAT_H / 2 - 3}", B.GREY_TEXT, 9))
        return B.write_svg(f"pages/scroll-{state}.svg", s)
    s.add(rect(4, 10, w, h - 6, r, fill=B.SUN_DARK), rect(4, 4, w, h - 6, r, fill=B.SUN))
    cx, cy = STAT_W / 2, STAT_H / 2 - 3
    # "down": more text below (an arrow pointing down); "up": the card is at its upper end
    d = 1 if state == "down" else -1
    s.add(stroke_path(f"M{cx} {cy - 24 * d} L{cx} {cy + 20 * d}", B.INK, 9),
          stroke_path(f"M{cx - 16} {cy + 6 * d} L{cx} {cy + 22 * d} L{cx + 16} {cy + 6 * d}", B.INK, 9))
    return B.write_svg(f"pages/scroll-{state}.svg", s)


def stat_scroll():
    """mcStatScroll: "none" (first frame), "up", "down"; each label stops."""
    sym = B.define("pages", B.Sym("mcStatScroll", 3, "none:1 up:2 down:3", "1 2 3"))
    lay = sym.layer("art")
    for i, state in enumerate(("none", "up", "down"), 1):
        lay.image(stat_svg(state), STAT_W, STAT_H, frm=i, to=i)


def build(build_module):
    global B
    B = build_module
    info_part()
    stat_scroll()
