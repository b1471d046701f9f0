"""The reading screens' shared artwork (the info card and the scroll indicator) and the nine pages.

Called from build.py's main() as pages.build(build_module); writes assets/art/pages/ and the library
file assets/library/pages.xml through build.py's helpers.

The disease and care pages and the blood-vessel page set the texts of assets/content/pages.xml (read
here, never by the program) block by block. The blocks are stacked by their heights as SDL_ttf
wraps them (unhinted, as the program draws them), measured through ctypes like preview.py does; so
this module needs the SDL2_ttf library that the program itself uses.

Which pages there are, their classes, breadcrumbs, long cards and travels come from
pages/page_table.cpp, the table the program runs on (read by tables.py); only the drawing is here.
"""

import ctypes
import ctypes.util
import xml.etree.ElementTree as ET

import icons
import tables
from svg import Svg, circle, ellipse, g, path, place, rect, rotated, stroke_path

# The info card of the organ panels and the circulation pages (docs/layout.md, "Info card").
INFO_W, INFO_WINDOW = 728, 500
INFO_PAD_SIDE, INFO_PAD_TOP = 20, 10
INFO_SHEET_H = 700              # the longest text (travel 140) ends well inside the sheet
INFO_TEXT_SIZE = 34
CARD_FILL, CARD_BORDER, CARD_TEXT = "#FFF8E7", "#F2B84B", "#2B3A55"

# The scroll indicator: a slim gauge beside the card, in a box of 72 x 112.
STAT_W, STAT_H = 72, 112
TRACK_W, TRACK_EDGE = 30, "#C9D3E0"
FADE_H = 44                     # the fade at the cut of a card's window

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
    card_fade(sym, 3, INFO_WINDOW, INFO_W - 6)


def stat_svg(state):
    """The indicator's looks: a slim scroll gauge, not a button (no face, no shadow).

    "none" draws nothing: a card that cannot move shows no gauge. "down" has the thumb at the top
    and a chevron under it (the text goes on below), "up" the thumb at the bottom and a chevron over
    it (the end is reached). Both looks are opaque over the same track, so the cue a page draws
    under its indicator (scroll_cue) is covered by either."""
    s = Svg(STAT_W, STAT_H)
    if state == "none":
        return B.write_svg(f"pages/scroll-{state}.svg", s)
    tx, ty, tw, th = (STAT_W - TRACK_W) / 2, 4, TRACK_W, STAT_H - 8
    s.add(rect(tx, ty, tw, th, tw / 2, fill=B.WHITE, stroke=TRACK_EDGE, stroke_width=3))
    inset, thumb = 6, 42
    down = state == "down"
    thumb_y = ty + inset if down else ty + th - inset - thumb
    s.add(rect(tx + inset, thumb_y, tw - 2 * inset, thumb, (tw - 2 * inset) / 2, fill=B.INK_SOFT))
    cx = STAT_W / 2
    cy = ty + th - inset - 20 if down else ty + inset + 20
    d = 1 if down else -1
    s.add(stroke_path(f"M{cx - 8} {cy - 4 * d} L{cx} {cy + 4 * d} L{cx + 8} {cy - 4 * d}", B.INK_SOFT, 5))
    return B.write_svg(f"pages/scroll-{state}.svg", s)


def stat_scroll():
    """mcStatScroll: "none" (first frame), "up", "down"; each label stops."""
    sym = B.define("pages", B.Sym("mcStatScroll", 3, "none:1 up:2 down:3", "1 2 3"))
    lay = sym.layer("art")
    for i, state in enumerate(("none", "up", "down"), 1):
        lay.image(stat_svg(state), STAT_W, STAT_H, frm=i, to=i)


def scroll_cue(lay, x, y):
    """Under an indicator whose page never sets it before the first move (its first look, "none",
    draws nothing): the "down" look, so the page says from the start that its text goes on."""
    lay.image("pages/scroll-down.svg", STAT_W, STAT_H, x=x, y=y)


