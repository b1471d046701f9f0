"""Renders the frames of the organ models; run by tools/models/generate inside Blender:

  blender -b --factory-startup -P tools/models/render.py -- OUT_DIR SIZE ORGAN [ENTRY ...]

Each ENTRY is CLASS:PART:FRAMES:MOTION (PART "-" for the whole organ). Frames go to
OUT_DIR/CLASS/NN.png (RGBA, transparent background). The look: soft key light from the upper
left, a bright ambient fill, colours as sRGB with the standard view transform, and outlines in a
darker tone of each part's own colour; the highlighted part keeps its full colour with a sun-yellow
outline while the other parts fade to pale tints.
"""

import math
import os
import sys

import bpy

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kit  # noqa: E402
import organs  # noqa: E402

SUN = "#FFC93C"
SUN_DARK = "#E0A100"
ELEVATION = 18.0   # degrees the camera looks down
SAMPLES = 64


def mix(hex_a, hex_b, t):
    a = [int(hex_a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(hex_b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def darker(hex_c, t=0.45):
    return mix(hex_c, "#1E2433", t)


def material(name, colour, alpha=1.0, glow=0.0, rough=0.55):
    m = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    bsdf = nt.nodes.new("ShaderNodeBsdfPrincipled")
    bsdf.inputs["Base Color"].default_value = kit.srgb(colour)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Specular"].default_value = 0.25
    bsdf.inputs["Emission"].default_value = kit.srgb(colour)
    bsdf.inputs["Emission Strength"].default_value = glow
    bsdf.inputs["Alpha"].default_value = alpha
    nt.links.new(bsdf.outputs["BSDF"], out.inputs["Surface"])
    m.blend_method = "BLEND" if alpha < 1 else "OPAQUE"
    m.line_color = kit.srgb(darker(colour))
    return m


def setup_scene(size):
    sc = bpy.context.scene
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = SAMPLES
    sc.cycles.use_denoising = False
    sc.cycles.use_adaptive_sampling = False
    sc.cycles.seed = 7
    sc.cycles.max_bounces = 4
    sc.cycles.diffuse_bounces = 2
    sc.cycles.glossy_bounces = 1
    sc.cycles.transmission_bounces = 2
    sc.cycles.transparent_max_bounces = 12
    sc.cycles.pixel_filter_width = 1.2
    sc.render.resolution_x = sc.render.resolution_y = size
    sc.render.resolution_percentage = 100
    sc.render.film_transparent = True
    sc.render.image_settings.file_format = "PNG"
    sc.render.image_settings.color_mode = "RGBA"
    sc.render.image_settings.compression = 90
    sc.view_settings.view_transform = "Standard"
    sc.view_settings.look = "None"
    sc.render.threads_mode = "FIXED"
    sc.render.threads = 8

    world = bpy.data.worlds.new("sky")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = kit.srgb("#F2F6FF")
    bg.inputs["Strength"].default_value = 0.75
    sc.world = world

    sun = bpy.data.lights.new("key", "SUN")
    sun.energy = 2.6
    sun.angle = math.radians(5)
    key = bpy.data.objects.new("key", sun)
    key.rotation_euler = (math.radians(50), math.radians(-20), math.radians(-35))
    sc.collection.objects.link(key)

    cam_data = bpy.data.cameras.new("cam")
    cam_data.type = "ORTHO"
    cam = bpy.data.objects.new("cam", cam_data)
    sc.collection.objects.link(cam)
    sc.camera = cam
    return cam


def model_points():
    dg = bpy.context.evaluated_depsgraph_get()
    pts = []
    for o in kit.root().children:
        if o.type != "MESH" or o.hide_render:
            continue
        ev = o.evaluated_get(dg)
        m = ev.matrix_world
        pts.extend(m @ v.co for v in ev.data.vertices)
    return pts


def centre_model():
    """Moves the model so that it turns about the middle of its bounding box."""
    pts = model_points()
    cx = (min(p.x for p in pts) + max(p.x for p in pts)) / 2
    cy = (min(p.y for p in pts) + max(p.y for p in pts)) / 2
    for o in kit.root().children:
        o.location.x -= cx
        o.location.y -= cy
    bpy.context.view_layer.update()


def frame_camera(cam, margin=1.06, elevation=ELEVATION):
    """Fits the orthographic camera around everything the turn can show."""
    centre_model()
    pts = model_points()
    rad = max(math.hypot(p.x, p.y) for p in pts)
    zmin = min(p.z for p in pts)
    zmax = max(p.z for p in pts)
    e = math.radians(elevation)
    # extent on screen: horizontally rad; vertically the projection of the cylinder
    half_h = (zmax - zmin) / 2 * math.cos(e) + rad * math.sin(e)
    zc = (zmin + zmax) / 2
    half = max(rad, half_h) * margin
    cam.data.ortho_scale = 2 * half
    d = 20.0
    cam.location = (0, -d * math.cos(e), zc + d * math.sin(e))
    cam.rotation_euler = (math.radians(90 - elevation), 0, 0)
    cam.data.clip_end = 100


def setup_lines(hl_collection):
    sc = bpy.context.scene
    sc.render.use_freestyle = True
    sc.render.line_thickness_mode = "ABSOLUTE"
    sc.render.line_thickness = 1.0
    vl = sc.view_layers[0]
    fs = vl.freestyle_settings
    fs.crease_angle = math.radians(120)
    for ls in list(fs.linesets):
        fs.linesets.remove(ls)
    size = sc.render.resolution_x

    base = fs.linesets.new("outline")
    base.select_by_visibility = True
    base.visibility = "VISIBLE"
    base.select_by_edge_types = True
    base.select_silhouette = True
    base.select_border = True
    base.select_crease = False
    base.select_external_contour = True
    st = base.linestyle
    st.color = kit.srgb("#2B3A55")[:3]
    st.thickness = 1.6 * size / 480
    st.thickness_position = "INSIDE"
    cm = st.color_modifiers.new("own tone", "MATERIAL")
    cm.material_attribute = "LINE"
    cm.blend = "MIX"
    cm.influence = 1.0

    glow = fs.linesets.new("highlight")
    glow.select_by_visibility = True
    glow.visibility = "VISIBLE"
    glow.qi_start = 0
    glow.qi_end = 2
    glow.select_by_edge_types = True
    glow.select_silhouette = True
    glow.select_border = True
    glow.select_external_contour = True
    glow.select_by_collection = True
    glow.collection = hl_collection
    gs = bpy.data.linestyles.new("sun")
    gs.color = kit.srgb(SUN_DARK)[:3]
    gs.thickness = 6.0 * size / 480
    gs.thickness_position = "CENTER"
    gs.alpha = 1.0
    glow.linestyle = gs


def assign(organ, part, hl_collection):
    """Colours every part: the highlighted one bright, the others pale (all in own colours for the whole)."""
    for o in list(hl_collection.objects):
        hl_collection.objects.unlink(o)
    ghosts = set(organ.get("ghost", {}).get(part, ())) if part else set()
    for o in kit.root().children:
        if o.type != "MESH" or "part" not in o:
            continue
        p = o["part"]
        colour = organ["colours"][p]
        key = f"{p}|{part}"
        if part is None:
            m = material("full-" + key, colour, alpha=organ.get("alpha", {}).get(p, 1.0))
        elif p in organ.get("aliases", {}).get(part, (part,)):
            a = organ.get("alpha", {}).get(p, 1.0)
            m = material("hl-" + key, colour, alpha=min(1.0, a + 0.45) if a < 1 else 1.0, glow=0.3)
            hl_collection.objects.link(o)
        elif p in ghosts:
            m = material("ghost-" + key, mix(colour, "#F4F7FB", 0.55),
                         alpha=min(0.28, organ.get("alpha", {}).get(p, 1.0) / 2))
        else:
            m = material("pale-" + key, mix(colour, "#F4F7FB", 0.72), alpha=organ.get("alpha", {}).get(p, 1.0))
        o.data.materials.clear()
        o.data.materials.append(m)
        o.active_material = m


def angle(frame, frames, motion, yaw0):
    if motion == "swing":
        return yaw0 + (frame - 9) * 7.5
    return yaw0 + (frame - 1) * 360.0 / frames


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    out_dir, size, organ_name = argv[0], int(argv[1]), argv[2]
    entries = [e.split(":") for e in argv[3:]]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    cam = setup_scene(size)
    organ = organs.ORGANS[organ_name]
    organ["build"]()
    r = kit.root()
    hl = bpy.data.collections.new("highlight")
    bpy.context.scene.collection.children.link(hl)
    # every part object is linked to the scene collection as well; the highlight collection only tags them
    frame_camera(cam, organ.get("margin", 1.04), organ.get("elevation", ELEVATION))
    setup_lines(hl)
    sc = bpy.context.scene
    for cls, part, frames, motion in entries:
        part = None if part == "-" else part
        assign(organ, part, hl)
        d = os.path.join(out_dir, cls)
        os.makedirs(d, exist_ok=True)
        for f in range(1, int(frames) + 1):
            r.rotation_euler = (0, 0, math.radians(angle(f, int(frames), motion, organ.get("yaw0", 0.0))))
            sc.render.filepath = os.path.join(d, f"{f:02d}.png")
            bpy.ops.render.render(write_still=True)
        print("rendered", cls, flush=True)


main()
