"""Building blocks for the organ models, used inside Blender (tools/models/render.py).

Every object belongs to a named part of its organ (obj["part"]); the renderer colours the parts,
highlights one of them and turns the whole model. Shapes are built from a few primitives: spheres
and ellipsoids, tubes along a path, boxes, cylinders, tori, cut away with boolean differences.
"""

import math

import bpy
from mathutils import Vector

ROOT_NAME = "model"


def srgb(hex_colour):
    """#rrggbb to a linear RGBA tuple, as Blender's colour inputs want it."""
    h = hex_colour.lstrip("#")
    out = []
    for i in (0, 2, 4):
        c = int(h[i:i + 2], 16) / 255.0
        out.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return (*out, 1.0)


def root():
    r = bpy.data.objects.get(ROOT_NAME)
    if r is None:
        r = bpy.data.objects.new(ROOT_NAME, None)
        bpy.context.scene.collection.objects.link(r)
    return r


def _finish(obj, part, smooth=True):
    obj["part"] = part
    obj.parent = root()
    if smooth and obj.type == "MESH":
        for p in obj.data.polygons:
            p.use_smooth = True
    return obj


def _active():
    return bpy.context.view_layer.objects.active


def sphere(part, centre, radii, segments=48, rings=24, rotation=(0, 0, 0)):
    """An ellipsoid: radii is one number or (rx, ry, rz)."""
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=1, location=centre,
                                         rotation=[math.radians(a) for a in rotation])
    o = _active()
    o.scale = (radii, radii, radii) if isinstance(radii, (int, float)) else radii
    return _finish(o, part)


def cylinder(part, centre, radius, depth, rotation=(0, 0, 0), vertices=48, scale=None):
    bpy.ops.mesh.primitive_cylinder_add(vertices=vertices, radius=radius, depth=depth, location=centre,
                                        rotation=[math.radians(a) for a in rotation])
    o = _active()
    if scale:
        o.scale = scale
    o = _finish(o, part)
    return o


def box(part, centre, size, rotation=(0, 0, 0), bevel=0.0):
    bpy.ops.mesh.primitive_cube_add(size=1, location=centre, rotation=[math.radians(a) for a in rotation])
    o = _active()
    o.scale = size
    if bevel:
        bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
        m = o.modifiers.new("bevel", "BEVEL")
        m.width = bevel
        m.segments = 4
        bpy.context.view_layer.objects.active = o
        bpy.ops.object.modifier_apply(modifier=m.name)
    return _finish(o, part, smooth=bevel > 0)


def cone(part, centre, r1, r2, depth, rotation=(0, 0, 0), vertices=32):
    bpy.ops.mesh.primitive_cone_add(vertices=vertices, radius1=r1, radius2=r2, depth=depth, location=centre,
                                    rotation=[math.radians(a) for a in rotation])
    return _finish(_active(), part)


def torus(part, centre, major, minor, rotation=(0, 0, 0), arc=None):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, location=centre,
                                     rotation=[math.radians(a) for a in rotation], major_segments=64,
                                     minor_segments=16)
    return _finish(_active(), part)


def tube(part, points, radius, taper=None, resolution=8, cap=True):
    """A round tube through points (a smooth curve); taper: radius factors per point."""
    cu = bpy.data.curves.new(part + "-path", "CURVE")
    cu.dimensions = "3D"
    cu.bevel_depth = radius
    cu.bevel_resolution = 4
    cu.resolution_u = resolution
    cu.use_fill_caps = cap
    sp = cu.splines.new("NURBS")
    sp.points.add(len(points) - 1)
    for i, p in enumerate(points):
        w = taper[i] if taper else 1.0
        sp.points[i].co = (*p, 1.0)
        sp.points[i].radius = w
    sp.use_endpoint_u = True
    sp.order_u = min(4, len(points))
    o = bpy.data.objects.new(part, cu)
    bpy.context.scene.collection.objects.link(o)
    bpy.context.view_layer.objects.active = o
    o.select_set(True)
    bpy.ops.object.convert(target="MESH")
    o = _active()
    o.select_set(False)
    return _finish(o, part)


def mesh_from(part, verts, faces, closed=False):
    """A mesh of the given faces; closed: a solid, its faces turned outwards (for booleans)."""
    me = bpy.data.meshes.new(part)
    me.from_pydata(verts, [], faces)
    if closed:
        import bmesh
        bm = bmesh.new()
        bm.from_mesh(me)
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        bm.to_mesh(me)
        bm.free()
    me.update()
    o = bpy.data.objects.new(part, me)
    bpy.context.scene.collection.objects.link(o)
    return _finish(o, part)


def cut(obj, cutter_objs, apply=True):
    """Removes the cutters' volume from obj."""
    for c in cutter_objs:
        m = obj.modifiers.new("cut", "BOOLEAN")
        m.operation = "DIFFERENCE"
        m.object = c
        m.solver = "EXACT"
    if apply:
        bpy.context.view_layer.objects.active = obj
        for m in list(obj.modifiers):
            bpy.ops.object.modifier_apply(modifier=m.name)
        for c in cutter_objs:
            if not c.get("cutter"):
                bpy.data.objects.remove(c, do_unlink=True)
    return obj


def union(objs, part):
    """One closed shape of overlapping closed shapes (the first keeps its place)."""
    first = objs[0]
    bpy.context.view_layer.objects.active = first
    for o in objs[1:]:
        m = first.modifiers.new("union", "BOOLEAN")
        m.operation = "UNION"
        m.object = o
        m.solver = "EXACT"
        bpy.ops.object.modifier_apply(modifier=m.name)
        bpy.data.objects.remove(o, do_unlink=True)
    return _finish(first, part)


def join(objs, part):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    bpy.ops.object.join()
    o = _active()
    o.select_set(False)
    return _finish(o, part)


def cutter(centre, size, rotation=(0, 0, 0)):
    """A box used only to cut (hidden from the render)."""
    bpy.ops.mesh.primitive_cube_add(size=1, location=centre, rotation=[math.radians(a) for a in rotation])
    o = _active()
    o.scale = size
    o.hide_render = True
    o.hide_viewport = True
    o["cutter"] = True
    return o


def ring_points(centre, radius, n, axis="z", phase=0.0, z=0.0):
    cx, cy, cz = centre
    out = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        if axis == "z":
            out.append((cx + radius * math.cos(a), cy + radius * math.sin(a), cz + z))
        elif axis == "y":
            out.append((cx + radius * math.cos(a), cy + z, cz + radius * math.sin(a)))
        else:
            out.append((cx + z, cy + radius * math.cos(a), cz + radius * math.sin(a)))
    return out


def helix(centre, r0, r1, turns, height, n=80, axis_y=False):
    """Points of a narrowing spiral (the cochlea)."""
    cx, cy, cz = centre
    pts = []
    for i in range(n):
        t = i / (n - 1)
        a = 2 * math.pi * turns * t
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a), cz + height * t))
    return pts


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def vec(*a):
    return Vector(a)
