#!/usr/bin/env python3
"""Builds the lesson's artwork and its library: python3 tools/art/build.py

Writes the SVGs under assets/art/{bg,buttons,home,menus,nav,shell} and the library files
assets/library/{shell,home,menus,nav}.xml; the modules beside it write their own (pages.py: the info
card, the scroll indicator and the pages; panels.py: the organ explorer panels; quiz.py: the quizzes). Both are generated and committed; edit this
script (and docs/art-style.md when the visual language changes), never the outputs.
Python 3 standard library only.
"""

import math
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import icons  # noqa: E402
import quiz  # noqa: E402
import readalong  # noqa: E402
import pages  # noqa: E402
import panels  # noqa: E402
import tables  # noqa: E402
from svg import Svg, circle, ellipse, g, num, path, place, rect, stroke_path  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
LIB = ROOT / "assets" / "library"
ART_DIRS = ("bg", "buttons", "home", "menus", "nav", "shell", "pages")
LIB_FILES = ("shell", "home", "menus", "nav", "pages")

W, H = 1080, 1920
TOP_BAR = 200

# ---- visual language (docs/art-style.md) ----------------------------------------------------------

DISPLAY = "fonts/ComicNeue-Bold.otf"
READ_BOLD = "fonts/Andika-Bold.ttf"
READ = "fonts/Andika-Regular.ttf"

INK = "#2B3A55"
INK_SOFT = "#5A6B85"
WHITE = "#FFFFFF"
SUN = "#FFC93C"
SUN_DARK = "#E0A100"
GREY_FACE = "#D5DAE1"
GREY_SHADOW = "#B3BBC6"
GREY_TEXT = "#5F6978"
GREY_ICON_BG = "#EEF1F5"

THEMES = {
    # top/base: the face gradient; dark: shadow and pressed face; light/pale: tints; ink: text on tints
    "ai": dict(top="#1AA394", base="#0F8A7E", dark="#0B665D", light="#D5F2EE", pale="#EDFAF7", ink="#0B5F57",
               soft="#A9E1D9"),
    "pd": dict(top="#E5535D", base="#CC3843", dark="#962631", light="#FBDDE0", pale="#FFF1F2", ink="#8E2430",
               soft="#F4B4BA"),
    "quiz": dict(top="#8A6BE3", base="#6E4FCB", dark="#4E3699", light="#E8E1FA", pale="#F5F1FE", ink="#4B3196",
                 soft="#CFC2F4"),
    "home": dict(top="#FF8A5B", base="#EE5F3D", dark="#B8412A", light="#FFE3D8", pale="#FFF4EE", ink="#9A3520",
                 soft="#FFC2AD"),
    "ok": dict(top="#3CC06B", base="#26A152", dark="#1A7A3C", light="#D7F3E0", pale="#EFFAF3", ink="#17663A",
               soft="#A8E2BC"),
    "blue": dict(top="#4A8FEA", base="#2F73D6", dark="#2256A6", light="#DCE9FB", pale="#F0F6FE", ink="#1D4C93",
                 soft="#AFCBF3"),
}

MARGIN = 16       # room around every button face for its glow and shadow
SHADOW = 10       # the drop of a button's shadow
PRESS = 6         # how far a pressed face sinks

SHELL_SIZE = 120
BACK_POS = (40, 40)
SETTING_POS = (770, 40)
CLOSE_POS = (920, 40)

GROUP_W, GROUP_H = 860, 150       # group buttons on the menus
DRAWER_W = 680
DRAWER_TOP = TOP_BAR
DRAWER_H = H - DRAWER_TOP
DRAWER_SCALE = 0.72               # group buttons inside the drawer
PART_W, PART_H = 560, 96
HANDLE_W, HANDLE_H = 110, 180
HANDLE_Y = 640                    # below the drawer's top
DRAWER_EDGE = 12                  # the soft shadow at the drawer's right edge, inside its width
DIM_X = DRAWER_W - DRAWER_EDGE


def caption_top(font, size, centre_y):
    """Top of a one-line text box whose letters sit visually centred on centre_y."""
    return centre_y - (0.87 if "Andika" in font else 0.58) * size


def line_height(font, size):
    return math.ceil((1.62 if "Andika" in font else 1.17) * size)


# ---- output ---------------------------------------------------------------------------------------

WRITTEN = set()


def write_svg(rel, svg):
    p = ART / rel
    p.parent.mkdir(parents=True, exist_ok=True)
    p.write_text(svg.text(), encoding="utf-8")
    WRITTEN.add(rel)
    return rel


def esc(s, attr=False):
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    if attr:
        s = s.replace('"', "&quot;")
    return s.replace("\n", "&#10;")


def ease_out(t):
    return 1 - (1 - t) ** 3


def ease_in(t):
    return t ** 3


def ease_in_out(t):
    return 4 * t ** 3 if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2


def tween(f0, v0, f1, v1, ease=ease_out, step=1):
    """Keys from frame f0 to f1 between two value sets, sampled every step frames through ease."""
    keys = [(f0, dict(v0))]
    for f in range(f0 + step, f1, step):
        t = ease((f - f0) / (f1 - f0))
        keys.append((f, {k: v0[k] + (v1[k] - v0[k]) * t for k in v0}))
    keys.append((f1, dict(v1)))
    return keys


def hold(f, v):
    return [(f, dict(v))]


class Layer:
    def __init__(self, name):
        self.name = name
        self.items = []

    def _common(self, name=None, frm=None, to=None, x=0, y=0, scale=None, alpha=None, target=None):
        a = {}
        if name:
            a["name"] = name
        if frm is not None:
            a["from"] = frm
        if to is not None:
            a["to"] = to
        a["x"], a["y"] = x, y
        if scale is not None:
            a["scale"] = scale
        if alpha is not None:
            a["alpha"] = alpha
        if target is not None:
            a["target"] = "true" if target else "false"
        return a

    def _add(self, tag, a, keys, body=None):
        start = a.get("from", 1)
        merged = {}
        for f, v in keys or []:
            merged[f] = {**merged.get(f, {}), **v}
        frames = sorted(merged)
        if frames:
            # the placement's own attributes are its key at its first frame
            a.update(merged[frames[0]])
        key_xml = "".join(
            "<key " + " ".join([f'frame="{f}"'] + [f'{k}="{num(v)}"' for k, v in merged[f].items()]) + "/>"
            for f in frames if f > start)
        attr = " ".join(f'{k}="{esc(str(num(v)), True)}"' for k, v in a.items())
        inner = (esc(body) if body is not None else "") + key_xml
        self.items.append(f"<{tag} {attr}>{inner}</{tag}>" if inner else f"<{tag} {attr}/>")

    def place(self, symbol, keys=None, **kw):
        a = {"symbol": symbol, **self._common(**kw)}
        self._add("place", a, keys)

    def image(self, src, w, h, keys=None, **kw):
        a = {"src": src, **self._common(**kw), "w": w, "h": h}
        self._add("image", a, keys)

    def rect(self, color, w, h, keys=None, **kw):
        a = {"color": color, **self._common(**kw), "w": w, "h": h}
        self._add("rect", a, keys)

    def text(self, s, font, size, color, x, y, w, h=None, align="center", wrap=False, keys=None, **kw):
        h = h or line_height(font, size) * (s.count("\n") + 1)
        c = self._common(x=x, y=y, **kw)
        a = {"font": font, "size": size, "color": color, "align": align, "wrap": "true" if wrap else "false",
             **c, "w": w, "h": h}
        self._add("text", a, keys, body=s)


