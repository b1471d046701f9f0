"""The guide characters: children and two teachers, drawn as SVG frames of a short loop.

They share the home guide's look (tools/art/build.py, character()): big round head, dot eyes with a
white glint, rosy cheeks, rounded limbs, flat colours with an outline in a darker tone of their own.
Every frame is a 360 x 480 picture with the feet (or the wheels) on the bottom edge. A loop moves a
little all the time (breathing) and does one thing: wave, point, talk, thumbs up, think, cheer.
Eyes blink once per loop.
"""

import math
import shutil
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "art"))
from svg import Svg, circle, ellipse, g, num, path, rect, stroke_path  # noqa: E402

import catalog  # noqa: E402

W, H = catalog.CHAR_BOX
INK = "#2B3A55"
WHITE = "#FFFFFF"


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def dark(c, t=0.32):
    return mix(c, "#1E2433", t)


def outlined(shape_fn, fill, *args, width=4, **kw):
    return shape_fn(*args, fill=fill, stroke=dark(fill), stroke_width=width, **kw)


def limb(x, y, length, width, angle, fill, hand=None, hand_r=None):
    """An arm or leg hanging from (x, y), turned by angle degrees (0 straight down, positive to the right)."""
    parts = [outlined(rect, fill, x - width / 2, y - width / 2, width, length, width / 2)]
    if hand:
        parts.append(outlined(circle, hand, x, y + length - 4, hand_r or width * 0.62, width=3))
    return g(parts, transform=f"rotate({num(-angle)} {num(x)} {num(y)})")


def hand_at(x, y, length, angle):
    a = math.radians(angle)
    return x + math.sin(a) * (length - 4), y + math.cos(a) * (length - 4)


# ---- who they are -------------------------------------------------------------------------------------

PEOPLE = {
    "mcChar02": dict(skin="#E8B48A", hair="#2E2018", style="hijab", hijab="#4FB6A8", top="#FF8A5B", legs="#3D5A8C",
                     act="wave"),
    "mcChar03": dict(skin="#C98B5E", hair="#1E1612", style="short", top="#4A8FEA", legs="#2B3A55", glasses=True,
                     act="point"),
    "mcChar04": dict(skin="#F2C8A0", hair="#5A3A22", style="pigtails", top="#8A6BE3", legs="#E5535D", skirt=True,
                     act="talk"),
    "mcChar05": dict(skin="#D9A273", hair="#2E2018", style="bun", top="#1AA394", legs="#2B3A55", adult=True,
                     glasses=True, skirt=True, act="point_talk"),
    "mcChar06": dict(skin="#8D5A3B", hair="#1A1210", style="curly", top="#3CC06B", legs="#3D5A8C", act="wave"),
    "mcChar08": dict(skin="#F0C29A", hair="#3B2A20", style="bob", top="#FFC93C", legs="#5A6B85", wheelchair=True,
                     act="wave"),
    "mcChar11": dict(skin="#E0A97E", hair="#2A1C14", style="short", top="#E5535D", legs="#2B3A55", cap="#2F73D6",
                     act="thumbs"),
    "mcChar13": dict(skin="#B97A50", hair="#1E1612", style="short_adult", top="#2F73D6", legs="#3B4A63", adult=True,
                     beard=False, book="#E5535D", act="explain"),
    "mcCharCloseSerius": dict(skin="#F2BE93", hair="#3B2A20", style="guide", top="#FFBC2E", legs="#3D5A8C",
                              act="think"),
    "mcCharCloseHappy": dict(skin="#F2BE93", hair="#3B2A20", style="guide", top="#FFBC2E", legs="#3D5A8C",
                             act="cheer"),
    "mcCharCloseSad": dict(skin="#F2BE93", hair="#3B2A20", style="guide", top="#FFBC2E", legs="#3D5A8C",
                           act="sad"),
}


# ---- drawing ------------------------------------------------------------------------------------------


