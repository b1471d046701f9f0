"""The organ explorer panels' artwork: assets/library/panels.xml and assets/art/panels/.

Called from build.py's main() with that module, whose visual language (palette, faces, fonts,
caption placement) it shares. The panels' names, entries, models and characters, and where the
part list and its drawer stand, are the program's own tables as the build writes them (read by
tables.py), so art and code cannot drift apart.

Layout of a panel (stage pixels): breadcrumb under the top bar; the model above the title button;
the info card (x 176.5, y 880, a 728 x 500 window) below it; previous and next under the card with
the guide character beside them. The part list opens over the lower screen: a sheet whose header
(bgNavPart) rises with the list from behind the title button, the list seen through an 800 px window
that starts at maskNavPart's top.
"""

import shutil

import tables
from svg import Svg, circle, place, rect, stroke_path

BREAD_X, BREAD_Y, BREAD_W, BREAD_H = 150, 206, 890, 118    # the text box the program writes into
MODEL_SCALE = 0.68                                      # the 640 px box shown at 435.2 px
MODEL_X, MODEL_Y = 540 - 320 * MODEL_SCALE, 332         # centred, between breadcrumb and title
TITLE_X, TITLE_Y, TITLE_W, TITLE_H = 176.5, 774, 728, 90
CARD_X, CARD_Y = 176.5, 880
SCROLL_X, SCROLL_Y = 918, 1090
PN_Y, PN_W, PN_H = 1424, 170, 120
PREV_X, NEXT_X = 176, 366
CHAR_X, CHAR_Y = 700, 1424                              # 360 x 480 box, feet at 1904
ITEM_W, ITEM_H, ITEM_PITCH, LIST_PAD = 638, 88, 98, 10
SHEET_X, SHEET_W = 191, 698                            # the sheet: 30 px either side of the list
MASK_X = 181                                           # the window from maskNavPart's top
CUE_W, CUE_H = 132, 38                                 # the tabs that tell entries are out of sight
NEUTRAL_INK = "#5A6B85"

NEUTRAL_SOFT = "#C9D3E0"
SELECTED_FACE = "#FFF3CC"


def theme_of(b, p):
    """The theme of a panel's topic."""
    topics = {s["label"]: s["topic"] for s in b.tables.sections(b.ROOT)}
    return b.tables.TOPIC_THEMES[topics[p["label"]]]


def model_name(p, i):
    return p["modelPrefix"] + (str(i) if i else "")


def hide_last(layer):
    """Places the layer's latest child hidden (the program shows it when its entry is selected)."""
    item = layer.items[-1]
    tag = item[1:item.index(" ")]
    layer.items[-1] = item.replace(f"<{tag} ", f'<{tag} visible="false" ', 1)


def clip_last(layer, x, y, w, h):
    """Clips the layer's latest placement to a rectangle of its own coordinates."""
    item = layer.items[-1]
    assert item.endswith("/>"), item
    tag = item[1:item.index(" ")]
    layer.items[-1] = f'{item[:-2]}><mask x="{x}" y="{y}" w="{w}" h="{h}"/></{tag}>'