class Sym:
    def __init__(self, cls, frames=1, labels=None, stops=None, root=False):
        self.cls, self.frames, self.labels, self.stops, self.root = cls, frames, labels, stops, root
        self.layers = []

    def layer(self, name):
        lay = Layer(name)
        self.layers.append(lay)
        return lay

    def xml(self):
        a = [f'class="{self.cls}"']
        if self.root:
            a.append('root="true"')
        a.append(f'frames="{self.frames}"')
        if self.labels:
            a.append(f'labels="{self.labels}"')
        if self.stops:
            a.append(f'stops="{self.stops}"')
        out = [f'  <symbol {" ".join(a)}>']
        for lay in self.layers:
            out.append(f'    <layer name="{lay.name}">')
            out += [f"      {i}" for i in lay.items]
            out.append("    </layer>")
        out.append("  </symbol>")
        return "\n".join(out)


LIBRARY = {name: [] for name in LIB_FILES}


def define(file, sym):
    LIBRARY[file].append(sym)
    return sym


# ---- button faces ---------------------------------------------------------------------------------

BUTTON_STATES = ("up", "down", "dis", "actv")


def glow(ox, oy, w, h, r):
    return [rect(ox - d, oy - d, w + 2 * d, h + 2 * d, r + d, fill=SUN, opacity=o)
            for d, o in ((13, 0.22), (9, 0.4), (5, 0.95))]


def gloss(s, x, y, w, h, r):
    """The soft light on the upper half of a coloured face."""
    fade = s.linear([(0, WHITE, 0.32), (100, WHITE, 0)])
    return rect(x + r * 0.5, y + 6, w - r, h * 0.42, min(r, h * 0.21), fill=fade)


def face_svg(w, h, r, theme, state, kind, icon=None, icon_d=0, icon_pad=0):
    """One look of a button: face w × h with corner r, drawn at (MARGIN, MARGIN) of a larger box.

    kind "solid": coloured face, white caption (group and home buttons); its "actv" is white with a
    coloured border. kind "light": white face, coloured caption (drawer parts, shell buttons); its
    "actv" is coloured. Every "actv" also wears the sun glow.
    """
    t = THEMES[theme]
    s = Svg(w + 2 * MARGIN, h + 2 * MARGIN)
    ox, oy = MARGIN, MARGIN
    dy = PRESS if state == "down" else 0
    inverted = state == "actv"
    solid = (kind == "solid") != inverted
    if state == "actv":
        s.add(glow(ox, oy, w, h, r))
    if state == "dis":
        shadow, fill, border = GREY_SHADOW, GREY_FACE, None
    elif solid:
        shadow = t["dark"]
        fill = s.linear([(0, t["base"]), (100, t["dark"])]) if state == "down" else \
            s.linear([(0, t["top"]), (100, t["base"])])
        border = None
    else:
        shadow = t["soft"] if kind == "light" else t["base"]
        fill = t["light"] if state == "down" else WHITE
        border = t["base"] if inverted else t["soft"]
    s.add(rect(ox, oy + SHADOW, w, h, r, fill=shadow, opacity=0.55 if state == "actv" and not solid else None))
    s.add(rect(ox, oy + dy, w, h, r, fill=fill))
    if border:
        bw = 6 if inverted else 4
        s.add(rect(ox + bw / 2, oy + dy + bw / 2, w - bw, h - bw, r - bw / 2, fill="none", stroke=border,
                   stroke_width=bw))
    if solid and state != "dis":
        s.add(gloss(s, ox, oy + dy, w, h, r))
    if icon:
        cx, cy = ox + icon_pad + icon_d / 2, oy + dy + h / 2
        if state == "dis":
            bg = GREY_ICON_BG
        elif solid:
            bg = WHITE
        else:
            bg = t["light"]
        s.add(circle(cx, cy, icon_d / 2, fill=bg))
        inner = icon_d * 0.74
        s.add(g(place(icon, cx - inner / 2, cy - inner / 2, inner), opacity=0.4 if state == "dis" else None))
    return s


def caption_color(theme, state, kind):
    t = THEMES[theme]
    if state == "dis":
        return GREY_TEXT
    solid = (kind == "solid") != (state == "actv")
    return WHITE if solid else t["ink"]


def button_symbol(file, cls, slug, w, h, r, theme, kind, caption=None, font=READ_BOLD, size=54, icon=None,
                  icon_d=0, icon_pad=0, text_x=None, text_w=None, align="center", art=None):
    """A four-look button (up, down, dis, actv); art lets several classes share one set of faces."""
    sym = define(file, Sym(cls, 4, "up:1 down:2 dis:3 actv:4", "1 2 3 4"))
    lay = sym.layer("art")
    for i, st in enumerate(BUTTON_STATES, 1):
        rel = f"buttons/{art or slug}-{st}.svg"
        if rel not in WRITTEN:
            write_svg(rel, face_svg(w, h, r, theme, st, kind, icon, icon_d, icon_pad))
        lay.image(rel, w + 2 * MARGIN, h + 2 * MARGIN, frm=i, to=i, x=-MARGIN, y=-MARGIN)
    if caption:
        cap = sym.layer("caption")
        tx = text_x if text_x is not None else 0
        tw = text_w if text_w is not None else w
        for i, st in enumerate(BUTTON_STATES, 1):
            dy = PRESS if st == "down" else 0
            cap.text(caption, font, size, caption_color(theme, st, kind), tx, caption_top(font, size, h / 2) + dy,
                     tw, name="capt", frm=i, to=i, align=align)
    return sym


def group_button(file, cls, slug, caption, theme, icon):
    d = 116
    return button_symbol(file, cls, slug, GROUP_W, GROUP_H, 44, theme, "solid", caption, READ_BOLD, 54, icon,
                         icon_d=d, icon_pad=18, text_x=18 + d + 10, text_w=GROUP_W - (18 + d + 10) - 28)


def part_button(file, cls, slug, caption, theme):
    sym = define(file, Sym(cls, 4, "up:1 down:2 dis:3 actv:4", "1 2 3 4"))
    lay = sym.layer("art")
    for i, st in enumerate(BUTTON_STATES, 1):
        rel = f"buttons/part-{theme}-{st}.svg"
        if rel not in WRITTEN:
            s = face_svg(PART_W, PART_H, 30, theme, st, "light")
            dy = PRESS if st == "down" else 0
            col = WHITE if st == "actv" else (GREY_TEXT if st == "dis" else THEMES[theme]["base"])
            s.add(place(stroke_path("M40 26 L64 50 L40 74", col, 14), MARGIN + 14, MARGIN + dy + 24, 48))
            write_svg(rel, s)
        lay.image(rel, PART_W + 2 * MARGIN, PART_H + 2 * MARGIN, frm=i, to=i, x=-MARGIN, y=-MARGIN)
    cap = sym.layer("caption")
    size = 38
    for i, st in enumerate(BUTTON_STATES, 1):
        dy = PRESS if st == "down" else 0
        cap.text(caption, READ_BOLD, size, caption_color(theme, st, "light"), 76,
                 caption_top(READ_BOLD, size, PART_H / 2) + dy, PART_W - 96, name="capt", frm=i, to=i, align="left")
    return sym