def hair_back(p, cx, cy, r):
    s, c = p["style"], p["hair"]
    out = []
    if s == "pigtails":
        for side in (-1, 1):
            out.append(outlined(ellipse, c, cx + side * (r + 14), cy + 10, 24, 36))
            out.append(outlined(circle, "#FF8A5B", cx + side * (r - 2), cy - 8, 9, width=3))
    elif s == "bun":
        out.append(outlined(circle, c, cx, cy - r - 6, r * 0.42))
    elif s == "bob":
        out.append(outlined(path, c, f"M{cx - r - 10} {cy + 30} C{cx - r - 18} {cy - r} {cx + r + 18} {cy - r} "
                                     f"{cx + r + 10} {cy + 30} Z"))
    elif s == "hijab":
        out.append(outlined(path, p["hijab"],
                            f"M{cx - r - 14} {cy + r * 0.4} C{cx - r - 20} {cy - r - 26} {cx + r + 20} {cy - r - 26} "
                            f"{cx + r + 14} {cy + r * 0.4} L{cx + r * 0.9} {cy + r + 40} L{cx - r * 0.9} {cy + r + 40} Z"))
    return out


def hair_front(p, cx, cy, r):
    s, c = p["style"], p["hair"]
    if s == "hijab":
        # the scarf frames the face
        return [path(f"M{cx - r * 0.97} {cy + 4} C{cx - r * 1.12} {cy - r * 1.42} {cx + r * 1.12} {cy - r * 1.42} "
                     f"{cx + r * 0.97} {cy + 4} C{cx + r * 0.8} {cy - r * 0.55} {cx - r * 0.8} {cy - r * 0.55} "
                     f"{cx - r * 0.97} {cy + 4} Z", fill=p["hijab"]),
                stroke_path(f"M{cx - r * 0.92} {cy + 4} C{cx - r * 0.8} {cy - r * 0.55} {cx + r * 0.8} {cy - r * 0.55} "
                            f"{cx + r * 0.92} {cy + 4}", dark(p["hijab"]), 4)]
    if s == "curly":
        out = []
        for i in range(9):
            a = math.pi * (1.05 + 0.9 * i / 8)
            out.append(outlined(circle, c, cx + (r - 6) * math.cos(a), cy + (r - 6) * math.sin(a) - 4, 24, width=3))
        return out
    if s == "guide":
        return [path(f"M{cx - r * 0.98} {cy - 16} C{cx - r * 1.06} {cy - r * 1.4} {cx + r * 1.06} {cy - r * 1.4} {cx + r * 0.98} {cy - 16} "
                     f"C{cx + r * 0.8} {cy - r * 0.6} {cx - r * 0.4} {cy - r * 0.72} {cx - r * 0.98} {cy - 16} Z", fill=c),
                path(f"M{cx - r * 0.45} {cy - r * 0.88} C{cx - r * 0.2} {cy - r * 1.02} {cx + r * 0.15} {cy - r * 1.02} "
                     f"{cx + r * 0.3} {cy - r * 0.95} C{cx} {cy - r * 0.9} {cx - r * 0.25} {cy - r * 0.82} "
                     f"{cx - r * 0.45} {cy - r * 0.88} Z", fill=mix(c, "#FFFFFF", 0.18))]
    # short, pigtails, bun, bob, short_adult: hair over the crown down to the ears, a fringe with a parting
    top = cy - r * 1.42
    fringe = cy - r * (0.3 if s in ("bob", "pigtails") else 0.42)
    side = cy + r * (0.25 if s in ("bob", "pigtails") else 0.02)
    d = (f"M{cx - r * 1.02} {side} C{cx - r * 1.12} {top} {cx + r * 1.12} {top} {cx + r * 1.02} {side} "
         f"C{cx + r * 0.92} {cy - r * 0.2} {cx + r * 0.86} {fringe} {cx + r * 0.62} {fringe - 6} "
         f"C{cx + r * 0.3} {fringe + 6} {cx - r * 0.1} {fringe} {cx - r * 0.26} {fringe - 22} "
         f"C{cx - r * 0.5} {fringe + 4} {cx - r * 0.86} {fringe + 10} {cx - r * 0.9} {cy - r * 0.1} "
         f"C{cx - r * 0.94} {cy} {cx - r * 0.98} {side - 6} {cx - r * 1.02} {side} Z")
    shine = (f"M{cx - r * 0.5} {cy - r * 0.82} C{cx - r * 0.25} {cy - r * 0.98} {cx + r * 0.15} {cy - r * 0.98} "
             f"{cx + r * 0.3} {cy - r * 0.92} C{cx} {cy - r * 0.86} {cx - r * 0.25} {cy - r * 0.8} "
             f"{cx - r * 0.5} {cy - r * 0.82} Z")
    return [path(d, fill=c, stroke=dark(c, 0.2), stroke_width=3), path(shine, fill=mix(c, "#FFFFFF", 0.22))]


