"""The lesson's drawings, each in a 100 × 100 design box (place them with svg.place).

Flat, friendly shapes with a dark outline of the shape's own darker tone and one soft highlight.
"""

import math

from svg import circle, ellipse, g, line, num, path, polygon, rect, rotated, stroke_path

INK = "#2B3A55"
SKIN = "#F4BE94"
SKIN_DARK = "#C98358"
SKIN_DEEP = "#A8643E"
RED = "#E4434F"
RED_DARK = "#A52A36"
BLUE = "#4C7FD9"
BLUE_DARK = "#2F5BA8"
PINK = "#F58BA0"
PINK_DARK = "#D35C77"
WHITE = "#FFFFFF"
SUN = "#FFC93C"
SUN_DARK = "#D99A00"
GREEN = "#2EAD5B"


def shine(cx, cy, rx, ry, deg=-30):
    return rotated(ellipse(cx, cy, rx, ry, fill=WHITE, opacity=0.45), deg, cx, cy)


def eye(iris="#A0672F"):
    return "".join([
        line(30, 30, 23, 18, INK, 5),
        line(50, 25, 50, 11, INK, 5),
        line(70, 30, 77, 18, INK, 5),
        path("M6 54 Q50 10 94 54 Q50 96 6 54 Z", fill=WHITE, stroke=INK, stroke_width=5, stroke_linejoin="round"),
        circle(50, 54, 20, fill=iris),
        circle(50, 54, 20, fill="none", stroke="#6E4520", stroke_width=3),
        circle(50, 54, 9, fill="#1E2433"),
        circle(57, 47, 5, fill=WHITE),
    ])


def eye_protector():
    """The eye with its brow and lashes: what guards it."""
    return "".join([
        stroke_path("M12 24 Q48 2 88 22", "#6B4226", 10),
        g(eye(), transform="translate(6 14) scale(0.88)"),
    ])


def eyeball():
    """The eyeball from the side: white globe, iris and lens at the front, the nerve behind."""
    veins = "".join(stroke_path(d, "#E8727C", 2) for d in (
        "M30 34 Q36 40 34 48", "M28 66 Q36 62 40 68", "M44 24 Q46 32 52 32"))
    return "".join([
        stroke_path("M16 56 Q8 60 4 72", "#E9B949", 10),
        circle(48, 50, 38, fill=WHITE, stroke=INK, stroke_width=5),
        veins,
        ellipse(80, 50, 8, 20, fill="#A0672F"),
        ellipse(83, 50, 4, 10, fill="#1E2433"),
        path("M82 28 Q96 50 82 72", fill="none", stroke="#8EC9F0", stroke_width=4, stroke_linecap="round"),
        shine(34, 34, 6, 10),
    ])


def ear():
    return "".join([
        path("M46 7 C74 3 93 23 91 48 C89 66 75 72 70 84 C66 96 48 100 39 90 "
             "C31 80 29 64 29 48 C29 24 34 9 46 7 Z",
             fill=SKIN, stroke=SKIN_DARK, stroke_width=5, stroke_linejoin="round"),
        stroke_path("M43 26 C60 18 76 31 73 49 C71 61 60 63 56 72", SKIN_DARK, 6),
        stroke_path("M47 46 C54 41 60 48 55 55", SKIN_DARK, 5),
        ellipse(50, 58, 5, 6, fill=SKIN_DEEP),
        shine(40, 30, 4, 9, -10),
    ])


def nose():
    return "".join([
        path("M50 8 C46 28 36 46 30 58 C22 72 27 87 42 85 C46 91 54 91 58 85 "
             "C73 87 78 72 70 58 C64 46 54 28 50 8 Z",
             fill=SKIN, stroke=SKIN_DARK, stroke_width=5, stroke_linejoin="round"),
        ellipse(40, 78, 6.5, 4.5, fill=SKIN_DEEP),
        ellipse(60, 78, 6.5, 4.5, fill=SKIN_DEEP),
        shine(45, 48, 4, 11, 15),
    ])