def fade_svg(rel, w, fill):
    """The soft fade at a card's cut: the card's own colour rising from clear to nearly solid."""
    s = Svg(w, FADE_H)
    s.add(rect(0, 0, w, FADE_H, fill=s.linear([(0, fill, 0), (100, fill, 0.92)])))
    return B.write_svg(rel, s)


def card_fade(sym, x, window_bottom, w):
    """Puts the fade on a card's lower window edge; the card code keeps it there while the card
    moves and takes it away at the end of the travel (the child fadeInfo)."""
    rel = f"pages/fade-{num_tag(w)}.svg"
    if rel not in B.WRITTEN:
        fade_svg(rel, w, CARD_FILL)
    sym.layer("fade").image(rel, w, FADE_H, x=x, y=window_bottom - FADE_H, name="fadeInfo")


def num_tag(v):
    return str(int(round(v)))


# ---- measuring texts as the program draws them ---------------------------------------------------

class _Color(ctypes.Structure):
    _fields_ = [("r", ctypes.c_uint8), ("g", ctypes.c_uint8), ("b", ctypes.c_uint8), ("a", ctypes.c_uint8)]


class _Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int), ("h", ctypes.c_int)]


_ttf = None
_fonts = {}


def _lib():
    global _ttf
    if _ttf is None:
        name = ctypes.util.find_library("SDL2_ttf-2.0") or "libSDL2_ttf-2.0.so.0"
        _ttf = ctypes.CDLL(name)
        _ttf.TTF_Init()
        _ttf.TTF_OpenFont.restype = ctypes.c_void_p
        _ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
        _ttf.TTF_SetFontHinting.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _ttf.TTF_RenderUTF8_Blended_Wrapped.restype = ctypes.POINTER(_Surface)
        _ttf.TTF_RenderUTF8_Blended_Wrapped.argtypes = [ctypes.c_void_p, ctypes.c_char_p, _Color, ctypes.c_uint32]
        _ttf.TTF_SizeUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int)]
    return _ttf


def _font(file, px):
    key = (file, px)
    if key not in _fonts:
        f = _lib().TTF_OpenFont(str(B.ROOT / "assets" / file).encode(), px)
        if not f:
            raise SystemExit(f"cannot open font {file}")
        _lib().TTF_SetFontHinting(f, 3)  # none, as the program's text renderer
        _fonts[key] = f
    return _fonts[key]


def text_height(file, px, text, wrap):
    """Height of text wrapped at wrap px, as TTF_RenderUTF8_Blended_Wrapped makes it."""
    if not text:
        return 0
    s = _lib().TTF_RenderUTF8_Blended_Wrapped(_font(file, px), text.encode(), _Color(0, 0, 0, 255), wrap)
    if not s:
        raise SystemExit(f"cannot measure {text[:30]!r}")
    h = s.contents.h
    ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0").SDL_FreeSurface(s)
    return h


def text_width(file, px, text):
    w, h = ctypes.c_int(), ctypes.c_int()
    _lib().TTF_SizeUTF8(_font(file, px), text.encode(), ctypes.byref(w), ctypes.byref(h))
    return w.value


# ---- the pages ------------------------------------------------------------------------------------

# The pages' classes, labels, breadcrumbs, long cards and travels are those of pages/page_table.cpp
# (read by tables.py); a page's theme is its topic's, from screen/sections.cpp.

# The page sheet (docs/layout.md, "Page card"): stage x 110-1060, below the top bar; the left 110 px
# stay free for the drawer handle.
TOP = 200                        # the top bar ends here; nothing of a page's text goes above
PAGE_CARD_X, PAGE_CARD_Y = 20.4, 78
SHEET_X, SHEET_W = 110, 950
PAD_SIDE, PAD_TOP, PAD_BOTTOM = 25, 30, 30
WRAP = SHEET_W - 2 * PAD_SIDE    # 900
TITLE_SIZE, HEADING_SIZE, BODY_SIZE = 46, 38, 32
GAP_TITLE, GAP_HEADING, GAP_AFTER_HEADING = 24, 28, 6
BORDER = 4
BAND_GAP = 22                    # between the text window and the picture band
BAND_BOTTOM = 1900