def round_face(state, icon_fn=None, d=SHELL_SIZE):
    """The shell's round white buttons; icon_fn(colour) draws the symbol in a 100 box."""
    s = Svg(d + 2 * MARGIN, d + 2 * MARGIN)
    c = MARGIN + d / 2
    dy = PRESS if state == "down" else 0
    if state == "actv":
        s.add([circle(c, c, d / 2 + k, fill=SUN, opacity=o) for k, o in ((13, 0.22), (9, 0.4), (5, 0.95))])
    s.add(circle(c, c + SHADOW, d / 2, fill=INK, opacity=0.22 if state != "dis" else 0.12))
    face = {"up": WHITE, "down": "#E6ECF3", "dis": GREY_FACE, "actv": WHITE}[state]
    s.add(circle(c, c + dy, d / 2, fill=face))
    if icon_fn:
        col = GREY_TEXT if state == "dis" else INK
        size = d * 0.56
        s.add(place(icon_fn(col), c - size / 2, c + dy - size / 2, size))
    return s


def round_button(file, cls, slug, icon_fn):
    sym = define(file, Sym(cls, 4, "up:1 down:2 dis:3 actv:4", "1 2 3 4"))
    lay = sym.layer("art")
    for i, st in enumerate(BUTTON_STATES, 1):
        rel = f"shell/{slug}-{st}.svg"
        if rel not in WRITTEN:
            write_svg(rel, round_face(st, icon_fn))
        lay.image(rel, SHELL_SIZE + 2 * MARGIN, SHELL_SIZE + 2 * MARGIN, frm=i, to=i, x=-MARGIN, y=-MARGIN)
    return sym


# ---- backgrounds ----------------------------------------------------------------------------------

def cloud(cx, cy, k, opacity=0.95):
    return g([ellipse(cx, cy, 90 * k, 42 * k, fill=WHITE), circle(cx - 38 * k, cy - 22 * k, 40 * k, fill=WHITE),
              circle(cx + 18 * k, cy - 38 * k, 52 * k, fill=WHITE)], opacity=opacity)


def flower(x, y, k):
    petals = [circle(x + 20 * k * math.cos(a), y + 20 * k * math.sin(a), 14 * k, fill=WHITE)
              for a in (2 * math.pi * i / 5 - math.pi / 2 for i in range(5))]
    return g(petals + [circle(x, y, 11 * k, fill=SUN)])


def bg_home():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear([(0, "#86CFFF"), (55, "#D9F1FF"), (100, "#F2FAFF")])))
    s.add(circle(130, 150, 170, fill="#FFFBE6", opacity=0.35), circle(130, 150, 124, fill="#FFF6C8", opacity=0.5),
          circle(130, 150, 88, fill="#FFD95A"))
    s.add(cloud(820, 330, 1.1), cloud(190, 520, 0.8, 0.8), cloud(900, 780, 0.7, 0.7))
    s.add(path("M0 1610 C240 1520 420 1560 600 1620 C780 1680 920 1610 1080 1560 L1080 1920 L0 1920 Z",
               fill="#A6E08C"))
    s.add(path("M0 1740 C200 1680 380 1700 560 1760 C760 1820 920 1760 1080 1720 L1080 1920 L0 1920 Z",
               fill="#83CF6E"))
    for x, y, k in ((120, 1700, 1.0), (980, 1650, 0.8), (720, 1850, 0.9), (300, 1860, 0.7)):
        s.add(flower(x, y, k))
    return write_svg("bg/home.svg", s)


def bg_topic(theme, motif, name=None, motif2=None):
    """A topic screen's background; its two faint drawings are motif (and motif2 for the second)."""
    t = THEMES[theme]
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear([(0, t["pale"]), (100, t["light"])])))
    for cx, cy, r, o in ((980, 420, 260, 0.5), (60, 980, 200, 0.45), (1000, 1380, 170, 0.4), (160, 1720, 240, 0.45)):
        s.add(circle(cx, cy, r, fill=WHITE, opacity=o))
    for (x, y, k, deg), m in zip(((960, 640, 170, -14), (100, 1240, 150, 12)), (motif, motif2 or motif)):
        s.add(g(place(m, x - k / 2, y - k / 2, k), transform=f"rotate({deg} {x} {y})", opacity=0.08))
    s.add(path("M0 1700 C240 1640 420 1680 600 1730 C780 1780 920 1730 1080 1690 L1080 1920 L0 1920 Z",
               fill=t["soft"], opacity=0.45))
    s.add(path("M0 1810 C200 1770 380 1790 560 1830 C760 1870 920 1830 1080 1800 L1080 1920 L0 1920 Z",
               fill=t["soft"], opacity=0.6))
    s.add(path(f"M0 0 L{W} 0 L{W} 176 C820 204 640 186 540 190 C420 194 220 210 0 178 Z", fill=WHITE,
               opacity=0.7))
    s.add(path(f"M0 178 C220 210 420 194 540 190 C640 186 820 204 {W} 176", fill="none", stroke=t["soft"],
               stroke_width=4, opacity=0.8))
    return write_svg(f"bg/{name or theme}.svg", s)


# The sense-organ sub-screens' own faint drawings, by the organ in their label; the quiz has its own.
AI_MOTIFS = (("Mata", "mata", icons.eye, None), ("Telinga", "telinga", icons.ear, None),
             ("Hidung", "hidung", icons.nose, None), ("Lidah", "lidah", icons.tongue, None),
             ("Kulit", "kulit", icons.hand, None),
             ("Eval", "latihan", icons.quiz, lambda: icons.star(50, 50, 44, THEMES["quiz"]["base"])))


def ai_sub_background(label):
    for key, name, motif, motif2 in AI_MOTIFS:
        if key in label:
            rel = f"bg/ai-{name}.svg"
            return rel if rel in WRITTEN else bg_topic("ai", motif(), f"ai-{name}", motif2() if motif2 else None)
    raise SystemExit(f"{tables.SECTIONS}: no drawing for the sense-organ sub-screen {label}")


# ---- drawings -------------------------------------------------------------------------------------