def tongue():
    return "".join([
        path("M10 36 Q50 26 90 36 Q88 72 50 76 Q12 72 10 36 Z",
             fill="#8E2B42", stroke="#E0566A", stroke_width=7, stroke_linejoin="round"),
        rect(30, 35, 40, 10, 4, fill=WHITE),
        path("M30 54 Q29 94 50 95 Q71 94 70 54 Q50 46 30 54 Z", fill=PINK, stroke=PINK_DARK, stroke_width=3.5),
        stroke_path("M50 58 L50 80", PINK_DARK, 3.5),
        shine(39, 64, 3.5, 7, 10),
    ])


def hand():
    """The skin, as a friendly open hand."""
    parts = [
        ("rect", (26, 44, 50, 46, 18)),
        ("rect", (27, 16, 12, 44, 6)),
        ("rect", (41, 7, 12, 48, 6)),
        ("rect", (55, 10, 12, 46, 6)),
        ("rect", (68, 21, 11, 36, 5.5)),
    ]
    thumb = (13, 48, 12, 30, 6)

    def shapes(**a):
        out = [rect(*p, **a) for _, p in parts]
        out.append(rotated(rect(*thumb, **a), -38, 15, 74))
        return "".join(out)

    # Outlines first, then every fill on top: one outline around the whole hand.
    return "".join([
        g([shapes(fill=SKIN_DARK, stroke=SKIN_DARK, stroke_width=9), shapes(fill=SKIN)],
          transform="translate(6 2) scale(0.92)"),
        stroke_path("M41 68 Q52 76 65 66", SKIN_DARK, 3),
        shine(49, 21, 3, 8, 0),
    ])


def heart(tubes=True):
    out = []
    if tubes:
        out += [
            stroke_path("M40 32 L37 9", BLUE_DARK, 13),
            stroke_path("M40 32 L37 9", BLUE, 8),
            stroke_path("M54 32 C53 10 72 6 76 20", RED_DARK, 14),
            stroke_path("M54 32 C53 10 72 6 76 20", "#F0646E", 9),
        ]
    out += [
        path("M50 92 C20 72 7 55 10 38 C13 22 33 17 44 28 L50 34 L56 28 "
             "C67 17 87 22 90 38 C93 55 80 72 50 92 Z",
             fill=RED, stroke=RED_DARK, stroke_width=5, stroke_linejoin="round"),
        shine(28, 42, 6, 10, -35),
    ]
    return "".join(out)


def heart_pulse():
    return heart(tubes=False) + stroke_path("M20 56 L36 56 L43 42 L52 70 L59 50 L64 56 L80 56", WHITE, 6)


def drop(fill=RED, dark=RED_DARK):
    return "".join([
        path("M50 6 C50 6 18 44 18 64 C18 82 32 95 50 95 C68 95 82 82 82 64 C82 44 50 6 50 6 Z",
             fill=fill, stroke=dark, stroke_width=5, stroke_linejoin="round"),
        shine(36, 62, 5, 12, 20),
    ])


def vessels():
    cells = "".join(rotated(ellipse(x, y, 5, 3.5, fill="#FFD1D5"), r, x, y)
                    for x, y, r in ((22, 33, -30), (46, 34, 20), (70, 26, -20)))
    return "".join([
        stroke_path("M12 38 C24 20 36 48 56 32 C66 24 76 22 94 18", RED_DARK, 17),
        stroke_path("M56 32 C66 40 78 44 92 52", RED_DARK, 11),
        stroke_path("M12 38 C24 20 36 48 56 32 C66 24 76 22 94 18", RED, 11),
        stroke_path("M56 32 C66 40 78 44 92 52", RED, 6),
        cells,
        stroke_path("M12 74 C26 58 40 86 60 70 C70 62 80 62 94 64", BLUE_DARK, 17),
        stroke_path("M60 70 C68 80 78 86 90 90", BLUE_DARK, 11),
        stroke_path("M12 74 C26 58 40 86 60 70 C70 62 80 62 94 64", BLUE, 11),
        stroke_path("M60 70 C68 80 78 86 90 90", BLUE, 6),
    ])