def page_blocks(page):
    """The text blocks of a page of pages.xml: (kind, text), in reading order."""
    out = [("title", page.findtext("JUDUL").strip()), ("body", page.findtext("PEMBUKA").strip())]
    for part in sorted(page.findall("BAGIAN"), key=lambda b: int(b.get("id"))):
        out += [("heading", part.findtext("SUBJUDUL").strip()), ("body", part.findtext("ISI").strip())]
    return out


BLOCK_STYLE = {"title": ("bold", TITLE_SIZE), "heading": ("bold", HEADING_SIZE), "body": ("read", BODY_SIZE)}


def lay_out(blocks):
    """Positions of the blocks from the sheet's top: [(kind, text, y, h)] and the sheet's height."""
    y, out, prev = PAD_TOP, [], None
    for kind, text in blocks:
        if prev == "title":
            y += GAP_TITLE
        elif kind == "heading":
            y += GAP_HEADING
        elif prev == "heading":
            y += GAP_AFTER_HEADING
        font = B.READ_BOLD if BLOCK_STYLE[kind][0] == "bold" else B.READ
        h = text_height(font, BLOCK_STYLE[kind][1], text, WRAP)
        out.append((kind, text, y, h))
        y += h
        prev = kind
    return out, y + PAD_BOTTOM


def block_colors(theme):
    t = B.THEMES[theme]
    return {"title": t["dark"], "heading": t["base"], "body": B.INK}


def place_blocks(lay, laid, theme, ox, oy):
    colors = block_colors(theme)
    for kind, text, y, h in laid:
        font = B.READ_BOLD if BLOCK_STYLE[kind][0] == "bold" else B.READ
        lay.text(text, font, BLOCK_STYLE[kind][1], colors[kind], ox + PAD_SIDE, oy + y, WRAP, h, align="left",
                 wrap=True)


def frame(lay, theme, x, y, w, h):
    """The sheet's border around a window fixed on the page, and its soft shadow below."""
    t = B.THEMES[theme]
    lay.rect(t["soft"], w, BORDER, x=x, y=y - BORDER)
    lay.rect(t["soft"], w, BORDER, x=x, y=y + h)
    lay.rect(t["soft"], BORDER, h + 2 * BORDER, x=x - BORDER, y=y - BORDER)
    lay.rect(t["soft"], BORDER, h + 2 * BORDER, x=x + w, y=y - BORDER)


# ---- breadcrumbs: one style on panels, pages and quizzes -------------------------------------------
# A white pill with the topic's soft edge and no shadow (it is not a button), the crumb in Andika-Bold
# in the topic's ink on one line, left-aligned. 32 px, smaller only on a screen whose widest crumb
# would not fit its box at 32 (measured as the program wraps it). The pill hugs the widest crumb of
# its screen and is centred on the letters; the text box itself stays where the screen has it.
CRUMB_SIZE, CRUMB_MIN = 32, 22
CRUMB_PILL_H, CRUMB_PAD, CRUMB_EDGE = 72, 20, 4


def crumb_size(texts, box_w):
    """The largest size up to CRUMB_SIZE at which every text stands on one line of box_w."""
    for size in range(CRUMB_SIZE, CRUMB_MIN - 1, -1):
        one = B.line_height(B.READ_BOLD, size)
        if all(text_height(B.READ_BOLD, size, t, box_w) <= one and text_width(B.READ_BOLD, size, t) <= box_w
               for t in texts):
            return size
    raise SystemExit(f"breadcrumbs {texts} do not fit one line of {box_w} px even at {CRUMB_MIN} px")


