#!/usr/bin/env python3
"""Looks at the generated artwork the way the program draws it, without the program.

It rasterises the SVGs with the same SDL_image and sets the texts with the same SDL_ttf (through
ctypes), so what it shows is what the pupil sees, apart from animation.

  python3 tools/art/preview.py sheet FILE.svg... -o sheet.png     SVGs side by side on a checkerboard
  python3 tools/art/preview.py render CLASS[@FRAME] [--at PATH=FRAME]... [--hide PATH]... -o out.png
        draws a symbol on a frame; PATH is a chain of instance names (btnSideNavAI.navSideCont);
        children show frame 1 unless --at says otherwise
  python3 tools/art/preview.py check    every text fits its box, every art file exists
"""

import argparse
import ctypes
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"


# ---- SDL through ctypes -------------------------------------------------------------------------

class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


class Color(ctypes.Structure):
    _fields_ = [("r", ctypes.c_uint8), ("g", ctypes.c_uint8), ("b", ctypes.c_uint8), ("a", ctypes.c_uint8)]


class Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int), ("h", ctypes.c_int),
                ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


SP = ctypes.POINTER(Surface)
sdl = ctypes.CDLL("libSDL2-2.0.so.0")
img = ctypes.CDLL("libSDL2_image-2.0.so.0")
ttf = ctypes.CDLL("libSDL2_ttf-2.0.so.0")
sdl.SDL_RWFromFile.restype = ctypes.c_void_p
sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
sdl.SDL_RWclose.argtypes = [ctypes.c_void_p]
sdl.SDL_CreateRGBSurfaceWithFormat.restype = SP
sdl.SDL_CreateRGBSurfaceWithFormat.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                               ctypes.c_uint32]
sdl.SDL_FillRect.argtypes = [SP, ctypes.POINTER(Rect), ctypes.c_uint32]
sdl.SDL_UpperBlit.argtypes = [SP, ctypes.POINTER(Rect), SP, ctypes.POINTER(Rect)]
sdl.SDL_UpperBlitScaled.argtypes = [SP, ctypes.POINTER(Rect), SP, ctypes.POINTER(Rect)]
sdl.SDL_SetSurfaceAlphaMod.argtypes = [SP, ctypes.c_uint8]
sdl.SDL_SetSurfaceBlendMode.argtypes = [SP, ctypes.c_int]
sdl.SDL_SetClipRect.argtypes = [SP, ctypes.POINTER(Rect)]
sdl.SDL_FreeSurface.argtypes = [SP]
img.IMG_LoadSizedSVG_RW.restype = SP
img.IMG_LoadSizedSVG_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
img.IMG_Load.restype = SP
img.IMG_Load.argtypes = [ctypes.c_char_p]
img.IMG_SavePNG.argtypes = [SP, ctypes.c_char_p]
ttf.TTF_Init()
ttf.TTF_OpenFont.restype = ctypes.c_void_p
ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
ttf.TTF_SizeUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
ttf.TTF_FontLineSkip.argtypes = [ctypes.c_void_p]
ttf.TTF_SetFontWrappedAlign.argtypes = [ctypes.c_void_p, ctypes.c_int]
ttf.TTF_RenderUTF8_Blended_Wrapped.restype = SP
ttf.TTF_RenderUTF8_Blended_Wrapped.argtypes = [ctypes.c_void_p, ctypes.c_char_p, Color, ctypes.c_uint32]
ARGB8888 = 0x16362004
BLEND = 1

_fonts = {}


def font(file, px):
    key = (file, px)
    if key not in _fonts:
        _fonts[key] = ttf.TTF_OpenFont(str(ASSETS / file).encode(), px)
    return _fonts[key]


def text_width(file, px, s):
    w, h = ctypes.c_int(), ctypes.c_int()
    ttf.TTF_SizeUTF8(font(file, px), s.encode(), ctypes.byref(w), ctypes.byref(h))
    return w.value


def new_surface(w, h, argb=0xFF000000):
    s = sdl.SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, ARGB8888)
    sdl.SDL_FillRect(s, None, argb)
    return s


def raster(path, w, h):
    full = ASSETS / "art" / path
    if full.suffix == ".svg":
        rw = sdl.SDL_RWFromFile(str(full).encode(), b"rb")
        s = img.IMG_LoadSizedSVG_RW(rw, w, h)
        sdl.SDL_RWclose(rw)
        return s
    return img.IMG_Load(str(full).encode())