def _arrow_head(x, y, deg, color, size=10):
    pts = [(size, 0), (-size * 0.7, -size * 0.8), (-size * 0.7, size * 0.8)]
    a = math.radians(deg)
    return polygon([(x + px * math.cos(a) - py * math.sin(a), y + px * math.sin(a) + py * math.cos(a))
                    for px, py in pts], fill=color, stroke=color, stroke_width=3, stroke_linejoin="round")


def cycle(small=False):
    """Blood going round: a red arc out of the heart and a blue arc back into it."""
    r = 30 if small else 38
    out = [
        stroke_path(f"M{50 - r} 50 A{r} {r} 0 0 1 {50 + r} 50", RED, 8),
        _arrow_head(50 + r, 54, 90, RED),
        stroke_path(f"M{50 + r} 50 A{r} {r} 0 0 1 {50 - r} 50", BLUE, 8),
        _arrow_head(50 - r, 46, -90, BLUE),
        g(heart(tubes=False), transform="translate(32 32) scale(0.36)"),
    ]
    return "".join(out)


def lungs():
    lobe = "M44 26 C28 22 12 44 12 68 C12 86 26 92 44 84 Z"
    return "".join([
        stroke_path("M50 4 L50 30 M50 30 L42 38 M50 30 L58 38", "#D98A98", 7),
        path(lobe, fill="#F7A8B6", stroke="#D36A80", stroke_width=4, stroke_linejoin="round"),
        g(path(lobe, fill="#F7A8B6", stroke="#D36A80", stroke_width=4, stroke_linejoin="round"),
          transform="translate(100 0) scale(-1 1)"),
        shine(24, 54, 4, 10, 10),
        shine(68, 54, 4, 10, 10),
    ])


def small_circulation():
    return "".join([
        lungs(),
        stroke_path("M40 76 C30 90 20 84 22 70", BLUE, 6),
        stroke_path("M60 76 C70 90 80 84 78 70", RED, 6),
        g(heart(tubes=False), transform="translate(34 56) scale(0.32)"),
    ])


def body_outline(fill="#FDE7D6", stroke="#D9A47E"):
    return "".join([
        circle(50, 13, 10, fill=fill, stroke=stroke, stroke_width=3.5),
        path("M36 28 Q50 24 64 28 L80 54 L71 59 L62 43 L62 64 L66 96 L55 96 L50 72 L45 96 L34 96 "
             "L38 64 L38 43 L29 59 L20 54 Z", fill=fill, stroke=stroke, stroke_width=3.5, stroke_linejoin="round"),
    ])


def big_circulation():
    return "".join([
        body_outline(),
        stroke_path("M52 40 C62 36 68 46 73 55", RED, 4.5),
        stroke_path("M52 42 C58 60 60 80 60 93", RED, 4.5),
        stroke_path("M48 40 C38 36 32 46 27 55", BLUE, 4.5),
        stroke_path("M48 42 C42 60 40 80 40 93", BLUE, 4.5),
        stroke_path("M51 38 L51 14", RED, 4.5),
        stroke_path("M49 38 L49 16", BLUE, 3),
        g(heart(tubes=False), transform="translate(39 30) scale(0.22)"),
    ])


def bandage():
    dots = "".join(circle(x, y, 1.8, fill="#D8A15E") for x, y in ((22, 46), (22, 54), (30, 50), (70, 50), (78, 46), (78, 54)))
    return rotated("".join([
        rect(6, 36, 88, 28, 14, fill="#F2C894", stroke="#C98E4E", stroke_width=4),
        rect(38, 38, 24, 24, 5, fill="#FBE3C2"),
        dots,
    ]), -38, 50, 50)


def quiz():
    """A work sheet with a tick and a pencil."""
    sheet = "".join([
        rect(14, 8, 58, 78, 9, fill=WHITE, stroke=INK, stroke_width=4.5),
        line(26, 26, 60, 26, "#C9D3E1", 5),
        line(26, 40, 60, 40, "#C9D3E1", 5),
        stroke_path("M26 58 L36 68 L56 48", GREEN, 7),
    ])
    pencil = rotated("".join([
        rect(40, 44, 14, 46, 3, fill=SUN, stroke=SUN_DARK, stroke_width=3),
        rect(40, 38, 14, 9, 3, fill=PINK, stroke=PINK_DARK, stroke_width=3),
        polygon([(40, 90), (54, 90), (47, 104)], fill="#F6D7A7", stroke="#C99A5A", stroke_width=3,
                 stroke_linejoin="round"),
        polygon([(44.5, 99), (49.5, 99), (47, 104)], fill=INK),
    ]), 32, 47, 70)
    return sheet + g(pencil, transform="translate(22 -10)")