def crumb(lay, theme, texts, x, y, w, h, shown=""):
    """A screen's breadcrumb pill and its text field txtBreadCrumb, the box (x, y, w, h) as the screen
    has it; texts are every crumb the screen writes there. Returns the size chosen."""
    size = crumb_size(texts, w)
    widest = max(text_width(B.READ_BOLD, size, t) for t in texts)
    pw = round(widest + 2 * CRUMB_PAD)
    cy = y + (B.caption_top(B.READ_BOLD, size, 0) * -1)
    rel = f"pages/crumb-{theme}-{pw}.svg"
    if rel not in B.WRITTEN:
        s = Svg(pw, CRUMB_PILL_H)
        r = CRUMB_PILL_H / 2
        s.add(rect(0, 0, pw, CRUMB_PILL_H, r, fill=B.WHITE, opacity=0.94))
        e = CRUMB_EDGE
        s.add(rect(e / 2, e / 2, pw - e, CRUMB_PILL_H - e, r - e / 2, fill="none", stroke=B.THEMES[theme]["soft"],
                   stroke_width=e))
        B.write_svg(rel, s)
    lay.image(rel, pw, CRUMB_PILL_H, x=x - CRUMB_PAD, y=cy - CRUMB_PILL_H / 2)
    lay.text(shown, B.READ_BOLD, size, B.THEMES[theme]["ink"], x, y, w, h, align="left", wrap=True,
             name="txtBreadCrumb")
    return size


# Where the pages' breadcrumb stands: in the top bar between the back and the settings buttons.
PAGE_CRUMB_BOX = (186, 77, 708, 46)


def breadcrumb(lay, theme, label, text):
    # the page writes its breadcrumb at set-up
    crumb(lay, theme, [text], *PAGE_CRUMB_BOX)


BAND_DRAWING = 124              # the drawings' size on every page whose band is low (the text pages)
# A text page's band ends here: the corner right of it, from x 900 down to the stage's foot, holds the
# page's speaking sign and its listen-again button (pages/page.cpp), and on a long card the indicator.
BAND_RIGHT = 880
CORNER_BUTTON_TOP = 1806        # the listen-again button's top in that corner


def band(lay, label, theme, x, y, w, h):
    """The page's picture: its drawings side by side on a tinted strip, an illustration and not a row
    of buttons (no discs, no raised faces, no shadow under the strip). The drawings keep one size on
    every text page, the lowest band's."""
    t = B.THEMES[theme]
    rel = f"pages/band-{label}.svg"
    s = Svg(w, h)
    s.add(rect(1.5, 1.5, w - 3, h - 3, 40, fill=t["pale"], stroke=t["light"], stroke_width=3))
    drawings = PICTURES[label]()
    n = len(drawings)
    size = min(h - 26, (w - 40) / n - 40, BAND_DRAWING if h < 240 else 1e9)
    for i, d in enumerate(drawings):
        cx = w * (i + 0.5) / n
        top = (h - size) / 2 - 4
        s.add(ellipse(cx, top + size * 0.96, size * 0.36, size * 0.06, fill=t["soft"], opacity=0.55))
        s.add(place(d, cx - size / 2, top, size))
    B.write_svg(rel, s)
    lay.image(rel, w, h, x=x, y=y)


def text_page(doc, label, cls, theme, card_cls, travel, crumb):
    page = next(p for p in doc if p.get("id") == label)
    laid, content_h = lay_out(page_blocks(page))
    sym = B.define("pages", B.Sym(cls, 1))
    art = sym.layer("art")
    if card_cls:
        # The long card: resting at (20.4, 78); its sheet starts where the top bar ends, and the window
        # is as high as the sheet less the travel, so the last line shows at the upper end.
        window_h = content_h - travel
        if TOP + window_h + BAND_GAP + 120 > BAND_BOTTOM:
            raise SystemExit(f"{label}: the text needs a window of {window_h} px; no room left for its picture")
        sx, sy = SHEET_X - PAGE_CARD_X, TOP - PAGE_CARD_Y
        card = masked(B.define("pages", B.Sym(card_cls, 1)), sx - BORDER, sy, SHEET_W + 2 * BORDER, window_h)
        card.layer("sheet").rect(CARD_FILL, SHEET_W, content_h, x=sx, y=sy)
        place_blocks(card.layer("text"), laid, theme, sx, sy)
        card_fade(card, sx, sy + window_h, SHEET_W)
        art.place(card_cls, name="infoPenyakitCont", x=PAGE_CARD_X, y=PAGE_CARD_Y)
        frame(art, theme, SHEET_X, TOP, SHEET_W, window_h)
        bottom = TOP + window_h
        band_w = BAND_RIGHT - SHEET_X
        # under the window's right end, and clear of the listen-again button below it
        stat_y = max(bottom + BORDER, min(bottom + BORDER + BAND_GAP + 8, CORNER_BUTTON_TOP - STAT_H))
        stat = (SHEET_X + SHEET_W - STAT_W, stat_y)
        scroll_cue(art, *stat)
        art.place("mcStatScroll", name="statScrollInfo", x=stat[0], y=stat[1])
    else:
        if content_h > BAND_BOTTOM - TOP - 140:
            raise SystemExit(f"{label}: the text ({content_h} px) leaves no room for its picture")
        art.rect(CARD_FILL, SHEET_W, content_h, x=SHEET_X, y=TOP)
        place_blocks(art, laid, theme, SHEET_X, TOP)
        frame(art, theme, SHEET_X, TOP, SHEET_W, content_h)
        bottom = TOP + content_h
        band_w = BAND_RIGHT - SHEET_X
    band_y = bottom + BORDER + BAND_GAP
    band(art, label, theme, SHEET_X, band_y, band_w, BAND_BOTTOM - band_y)
    breadcrumb(art, theme, label, crumb)


