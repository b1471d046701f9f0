"""The organ descriptions: shapes, part names and colours, in Blender units (about 1 = the model's radius).

The model faces -Y (towards the camera at turn angle 0), Z is up. Each organ gives:
  build       makes the objects (kit.*), each tagged with its part
  colours     part -> colour of its own
  yaw0        turn angle of frame 1 (frame 9 on a swing), degrees, positive turns the front to the right
  aliases     highlighted entry part -> the object parts that light up (default: the part itself)
  ghost       highlighted entry part -> parts drawn see-through so that it shows
"""

import math

import kit

# ---- eyeball ---------------------------------------------------------------------------------------


def quarter_cut(y0=-3.0, y1=3.0):
    """A cutter removing the upper right quarter (x > 0, z > 0) along the whole length."""
    return kit.cutter((1.5, (y0 + y1) / 2, 1.5), (3.0, y1 - y0, 3.0))


def shell(part, centre, r_out, r_in, seg=64):
    o = kit.sphere(part, centre, r_out, seg, seg // 2)
    return kit.cut(o, [kit.sphere("x", centre, r_in, seg, seg // 2)])


def front_cut(y):
    """A cutter removing everything in front of (y smaller than) y."""
    return kit.cutter((0, y - 2.0, 0), (6.0, 4.0, 6.0))


def back_cut(y):
    return kit.cutter((0, y + 2.0, 0), (6.0, 4.0, 6.0))


def eyeball():
    q = quarter_cut(-3, 0.97)
    sklera = kit.cut(shell("sklera", (0, 0, 0), 1.0, 0.945), [front_cut(-0.76)])
    retina = kit.cut(shell("retina", (0, 0, 0), 0.94, 0.87), [front_cut(-0.45)])
    lens = kit.sphere("lensa", (0, -0.66, 0), (0.33, 0.12, 0.33), 48, 24)
    vitreous = kit.cut(kit.sphere("humor_bening", (0, 0, 0), 0.865, 64, 32),
                       [front_cut(-0.62), kit.sphere("x", (0, -0.66, 0), (0.34, 0.13, 0.34), 48, 24)])
    cornea = kit.cut(shell("kornea", (0, -0.42, 0), 0.66, 0.62), [back_cut(-0.74)])
    aqueous = kit.cut(kit.sphere("humor_berair", (0, -0.42, 0), 0.615, 64, 32), [back_cut(-0.83)])
    iris = kit.cylinder("iris", (0, -0.8, 0), 0.6, 0.03, rotation=(90, 0, 0), vertices=64)
    kit.cut(iris, [kit.cylinder("hole", (0, -0.8, 0), 0.2, 0.2, rotation=(90, 0, 0))])
    pupil = kit.cylinder("pupil", (0, -0.812, 0), 0.2, 0.03, rotation=(90, 0, 0), vertices=48)
    for o in (sklera, retina, lens, vitreous, cornea, aqueous, iris, pupil):
        kit.cut(o, [q])
    # the optic nerve leaves the back, a little towards the nose
    nerve = kit.tube("saraf", [(-0.1, 0.85, -0.02), (-0.13, 1.25, -0.04), (-0.2, 1.6, -0.08), (-0.3, 1.95, -0.1)],
                     0.15)
    kit.cut(nerve, [q])
    # four straight muscles hug the ball from its front half to behind it
    for ang in (90, 180, 270, 0):
        a = math.radians(ang)
        pts = []
        for t, yy in ((1.0, -0.42), (1.06, 0.05), (0.99, 0.55), (0.66, 1.15), (0.38, 1.6)):
            pts.append((t * math.cos(a) - 0.1, yy, t * math.sin(a)))
        kit.cut(kit.tube("otot", pts, 0.085, taper=[0.8, 1.3, 1.3, 1.0, 0.8]), [q])


EYEBALL = {
    "build": eyeball,
    "colours": {
        "sklera": "#F6F2EA", "retina": "#EF6F6C", "humor_bening": "#B4DDF6", "kornea": "#A8DDF2",
        "humor_berair": "#C4ECFF", "lensa": "#FFCF5C", "iris": "#9A6234", "pupil": "#0B0E16",
        "saraf": "#F2C14E", "otot": "#D9545B",
    },
    "alpha": {"kornea": 0.14, "humor_berair": 0.02},
    "yaw0": -22.0,
    "aliases": {"humor": ("humor_berair", "humor_bening")},
    "ghost": {"pupil": ("kornea", "humor_berair"), "iris": ("kornea", "humor_berair"),
              "lensa": ("kornea", "humor_berair")},
}


# ---- eye protectors: a patch of the face around the left eye ----------------------------------------

SKIN = "#F2BE93"


def face_front(x, z, c=(0, 0.45, 0.1), r=(1.3, 0.6, 1.15)):
    """The y of the face patch's front surface above (x, z)."""
    u = 1 - ((x - c[0]) / r[0]) ** 2 - ((z - c[2]) / r[2]) ** 2
    return c[1] - r[1] * math.sqrt(max(u, 0.0))


def eye_protectors():
    eye_c, eye_r = (0, 0.13, 0), 0.45
    face = kit.sphere("wajah", (0, 0.45, 0.1), (1.3, 0.6, 1.15), 64, 32)
    kit.cut(face, [kit.sphere("x", (0, 0.03, 0), (0.56, 0.5, 0.38), 48, 24), back_cut(0.5)])
    ball = kit.sphere("bola", eye_c, eye_r, 48, 24)
    kit.cylinder("iris", (0, eye_c[1] - eye_r + 0.01, 0), 0.2, 0.02, rotation=(90, 0, 0))
    kit.cylinder("pupil", (0, eye_c[1] - eye_r - 0.005, 0), 0.09, 0.02, rotation=(90, 0, 0))
    ball["part"] = "bola"
    # the lids: hoods over the ball, the upper one larger
    upper = shell("kelopak", eye_c, 0.53, 0.46, 48)
    kit.cut(upper, [kit.cutter((0, 0, 0.14 - 1.0), (3, 3, 2.0)), back_cut(eye_c[1] + 0.1)])
    lower = shell("kelopak", eye_c, 0.51, 0.46, 48)
    kit.cut(lower, [kit.cutter((0, 0, -0.24 + 1.0), (3, 3, 2.0)), back_cut(eye_c[1] + 0.1)])
    # eyelashes along the lids' front edges, curling outwards
    for i in range(17):
        x = -0.36 + 0.72 * i / 16
        z = 0.14
        y = eye_c[1] - math.sqrt(max(0.53 ** 2 - x * x - z * z, 0.0)) + 0.01
        k = 1 - abs(x) / 0.5
        kit.tube("bulu", [(x, y, z), (x * 1.06, y - 0.07, z + 0.03), (x * 1.12, y - 0.1 - 0.04 * k, z + 0.12 + 0.04 * k)],
                 0.014, taper=[1.0, 0.8, 0.4])
    for i in range(11):
        x = -0.3 + 0.6 * i / 10
        z = -0.24
        y = eye_c[1] - math.sqrt(max(0.51 ** 2 - x * x - z * z, 0.0)) + 0.01
        kit.tube("bulu", [(x, y, z), (x * 1.05, y - 0.05, z - 0.02), (x * 1.08, y - 0.07, z - 0.08)],
                 0.011, taper=[1.0, 0.8, 0.4])
    # the eyebrow: a band of short hairs on the brow ridge
    for i in range(26):
        t = i / 25
        x = -0.62 + 1.3 * t
        z = 0.62 + 0.16 * math.sin(math.pi * min(t * 1.25, 1.0)) - 0.06 * t
        y = face_front(x, z) - 0.01
        lean = 0.05 + 0.06 * t
        kit.tube("alis", [(x - 0.02, y, z - 0.05), (x + lean * 0.5, y - 0.03, z + 0.02), (x + lean, y - 0.02, z + 0.07)],
                 0.03 * (1.1 - 0.4 * t), taper=[1.0, 1.0, 0.5])
    # the tear gland sits under the brow at the outer corner; a duct runs to the eye, a tear drop below
    kit.sphere("kelenjar", (0.47, 0.12, 0.4), (0.26, 0.15, 0.13), 32, 16, rotation=(0, -25, 0))
    for dx, dz in ((0.0, 0.0), (-0.06, 0.03), (0.05, -0.02)):
        kit.tube("kelenjar", [(0.38 + dx, 0.06, 0.33 + dz), (0.3 + dx, -0.09, 0.24 + dz), (0.24 + dx, -0.19, 0.18 + dz)],
                 0.012)
    kit.sphere("air_mata", (-0.34, -0.25, -0.2), (0.05, 0.05, 0.08), 24, 12)


EYE_PROTECTORS = {
    "build": eye_protectors,
    "colours": {"wajah": SKIN, "bola": "#F8F6F0", "iris": "#8A5A33", "pupil": "#1E2433", "kelopak": "#E98F78",
                "bulu": "#33241B", "alis": "#4A3426", "kelenjar": "#F0628E", "air_mata": "#7CC8F2"},
    "yaw0": 0.0,
    "aliases": {"kelenjar": ("kelenjar", "air_mata")},
    "ghost": {"kelenjar": ("wajah", "kelopak")},
}

# ---- nose: cut through the middle of one side to show the inside -------------------------------------


def nose_bridge(z_top=0.85, z_low=-0.52, rings=24, arc=16):
    """The outer nose from between the eyes to above the tip: narrow on top, wider and further out below."""
    verts, faces = [], []
    per = arc + 1 + 5
    for i in range(rings + 1):
        z = z_top + (z_low - z_top) * i / rings
        k = (z_top - z) / (z_top - z_low)
        w = 0.13 + 0.2 * k
        front = 0.52 - 0.72 * math.sqrt(max(1 - ((z - 0.1) / 1.25) ** 2, 0.0))
        p = 0.1 + 0.5 * k ** 1.1
        for j in range(arc + 1):
            th = -math.pi / 2 + math.pi * j / arc
            verts.append((w * math.sin(th), front + 0.05 - p * max(math.cos(th), 0.0) ** 1.4, z))
        for j in range(1, 6):
            x = w - 2 * w * j / 6
            verts.append((x, front + 0.3, z))
    for i in range(rings):
        for j in range(per):
            a, b = i * per + j, i * per + (j + 1) % per
            faces.append((a, b, b + per, a + per))
    for end in (0, rings):
        c = len(verts)
        ring = verts[end * per:(end + 1) * per]
        verts.append(tuple(sum(v[n] for v in ring) / per for n in range(3)))
        for j in range(per):
            faces.append((c, end * per + j, end * per + (j + 1) % per))
    return kit.mesh_from("kulit", verts, faces, closed=True)


def nose():
    cut_x = 0.14
    # outside: the bridge, the tip and the wings, in front of a slab of the face
    skin = kit.union([
        kit.sphere("kulit", (0, 0.52, 0.1), (0.78, 0.72, 1.25), 64, 32),
        nose_bridge(),
        kit.sphere("kulit", (0, -0.78, -0.58), (0.28, 0.27, 0.25), 48, 24),
        kit.sphere("kulit", (0.28, -0.5, -0.62), (0.2, 0.26, 0.19), 32, 16),
        kit.sphere("kulit", (-0.28, -0.5, -0.62), (0.2, 0.26, 0.19), 32, 16),
    ], "kulit")

    def cavity(grow):
        """The nasal cavity of the near side: a long chamber behind the nose, open at the nostril."""
        return kit.union([
            kit.sphere("x", (cut_x, 0.22, 0.02), (0.17 + grow, 0.72 + grow, 0.42 + grow), 48, 24, rotation=(-8, 0, 0)),
            kit.sphere("x", (cut_x, -0.38, -0.42), (0.12 + grow, 0.26 + grow, 0.17 + grow), 32, 16, rotation=(30, 0, 0)),
            kit.cylinder("x", (cut_x, -0.52, -0.78), 0.09 + grow, 0.36 + 2 * grow, vertices=32),
        ], "x")

    kit.cut(skin, [cavity(0.07), kit.sphere("x", (cut_x, 0.3, 0.68), (0.16, 0.5, 0.16), 32, 16)])
    lining = kit.cut(cavity(0.07), [cavity(0.0)])
    lining["part"] = "mukosa"
    # the turbinates: three shelves of lining on the far wall
    for i, z in enumerate((0.28, 0.02, -0.24)):
        kit.sphere("mukosa", (cut_x - 0.14, 0.38 - 0.04 * i, z), (0.08, 0.55 - 0.06 * i, 0.065), 32, 16)
    # smell: the bulb above the roof, its tract going back and fine endings down into the roof's lining
    kit.sphere("saraf", (cut_x, 0.3, 0.66), (0.09, 0.32, 0.07), 32, 16)
    kit.tube("saraf", [(cut_x, 0.6, 0.68), (cut_x, 0.72, 0.72), (cut_x, 0.78, 0.76)], 0.045)
    for i in range(7):
        y = 0.06 + 0.08 * i
        kit.tube("saraf", [(cut_x - 0.02, y, 0.64), (cut_x - 0.04, y - 0.02, 0.52), (cut_x - 0.07, y - 0.05, 0.4)],
                 0.018, taper=[1, 0.8, 0.5])
    # hairs at the entrance of the nostril, pointing inwards
    for i in range(12):
        t = i / 11
        by = -0.62 + 0.2 * t
        kit.tube("rambut", [(cut_x - 0.09, by, -0.72 + 0.1 * t), (cut_x - 0.05, by + 0.05, -0.6 + 0.1 * t),
                            (cut_x - 0.01, by + 0.09, -0.52 + 0.1 * t)], 0.02, taper=[1, 0.8, 0.4])
    cutter = kit.cutter((1.5 + cut_x, 0, 0), (3.0, 6.0, 6.0))
    below = kit.cutter((0, 0, -0.82 - 1.0), (6.0, 6.0, 2.0))
    for o in list(kit.root().children):
        if o.type == "MESH":
            kit.cut(o, [cutter, below])


NOSE = {
    "build": nose,
    "colours": {"kulit": SKIN, "mukosa": "#F07C9A", "saraf": "#F2C14E", "rambut": "#3B2A20"},
    "yaw0": -60.0,
}
# ---- ear: outer, middle and inner ear; the outside of the head is to -X ------------------------------


def ear(whole):
    if whole:
        body = kit.sphere("daun", (-1.3, 0.12, 0.12), (0.1, 0.5, 0.8), 48, 24, rotation=(0, -12, 0))
        kit.cut(body, [kit.sphere("x", (-1.46, 0.02, -0.04), (0.2, 0.3, 0.32), 32, 16)])
        rim = []
        for i in range(14):
            t = math.radians(-70 + 320 * i / 13)
            rim.append((-1.36 - 0.06 * math.sin(t), 0.12 + 0.5 * math.cos(t) * 0.98, 0.12 + 0.8 * math.sin(t) * 0.98))
        kit.tube("daun", rim, 0.075, taper=[0.6] + [1.0] * 12 + [0.7])
        anti = []
        for i in range(8):
            t = math.radians(-20 + 160 * i / 7)
            anti.append((-1.39, 0.14 + 0.3 * math.cos(t), 0.14 + 0.48 * math.sin(t)))
        kit.tube("daun", anti, 0.05, taper=[0.6, 1, 1, 1, 1, 1, 1, 0.6])
        kit.sphere("daun", (-1.3, 0.22, -0.62), (0.09, 0.22, 0.22), 32, 16)
        kit.sphere("daun", (-1.38, -0.32, -0.08), (0.08, 0.09, 0.12), 24, 12)
        kit.torus("lubang", (-1.3, -0.05, -0.08), 0.12, 0.035, rotation=(0, 90, 0))
        kit.cylinder("lubang", (-1.3, -0.05, -0.08), 0.11, 0.04, rotation=(0, 90, 0))
        canal = [(-1.28, -0.05, -0.08), (-1.0, -0.02, -0.02), (-0.72, 0.03, 0.03), (-0.44, 0.02, 0.0)]
    else:
        canal = [(-0.8, 0.0, 0.0), (-0.62, 0.02, 0.01), (-0.44, 0.02, 0.0)]
    kit.tube("saluran", canal, 0.105)
    kit.cylinder("gendang", (-0.42, 0.02, 0.0), 0.17, 0.025, rotation=(0, 72, 0))
    # the three small bones: hammer on the drum, anvil, stirrup on the oval window
    kit.tube("tulang", [(-0.39, 0.02, -0.06), (-0.36, 0.02, 0.1), (-0.32, 0.02, 0.2)], 0.028)
    kit.sphere("tulang", (-0.3, 0.02, 0.24), 0.06, 24, 12)
    kit.sphere("tulang", (-0.2, 0.03, 0.24), (0.06, 0.05, 0.05), 24, 12)
    kit.tube("tulang", [(-0.18, 0.03, 0.22), (-0.16, 0.03, 0.14), (-0.14, 0.03, 0.08)], 0.022)
    kit.torus("tulang", (-0.07, 0.03, 0.08), 0.05, 0.016, rotation=(90, 0, 0))
    kit.cylinder("tulang", (-0.015, 0.03, 0.08), 0.05, 0.02, rotation=(0, 90, 0))
    # the tube to the throat, from the middle ear forwards and down
    kit.tube("eustachius", [(-0.24, -0.04, -0.06), (-0.12, -0.3, -0.26), (0.02, -0.55, -0.5), (0.12, -0.75, -0.72)],
             0.05, taper=[0.9, 1.0, 1.2, 1.5])
    # vestibule: saccule and utricle
    kit.sphere("sakulus", (0.1, -0.02, 0.02), 0.085, 32, 16)
    kit.sphere("sakulus", (0.15, 0.08, 0.14), (0.12, 0.08, 0.075), 32, 16)
    # three canals at right angles
    kit.torus("setengah", (0.2, -0.04, 0.36), 0.16, 0.028, rotation=(90, 0, 35))
    kit.torus("setengah", (0.26, 0.22, 0.3), 0.16, 0.028, rotation=(90, 0, -55))
    kit.torus("setengah", (0.34, 0.12, 0.14), 0.15, 0.028, rotation=(0, 0, 0))
    # the cochlea: two and a half narrowing turns
    pts = kit.helix((0, 0, 0), 0.2, 0.05, 2.5, 0.16, n=60)
    snail = kit.tube("siput", pts, 0.06, taper=[1.0 - 0.55 * i / 59 for i in range(60)], resolution=4)
    snail.location = (0.12, -0.3, -0.12)
    snail.rotation_euler = (math.radians(70), math.radians(20), 0)
    kit.tube("saraf", [(0.14, -0.26, -0.1), (0.3, -0.15, -0.06), (0.45, -0.02, 0.0), (0.7, 0.05, 0.02)], 0.045)
    kit.tube("saraf", [(0.16, 0.06, 0.08), (0.35, 0.06, 0.04), (0.5, 0.03, 0.01)], 0.035)


EAR_COLOURS = {"daun": SKIN, "lubang": "#7A3B35", "saluran": "#F08F7A", "gendang": "#FFC857",
               "tulang": "#F3E6C8", "eustachius": "#6CC49A", "sakulus": "#B98CF0", "setengah": "#6E8EF0",
               "siput": "#3DB7D3", "saraf": "#F2C14E"}

EAR = {"build": lambda: ear(True), "colours": EAR_COLOURS, "yaw0": 55.0}
INNER_EAR = {"build": lambda: ear(False), "colours": EAR_COLOURS, "yaw0": 30.0}

# ---- tongue -------------------------------------------------------------------------------------------

TONGUE_LEN = 2.0


def tongue_point(t, s, lift=0.0):
    """A point on the upper surface: t from the tip (0) to the root (1), s across from -1 to 1."""
    ta = 0.04 + 0.9 * t
    w = 0.74 * math.sin(math.pi * ta) ** 0.45
    h = 0.2 * math.sin(math.pi * ta) ** 0.4 + 0.04
    y = -TONGUE_LEN / 2 + TONGUE_LEN * t
    groove = 0.035 * math.exp(-(s / 0.12) ** 2) * min(t / 0.2, 1.0)
    z = h * math.sqrt(max(1 - s * s, 0.0)) - groove
    if lift:
        # outward along the surface normal, by finite differences
        e = 1e-3
        p = (w * s, y, z)
        a = tongue_point(min(t + e, 1), s)
        b = tongue_point(t, min(s + e, 1) if s < 1 else s - e)
        u = [a[i] - p[i] for i in range(3)]
        v = [b[i] - p[i] for i in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        ln = math.sqrt(sum(c * c for c in n)) or 1.0
        n = tuple(c / ln for c in n)
        if n[2] < 0:
            n = tuple(-c for c in n)
        return (p[0] + n[0] * lift, p[1] + n[1] * lift, p[2] + n[2] * lift)
    return (w * s, y, z)


def tongue_body():
    rings, around = 64, 48
    verts, faces = [], []
    for i in range(rings + 1):
        t = i / rings
        ta = 0.04 + 0.9 * t
        w = 0.74 * math.sin(math.pi * ta) ** 0.45
        h = 0.2 * math.sin(math.pi * ta) ** 0.4 + 0.04
        y = -TONGUE_LEN / 2 + TONGUE_LEN * t
        for j in range(around):
            phi = 2 * math.pi * j / around
            s = math.cos(phi)
            if math.sin(phi) >= 0:
                x, _, z = tongue_point(t, s)
            else:
                x, z = w * s, 0.45 * h * math.sin(phi)
            verts.append((x, y, z))
    for i in range(rings):
        for j in range(around):
            a, b = i * around + j, i * around + (j + 1) % around
            faces.append((a, b, b + around, a + around))
    tip = len(verts)
    verts.append(tongue_point(0, 0)[:2] + (0.0,))
    root_c = len(verts)
    verts.append((0.0, TONGUE_LEN / 2, 0.02))
    for j in range(around):
        faces.append((tip, (j + 1) % around, j))
        faces.append((root_c, rings * around + j, rings * around + (j + 1) % around))
    return kit.mesh_from("lidah", verts, faces)


def blob(part, tc, sc, rt, rs, rings=12, around=48, lift=0.012):
    """A rounded coloured area on the upper surface around (tc, sc), radii rt along and rs across."""
    verts = [tongue_point(min(max(tc, 0.005), 0.99), max(-0.97, min(0.97, sc)), lift)]
    faces = []
    for i in range(1, rings + 1):
        rho = i / rings
        for j in range(around):
            th = 2 * math.pi * j / around
            t = min(max(tc + rt * rho * math.cos(th), 0.005), 0.99)
            sv = max(-0.97, min(0.97, sc + rs * rho * math.sin(th)))
            verts.append(tongue_point(t, sv, lift))
    for j in range(around):
        faces.append((0, 1 + j, 1 + (j + 1) % around))
    for i in range(rings - 1):
        for j in range(around):
            a, b = 1 + i * around + j, 1 + i * around + (j + 1) % around
            faces.append((a, b, b + around, a + around))
    return kit.mesh_from(part, verts, faces)


def bumps(part, centres, radius):
    verts, faces = [], []
    seg, ring = 10, 6
    for (cx, cy, cz), r in centres:
        base = len(verts)
        for i in range(1, ring):
            th = math.pi * i / ring
            for j in range(seg):
                ph = 2 * math.pi * j / seg
                verts.append((cx + r * math.sin(th) * math.cos(ph), cy + r * math.sin(th) * math.sin(ph),
                              cz + r * math.cos(th) * 0.8))
        top, bot = len(verts), len(verts) + 1
        verts.append((cx, cy, cz + r * 0.8))
        verts.append((cx, cy, cz - r * 0.8))
        for i in range(ring - 2):
            for j in range(seg):
                a = base + i * seg + j
                b = base + i * seg + (j + 1) % seg
                faces.append((a, b, b + seg, a + seg))
        for j in range(seg):
            faces.append((top, base + (j + 1) % seg, base + j))
            last = base + (ring - 2) * seg
            faces.append((bot, last + j, last + (j + 1) % seg))
    return kit.mesh_from(part, verts, faces)


def tongue():
    tongue_body()
    blob("manis", 0.02, 0.0, 0.17, 0.85)
    for side in (-1, 1):
        blob("asin", 0.3, side * 0.72, 0.12, 0.26)
        blob("asam", 0.55, side * 0.72, 0.12, 0.26)
    blob("pahit", 0.86, 0.0, 0.1, 0.72)
    seed = 12345
    centres = []
    for _ in range(170):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        t = 0.06 + 0.84 * (seed / 2 ** 31)
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        s = -0.86 + 1.72 * (seed / 2 ** 31)
        centres.append((tongue_point(t, s, 0.006), 0.022))
    for k in range(-4, 5):
        t = 0.72 + 0.012 * abs(k) - 0.02
        centres.append((tongue_point(t - 0.03 * abs(k), k * 0.16, 0.01), 0.05))
    bumps("papila", centres, 0.02)


TONGUE = {
    "build": tongue,
    "colours": {"lidah": "#E8727F", "papila": "#F9B8C0", "pahit": "#8A63D2", "asin": "#3F8CE8", "asam": "#36B868",
                "manis": "#FF8A3D"},
    "yaw0": -65.0,
    "elevation": 38.0,
}

# ---- skin: a block in cross-section, a corner cut away to show what lies inside ---------------------


def skin_block():
    notch = kit.cutter((0.55, -0.55, 0), (1.1 + 0.01, 1.1 + 0.01, 4.0))
    layers = (("epidermis", 0.5, 0.68), ("dermis", -0.1, 0.5), ("lemak", -0.72, -0.1))
    for part, z0, z1 in layers:
        kit.cut(kit.box(part, (0, 0, (z0 + z1) / 2), (2.0, 2.0, z1 - z0)), [notch])
    # fat lobules bulging from the cut walls
    for x, y, z in ((0.02, -0.2, -0.35), (0.02, -0.55, -0.5), (0.02, -0.85, -0.3), (0.3, 0.02, -0.5),
                    (0.62, 0.02, -0.32), (0.9, 0.02, -0.52), (0.02, -0.4, -0.22)):
        kit.sphere("lemak", (x, y, z), 0.13, 24, 12)
    # a hair in its follicle with the oil gland beside it, on the wall facing +x
    kit.tube("rambut", [(0.05, -0.66, -0.08), (0.05, -0.67, 0.4), (0.05, -0.7, 0.9), (0.08, -0.76, 1.15)], 0.045)
    kit.sphere("rambut", (0.05, -0.66, -0.1), (0.1, 0.1, 0.13), 24, 12)
    for dy, dz in ((0.16, 0.3), (0.24, 0.18), (0.14, 0.12)):
        kit.sphere("minyak", (0.07, -0.66 + dy, dz), 0.1, 24, 12)
    for x, y in ((-0.55, -0.4), (-0.3, 0.5), (0.55, 0.55), (-0.7, 0.2)):
        kit.tube("rambut", [(x, y, 0.6), (x + 0.02, y - 0.02, 0.9), (x + 0.06, y - 0.06, 1.1)], 0.03)
    # a sweat gland: a coil deep in the skin and its duct up to a pore
    coil = kit.helix((0.06, -0.22, -0.26), 0.11, 0.1, 3.0, 0.2, n=60)
    kit.tube("keringat", coil + [(0.07, -0.22, -0.02), (0.06, -0.18, 0.3), (0.07, -0.22, 0.55), (0.06, -0.2, 0.69)],
             0.042, resolution=4)
    # touch: nerve fibres rising through the dermis to endings under the epidermis, on the wall facing -y
    kit.tube("saraf", [(0.2, 0.04, -0.6), (0.3, 0.04, -0.2), (0.34, 0.04, 0.2), (0.36, 0.04, 0.42)], 0.035)
    kit.sphere("saraf", (0.36, 0.05, 0.44), (0.06, 0.06, 0.09), 16, 8)
    kit.tube("saraf", [(0.32, 0.04, 0.1), (0.5, 0.04, 0.3), (0.6, 0.04, 0.43)], 0.03)
    kit.sphere("saraf", (0.6, 0.05, 0.44), (0.06, 0.06, 0.085), 16, 8)
    kit.sphere("saraf", (0.78, 0.06, -0.45), (0.1, 0.09, 0.16), 24, 12, rotation=(0, 30, 0))
    kit.tube("saraf", [(0.3, 0.04, -0.5), (0.55, 0.04, -0.5), (0.72, 0.04, -0.47)], 0.03)
    # blood vessels along the boundary of dermis and fat
    kit.tube("darah", [(0.02, 0.04, -0.12), (0.4, 0.04, -0.08), (0.7, 0.04, -0.14), (1.0, 0.04, -0.1)], 0.04)
    kit.tube("vena", [(0.02, 0.04, -0.27), (0.4, 0.04, -0.23), (0.7, 0.04, -0.29), (1.0, 0.04, -0.25)], 0.04)


SKIN_BLOCK = {
    "build": skin_block,
    "colours": {"epidermis": "#F5C49B", "dermis": "#F2A0A0", "lemak": "#FFEBB5", "rambut": "#4A3426",
                "minyak": "#8CC63F", "keringat": "#3FA9F5", "saraf": "#E8A317", "darah": "#E5535D",
                "vena": "#4A73C9"},
    "yaw0": -45.0,
    "elevation": 24.0,
}

# ---- heart: the front opened to show the four chambers and their valves ------------------------------


def heart():
    lv_o = ((0.28, 0.05, -0.42), (0.6, 0.55, 0.92), (0, -32, 0))
    rv_o = ((-0.32, -0.12, -0.3), (0.58, 0.5, 0.72), (0, -28, 0))
    ra_o = ((-0.66, 0.02, 0.42), (0.4, 0.42, 0.44), (0, 0, 0))
    la_o = ((0.42, 0.14, 0.56), (0.4, 0.4, 0.36), (0, 0, 0))

    def ell(shape, k=1.0, part="x"):
        c, r, rot = shape
        return kit.sphere(part, c, tuple(v * k for v in r), 64, 32, rotation=rot)

    front = kit.cutter((0, -0.02 - 2.0, 0), (6, 4, 6))
    lv = kit.cut(ell(lv_o, part="bilik_kiri"), [ell(lv_o, 0.72), front])
    rv = kit.cut(ell(rv_o, part="bilik_kanan"), [ell(lv_o, 1.0), ell(rv_o, 0.78), front])
    ra = kit.cut(ell(ra_o, part="serambi_kanan"), [ell(rv_o, 1.0), ell(ra_o, 0.78), front])
    la = kit.cut(ell(la_o, part="serambi_kiri"), [ell(lv_o, 1.0), ell(la_o, 0.76), front])
    del lv, rv, ra, la
    # aorta: up from the left ventricle, over in an arch, down behind
    kit.tube("aorta", [(0.02, 0.12, 0.3), (0.0, 0.1, 0.9), (0.05, 0.2, 1.35), (0.4, 0.45, 1.5), (0.65, 0.62, 1.2),
                       (0.62, 0.7, 0.5), (0.6, 0.72, -0.2)], 0.17)
    for x, y in ((0.12, 0.28), (0.3, 0.38), (0.48, 0.5)):
        kit.tube("aorta", [(x, y, 1.35), (x - 0.02, y, 1.6), (x - 0.05, y, 1.78)], 0.06)
    # pulmonary trunk from the right ventricle, in front of the aorta, splitting to both lungs
    kit.tube("arteri_paru", [(-0.18, -0.2, 0.28), (-0.12, -0.32, 0.8), (0.1, -0.28, 1.02), (0.4, 0.0, 1.06),
                             (0.85, 0.12, 0.98)], 0.13)
    kit.tube("arteri_paru", [(0.05, -0.22, 1.04), (-0.3, 0.15, 1.08), (-0.75, 0.3, 1.0)], 0.1)
    # the great veins into the right atrium, the lung veins into the left atrium
    kit.tube("vena", [(-0.72, 0.1, 0.7), (-0.72, 0.12, 1.1), (-0.72, 0.12, 1.45)], 0.13)
    kit.tube("vena", [(-0.66, 0.18, 0.15), (-0.64, 0.2, -0.2), (-0.62, 0.22, -0.55)], 0.12)
    for z in (0.42, 0.62):
        kit.tube("vena_paru", [(0.6, 0.35, z), (0.9, 0.35, z + 0.02), (1.1, 0.33, z)], 0.06)
        kit.tube("vena_paru", [(0.2, 0.55, z), (0.1, 0.8, z + 0.02), (0.05, 1.0, z)], 0.06)
    # valves: between atria and ventricles, and at the roots of the two arteries
    for c, r in (((-0.46, 0.12, 0.14), 0.17), ((0.3, 0.22, 0.22), 0.16)):
        kit.torus("katup", c, r, 0.045)
        for k in range(3):
            a = 2 * math.pi * k / 3 + 0.4
            tip = (c[0] + 0.05 * math.cos(a), c[1] + 0.05 * math.sin(a), c[2] - 0.2)
            kit.tube("katup", [(c[0] + r * math.cos(a), c[1] + r * math.sin(a), c[2]),
                               kit.lerp((c[0] + r * math.cos(a), c[1] + r * math.sin(a), c[2]), tip, 0.5), tip],
                     0.05, taper=[1.0, 0.8, 0.4])
    kit.torus("katup", (0.02, 0.12, 0.34), 0.15, 0.045)
    kit.torus("katup", (-0.18, -0.2, 0.3), 0.13, 0.045, rotation=(-15, 0, 0))


HEART = {
    "build": heart,
    "colours": {"bilik_kiri": "#D8434F", "bilik_kanan": "#3E7BD6", "serambi_kanan": "#86B9F2",
                "serambi_kiri": "#F4989C", "aorta": "#F26B3A", "arteri_paru": "#8C6FD6", "vena": "#5B8FD6",
                "vena_paru": "#E77C8E", "katup": "#FFF4C9"},
    "yaw0": -15.0,
    "ghost": {"katup": ("bilik_kiri", "bilik_kanan", "serambi_kanan", "serambi_kiri", "arteri_paru", "aorta")},
}
ORGANS = {"hidung": NOSE, "plmata": EYE_PROTECTORS, "bmata": EYEBALL, "telinga": EAR, "dalam": INNER_EAR,
          "lidah": TONGUE, "kulit": SKIN_BLOCK, "jantung": HEART}