def face():
    """A child's face: the senses together."""
    return "".join([
        circle(12, 52, 9, fill=SKIN, stroke=SKIN_DARK, stroke_width=3),
        circle(88, 52, 9, fill=SKIN, stroke=SKIN_DARK, stroke_width=3),
        circle(50, 52, 38, fill=SKIN, stroke=SKIN_DARK, stroke_width=3.5),
        path("M13 46 C12 20 30 8 50 8 C72 8 90 20 87 46 C80 34 66 26 50 28 C38 28 24 34 13 46 Z",
             fill="#3B2A20"),
        ellipse(36, 52, 5, 6.5, fill="#1E2433"),
        ellipse(64, 52, 5, 6.5, fill="#1E2433"),
        circle(38, 50, 1.8, fill=WHITE),
        circle(66, 50, 1.8, fill=WHITE),
        stroke_path("M48 58 Q50 64 52 58", SKIN_DARK, 3),
        stroke_path("M38 70 Q50 80 62 70", "#B5485A", 4),
        circle(26, 64, 5.5, fill="#F59AA5", opacity=0.7),
        circle(74, 64, 5.5, fill="#F59AA5", opacity=0.7),
    ])


def cochlea():
    """Middle and inner ear: the snail-shaped cochlea, its canals and the little bones."""
    pts = []
    for i in range(0, 64):
        t = i / 63 * 2.6 * math.pi
        r = 30 - 9.5 * t / math.pi
        pts.append((60 + r * math.cos(t + math.pi), 62 + r * math.sin(t + math.pi)))
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts)
    return "".join([
        stroke_path("M34 44 C20 36 16 18 30 12 C42 8 48 24 40 36", "#E7A9B6", 6),
        stroke_path("M38 40 C32 24 44 12 54 20", "#E7A9B6", 6),
        stroke_path(d, "#D35C77", 13),
        stroke_path(d, "#F7A8B6", 8),
        stroke_path("M8 70 L18 66 L24 74", "#E2C08A", 6),
        circle(26, 74, 4.5, fill="#E2C08A"),
    ])


def gear(color):
    """A gear with eight teeth and a hole, as one even-odd path."""
    pts = []
    teeth = 8
    for i in range(teeth):
        base = 2 * math.pi * i / teeth
        for da, r in ((-0.22, 34), (-0.13, 45), (0.13, 45), (0.22, 34)):
            pts.append((50 + r * math.cos(base + da), 50 + r * math.sin(base + da)))
    outer = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts) + " Z"
    hole = "M64 50 A14 14 0 1 0 36 50 A14 14 0 1 0 64 50 Z"
    return path(outer + " " + hole, fill=color, fill_rule="evenodd", stroke=color, stroke_width=4,
                stroke_linejoin="round")


def back_arrow(color):
    return stroke_path("M74 50 L30 50 M50 28 L28 50 L50 72", color, 13)


def tick(color, width=13):
    return stroke_path("M24 52 L42 70 L76 32", color, width)


def menu_lines(color):
    return "".join(stroke_path(f"M26 {y} L74 {y}", color, 10) for y in (30, 50, 70))


def chevron(color, left=False, width=12):
    d = "M60 24 L34 50 L60 76" if left else "M40 24 L66 50 L40 76"
    return stroke_path(d, color, width)


def magnifier():
    return "".join([
        stroke_path("M64 64 L88 88", "#8A5A33", 12),
        circle(42, 42, 28, fill="#DFF3FF", stroke=INK, stroke_width=7, opacity=0.95),
        shine(32, 32, 5, 10, -40),
    ])


def door_wave():
    """A waving hand, for goodbye."""
    return g(hand(), transform="rotate(-14 50 60)")


def star(cx, cy, r, fill):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, fill=fill, stroke=fill, stroke_width=2, stroke_linejoin="round")