def blit(src, dst, x, y, w=None, h=None, alpha=1.0):
    sdl.SDL_SetSurfaceBlendMode(src, BLEND)
    sdl.SDL_SetSurfaceAlphaMod(src, int(round(max(0.0, min(1.0, alpha)) * 255)))
    r = Rect(int(round(x)), int(round(y)), w or src.contents.w, h or src.contents.h)
    if w and (w != src.contents.w or h != src.contents.h):
        sdl.SDL_UpperBlitScaled(src, None, dst, ctypes.byref(r))
    else:
        sdl.SDL_UpperBlit(src, None, dst, ctypes.byref(r))


# ---- the library ---------------------------------------------------------------------------------

def load_library():
    symbols = {}
    for f in sorted((ASSETS / "library").glob("*.xml")):
        for s in ET.parse(f).getroot().findall("symbol"):
            symbols[s.get("class")] = (f.name, s)
    return symbols


def values_at(p, frame):
    """x, y, scaleX, scaleY, alpha of a placement on a frame, keys interpolated linearly."""
    def read(e, prev):
        v = dict(prev)
        for k in ("x", "y", "alpha"):
            if e.get(k) is not None:
                v[k] = float(e.get(k))
        if e.get("scale") is not None:
            v["sx"] = v["sy"] = float(e.get("scale"))
        if e.get("scaleX") is not None:
            v["sx"] = float(e.get("scaleX"))
        if e.get("scaleY") is not None:
            v["sy"] = float(e.get("scaleY"))
        return v

    start = int(p.get("from", 1))
    keys = [(start, read(p, {"x": 0.0, "y": 0.0, "sx": 1.0, "sy": 1.0, "alpha": 1.0}))]
    for k in p.findall("key"):
        keys.append((int(k.get("frame")), read(k, keys[-1][1])))
    if frame <= keys[0][0]:
        return keys[0][1]
    for (f0, v0), (f1, v1) in zip(keys, keys[1:]):
        if f0 <= frame <= f1:
            t = 0 if f1 == f0 else (frame - f0) / (f1 - f0)
            return {k: v0[k] + (v1[k] - v0[k]) * t for k in v0}
    return keys[-1][1]


def parse_color(c):
    c = c.lstrip("#")
    r, g_, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    a = int(c[6:8], 16) if len(c) == 8 else 255
    return r, g_, b, a


def draw_symbol(symbols, cls, frame, target, ox, oy, sx, sy, alpha, at, hide, path=""):
    _, sym = symbols[cls]
    for layer in sym.findall("layer"):
        for p in layer:
            if p.tag == "mask":
                continue
            if not (int(p.get("from", 1)) <= frame <= int(p.get("to", sym.get("frames", 1)))):
                continue
            name = p.get("name", "")
            child_path = f"{path}.{name}" if path else name
            if name and child_path in hide:
                continue
            v = values_at(p, frame)
            a = alpha * v["alpha"]
            if a <= 0:
                continue
            x, y = ox + sx * v["x"], oy + sy * v["y"]
            csx, csy = sx * v["sx"], sy * v["sy"]
            if p.tag == "place":
                f = at.get(child_path, 1)
                draw_symbol(symbols, p.get("symbol"), f, target, x, y, csx, csy, a, at, hide, child_path)
            elif p.tag == "image":
                w, h = int(round(float(p.get("w")) * csx)), int(round(float(p.get("h")) * csy))
                s = raster(p.get("src"), w, h)
                if s:
                    blit(s, target, x, y, w, h, a)
                    sdl.SDL_FreeSurface(s)
                else:
                    print(f"cannot draw {p.get('src')}", file=sys.stderr)
            elif p.tag == "text":
                px = int(round(float(p.get("size", 32)) * csy))
                f = font(p.get("font"), px)
                align = p.get("align", "left")
                ttf.TTF_SetFontWrappedAlign(f, {"left": 0, "center": 1, "right": 2}[align])
                r, g_, b, ca = parse_color(p.get("color", "#333333"))
                boxw = float(p.get("w")) * csx
                wrap = int(round(boxw)) if p.get("wrap", "true") != "false" else 0
                s = ttf.TTF_RenderUTF8_Blended_Wrapped(f, (p.text or "").encode(), Color(r, g_, b, 255), wrap)
                if s:
                    dx = (boxw - s.contents.w) / 2 if align == "center" else (boxw - s.contents.w if align == "right" else 0)
                    blit(s, target, x + dx, y, alpha=a * ca / 255)
                    sdl.SDL_FreeSurface(s)