def system_page(label, cls, title, drawing, theme, crumb):
    """A circulation system page: title, picture, and the shared info card with its indicator."""
    sym = B.define("pages", B.Sym(cls, 1))
    art = sym.layer("art")
    t = B.THEMES[theme]
    tw, th, ty = 860, 140, 224
    tx = (B.W - tw) / 2
    # a plain title, not a button: the topic's dark ink on the page with a short soft rule under it
    rel = "pages/title-rule-pd.svg"
    if rel not in B.WRITTEN:
        r = Svg(240, 12)
        r.add(rect(0, 0, 240, 12, 6, fill=t["soft"]))
        B.write_svg(rel, r)
    art.text(title, B.DISPLAY, 72, t["dark"], tx, B.caption_top(B.DISPLAY, 72, ty + th / 2 - 8), tw)
    art.image(rel, 240, 12, x=(B.W - 240) / 2, y=ty + th - 30)
    # the picture between the title and the card
    py, ph = ty + th + 36, 880 - 36 - (ty + th + 36)
    pic = f"pages/picture-{label}.svg"
    s = Svg(tw, ph + 14)
    s.add(rect(0, 14, tw, ph, 48, fill=t["soft"]), rect(0, 0, tw, ph, 48, fill=B.WHITE))
    s.add(circle(tw / 2, ph / 2, ph / 2 - 24, fill=t["pale"]))
    size = ph - 60
    s.add(place(drawing(), tw / 2 - size / 2, 30, size))
    B.write_svg(pic, s)
    art.image(pic, tw, ph + 14, x=tx, y=py)
    # the card, seen through its 728 x 500 window
    art.place("mcInfoPart", name="infoPart", x=176.5, y=880)
    # the sheet's own border runs on below the window; this edge closes it where the window ends
    art.rect(CARD_BORDER, INFO_W, 3, x=176.5, y=880 + INFO_WINDOW)
    stat = (176.5 + INFO_W + 16, 880 + INFO_WINDOW - STAT_H)
    scroll_cue(art, *stat)
    art.place("mcStatScroll", name="statScrollInfo", x=stat[0], y=stat[1])
    band(art, label, theme, tx, 880 + INFO_WINDOW + 50, tw, 280)
    breadcrumb(art, theme, label, crumb)


# ---- the page pictures (100 x 100 drawings) ------------------------------------------------------

def glasses():
    lens = dict(fill="#DFF3FF", stroke=B.INK, stroke_width=6)
    return "".join([
        stroke_path("M8 44 L2 34 M92 44 L98 34", B.INK, 6),
        circle(29, 54, 20, **lens), circle(71, 54, 20, **lens),
        stroke_path("M49 50 Q50 44 51 50", B.INK, 6),
        icons.shine(22, 47, 4, 8), icons.shine(64, 47, 4, 8),
    ])