def character():
    """The guide: a cheerful child exploring with a magnifier."""
    s = Svg(520, 640)
    skin, skin_dark = "#F2BE93", "#C98358"
    s.add(ellipse(260, 614, 170, 20, fill=INK, opacity=0.14))
    s.add(rect(196, 470, 56, 130, 26, fill="#3D5A8C"), rect(268, 470, 56, 130, 26, fill="#3D5A8C"))
    s.add(ellipse(218, 604, 44, 20, fill=INK), ellipse(302, 604, 44, 20, fill=INK))
    # arm at rest (behind the shirt)
    s.add(g(rect(108, 330, 54, 150, 27, fill="#FFB52E"), transform="rotate(16 135 335)"))
    s.add(circle(106, 480, 30, fill=skin))
    # waving arm with the magnifier
    s.add(g(rect(348, 250, 54, 150, 27, fill="#FFB52E"), transform="rotate(38 375 395)"))
    s.add(stroke_path("M446 262 L446 196", "#8A5A33", 16))
    s.add(circle(446, 146, 46, fill="#DFF3FF", stroke=INK, stroke_width=10, opacity=0.95))
    s.add(g(ellipse(432, 132, 9, 17, fill=WHITE, opacity=0.6), transform="rotate(-35 432 132)"))
    s.add(circle(446, 262, 30, fill=skin))
    s.add(rect(146, 310, 228, 200, 74, fill=s.linear([(0, "#FFD45A"), (100, "#FFBC2E")])))
    s.add(place(icons.heart(tubes=False), 222, 352, 76))
    # head
    s.add(circle(124, 196, 30, fill=skin, stroke=skin_dark, stroke_width=4),
          circle(396, 196, 30, fill=skin, stroke=skin_dark, stroke_width=4))
    s.add(circle(260, 190, 136, fill=skin, stroke=skin_dark, stroke_width=4))
    s.add(path("M126 168 C120 84 186 42 262 42 C344 42 404 92 394 170 C372 124 318 100 262 104 "
               "C212 106 170 122 150 150 C140 160 132 166 126 168 Z", fill="#3B2A20"))
    s.add(path("M200 70 C230 50 280 48 300 60 C270 62 236 74 214 96 Z", fill="#5A4232"))
    for x in (208, 312):
        s.add(ellipse(x, 196, 20, 25, fill="#1E2433"), circle(x + 7, 187, 7, fill=WHITE))
    s.add(stroke_path("M186 150 Q208 138 230 150", "#3B2A20", 8), stroke_path("M290 150 Q312 138 334 150", "#3B2A20", 8))
    s.add(circle(168, 246, 20, fill="#F59AA5", opacity=0.7), circle(352, 246, 20, fill="#F59AA5", opacity=0.7))
    s.add(stroke_path("M252 222 Q260 234 268 222", skin_dark, 6))
    s.add(path("M210 258 Q260 312 310 258 Q260 276 210 258 Z", fill="#B5485A", stroke="#B5485A", stroke_width=6,
               stroke_linejoin="round"))
    return write_svg("home/guide.svg", s)


def banner_svg(rel, w, h, theme, dots=True):
    t = THEMES[theme]
    s = Svg(w + 2 * MARGIN, h + 2 * MARGIN)
    r = min(h / 2, 56)
    s.add(rect(MARGIN, MARGIN + SHADOW, w, h, r, fill=t["dark"]))
    s.add(rect(MARGIN, MARGIN, w, h, r, fill=s.linear([(0, t["top"]), (100, t["base"])])))
    s.add(gloss(s, MARGIN, MARGIN, w, h, r))
    for x in (MARGIN + 34, MARGIN + w - 34) if dots else ():
        s.add(circle(x, MARGIN + h / 2, 9, fill=WHITE, opacity=0.5))
    return write_svg(rel, s)


# ---- the home page --------------------------------------------------------------------------------

def home():
    home_card_w, home_card_h = 860, 250
    d = 196
    for cls, slug, caption, theme, icon in (
            ("mcbtnHomeAI", "home-ai", "Alat Indra", "ai", icons.face()),
            ("mcbtnHomePD", "home-pd", "Peredaran Darah", "pd", icons.heart_pulse())):
        button_symbol("home", cls, slug, home_card_w, home_card_h, 64, theme, "solid", caption, READ_BOLD, 62,
                      icon, icon_d=d, icon_pad=28, text_x=28 + d + 10, text_w=home_card_w - (28 + d + 10) - 30)
    round_button("home", "mcbtnHomeSet", "setting", icons.gear)

    title_w, title_h = 660, 150
    banner = banner_svg("home/title.svg", title_w, title_h, "home")
    guide = character()

    # the in transition stops on frame 21; frame 40, which ends the out transition, has code
    sym = define("home", Sym("mcPageHome", 40, "out:22", stops="21"))
    art = sym.layer("art")
    tx, ty = (W - title_w) / 2, 220

    def fly(x, y, dx, dy, f_in, f_ready, f_out, f_gone, f_end=40):
        shown = {"x": x, "y": y, "alpha": 1}
        hidden_in = {"x": x + dx, "y": y + dy, "alpha": 0.01}
        hidden_out = {"x": x - dx * 0.6 if dx else x, "y": y - dy * 0.6 if dy else y, "alpha": 0.01}
        keys = hold(1, hidden_in) + tween(f_in, hidden_in, f_ready, shown) + hold(22, shown)
        keys += tween(f_out, shown, f_gone, hidden_out, ease_in)
        return keys

    art.image(banner, title_w + 2 * MARGIN, title_h + 2 * MARGIN,
              keys=fly(tx - MARGIN, ty - MARGIN, 0, -140, 1, 12, 22, 32))
    art.text("Jelajah Tubuh", DISPLAY, 80, WHITE, 0, 0, W,
             keys=fly(0, caption_top(DISPLAY, 80, ty + title_h / 2), 0, -140, 1, 12, 22, 32))
    art.text("Ayo belajar tentang tubuh kita!", READ_BOLD, 46, INK, 40, 0, W - 80,
             keys=fly(40, 400, 0, 30, 4, 14, 22, 30))
    gw, gh = 520, 640
    gx, gy = (W - gw) / 2, 490
    small = 0.86
    guide_in = {"x": gx + gw * (1 - small) / 2, "y": gy + gh * (1 - small), "scale": small, "alpha": 0.01}
    guide_shown = {"x": gx, "y": gy, "scale": 1, "alpha": 1}
    guide_out = {"x": gx - gw * 0.06, "y": gy - gh * 0.12, "scale": 1.12, "alpha": 0.01}
    art.image(guide, gw, gh, keys=hold(1, guide_in) + tween(3, guide_in, 16, guide_shown) + hold(22, guide_shown)
              + tween(24, guide_shown, 38, guide_out, ease_in))

    btn = sym.layer("buttons")
    bx = (W - home_card_w) / 2
    btn.place("mcbtnHomeAI", name="btnHomeAI", keys=fly(bx, 1180, 0, 260, 5, 17, 22, 34))
    btn.place("mcbtnHomePD", name="btnHomePD", keys=fly(bx, 1480, 0, 260, 8, 20, 24, 36))
    sx, sy = SETTING_POS
    set_shown = {"x": sx, "y": sy, "alpha": 1}
    set_hidden = {"x": sx, "y": sy, "alpha": 0.01}
    btn.place("mcbtnHomeSet", name="btnHomeSet", keys=hold(1, set_hidden) + tween(1, set_hidden, 10, set_shown)
              + hold(22, set_shown) + tween(22, set_shown, 30, set_hidden, ease_in))


# ---- the topic menus ------------------------------------------------------------------------------

AI_GROUPS = [
    # class, slug, caption, theme, icon, menu instance, drawer instance, parts
    ("mcbtnMata", "mata", "Mata", "ai", icons.eye, "btnMata", "btnMataSide",
     [("btnPlMata", "mcbtnPlMata"), ("btnBMata", "mcbtnBMata"), ("btnPMata", "mcbtnPAI")]),
    ("mcbtnTelinga", "telinga", "Telinga", "ai", icons.ear, "btnTelinga", "btnTelingaSide",
     [("btnTelingaAll", "mcbtnTelingaAll"), ("btnTelingaDalam", "mcbtnTelingaDalam"), ("btnPTelinga", "mcbtnPAI")]),
    ("mcbtnHidung", "hidung", "Hidung", "ai", icons.nose, "btnHidung", "btnHidungSide",
     [("btnHidungAll", "mcbtnHidungAll"), ("btnPHidung", "mcbtnPAI")]),
    ("mcbtnLidah", "lidah", "Lidah", "ai", icons.tongue, "btnLidah", "btnLidahSide",
     [("btnLidahAll", "mcbtnLidahAll"), ("btnPLidah", "mcbtnPAI")]),
    ("mcbtnKulit", "kulit", "Kulit", "ai", icons.hand, "btnKulit", "btnKulitSide",
     [("btnKulitAll", "mcbtnKulitAll"), ("btnPKulit", "mcbtnPAI")]),
    ("mcbtnEval", "eval", "Latihan", "quiz", icons.quiz, "btnEvalAI", "btnEvalAISide", []),
]