def face(p, cx, cy, r, f, n):
    out = []
    skin = p["skin"]
    act = p["act"]
    blink = f % n in (n - 6, n - 5)
    ex = r * 0.4
    ey = cy + r * 0.05
    for side in (-1, 1):
        x = cx + side * ex
        if blink:
            out.append(stroke_path(f"M{x - 13} {ey} Q{x} {ey + 8} {x + 13} {ey}", "#1E2433", 6))
        elif act == "cheer":
            out.append(stroke_path(f"M{x - 13} {ey + 4} Q{x} {ey - 12} {x + 13} {ey + 4}", "#1E2433", 7))
        else:
            out.append(ellipse(x, ey, r * 0.13, r * 0.16, fill="#1E2433"))
            out.append(circle(x + r * 0.05, ey - r * 0.06, r * 0.05, fill=WHITE))
        # brows
        if act == "sad":
            out.append(stroke_path(f"M{x - 14} {ey - 24 - side * 6} L{x + 14} {ey - 24 + side * 6}", p["hair"], 6))
        elif act == "think":
            lift = 8 if side > 0 else 0
            out.append(stroke_path(f"M{x - 14} {ey - 26 - lift} Q{x} {ey - 34 - lift} {x + 14} {ey - 26 - lift}",
                                   p["hair"], 6))
        else:
            out.append(stroke_path(f"M{x - 14} {ey - 26} Q{x} {ey - 34} {x + 14} {ey - 26}", p["hair"], 6))
    if p.get("glasses"):
        for side in (-1, 1):
            out.append(circle(cx + side * ex, ey, r * 0.25, fill=WHITE, opacity=0.18, stroke=INK, stroke_width=5))
        out.append(stroke_path(f"M{cx - ex + r * 0.25} {ey} Q{cx} {ey - 8} {cx + ex - r * 0.25} {ey}", INK, 5))
    for side in (-1, 1):
        out.append(circle(cx + side * r * 0.62, cy + r * 0.38, r * 0.15, fill="#F59AA5", opacity=0.65))
    out.append(stroke_path(f"M{cx - 5} {cy + r * 0.3} Q{cx} {cy + r * 0.38} {cx + 5} {cy + r * 0.3}", dark(skin, 0.25), 5))
    my = cy + r * 0.55
    talking = act in ("talk", "point_talk", "explain")
    if act == "sad":
        out.append(stroke_path(f"M{cx - 18} {my + 8} Q{cx} {my - 6} {cx + 18} {my + 8}", "#8E2430", 6))
    elif act == "think":
        out.append(stroke_path(f"M{cx - 12} {my + 2} Q{cx + 4} {my + 6} {cx + 16} {my - 2}", "#8E2430", 6))
    elif talking and (f // 3) % 2 == 0:
        h = 10 + 6 * ((f // 3) % 4 == 0)
        out.append(ellipse(cx, my + 4, 16, h, fill="#8E2430"))
        out.append(ellipse(cx, my + 4 + h * 0.45, 9, h * 0.4, fill="#F07C8A"))
    elif act == "cheer" or act == "thumbs":
        out.append(path(f"M{cx - 24} {my - 2} Q{cx} {my + 34} {cx + 24} {my - 2} Q{cx} {my + 8} {cx - 24} {my - 2} Z",
                        fill="#B5485A", stroke="#B5485A", stroke_width=5, stroke_linejoin="round"))
    else:
        out.append(path(f"M{cx - 20} {my} Q{cx} {my + 24} {cx + 20} {my} Q{cx} {my + 8} {cx - 20} {my} Z",
                        fill="#B5485A", stroke="#B5485A", stroke_width=5, stroke_linejoin="round"))
    return out


def arm_angles(act, f, n):
    """Angles of the left and right arm (viewer's left and right) on frame f of n."""
    ph = 2 * math.pi * f / n
    if act == "wave":
        return 14, 150 + 22 * math.sin(2 * ph)
    if act == "point":
        return 12, 100 + 6 * math.sin(ph)
    if act == "point_talk":
        return 14, 116 + 8 * math.sin(ph)
    if act == "talk":
        return 18 + 10 * math.sin(ph), 18 + 10 * math.sin(ph + 1.0)
    if act == "thumbs":
        return 14, 65 + 12 * math.sin(2 * ph)
    if act == "explain":
        return 40 + 6 * math.sin(ph), 52 + 16 * math.sin(2 * ph)
    if act == "think":
        return 14, -134
    if act == "cheer":
        a = 150 + 18 * math.sin(2 * ph)
        return a, a
    if act == "sad":
        return 8, 8
    return 14, 14


def draw(cls, f, n):
    p = PEOPLE[cls]
    s = Svg(W, H)
    ph = 2 * math.pi * f / n
    adult = p.get("adult", False)
    chair = p.get("wheelchair", False)
    bob = 4 * math.sin(ph) if p["act"] != "cheer" else 10 * abs(math.sin(ph))
    if p["act"] == "sad":
        bob = 2 * math.sin(ph)
    skin, top, legs = p["skin"], p["top"], p["legs"]
    s.add(ellipse(W / 2, H - 14, 120, 13, fill=INK, opacity=0.14))

    if adult:
        r, cx, cy = 60, W / 2, 112 - bob
        body_y, body_h, body_w = 176 - bob, 170, 132
        leg_y, leg_len = 330, 130
        arm_len, arm_w = 128, 32
    elif chair:
        r, cx, cy = 70, W / 2 - 10, 150 - bob
        body_y, body_h, body_w = 220 - bob, 110, 128
        leg_y, leg_len = 330, 0
        arm_len, arm_w = 100, 30
    else:
        r, cx, cy = 74, W / 2, 128 - bob
        body_y, body_h, body_w = 202 - bob, 130, 132
        leg_y, leg_len = 320, 134
        arm_len, arm_w = 108, 32

    # wheelchair behind the child
    if chair:
        s.add(outlined(rect, "#7E8CA3", cx - 78, 230 - bob, 20, 150, 10))  # back rest
        s.add(outlined(rect, "#5A6B85", cx - 80, 330, 190, 24, 12))       # seat
    # legs
    if chair:
        s.add(outlined(rect, legs, cx - 50, 318, 150, 40, 20))
        for dx in (-10, 30):
            s.add(outlined(rect, legs, cx + 70 + dx * 0.2, 330 + dx * 0.1, 36, 96, 18))
        s.add(outlined(ellipse, "#2B3A55", cx + 96, 432, 30, 15))
        s.add(circle(cx - 20, 388, 86, fill="none", stroke="#5A6B85", stroke_width=16))
        s.add(circle(cx - 20, 388, 66, fill="none", stroke="#B3BBC6", stroke_width=6))
        s.add(circle(cx - 20, 388, 12, fill="#5A6B85"))
        s.add(outlined(circle, "#5A6B85", cx + 116, 452, 16))
    else:
        for side in (-1, 1):
            s.add(outlined(rect, legs, cx + side * 34 - 24, leg_y - 10, 48, leg_len + 6, 24))
            s.add(outlined(ellipse, "#2B3A55", cx + side * 40, H - 24, 40, 17))
    # arm behind (viewer's left), then body, then the acting arm
    la, ra = arm_angles(p["act"], f, n)
    shoulder_y = body_y + 26
    lx, rx = cx - body_w / 2 + 14, cx + body_w / 2 - 14
    sleeve = top
    s.add(limb(lx, shoulder_y, arm_len, arm_w, -la, sleeve, skin))
    # body
    if p.get("skirt") and not chair:
        s.add(outlined(path, legs, f"M{cx - body_w / 2 + 6} {body_y + body_h - 40} L{cx + body_w / 2 - 6} "
                                   f"{body_y + body_h - 40} L{cx + body_w / 2 + 18} {body_y + body_h + 34} "
                                   f"L{cx - body_w / 2 - 18} {body_y + body_h + 34} Z"))
    s.add(outlined(rect, top, cx - body_w / 2, body_y, body_w, body_h, 48))
    s.add(rect(cx - body_w / 2 + 14, body_y + 10, body_w - 28, body_h * 0.32, 30, fill=WHITE, opacity=0.22))
    if p["style"] == "hijab":
        s.add(outlined(path, p["hijab"], f"M{cx - 58} {body_y - 4} Q{cx} {body_y + 56} {cx + 58} {body_y - 4} "
                                        f"L{cx + 40} {body_y - 20} L{cx - 40} {body_y - 20} Z"))
    if adult and p.get("book"):
        # a shirt collar and a tie
        s.add(outlined(path, "#FFFFFF", f"M{cx - 30} {body_y + 2} L{cx} {body_y + 30} L{cx + 30} {body_y + 2} "
                                        f"L{cx + 14} {body_y - 6} L{cx} {body_y + 8} L{cx - 14} {body_y - 6} Z", width=3))
        s.add(outlined(path, "#FFC93C", f"M{cx - 9} {body_y + 24} L{cx + 9} {body_y + 24} L{cx + 13} {body_y + 78} "
                                        f"L{cx} {body_y + 92} L{cx - 13} {body_y + 78} Z", width=3))
        s.add(outlined(rect, p["book"], cx - 56, body_y + 62, 64, 84, 8))
        s.add(rect(cx - 46, body_y + 72, 44, 10, 4, fill=WHITE, opacity=0.6))
    if adult and not p.get("book"):
        # a lanyard with a badge
        s.add(stroke_path(f"M{cx - 22} {body_y + 4} L{cx} {body_y + 60} L{cx + 22} {body_y + 4}", WHITE, 4))
        s.add(outlined(rect, "#FFFFFF", cx - 16, body_y + 58, 32, 40, 6, width=3))
        s.add(rect(cx - 10, body_y + 66, 20, 6, 3, fill="#1AA394"))
    # neck and head
    s.add(outlined(rect, skin, cx - 18, cy + r - 16, 36, 30, 12))
    s.add(hair_back(p, cx, cy, r))
    for side in (-1, 1) if p["style"] != "hijab" else ():
        s.add(outlined(circle, skin, cx + side * r * 0.98, cy + 8, r * 0.22))
    s.add(outlined(circle, skin, cx, cy, r))
    s.add(hair_front(p, cx, cy, r))
    if p.get("cap"):
        c = p["cap"]
        s.add(outlined(path, c, f"M{cx - r * 0.98} {cy - 14} C{cx - r} {cy - r * 1.2} {cx + r} {cy - r * 1.2} "
                                f"{cx + r * 0.98} {cy - 14} Z"))
        s.add(outlined(ellipse, c, cx + r * 0.75, cy - 16, r * 0.62, 12))
        s.add(circle(cx, cy - r * 1.02, 8, fill=dark(c)))
    s.add(face(p, cx, cy, r, f, n))
    # the acting arm over the body, with what its hand does
    # the teacher's pointing arm is shorter and a little raised, so her fingertip stays inside her box
    rlen = 64 if p["act"] == "think" else arm_len - 16 if p["act"] == "point" else \
        arm_len - 34 if p["act"] == "point_talk" else arm_len
    s.add(limb(rx, shoulder_y, rlen, arm_w, ra, sleeve, skin))
    hx, hy = hand_at(rx, shoulder_y, rlen, ra)
    if p["act"] in ("point", "point_talk"):
        a = math.radians(ra)
        fx, fy = hx + math.sin(a) * 22, hy + math.cos(a) * 22
        s.add(stroke_path(f"M{hx} {hy} L{fx} {fy}", dark(skin, 0.2), 16), stroke_path(f"M{hx} {hy} L{fx} {fy}", skin, 10))
    if p["act"] == "thumbs":
        s.add(outlined(rect, skin, hx - 7, hy - 40, 16, 34, 8, width=3))
    if p["act"] == "think":
        # hand at the chin and a small thought cloud that breathes
        k = 1 + 0.08 * math.sin(ph)
        for i, (ox, oy, rr) in enumerate(((66, -56, 10), (88, -80, 15), (112, -100, 24))):
            s.add(outlined(circle, WHITE, cx + ox, cy + oy, rr * (k if i == 2 else 1), width=4))
    if p["act"] == "cheer":
        for i, (sx, sy) in enumerate(((cx - 128, 70), (cx + 126, 56), (cx, 22))):
            s.add(star(sx, sy, 10 + 7 * abs(math.sin(ph + i * 1.3)), "#FFC93C"))
    return s.text()


def star(x, y, r, fill):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + math.pi * i / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{num(x + rr * math.cos(a))},{num(y + rr * math.sin(a))}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{dark(fill, 0.2)}" stroke-width="3" stroke-linejoin="round"/>'


def write_all(root):
    root = Path(root)
    shutil.rmtree(root, ignore_errors=True)
    for cls, n, _who in catalog.CHARACTERS:
        d = root / catalog.slug(cls)
        d.mkdir(parents=True)
        for f in range(1, n + 1):
            (d / f"{f:02d}.svg").write_text(draw(cls, f - 1, n), encoding="utf-8")
    print("characters", len(catalog.CHARACTERS), flush=True)