def cmd_render(args):
    symbols = load_library()
    cls, _, frame = args.symbol.partition("@")
    at = {}
    for a in args.at or []:
        k, _, v = a.partition("=")
        at[k] = int(v)
    scale = args.scale
    target = new_surface(int(1080 * scale), int(1920 * scale), 0xFF303030)
    draw_symbol(symbols, cls, int(frame or 1), target, 0, 0, scale, scale, 1.0, at, set(args.hide or []))
    img.IMG_SavePNG(target, args.o.encode())


def cmd_sheet(args):
    files = args.files
    cell = args.cell
    cols = min(len(files), args.cols)
    rows = (len(files) + cols - 1) // cols
    target = new_surface(cols * cell, rows * cell, 0xFFFFFFFF)
    for i in range(cols * rows):
        for yy in range(0, cell, 20):
            for xx in range(0, cell, 20):
                if (xx // 20 + yy // 20) % 2:
                    r = Rect((i % cols) * cell + xx, (i // cols) * cell + yy, 20, 20)
                    sdl.SDL_FillRect(target, ctypes.byref(r), 0xFFE4E4E4)
    for i, f in enumerate(files):
        root = ET.parse(f).getroot()
        w, h = float(root.get("width")), float(root.get("height"))
        k = min(1.0, (cell - 10) / max(w, h))
        rel = os.path.relpath(Path(f).resolve(), ASSETS / "art")
        s = raster(rel, int(w * k), int(h * k))
        blit(s, target, (i % cols) * cell + 5, (i // cols) * cell + 5)
        sdl.SDL_FreeSurface(s)
    img.IMG_SavePNG(target, args.o.encode())


def wrapped(fontfile, px, text, width):
    """The lines of a wrapped text field: words go on a line while it stays within the width."""
    out = []
    for para in text.split("\n"):
        line = ""
        for word in para.split():
            wider = line + " " + word if line else word
            if line and text_width(fontfile, px, wider) > width:
                out.append(line)
                line = word
            else:
                line = wider
        out.append(line)
    return out


def cmd_check(_args):
    problems = 0
    for cls, (file, sym) in load_library().items():
        for e in sym.iter():
            if e.tag == "image" and not (ASSETS / "art" / e.get("src")).is_file():
                print(f"{file}: {cls}: missing art {e.get('src')}")
                problems += 1
            if e.tag != "text":
                continue
            px = int(round(float(e.get("size"))))
            f = font(e.get("font"), px)
            lines = (e.text or "").split("\n")
            widest = max(text_width(e.get("font"), px, ln) for ln in lines)
            boxw, boxh = float(e.get("w")), float(e.get("h"))
            if e.get("wrap", "true") == "false" and widest > boxw:
                print(f"{file}: {cls}: '{e.text}' is {widest} px wide in a {boxw:g} px box")
                problems += 1
            elif e.get("wrap") == "true":
                lines = wrapped(e.get("font"), px, e.text or "", boxw)
                if any(text_width(e.get("font"), px, w) > boxw for w in (e.text or "").split()):
                    print(f"{file}: {cls}: '{e.text}' has a word wider than its {boxw:g} px box")
                    problems += 1
            elif widest > boxw:
                print(f"{file}: {cls}: '{e.text}' wraps ({widest} px in {boxw:g} px)")
                problems += 1
            if len(lines) * ttf.TTF_FontLineSkip(f) > boxh + 1:
                print(f"{file}: {cls}: '{e.text}' is taller than its {boxh:g} px box")
                problems += 1
    print("all texts fit" if problems == 0 else f"{problems} problems")
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    r = sub.add_parser("render")
    r.add_argument("symbol")
    r.add_argument("--at", action="append")
    r.add_argument("--hide", action="append")
    r.add_argument("--scale", type=float, default=0.5)
    r.add_argument("-o", required=True)
    s = sub.add_parser("sheet")
    s.add_argument("files", nargs="+")
    s.add_argument("--cell", type=int, default=300)
    s.add_argument("--cols", type=int, default=6)
    s.add_argument("-o", required=True)
    sub.add_parser("check")
    args = ap.parse_args()
    sys.exit({"render": cmd_render, "sheet": cmd_sheet, "check": cmd_check}[args.cmd](args) or 0)


if __name__ == "__main__":
    main()