PD_GROUPS = [
    ("mcbtnOrgan", "organ", "Organ Peredaran Darah", "pd", icons.heart, "btnOrgan", "btnOrganSide",
     [("btnJantung", "mcbtnJantung"), ("btnPembuluh", "mcbtnPembuluh")]),
    ("mcbtnSistem", "sistem", "Sistem Peredaran Darah", "pd", icons.cycle, "btnSistem", "btnSistemSide",
     [("btnPDBesar", "mcbtnPDBesar"), ("btnPDKecil", "mcbtnPDKecil")]),
    ("mcbtnPenyakit", "penyakit", "Penyakit", "pd", lambda: icons.bandage(), "btnPenyakitPD", "btnPenyakitPDSide", []),
    ("mcbtnEval", "eval", "Latihan", "quiz", icons.quiz, "btnEvalPD", "btnEvalPDSide", []),
]

AI_PARTS = [
    ("mcbtnPlMata", "Pelindung Mata"), ("mcbtnBMata", "Bola Mata"), ("mcbtnPAI", "Penyakit & Merawat"),
    ("mcbtnTelingaAll", "Telinga"), ("mcbtnTelingaDalam", "Telinga Tengah & Dalam"), ("mcbtnHidungAll", "Hidung"),
    ("mcbtnLidahAll", "Lidah"), ("mcbtnKulitAll", "Kulit"),
]
PD_PARTS = [
    ("mcbtnJantung", "Jantung"), ("mcbtnPembuluh", "Pembuluh Darah"), ("mcbtnPDBesar", "Peredaran Darah Besar"),
    ("mcbtnPDKecil", "Peredaran Darah Kecil"),
]


def menu_page(cls, title, theme, groups, top, pitch, bw, extra=None):
    # the in transition stops on frame 20; frame 40, which ends the out transition, has code
    sym = define("menus", Sym(cls, 40, "out:21", stops="20"))
    art = sym.layer("art")
    bh = 150
    rel = f"menus/title-{theme}.svg"
    if rel not in WRITTEN:
        banner_svg(rel, bw, bh, theme)
    bx, by = (W - bw) / 2, 236

    def title_keys(x, y):
        shown = {"x": x, "y": y, "alpha": 1}
        hidden = {"x": x, "y": y - 110, "alpha": 0.01}
        return hold(1, hidden) + tween(1, hidden, 11, shown) + hold(21, shown) + tween(21, shown, 32, hidden, ease_in)

    art.image(rel, bw + 2 * MARGIN, bh + 2 * MARGIN, keys=title_keys(bx - MARGIN, by - MARGIN))
    art.text(title, DISPLAY, 80, WHITE, 0, 0, W, keys=title_keys(0, caption_top(DISPLAY, 80, by + bh / 2)))
    if extra:
        extra(art)
    btn = sym.layer("buttons")
    x = (W - GROUP_W) / 2
    for i, grp in enumerate(groups):
        y = top + i * pitch
        shown = {"x": x, "y": y, "alpha": 1}
        enter = {"x": x + 440, "y": y, "alpha": 0.01}
        leave = {"x": x - 440, "y": y, "alpha": 0.01}
        keys = hold(1, enter) + tween(1 + 2 * i, enter, 9 + 2 * i, shown) + hold(21, shown) \
            + tween(21 + i, shown, 31 + i, leave, ease_in)
        btn.place(grp[0], name=grp[5], keys=keys)
    return sym


def menus():
    done = set()
    for grp in AI_GROUPS + PD_GROUPS:
        cls, slug, caption, theme, icon = grp[:5]
        if cls in done:
            continue
        done.add(cls)
        group_button("menus", cls, slug, caption, theme, icon())
    def ai_extra(art):
        rel = write_svg("menus/ai-organs.svg", ai_illustration())
        shown = {"x": (W - 860) / 2, "y": 1664, "alpha": 1}
        hidden = {"x": (W - 860) / 2, "y": 1744, "alpha": 0.01}
        art.image(rel, 860, 236, keys=hold(1, hidden) + tween(6, hidden, 18, shown) + hold(21, shown)
                  + tween(21, shown, 32, hidden, ease_in))

    menu_page("mcPageAI", "Alat Indra", "ai", AI_GROUPS, 490, 200, 600, ai_extra)

    def pd_extra(art):
        rel = write_svg("menus/pd-heart.svg", pd_illustration())
        shown = {"x": 340, "y": 1420, "alpha": 1}
        hidden = {"x": 340, "y": 1500, "alpha": 0.01}
        art.image(rel, 400, 400, keys=hold(1, hidden) + tween(6, hidden, 18, shown) + hold(21, shown)
                  + tween(21, shown, 32, hidden, ease_in))

    menu_page("mcPagePD", "Peredaran Darah", "pd", PD_GROUPS, 500, 220, 780, pd_extra)


def ai_illustration():
    """The five sense organs side by side on a soft white cloud, under the sense-organ menu's buttons."""
    s = Svg(860, 236)
    s.add(ellipse(430, 132, 424, 100, fill=WHITE, opacity=0.7))
    s.add(ellipse(430, 132, 424, 100, fill="none", stroke=THEMES["ai"]["light"], stroke_width=6))
    k = 132
    for i, d in enumerate((icons.eye(), icons.ear(), icons.nose(), icons.tongue(), icons.hand())):
        cx = 430 + (i - 2) * 162
        cy = 128 + (10 if i % 2 else -6)
        s.add(ellipse(cx, cy + k / 2 - 4, 48, 8, fill=INK, opacity=0.08))
        s.add(place(d, cx - k / 2, cy - k / 2, k))
    s.add(icons.star(82, 46, 14, SUN), icons.star(790, 60, 16, SUN), icons.star(700, 214, 10, SUN))
    return s


def pd_illustration():
    s = Svg(400, 400)
    s.add(circle(200, 205, 175, fill=WHITE, opacity=0.8))
    s.add(circle(200, 205, 175, fill="none", stroke=THEMES["pd"]["light"], stroke_width=8))
    s.add(ellipse(200, 330, 90, 14, fill=INK, opacity=0.08))
    s.add(place(icons.heart(), 90, 85, 230))
    s.add(place(icons.drop(), 44, 200, 70), place(icons.drop(), 300, 150, 56))
    s.add(icons.star(320, 300, 18, SUN), icons.star(90, 120, 14, SUN))
    return s


# ---- the shell: buttons, settings window, exit dialog ---------------------------------------------