def build(b):
    """Writes the panels' art and library with the helpers of build.py (module b)."""
    # Where the program has the list (its x, and its closed y one slide below the open one), the
    # sheet's header and the window's marker stand while the list is shut, and the window's height.
    at = tables.panel_list(b.ROOT)
    LIST_X, LIST_CLOSED_Y = at["kListX"], at["kListOpenY"] + at["kListSlide"]
    BGNAV_CLOSED_Y, MASK_CLOSED_Y = at["kBgNavClosedY"], at["kMaskClosedY"]
    LIST_WINDOW_H = at["kListWindowH"]
    shutil.rmtree(b.ART / "panels", ignore_errors=True)
    syms = []

    def define(sym):
        syms.append(sym)
        return sym

    def shadowed_face(w, h, r, fill, shadow, border=None, dy=0, bw=4, glow=False):
        s = Svg(w + 2 * b.MARGIN, h + 2 * b.MARGIN)
        ox, oy = b.MARGIN, b.MARGIN
        if glow:
            s.add(b.glow(ox, oy + dy, w, h, r))
        s.add(rect(ox, oy + b.SHADOW, w, h, r, fill=shadow))
        s.add(rect(ox, oy + dy, w, h, r, fill=fill))
        if border:
            s.add(rect(ox + bw / 2, oy + dy + bw / 2, w - bw, h - bw, r - bw / 2, fill="none", stroke=border,
                       stroke_width=bw))
        return s

    # ---- the title button: white, ink caption, a sun badge with an up chevron (the list opens) ----
    sym = define(b.Sym("mcbtnTitlePart"))
    s = shadowed_face(TITLE_W, TITLE_H, 30, b.WHITE, b.INK, NEUTRAL_SOFT)
    s.body[0] = rect(b.MARGIN, b.MARGIN + b.SHADOW, TITLE_W, TITLE_H, 30, fill=b.INK, opacity=0.22)
    cx, cy = b.MARGIN + TITLE_W - 52, b.MARGIN + TITLE_H / 2
    s.add(circle(cx, cy, 30, fill=b.SUN))
    s.add(place(stroke_path("M26 60 L50 36 L74 60", b.INK, 13), cx - 22, cy - 24, 44))
    art = b.write_svg("panels/title.svg", s)
    sym.layer("art").image(art, TITLE_W + 2 * b.MARGIN, TITLE_H + 2 * b.MARGIN, x=-b.MARGIN, y=-b.MARGIN)
    size = 40  # the longest title, "Saluran Setengah Lingkaran", fits left of the badge
    sym.layer("caption").text("", b.READ_BOLD, size, b.INK, 24, b.caption_top(b.READ_BOLD, size, TITLE_H / 2),
                              TITLE_W - 108, name="captTitlePart")

    # ---- previous and next: sun-yellow faces with an ink arrow; grey when disabled ----
    for cls, slug, left, labels in (("mcbtnPrevPart", "prev", True, ("dis", "up", "down")),
                                    ("mcbtnNextPart", "next", False, ("up", "down", "dis"))):
        # The previous button is drawn disabled first, as it stands on the whole organ.
        sym = define(b.Sym(cls, 3, " ".join(f"{lab}:{i}" for i, lab in enumerate(labels, 1)), "1 2 3"))
        lay = sym.layer("art")
        for i, look in enumerate(labels, 1):
            rel = f"panels/{slug}-{look}.svg"
            dy = b.PRESS if look == "down" else 0
            if look == "dis":
                s = shadowed_face(PN_W, PN_H, 40, b.GREY_FACE, b.GREY_SHADOW)
                ink = b.GREY_TEXT
            else:
                s = shadowed_face(PN_W, PN_H, 40, b.SUN if look == "up" else b.SUN_DARK, b.SUN_DARK, dy=dy)
                ink = b.INK
            d = "M60 22 L32 50 L60 78" if left else "M40 22 L68 50 L40 78"
            s.add(place(stroke_path(d, ink, 14), b.MARGIN + PN_W / 2 - 40, b.MARGIN + dy + PN_H / 2 - 40, 80))
            b.write_svg(rel, s)
            lay.image(rel, PN_W + 2 * b.MARGIN, PN_H + 2 * b.MARGIN, frm=i, to=i, x=-b.MARGIN, y=-b.MARGIN)

    # ---- list buttons: "up" white, "down" (selected) sun-tinted with a sun border and glow ----
    sym = define(b.Sym("mcbtnNavPart", 2, "up:1 down:2", "1 2"))
    lay = sym.layer("art")
    for i, look in enumerate(("up", "down"), 1):
        if look == "up":
            s = shadowed_face(ITEM_W, ITEM_H, 28, b.WHITE, NEUTRAL_SOFT, NEUTRAL_SOFT)
            s.add(circle(b.MARGIN + 40, b.MARGIN + ITEM_H / 2, 12, fill=NEUTRAL_SOFT))
        else:
            s = shadowed_face(ITEM_W, ITEM_H, 28, SELECTED_FACE, b.SUN_DARK, b.SUN, bw=6, glow=True)
            s.add(circle(b.MARGIN + 40, b.MARGIN + ITEM_H / 2, 18, fill=b.SUN))
            s.add(place(stroke_path("M26 52 L44 70 L76 34", b.INK, 14), b.MARGIN + 26, b.MARGIN + ITEM_H / 2 - 14,
                        28))
        rel = b.write_svg(f"panels/item-{look}.svg", s)
        lay.image(rel, ITEM_W + 2 * b.MARGIN, ITEM_H + 2 * b.MARGIN, frm=i, to=i, x=-b.MARGIN, y=-b.MARGIN)
        if look == "up":
            # The buttons stand one pitch apart, closer than their drawings' margins, and a drawing is
            # hit over its whole box: clipped to its face and shadow (nothing drawn is lost), an
            # unselected button takes exactly the taps that land on it, never its neighbour's.
            clip_last(lay, b.MARGIN, b.MARGIN, ITEM_W, ITEM_PITCH)
    size = 38
    # One caption over both looks: the program writes it, and the two looks share its ink.
    sym.layer("caption").text("", b.READ_BOLD, size, b.INK, 76, b.caption_top(b.READ_BOLD, size, ITEM_H / 2),
                              ITEM_W - 100, align="left", name="captNavPart")

    # ---- the sheet's header, the window's marker and the catcher ----
    sym = define(b.Sym("mcBgNavPart"))
    s = Svg(SHEET_W, 80)
    s.add(rect(0, 0, SHEET_W, 80, 36, fill=b.WHITE))
    s.add(rect(SHEET_W / 2 - 44, 3, 88, 7, 3.5, fill=NEUTRAL_SOFT))
    sym.layer("art").image(b.write_svg("panels/sheet-top.svg", s), SHEET_W, 80)
    # Quiet tabs at the window's edges, shown by the panel while entries are out of sight there: one
    # over the header (entries above), one hanging under the window's cut (entries below). They lie
    # outside the window, so they never cover a list button.
    cues = sym.layer("cues")
    window_bottom = MASK_CLOSED_Y - BGNAV_CLOSED_Y + LIST_WINDOW_H
    for name, up in (("cueListUp", True), ("cueListDown", False)):
        s = Svg(CUE_W, CUE_H + 8)
        r = 22
        oy = 8 if up else 0
        if up:
            body = f"M0 {oy + CUE_H} L0 {oy + r} A{r} {r} 0 0 1 {r} {oy} L{CUE_W - r} {oy} A{r} {r} 0 0 1 {CUE_W} {oy + r} " \
                   f"L{CUE_W} {oy + CUE_H} Z"
        else:
            body = f"M0 0 L{CUE_W} 0 L{CUE_W} {CUE_H - r} A{r} {r} 0 0 1 {CUE_W - r} {CUE_H} L{r} {CUE_H} " \
                   f"A{r} {r} 0 0 1 0 {CUE_H - r} Z"
            s.add(f'<path d="{body}" fill="{b.INK}" opacity="0.16" transform="translate(0 6)"/>')
        s.add(f'<path d="{body}" fill="{b.WHITE}"/>')
        cx, cy, d = CUE_W / 2, oy + CUE_H / 2 + (2 if up else -3), -1 if up else 1
        s.add(stroke_path(f"M{cx - 14} {cy - 6 * d} L{cx} {cy + 6 * d} L{cx + 14} {cy - 6 * d}", NEUTRAL_INK, 6))
        rel = b.write_svg(f"panels/cue-{'up' if up else 'down'}.svg", s)
        cues.image(rel, CUE_W, CUE_H + 8, x=(SHEET_W - CUE_W) / 2, y=-CUE_H - 8 if up else window_bottom, name=name)
        hide_last(cues)
    sym = define(b.Sym("mcMaskNavPart"))
    sym.layer("art").rect("#00000000", 4, 4)
    sym = define(b.Sym("mcBgPart"))
    sym.layer("art").rect("#2B3A5573", b.W, b.H - b.TOP_BAR, y=b.TOP_BAR)

    panels = tables.panels(b.ROOT)
    for p in panels:
        n = len(p["entries"])
        # ---- the part list: its own sheet body behind its buttons ----
        sym = define(b.Sym(p["listClass"]))
        body_h = LIST_PAD * 2 + n * ITEM_PITCH - (ITEM_PITCH - ITEM_H)
        rel = f"panels/list-{n}.svg"
        if rel not in b.WRITTEN:
            s = Svg(SHEET_W, body_h + 30)
            s.add(rect(0, 10, SHEET_W, body_h + 16, 36, fill=b.INK, opacity=0.22))
            s.add(rect(0, 0, SHEET_W, body_h, 36, fill=b.WHITE))
            s.add(rect(0, 0, SHEET_W, 40, fill=b.WHITE))
            b.write_svg(rel, s)
        sym.layer("sheet").image(rel, SHEET_W, body_h + 30, x=SHEET_X - LIST_X, y=0)
        items = sym.layer("buttons")
        for i, e in enumerate(p["entries"]):
            items.place("mcbtnNavPart", name=p["buttonPrefix"] + str(i), x=0, y=LIST_PAD + i * ITEM_PITCH)

        # ---- the panel ----
        sym = define(b.Sym(p["panelClass"]))
        models = sym.layer("models")
        for i, e in enumerate(p["entries"]):
            # Only entry 0 is in view until the first selection.
            models.place(e["model"], name=model_name(p, i), x=MODEL_X, y=MODEL_Y, scale=MODEL_SCALE)
            if i:
                hide_last(models)
        chars = sym.layer("characters")
        for i, e in enumerate(p["entries"]):
            chars.place(e["character"], name=p["characterPrefix"] + str(i), x=CHAR_X, y=CHAR_Y)
            if i:
                hide_last(chars)
        # every crumb the panel writes, the first selection's own included, on one line of the box
        crumbs = [e["breadcrumb"] for e in p["entries"]] + ([p["firstBreadcrumb"]] if p.get("firstBreadcrumb") else [])
        b.pages.crumb(sym.layer("breadcrumb"), theme_of(b, p), crumbs, BREAD_X, BREAD_Y, BREAD_W, BREAD_H,
                      shown=p["entries"][0]["breadcrumb"])
        card = sym.layer("card")
        card.place("mcInfoPart", name="infoPart", x=CARD_X, y=CARD_Y)
        card.place("mcStatScroll", name="statScrollInfo", x=SCROLL_X, y=SCROLL_Y)
        ctl = sym.layer("controls")
        ctl.place("mcbtnPrevPart", name="btnPrevPart", x=PREV_X, y=PN_Y)
        ctl.place("mcbtnNextPart", name="btnNextPart", x=NEXT_X, y=PN_Y)
        drawer = sym.layer("drawer")
        drawer.place("mcBgPart", name="bgPart")
        hide_last(drawer)
        drawer.place("mcBgNavPart", name="bgNavPart", x=SHEET_X, y=BGNAV_CLOSED_Y)
        drawer.place(p["listClass"], name="navPartCont", x=LIST_X, y=LIST_CLOSED_Y)
        hide_last(drawer)
        drawer.place("mcMaskNavPart", name="maskNavPart", x=MASK_X, y=MASK_CLOSED_Y, target=False)
        sym.layer("title").place("mcbtnTitlePart", name="btnTitlePart", x=TITLE_X, y=TITLE_Y)

    b.LIB.mkdir(parents=True, exist_ok=True)
    body = "\n".join(s.xml() for s in syms)
    (b.LIB / "panels.xml").write_text(
        '<?xml version="1.0" encoding="utf-8"?>\n<!-- Generated by tools/art/panels.py; edit that, not this. -->\n'
        f"<library>\n{body}\n</library>\n", encoding="utf-8")
    return {p["panelClass"] for p in panels}