def carrot():
    return "".join([
        stroke_path("M58 24 L62 6 M62 26 L78 12 M56 26 L44 10", "#2EAD5B", 8),
        path("M40 30 Q62 18 72 34 L30 94 Q22 96 24 86 Z", fill="#F58A2C", stroke="#C8621A", stroke_width=5,
             stroke_linejoin="round"),
        stroke_path("M44 48 L52 52 M38 64 L46 68", "#C8621A", 4),
    ])


def sound_waves():
    return "".join([
        path("M14 40 L30 40 L50 22 L50 78 L30 60 L14 60 Z", fill="#8A6BE3", stroke="#4E3699", stroke_width=5,
             stroke_linejoin="round"),
        stroke_path("M62 38 Q70 50 62 62", "#4E3699", 6),
        stroke_path("M72 28 Q86 50 72 72", "#4E3699", 6),
        stroke_path("M82 18 Q100 50 82 82", "#4E3699", 6, opacity=0.5),
    ])


def doctor_bag():
    return "".join([
        stroke_path("M36 30 L36 20 Q36 14 42 14 L58 14 Q64 14 64 20 L64 30", "#6B4226", 7),
        rect(10, 30, 80, 58, 14, fill="#E5535D", stroke="#962631", stroke_width=5),
        rect(44, 44, 12, 32, 2, fill=B.WHITE), rect(34, 54, 32, 12, 2, fill=B.WHITE),
    ])


def tissue():
    return "".join([
        path("M34 30 Q40 6 52 18 Q62 4 66 30 Z", fill=B.WHITE, stroke="#9AA7B8", stroke_width=4,
             stroke_linejoin="round"),
        rect(14, 30, 72, 56, 10, fill="#4A8FEA", stroke="#2256A6", stroke_width=5),
        rect(34, 28, 32, 8, 4, fill="#2256A6"),
        circle(34, 60, 6, fill="#DCE9FB"), circle(56, 66, 5, fill="#DCE9FB"), circle(70, 52, 4, fill="#DCE9FB"),
    ])


def toothbrush():
    bristles = "".join(rect(58 + 7 * i, 18, 5, 16, 2, fill=B.WHITE, stroke="#9AA7B8", stroke_width=1.5)
                       for i in range(5))
    return rotated("".join([
        rect(8, 34, 90, 14, 7, fill="#1AA394", stroke="#0B665D", stroke_width=4),
        bristles,
        icons.shine(30, 39, 2.5, 10, 80),
    ]), -28, 50, 50)


def water_glass():
    return "".join([
        path("M22 14 L78 14 L70 90 L30 90 Z", fill="#EAF6FF", stroke="#5A6B85", stroke_width=5,
             stroke_linejoin="round"),
        path("M26 40 L74 40 L70 86 L30 86 Z", fill="#7CC4F5"),
        icons.shine(36, 58, 3, 12, 5),
    ])


def soap():
    return "".join([
        rect(12, 44, 64, 42, 16, fill="#FFB3C7", stroke="#D36A80", stroke_width=5),
        icons.shine(30, 56, 4, 9, 60),
        circle(72, 30, 12, fill="#EAF6FF", stroke="#8EC9F0", stroke_width=3.5),
        circle(52, 22, 8, fill="#EAF6FF", stroke="#8EC9F0", stroke_width=3),
        circle(86, 52, 7, fill="#EAF6FF", stroke="#8EC9F0", stroke_width=3),
    ])


def sun_hat():
    rays = "".join(stroke_path(f"M{50 + 30 * c} {40 + 30 * s_} L{50 + 42 * c} {40 + 42 * s_}", B.SUN_DARK, 6)
                   for c, s_ in ((1, 0), (-1, 0), (0, -1), (0.7, -0.7), (-0.7, -0.7)))
    return "".join([
        rays, circle(50, 40, 22, fill=B.SUN, stroke=B.SUN_DARK, stroke_width=5),
        ellipse(50, 80, 44, 10, fill="#F2C894", stroke="#C98E4E", stroke_width=4),
        path("M28 80 Q30 58 50 58 Q70 58 72 80 Z", fill="#F2C894", stroke="#C98E4E", stroke_width=4),
        rect(30, 70, 40, 7, 3, fill="#E5535D"),
    ])


