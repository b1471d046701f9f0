"""Where a sentence stands in a text field, as the program draws the field.

The program draws a text field with SDL_ttf (TTF_RenderUTF8_Blended_Wrapped, unhinted, left aligned,
wrapped at the field's width). This module breaks a text into lines the same way, through the same
library (ctypes), and gives the boxes a range of the text covers, one per line, in the field's own
coordinates: x from the line's start, y = line number x the font's line skip, the height of one line.
"""

import ctypes
import ctypes.util
import os

_ttf = None
_fonts = {}
_DELIMITERS = " \t\r\n"


def _lib():
    global _ttf
    if _ttf is None:
        _ttf = ctypes.CDLL(ctypes.util.find_library("SDL2_ttf-2.0") or "libSDL2_ttf-2.0.so.0")
        _ttf.TTF_Init()
        _ttf.TTF_OpenFont.restype = ctypes.c_void_p
        _ttf.TTF_OpenFont.argtypes = [ctypes.c_char_p, ctypes.c_int]
        _ttf.TTF_SetFontHinting.argtypes = [ctypes.c_void_p, ctypes.c_int]
        _ttf.TTF_FontLineSkip.argtypes = [ctypes.c_void_p]
        _ttf.TTF_SizeUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int)]
        _ttf.TTF_MeasureUTF8.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    return _ttf


def _font(path, px):
    key = (path, px)
    if key not in _fonts:
        f = _lib().TTF_OpenFont(path.encode(), px)
        if not f:
            raise SystemExit("cannot open font " + path)
        _lib().TTF_SetFontHinting(f, 3)  # none, as the program's text renderer
        _fonts[key] = f
    return _fonts[key]


def _width(font, s):
    if not s:
        return 0
    w, h = ctypes.c_int(), ctypes.c_int()
    _lib().TTF_SizeUTF8(font, s.encode(), ctypes.byref(w), ctypes.byref(h))
    return w.value


def _fits(font, s, width):
    """How many characters of s fit in width pixels (SDL_ttf's own measure)."""
    extent, count = ctypes.c_int(), ctypes.c_int()
    _lib().TTF_MeasureUTF8(font, s.encode(), width, ctypes.byref(extent), ctypes.byref(count))
    return count.value


def lines(font, text, wrap):
    """The lines as SDL_ttf breaks them: [(start, end)] character offsets, end before trailing blanks."""
    out, i, n = [], 0, len(text)
    while True:
        start = i
        max_count = max(1, _fits(font, text[i:], wrap))
        count, saved, newline = 0, None, False
        while i < n:
            c = text[i]
            i += 1
            count += 1
            if c in _DELIMITERS:
                saved = i
                if c == "\n":
                    newline = True
                    break
            if count == max_count:
                break
        if saved is not None and i < n and not newline:
            i = saved
        end = i
        while end > start and text[end - 1] in _DELIMITERS:
            end -= 1
        out.append((start, end))
        if i >= n:
            return out


class Field:
    """A text field's style: font file (absolute), size in px, wrap width in px."""

    def __init__(self, font_path, size, wrap):
        self.font_path, self.size, self.wrap = font_path, int(round(size)), int(round(wrap))

    def boxes(self, text, begin, end):
        """Boxes (x, y, w, h) that the characters begin..end of text cover, one per line they touch."""
        font = _font(self.font_path, self.size)
        skip = _lib().TTF_FontLineSkip(font)
        out = []
        for row, (ls, le) in enumerate(lines(font, text, self.wrap)):
            b, e = max(begin, ls), min(end, le)
            if b >= e:
                continue
            x0 = _width(font, text[ls:b])
            x1 = _width(font, text[ls:e])
            out.append((x0, row * skip, x1 - x0, skip))
        return out


def field_from_library(assets, font, size, w):
    return Field(os.path.join(assets, font), float(size), float(w))