def shell_buttons():
    round_button("shell", "mcbtnBack", "back", icons.back_arrow)
    round_button("shell", "mcbtnSetting", "setting", icons.gear)
    close = define("shell", Sym("mcbtnClose", 8, "up:1 down:5", "4 8"))
    lay = close.layer("art")
    for st, f0, f1 in (("up", 1, 4), ("down", 5, 8)):
        rel = f"shell/close-{st}.svg"
        write_svg(rel, round_face(st))
        lay.image(rel, SHELL_SIZE + 2 * MARGIN, SHELL_SIZE + 2 * MARGIN, frm=f0, to=f1, x=-MARGIN, y=-MARGIN)
    cap = close.layer("caption")
    for f0, f1, dy in ((1, 4, 0), (5, 8, PRESS)):
        cap.text("X", DISPLAY, 76, THEMES["pd"]["base"], 0, caption_top(DISPLAY, 76, SHELL_SIZE / 2) + dy,
                 SHELL_SIZE, name="capt", frm=f0, to=f1)

    # check boxes: ticked, empty, and the green "correct"
    box = 120
    check = define("shell", Sym("mcbtnCheck", 3, "check:1 uncheck:2 correct:3", "1 2 3"))
    lay = check.layer("art")
    for i, st in enumerate(("check", "uncheck", "correct"), 1):
        s = Svg(box + 2 * MARGIN, box + 2 * MARGIN)
        o = MARGIN
        if st == "correct":
            s.add([rect(o - k, o - k, box + 2 * k, box + 2 * k, 30 + k, fill=SUN, opacity=a)
                   for k, a in ((13, 0.22), (9, 0.4), (5, 0.95))])
        t = THEMES["blue" if st == "check" else "ok"]
        if st == "uncheck":
            s.add(rect(o, o + 8, box, box, 30, fill=GREY_SHADOW))
            s.add(rect(o, o, box, box, 30, fill=WHITE))
            s.add(rect(o + 3, o + 3, box - 6, box - 6, 27, fill="none", stroke="#AEB9C8", stroke_width=6))
        else:
            s.add(rect(o, o + 8, box, box, 30, fill=t["dark"]))
            s.add(rect(o, o, box, box, 30, fill=s.linear([(0, t["top"]), (100, t["base"])])))
            s.add(place(icons.tick(WHITE, 15), o + 10, o + 8, box - 20))
        rel = write_svg(f"shell/check-{st}.svg", s)
        lay.image(rel, box + 2 * MARGIN, box + 2 * MARGIN, frm=i, to=i, x=-MARGIN, y=-MARGIN)

    overlay = Svg(W, H)
    overlay.add(rect(0, 0, W, H, fill="#14203A", opacity=0.6))
    rel = write_svg("shell/overlay.svg", overlay)
    bg = define("shell", Sym("mcBgItem", 1))
    bg.layer("art").image(rel, W, H)


def row_icon(kind):
    if kind == "musik":
        return "".join([
            stroke_path("M40 72 L40 22 L78 14 L78 64", INK, 8),
            ellipse(30, 74, 13, 10, fill=INK), ellipse(68, 66, 13, 10, fill=INK),
        ])
    if kind == "efek":
        return "".join([
            path("M14 38 L32 38 L54 18 L54 82 L32 62 L14 62 Z", fill=INK, stroke=INK, stroke_width=6,
                 stroke_linejoin="round"),
            stroke_path("M66 36 Q76 50 66 64", INK, 7), stroke_path("M76 26 Q92 50 76 74", INK, 7),
        ])
    return "".join([
        path("M14 20 L86 20 Q92 20 92 26 L92 62 Q92 68 86 68 L46 68 L28 84 L30 68 L14 68 Q8 68 8 62 "
             "L8 26 Q8 20 14 20 Z", fill=INK, stroke=INK, stroke_width=4, stroke_linejoin="round"),
        circle(30, 44, 6, fill=WHITE), circle(50, 44, 6, fill=WHITE), circle(70, 44, 6, fill=WHITE),
    ])


def panel_svg(rel, w, h, header_h, theme, header_icon=None, rows=()):
    t = THEMES[theme]
    s = Svg(w + 2 * MARGIN, h + 2 * MARGIN)
    o = MARGIN
    r = 48
    s.add(rect(o, o + 14, w, h, r, fill="#0E1729", opacity=0.35))
    s.add(rect(o, o, w, h, r, fill=WHITE))
    if header_h:
        s.add(path(f"M{o} {o + r} A{r} {r} 0 0 1 {o + r} {o} L{o + w - r} {o} A{r} {r} 0 0 1 {o + w} {o + r} "
                   f"L{o + w} {o + header_h} L{o} {o + header_h} Z", fill=s.linear([(0, t["top"]), (100, t["base"])])))
        s.add(gloss(s, o, o, w, header_h, r))
        if header_icon:
            s.add(place(header_icon, o + 44, o + (header_h - 84) / 2, 84))
    for (ry, rh, icon) in rows:
        s.add(rect(o + 50, o + ry, w - 100, rh, 34, fill=t["pale"]))
        s.add(rect(o + 50, o + ry, w - 100, rh, 34, fill="none", stroke=t["light"], stroke_width=4))
        if icon:
            s.add(place(icon, o + 84, o + ry + (rh - 76) / 2, 76))
    return write_svg(rel, s)


def settings_window():
    pw, ph, header = 840, 860, 170
    px, py = (W - pw) / 2, (H - ph) / 2
    rows = [(230 + i * 200, 160, row_icon(k)) for i, k in enumerate(("musik", "efek", "narator"))]
    rel = panel_svg("shell/settings-panel.svg", pw, ph, header, "blue", icons.gear(WHITE), rows)
    sym = define("shell", Sym("mcSetting", 1))
    lay = sym.layer("window")
    lay.place("mcBgItem", name="bgItem")
    lay.image(rel, pw + 2 * MARGIN, ph + 2 * MARGIN, x=px - MARGIN, y=py - MARGIN)
    lay.text("Pengaturan", DISPLAY, 72, WHITE, px, caption_top(DISPLAY, 72, py + header / 2), pw)
    box = 120
    for (ry, rh, _), label, name in zip(rows, ("Musik", "Efek Suara", "Narator"),
                                         ("btnCheckMusik", "btnCheckEfek", "btnCheckNarator")):
        cy = py + ry + rh / 2
        lay.text(label, DISPLAY, 60, INK, px + 190, caption_top(DISPLAY, 60, cy), 380, align="left")
        lay.place("mcbtnCheck", name=name, x=px + pw - 90 - box, y=cy - box / 2 - 4)


def exit_dialog():
    for cls, slug, caption, theme in (("mcbtnYa", "ya", "Ya", "home"), ("mcbtnTidak", "tidak", "Tidak", "ok")):
        button_symbol("shell", cls, slug, 340, 140, 46, theme, "solid", caption, DISPLAY, 64)
    pw, ph = 940, 600
    px, py = (W - pw) / 2, (H - ph) / 2 + 40
    rel = panel_svg("shell/exit-panel.svg", pw, ph, 0, "home")
    badge = Svg(220, 220)
    badge.add(circle(110, 118, 100, fill="#0E1729", opacity=0.25), circle(110, 110, 100, fill=WHITE),
              circle(110, 110, 84, fill=THEMES["home"]["light"]))
    badge.add(place(icons.door_wave(), 40, 36, 140))
    badge_rel = write_svg("shell/exit-badge.svg", badge)
    sym = define("shell", Sym("mcExit", 1))
    lay = sym.layer("window")
    lay.place("mcBgItem", name="bgItem")
    lay.image(rel, pw + 2 * MARGIN, ph + 2 * MARGIN, x=px - MARGIN, y=py - MARGIN)
    lay.image(badge_rel, 220, 220, x=(W - 220) / 2, y=py - 120)
    lay.text("Yakin keluar dari aplikasi?", DISPLAY, 64, INK, px + 20, caption_top(DISPLAY, 64, py + 205), pw - 40)
    gap = 60
    bx = (W - 2 * 340 - gap) / 2
    by = py + ph - 140 - 90
    lay.place("mcbtnYa", name="btnYa", x=bx, y=by)
    lay.place("mcbtnTidak", name="btnTidak", x=bx + 340 + gap, y=by)