def apple():
    return "".join([
        stroke_path("M50 28 Q50 16 56 10", "#6B4226", 6),
        path("M56 22 Q70 10 78 18 Q70 30 56 22 Z", fill="#2EAD5B", stroke="#1A7A3C", stroke_width=3),
        path("M50 30 C30 18 10 34 14 58 C18 82 36 94 50 86 C64 94 82 82 86 58 C90 34 70 18 50 30 Z",
             fill="#E5535D", stroke="#962631", stroke_width=5, stroke_linejoin="round"),
        icons.shine(30, 50, 5, 11, -20),
    ])


def running_shoe():
    return "".join([
        path("M10 70 L14 40 Q30 44 42 36 L60 56 Q86 58 92 70 L92 80 L10 80 Z", fill="#4A8FEA", stroke="#2256A6",
             stroke_width=5, stroke_linejoin="round"),
        rect(8, 76, 86, 10, 5, fill=B.WHITE, stroke="#9AA7B8", stroke_width=3),
        stroke_path("M34 46 L42 54 M42 42 L50 50", B.WHITE, 4),
    ])


def capillaries():
    return "".join([
        stroke_path("M6 30 C30 30 30 50 50 50", "#CC3843", 12),
        stroke_path("M50 50 C70 50 70 70 94 70", "#2F73D6", 12),
        stroke_path("M34 36 C40 60 60 40 66 64", "#B05AA8", 4),
        stroke_path("M28 32 C30 70 70 30 72 68", "#B05AA8", 4),
        stroke_path("M40 42 C50 54 54 46 60 58", "#B05AA8", 3),
    ])


def artery():
    return "".join([
        circle(50, 50, 40, fill="#E5535D", stroke="#962631", stroke_width=6),
        circle(50, 50, 22, fill="#FFD1D5", stroke="#962631", stroke_width=4),
        icons.shine(32, 32, 5, 9, -40),
    ])


def _with_bandage(drawing):
    return drawing + g(icons.bandage(), transform="translate(52 56) scale(0.46)")


PICTURES = {
    "AIPMata": lambda: [_with_bandage(icons.eye()), glasses(), carrot()],
    "AIPTelinga": lambda: [_with_bandage(icons.ear()), sound_waves(), doctor_bag()],
    "AIPHidung": lambda: [_with_bandage(icons.nose()), tissue(), water_glass()],
    "AIPLidah": lambda: [_with_bandage(icons.tongue()), toothbrush(), water_glass()],
    "AIPKulit": lambda: [_with_bandage(icons.hand()), soap(), sun_hat()],
    "PDPenyakit": lambda: [_with_bandage(icons.heart()), apple(), running_shoe()],
    "PDPembuluh": lambda: [artery(), icons.vessels(), capillaries()],
    "PDBesar": lambda: [icons.heart(), icons.body_outline(), icons.drop()],
    "PDKecil": lambda: [icons.heart(), icons.lungs(), icons.drop()],
}


# The circulation system pages' titles and main drawings.
SYSTEMS = {
    "PDBesar": ("Peredaran Darah Besar", icons.big_circulation),
    "PDKecil": ("Peredaran Darah Kecil", icons.small_circulation),
}


def build(build_module):
    global B
    B = build_module
    info_part()
    stat_scroll()
    doc = ET.parse(B.ROOT / "assets" / "content" / "pages.xml").getroot()
    topics = {s["label"]: s["topic"] for s in tables.sections(B.ROOT)}
    rows = tables.pages(B.ROOT)
    labels = {r["label"] for r in rows}
    if labels != set(PICTURES) or {r["label"] for r in rows if r["textSource"]} != set(SYSTEMS):
        raise SystemExit(f"{tables.path(B.ROOT)}: the pages {sorted(labels)} are not those drawn here")
    for r in rows:
        theme = tables.TOPIC_THEMES[topics[r["label"]]]
        if r["textSource"]:
            title, drawing = SYSTEMS[r["label"]]
            system_page(r["label"], r["className"], title, drawing, theme, r["breadcrumb"])
        else:
            text_page(doc, r["label"], r["className"], theme, r["card"], r["travel"], r["breadcrumb"])