# ---- the side drawers -----------------------------------------------------------------------------

def drawer_common():
    # the handle: "down" is the shut look, "up" the open look
    handle = define("nav", Sym("mcbtnSideNavA", 2, "down:1 up:2", "1 2"))
    lay = handle.layer("art")
    for i, st in enumerate(("shut", "open"), 1):
        s = Svg(HANDLE_W + MARGIN, HANDLE_H + 2 * MARGIN)
        r = 40
        o = MARGIN

        def tab(dy, fill):
            return path(f"M0 {o + dy} L{HANDLE_W - r} {o + dy} A{r} {r} 0 0 1 {HANDLE_W} {o + dy + r} "
                        f"L{HANDLE_W} {o + dy + HANDLE_H - r} A{r} {r} 0 0 1 {HANDLE_W - r} {o + dy + HANDLE_H} "
                        f"L0 {o + dy + HANDLE_H} Z", fill=fill)
        s.add(tab(SHADOW, SUN_DARK))
        s.add(tab(0, s.linear([(0, "#FFD75E"), (100, SUN)])))
        s.add(rect(14, o + 10, HANDLE_W - 44, 34, 17, fill=WHITE, opacity=0.3))
        if st == "shut":
            s.add(place(icons.menu_lines(INK), 14, o + 26, 72))
            s.add(place(icons.chevron(INK, width=14), 26, o + 98, 56))
        else:
            s.add(place(icons.chevron(INK, left=True, width=13), 10, o + 46, 88))
        rel = write_svg(f"nav/handle-{st}.svg", s)
        lay.image(rel, HANDLE_W + MARGIN, HANDLE_H + 2 * MARGIN, frm=i, to=i, x=0, y=-MARGIN)

    # the stage right of the open drawer, below the top bar: what a press closes the drawer on
    # (from under the drawer's soft edge, so the edge is dimmed too)
    dim = Svg(W - DIM_X, DRAWER_H)
    dim.add(rect(0, 0, W - DIM_X, DRAWER_H, fill="#14203A", opacity=0.45))
    rel = write_svg("nav/dim.svg", dim)
    define("nav", Sym("mcBgSide", 1)).layer("art").image(rel, W - DIM_X, DRAWER_H)


def drawer_panel(theme, motif):
    t = THEMES[theme]
    s = Svg(DRAWER_W, DRAWER_H)
    r = 48
    inner = DRAWER_W - DRAWER_EDGE
    s.add(path(f"M0 0 L{DRAWER_W - r} 0 A{r} {r} 0 0 1 {DRAWER_W} {r} L{DRAWER_W} {DRAWER_H} L0 {DRAWER_H} Z",
               fill="#0E1729", opacity=0.18))
    s.add(path(f"M0 0 L{inner - r} 0 A{r} {r} 0 0 1 {inner} {r} L{inner} {DRAWER_H} L0 {DRAWER_H} Z",
               fill=s.linear([(0, WHITE), (100, t["pale"])])))
    s.add(rect(inner - 8, r, 8, DRAWER_H - r, fill=t["soft"]))
    s.add(rect(30, 92, GROUP_W * DRAWER_SCALE, 5, 2.5, fill=t["light"]))
    k = 300
    s.add(g(place(motif, (inner - k) / 2, DRAWER_H - k - 120, k), opacity=0.07))
    return write_svg(f"nav/panel-{theme}.svg", s)


def drawer_content(cls, title, theme, motif, groups, segments):
    """An accordion of group buttons; a group's opening segment unfolds its part buttons under it."""
    labels = []
    for open_label, open_from, close_label, _open_end, close_from, _close_end in segments:
        labels += [(open_from, open_label), (close_from, close_label)]
    # every opening segment stops at its end; the ends of the closing segments have code
    stops = " ".join(str(s[3]) for s in segments)
    sym = define("nav", Sym(cls, segments[-1][5], " ".join(f"{name}:{frame}" for frame, name in sorted(labels)),
                            stops=stops))

    panel = sym.layer("panel")
    panel.image(drawer_panel(theme, motif), DRAWER_W, DRAWER_H)
    panel.text(title, DISPLAY, 52, THEMES[theme]["ink"], 30, caption_top(DISPLAY, 52, 50), DRAWER_W - 80,
               align="left")

    gx, gy0 = 30, 120
    gh = GROUP_H * DRAWER_SCALE
    # pitches leave the buttons' glow margins (their touch boxes) clear of each other's faces
    pitch, part_pitch = 132, 114
    px = 84

    def layout(open_index):
        pos = {}
        y = gy0
        for i, grp in enumerate(groups):
            pos[grp[6]] = {"x": gx, "y": y, "alpha": 1}
            parts = grp[7]
            for k, (name, _) in enumerate(parts):
                if i == open_index:
                    pos[name] = {"x": px, "y": y + gh + 16 + k * part_pitch, "alpha": 1}
                else:
                    pos[name] = {"x": px, "y": y + 8, "alpha": 0}
            y += pitch + (len(parts) * part_pitch if i == open_index else 0)
        return pos

    closed = layout(None)
    tracks = {name: hold(1, v) for name, v in closed.items()}
    for i, (open_label, open_from, close_label, open_end, close_from, close_end) in enumerate(segments):
        opened = layout(i)
        for name in tracks:
            tracks[name] += tween(open_from, closed[name], open_end, opened[name], ease_in_out, 2)
            tracks[name] += tween(close_from, opened[name], close_end, closed[name], ease_in_out, 2)

    parts_layer = sym.layer("parts")
    groups_layer = sym.layer("groups")
    for grp in groups:
        groups_layer.place(grp[0], name=grp[6], scale=DRAWER_SCALE, keys=tracks[grp[6]])
        for name, pcls in grp[7]:
            parts_layer.place(pcls, name=name, keys=tracks[name])
    return sym


def drawer(cls, content_cls):
    # shut on frame 6, open on frame 18; frames 7 and 31 have code
    sym = define("nav", Sym(cls, 31, "up:1 downIn:7 downOut:19", stops="6 18"))
    shut, opened = {"x": -DRAWER_W}, {"x": 0}
    x_keys = hold(1, shut) + tween(7, shut, 18, opened) + hold(19, opened) + tween(19, opened, 31, shut, ease_in_out)
    # the dim comes up mostly as the drawer arrives and goes early as it leaves, so the strip between
    # the moving edge and the dim is hardly seen
    dim_keys = hold(1, {"alpha": 0}) + hold(7, {"alpha": 0}) + tween(7, {"alpha": 0}, 18, {"alpha": 1}, ease_in) + \
        hold(19, {"alpha": 1}) + tween(19, {"alpha": 1}, 27, {"alpha": 0.01}, ease_out) + hold(31, {"alpha": 0})
    sym.layer("dim").place("mcBgSide", name="bgSide", x=DIM_X, y=DRAWER_TOP, keys=dim_keys)
    sym.layer("drawer").place(content_cls, name="navSideCont", y=DRAWER_TOP, keys=x_keys)
    handle_keys = [(f, {"x": v["x"] + DRAWER_W}) for f, v in x_keys]
    sym.layer("handle").place("mcbtnSideNavA", name="btnSideNavA", y=DRAWER_TOP + HANDLE_Y, keys=handle_keys)


def nav():
    drawer_common()
    for pcls, caption in AI_PARTS:
        part_button("nav", pcls, pcls, caption, "ai")
    for pcls, caption in PD_PARTS:
        part_button("nav", pcls, pcls, caption, "pd")
    ai_segments = [  # opening label, its frame, closing label, opening end, closing frame, closing end
        ("mataDown", 2, "mataUp", 11, 12, 21),
        ("telingaDown", 22, "telingaUp", 31, 32, 41),
        ("hidungDown", 42, "hidungUp", 51, 52, 62),
        ("lidahDown", 63, "lidahUp", 71, 72, 81),
        ("kulitDown", 82, "kulitUp", 91, 92, 101),
        ("evalAIDown", 102, "evalAIUp", 111, 112, 121),
    ]
    pd_segments = [
        ("organDown", 2, "organUp", 11, 12, 21),
        ("sistemDown", 22, "sistemUp", 31, 32, 41),
        ("penyakitDown", 42, "penyakitUp", 51, 52, 62),
        ("evalPDDown", 63, "evalPDUp", 71, 72, 81),
    ]
    drawer_content("mcNavSideCont", "Alat Indra", "ai", icons.eye(), AI_GROUPS, ai_segments)
    drawer_content("mcNavSidePDCont", "Peredaran Darah", "pd", icons.heart(), PD_GROUPS, pd_segments)
    drawer("mcbtnSideNavAI", "mcNavSideCont")
    drawer("mcbtnSideNavPD", "mcNavSidePDCont")


# ---- the sub-screens ------------------------------------------------------------------------------

def sub_screens():
    """Every sub-screen of the main stage, in the order of the sections table: [(label, class)], each
    class from the table of the screen shown there (panels, pages, quizzes)."""
    classes = {p["label"]: p["panelClass"] for p in tables.panels(ROOT)}
    classes.update({p["label"]: p["className"] for p in tables.pages(ROOT)})
    classes.update({q["subScreen"]: q["runnerClass"] for q in tables.quizzes(ROOT)})
    labels = [s["label"] for s in tables.sections(ROOT) if s["kind"] == "SubScreen"]
    if set(labels) != set(classes):
        raise SystemExit(f"{tables.path(ROOT)}: the sub-screens {labels} are not those of the screens' tables "
                         f"{sorted(classes)}")
    return [(label, classes[label]) for label in labels]


# ---- the main stage -------------------------------------------------------------------------------

def main_stage():
    subs = sub_screens()
    home_bg, ai_bg, pd_bg = bg_home(), bg_topic("ai", icons.eye()), bg_topic("pd", icons.heart(tubes=False))
    sym = define("shell", Sym("MainStage", 110, " ".join(
        f"{lab}:{fr}" for lab, fr in [("home", 2), ("AI", 6), ("PD", 11)] +
        [(s[0], 16 + 5 * i) for i, s in enumerate(subs)]),
        # every section ends on a stop: home, the two menus, then every fifth frame
        stops=" ".join(str(f) for f in [5, 10, 15] + list(range(20, 111, 5))), root=True))
    bg = sym.layer("bg")
    # The first frame is a flat sky: it draws at once, and the home scene follows on the next.
    bg.rect("#BDE6FF", W, H, frm=1, to=1)
    bg.image(home_bg, W, H, frm=2, to=5)
    bg.image(ai_bg, W, H, frm=6, to=10)
    bg.image(pd_bg, W, H, frm=11, to=15)
    # each sense-organ sub-screen on its organ's background (consecutive ones share one placement)
    spans = []
    for i, (label, _) in enumerate(subs):
        f = 16 + 5 * i
        art = ai_sub_background(label) if label.startswith("AI") else pd_bg
        if spans and spans[-1][0] == art and spans[-1][2] == f - 1:
            spans[-1][2] = f + 4
        else:
            spans.append([art, f, f + 4])
    for art, f0, f1 in spans:
        bg.image(art, W, H, frm=f0, to=f1)
    pages = sym.layer("pages")
    pages.place("mcPageHome", name="pageHome", frm=2, to=5)
    pages.place("mcPageAI", name="pageAI", frm=6, to=10)
    pages.place("mcPagePD", name="pagePD", frm=11, to=15)
    for i, (label, cls) in enumerate(subs):
        f = 16 + 5 * i
        pages.place(cls, name="subScreen", frm=f, to=f + 4)
    shell = sym.layer("shell")
    shell.place("mcbtnClose", name="btnClose", frm=2, to=15, x=CLOSE_POS[0], y=CLOSE_POS[1])
    # beside the close button on the menus, in the corner on the sub-screens, which have no close button
    shell.place("mcbtnSetting", name="btnSetting", frm=6, to=80,
                keys=[(6, {"x": SETTING_POS[0], "y": SETTING_POS[1]}), (15, {"x": SETTING_POS[0]}),
                      (16, {"x": CLOSE_POS[0]})])
    shell.place("mcbtnBack", name="btnBackAI", frm=6, to=10, x=BACK_POS[0], y=BACK_POS[1])
    shell.place("mcbtnBack", name="btnBackPD", frm=11, to=15, x=BACK_POS[0], y=BACK_POS[1])
    shell.place("mcbtnBack", name="btnBackAI2", frm=16, to=80, x=BACK_POS[0], y=BACK_POS[1])
    shell.place("mcbtnBack", name="btnBackPD2", frm=81, to=110, x=BACK_POS[0], y=BACK_POS[1])
    navl = sym.layer("nav")
    navl.place("mcbtnSideNavAI", name="btnSideNavAI", frm=16, to=80)
    navl.place("mcbtnSideNavPD", name="btnSideNavPD", frm=81, to=110)
    sym.layer("window").place("mcSetting", name="windowSetting", frm=1, to=110)


def main():
    tables.load(ROOT)  # the program's tables, checked before anything is removed or written
    for d in ART_DIRS:
        shutil.rmtree(ART / d, ignore_errors=True)
    main_stage()
    shell_buttons()
    settings_window()
    exit_dialog()
    home()
    menus()
    nav()
    pages.B = sys.modules[__name__]  # the quizzes and panels draw their breadcrumbs with pages.crumb
    quiz.build(sys.modules[__name__])
    pages.build(sys.modules[__name__])
    panels.build(sys.modules[__name__])
    readalong.build(sys.modules[__name__])
    LIB.mkdir(parents=True, exist_ok=True)
    for name, syms in LIBRARY.items():
        body = "\n".join(s.xml() for s in syms)
        (LIB / f"{name}.xml").write_text(
            f'<?xml version="1.0" encoding="utf-8"?>\n<!-- Generated by tools/art/build.py; edit that, not this. -->\n'
            f"<library>\n{body}\n</library>\n", encoding="utf-8")
    print(f"{len(WRITTEN)} art files, {sum(len(s) for s in LIBRARY.values())} symbols in {len(LIBRARY)} library files")


if __name__ == "__main__":
    main()
