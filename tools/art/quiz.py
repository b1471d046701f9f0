"""The artwork of the two quizzes: the quiz screens, their question clips and their buttons.

Called by build.py, whose drawing helpers it uses (passed in as `b`); writes assets/art/quiz/ and the
symbols of assets/library/quiz.xml. The question and answer texts come from
assets/content/questions.xml, which only these tools read.
"""

import shutil
import xml.etree.ElementTree as ET

import tables
from svg import Svg, circle, ellipse, path, place, rect, stroke_path

# The quiz screens' classes, their labels and the names and classes of their question clips are those
# of quiz/quiz_tables.cpp (read by tables.py); a quiz's theme is its topic's. questions.xml's quiz id
# of each quiz screen:
QUESTION_SETS = {"mcEvalAI": "AI", "mcEvalPD": "PD"}
LETTERS = "ABCD"

# ---- layout (stage px; the quiz screen and its question clips sit at the stage's origin) ----------
# Everything keeps clear of the top bar (y < 200) and of the drawer handle's strip (x < 126).
COL_X, COL_W = 130, 920             # the content column
CRUMB_Y, CRUMB_H = 226, 76           # breadcrumb and question indicator row
CRUMB_W = 690
IND_X, IND_W = COL_X + CRUMB_W + 20, COL_W - CRUMB_W - 20
CARD_Y, CARD_H = 326, 280            # the question card
Q_PAD = 40                           # question text inset: wrap = COL_W - 2 * Q_PAD (docs/layout.md)
Q_SIZE = 40
OPT_Y0, OPT_H, OPT_PITCH = 636, 124, 148
OPT_SIZE = 36
OPT_R = 36
BADGE_D = 80                         # the option letter's circle
OPT_TEXT_X = 20 + BADGE_D + 14       # answer text start inside an option
OPT_TEXT_W = 730                     # widest answer (docs/layout.md)
TICK_D = 56
FEED_Y, FEED_H = 1226, 104           # the answer's feedback strip
BTN_W, BTN_H = 560, 150              # check/next and finish buttons
CHAR_W, CHAR_H = 360, 480            # the characters' box (origin top-left, feet at the bottom)
CHAR_POS = (COL_X - 40, 1388)
BTN_POS = (COL_X + COL_W - BTN_W, 1560)
FINISH_Y = 1440                      # the finish button under the result card

# the runner's timeline
QUESTION_SECTION = 5                 # frames per question section: "soal1" 2-6 … "soal10" 47-51
RESULT_FROM, RESULT_TO = 52, 56      # "selesai"
# a question clip's timeline
WAIT_TO, CHECK_FRAME = 5, 10
ANSWER_FROM = {L: 11 + 5 * i for i, L in enumerate(LETTERS)}  # "jawabA" 11-15 … "jawabD" 26-30


def rounded(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} A{r} {r} 0 0 1 {x + w - r} {y + h} "
            f"H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def glow_ring(x, y, w, h, r, colour):
    """The sun glow around a face, drawn only outside it, so what lies under the face stays clear."""
    return [path(rounded(x - d, y - d, w + 2 * d, h + 2 * d, r + d) + rounded(x, y, w, h, r), fill=colour,
                 opacity=o, fill_rule="evenodd") for d, o in ((13, 0.22), (9, 0.4), (5, 0.95))]


def questions(root):
    """{quiz id: [(question, [answer A … D], key) for clips 1 … 10]} from questions.xml."""
    doc = ET.parse(root / "assets" / "content" / "questions.xml").getroot()
    out = {}
    for quiz in doc.findall("KUIS"):
        rows = {}
        for soal in quiz.findall("SOAL"):
            answers = {j.get("id"): j.text.strip() for j in soal.findall("JAWAB")}
            rows[int(soal.get("id"))] = (" ".join(soal.find("TANYA").text.split()),
                                         [answers[L] for L in LETTERS], soal.find("KUNCI").text.strip())
        out[quiz.get("id")] = [rows[n] for n in range(1, 11)]
    return out


def build(b):
    shutil.rmtree(b.ART / "quiz", ignore_errors=True)
    b.LIBRARY.setdefault("quiz", [])
    Art(b).all()


class Art:
    def __init__(self, b):
        self.b = b
        self.t = b.THEMES["quiz"]

    def sym(self, *a, **kw):
        return self.b.define("quiz", self.b.Sym(*a, **kw))

    def svg(self, rel, s):
        return self.b.write_svg("quiz/" + rel, s)

    def all(self):
        self.option()
        self.check_button()
        self.finish_button()
        card = self.question_card()
        face = self.option_face()
        feedback = {ok: self.feedback_strip(ok) for ok in (True, False)}
        topics = {s["label"]: s["topic"] for s in tables.sections(self.b.ROOT)}
        for q in tables.quizzes(self.b.ROOT):
            runner, name, cls = q["runnerClass"], q["questionName"], q["questionClass"]
            for n, row in enumerate(questions(self.b.ROOT)[QUESTION_SETS[runner]], 1):
                self.question(cls + str(n), row, card, face, feedback)
            self.runner(runner, tables.TOPIC_THEMES[topics[q["subScreen"]]], name, cls, q["breadcrumb"])

    # ---- the answer option: "uncheck", "check", "correct" --------------------------------------
    # The option is drawn over its answer: the white face, the letter and the text lie below it in the
    # question clip, so a press anywhere on the answer lands on the option. Its looks are an outline,
    # a light tint and the round mark at the right end.

    def option(self):
        b, t, ok = self.b, self.t, self.b.THEMES["ok"]
        M = b.MARGIN
        w, h, r = COL_W, OPT_H, OPT_R
        sym = self.sym("mcrdoJawab", 3, "uncheck:1 check:2 correct:3", "1 2 3")
        lay = sym.layer("art")
        for i, st in enumerate(("uncheck", "check", "correct"), 1):
            s = Svg(w + 2 * M, h + 2 * M)
            if st == "correct":
                s.add(glow_ring(M, M, w, h, r, b.SUN))
            tint, edge, bw = {
                "uncheck": (None, t["soft"], 4),
                "check": ((t["base"], 0.14), t["base"], 8),
                "correct": ((ok["base"], 0.2), ok["base"], 8),
            }[st]
            cx, cy = M + 20 + BADGE_D / 2, M + h / 2
            if tint:  # over the answer, not over its letter
                hole = (f"M{cx - BADGE_D / 2} {cy} A{BADGE_D / 2} {BADGE_D / 2} 0 1 0 {cx + BADGE_D / 2} {cy} "
                        f"A{BADGE_D / 2} {BADGE_D / 2} 0 1 0 {cx - BADGE_D / 2} {cy} Z")
                s.add(path(rounded(M, M, w, h, r) + hole, fill=tint[0], opacity=tint[1], fill_rule="evenodd"))
            s.add(rect(M + bw / 2, M + bw / 2, w - bw, h - bw, r - bw / 2, fill="none", stroke=edge, stroke_width=bw))
            if st == "correct":
                s.add(circle(cx, cy, BADGE_D / 2 + 3, fill="none", stroke=ok["base"], stroke_width=7))
            tx, ty = M + w - 18 - TICK_D, M + (h - TICK_D) / 2
            mx, my = tx + TICK_D / 2, ty + TICK_D / 2
            if st == "uncheck":
                s.add(circle(mx, my, TICK_D / 2 - 3, fill=b.WHITE, stroke=t["soft"], stroke_width=5))
            elif st == "check":
                s.add(circle(mx, my, TICK_D / 2, fill=t["base"]), circle(mx, my, TICK_D / 5, fill=b.WHITE))
            else:
                s.add(circle(mx, my, TICK_D / 2, fill=ok["base"]),
                      place(b.icons.tick(b.WHITE, 14), tx + 4, ty + 4, TICK_D - 8))
            rel = self.svg(f"option-{st}.svg", s)
            lay.image(rel, w + 2 * M, h + 2 * M, frm=i, to=i, x=-M, y=-M)

    def option_face(self):
        """What lies under an option: its white face with a shadow and the letter's circle."""
        b, t = self.b, self.t
        M = b.MARGIN
        w, h, r = COL_W, OPT_H, OPT_R
        s = Svg(w + 2 * M, h + 2 * M)
        s.add(rect(M, M + b.SHADOW, w, h, r, fill=t["soft"]))
        s.add(rect(M, M, w, h, r, fill=b.WHITE))
        cx, cy = M + 20 + BADGE_D / 2, M + h / 2
        s.add(circle(cx, cy + 4, BADGE_D / 2, fill=b.INK, opacity=0.18), circle(cx, cy, BADGE_D / 2, fill=t["base"]))
        return self.svg("option-face.svg", s)

    # ---- the check/next button: five looks ---------------------------------------------------

    def check_button(self):
        b = self.b
        M = b.MARGIN
        looks = [  # label, theme, face look, caption, icon
            ("periksaDis", "quiz", "dis", "Periksa", b.icons.tick),
            ("periksaUp", "quiz", "up", "Periksa", b.icons.tick),
            ("periksaDown", "quiz", "down", "Periksa", b.icons.tick),
            ("lanjutUp", "ok", "up", "Lanjut", b.icons.chevron),
            ("lanjutDown", "ok", "down", "Lanjut", b.icons.chevron),
        ]
        sym = self.sym("mcbtnPeriksa", len(looks), " ".join(f"{lab}:{i}" for i, (lab, *_r) in enumerate(looks, 1)),
                       " ".join(str(i) for i in range(1, len(looks) + 1)))
        art, cap = sym.layer("art"), sym.layer("caption")
        d = 104
        for i, (label, theme, look, caption, icon) in enumerate(looks, 1):
            col = b.GREY_TEXT if look == "dis" else b.THEMES[theme]["base"]
            face = b.face_svg(BTN_W, BTN_H, 48, theme, look, "solid", icon(col), icon_d=d, icon_pad=22)
            rel = self.svg(f"periksa-{label}.svg", face)
            art.image(rel, BTN_W + 2 * M, BTN_H + 2 * M, frm=i, to=i, x=-M, y=-M)
            dy = b.PRESS if look == "down" else 0
            tx = 22 + d + 10
            cap.text(caption, b.READ_BOLD, 60, b.caption_color(theme, look, "solid"), tx,
                     b.caption_top(b.READ_BOLD, 60, BTN_H / 2) + dy, BTN_W - tx - 30, name="capt", frm=i, to=i)

    def finish_button(self):
        b = self.b
        M = b.MARGIN
        sym = self.sym("mcbtnSelesai", 2, "up:1 down:2", "1 2")
        art, cap = sym.layer("art"), sym.layer("caption")
        d = 104
        for i, look in enumerate(("up", "down"), 1):
            face = b.face_svg(BTN_W, BTN_H, 48, "quiz", look, "solid", b.icons.back_arrow(self.t["base"]), icon_d=d,
                              icon_pad=22)
            rel = self.svg(f"selesai-{look}.svg", face)
            art.image(rel, BTN_W + 2 * M, BTN_H + 2 * M, frm=i, to=i, x=-M, y=-M)
            dy = b.PRESS if look == "down" else 0
            tx = 22 + d + 10
            cap.text("Selesai", b.READ_BOLD, 60, b.WHITE, tx, b.caption_top(b.READ_BOLD, 60, BTN_H / 2) + dy,
                     BTN_W - tx - 30, name="capt", frm=i, to=i)

    # ---- question clips ----------------------------------------------------------------------

    def question_card(self):
        b, t = self.b, self.t
        M = b.MARGIN
        s = Svg(COL_W + 2 * M, CARD_H + 2 * M)
        s.add(rect(M, M + 14, COL_W, CARD_H, 48, fill=t["soft"]))
        s.add(rect(M, M, COL_W, CARD_H, 48, fill=b.WHITE))
        s.add(rect(M, M, 18, CARD_H, 9, fill=t["base"]))
        s.add(rect(M + 9, M, 14, CARD_H, 0, fill=b.WHITE))
        # a big soft question mark at the card's right end, under the text
        qx, qy = M + COL_W - 150, M + 40
        s.add(stroke_path(f"M{qx} {qy + 60} C{qx} {qy} {qx + 100} {qy} {qx + 100} {qy + 60} "
                          f"C{qx + 100} {qy + 100} {qx + 50} {qy + 100} {qx + 50} {qy + 140}", t["light"], 26))
        s.add(circle(qx + 50, qy + 190, 16, fill=t["light"]))
        return self.svg("question-card.svg", s)

    def feedback_strip(self, right):
        b = self.b
        M = b.MARGIN
        t = b.THEMES["ok" if right else "home"]
        s = Svg(COL_W + 2 * M, FEED_H + 2 * M)
        s.add(rect(M, M + 8, COL_W, FEED_H, FEED_H / 2, fill=t["soft"]))
        s.add(rect(M, M, COL_W, FEED_H, FEED_H / 2, fill=t["light"]))
        cx, cy, rr = M + FEED_H / 2, M + FEED_H / 2, 34
        s.add(circle(cx, cy, rr, fill=t["base"]))
        if right:
            s.add(place(b.icons.tick(b.WHITE, 14), cx - 28, cy - 28, 56))
        else:
            s.add(place(stroke_path("M50 24 L50 58", b.WHITE, 14) + circle(50, 78, 8, fill=b.WHITE), cx - 28, cy - 28,
                        56))
        return self.svg(f"feedback-{'right' if right else 'wrong'}.svg", s)

    def question(self, cls, row, card, face, feedback):
        b, t = self.b, self.t
        M = b.MARGIN
        text, answers, key = row
        sym = self.sym(cls, 30, " ".join([f"cek:{CHECK_FRAME}"] + [f"jawab{L}:{ANSWER_FROM[L]}" for L in LETTERS]))
        enter = lambda x, y: b.hold(1, {"x": x, "y": y + 40, "alpha": 0.01}) + \
            b.tween(1, {"x": x, "y": y + 40, "alpha": 0.01}, WAIT_TO, {"x": x, "y": y, "alpha": 1})
        art = sym.layer("card")
        art.image(card, COL_W + 2 * M, CARD_H + 2 * M, keys=enter(COL_X - M, CARD_Y - M))
        # the question stands in the middle of its card, however many lines it takes
        qh = b.pages.text_height(b.READ_BOLD, Q_SIZE, text, COL_W - 2 * Q_PAD)
        art.text(text, b.READ_BOLD, Q_SIZE, b.INK, 0, 0, COL_W - 2 * Q_PAD, h=3 * b.line_height(b.READ_BOLD, Q_SIZE),
                 align="left", wrap=True, keys=enter(COL_X + Q_PAD, CARD_Y + max(Q_PAD - 10, (CARD_H - qh) / 2)))
        faces, words, opts = sym.layer("faces"), sym.layer("answers"), sym.layer("options")
        for i, L in enumerate(LETTERS):
            y = OPT_Y0 + i * OPT_PITCH
            faces.image(face, COL_W + 2 * M, OPT_H + 2 * M, keys=enter(COL_X - M, y - M))
            opts.place("mcrdoJawab", name=f"rdoJawab{L}", keys=enter(COL_X, y))
            words.text(L, b.READ_BOLD, 44, b.WHITE, 0, 0, BADGE_D,
                       keys=enter(COL_X + 20, b.caption_top(b.READ_BOLD, 44, y + OPT_H / 2)))
            words.text(answers[i], b.READ, OPT_SIZE, b.INK, 0, 0, OPT_TEXT_W, align="left",
                       keys=enter(COL_X + OPT_TEXT_X, b.caption_top(b.READ, OPT_SIZE, y + OPT_H / 2)))
        # what the check shows under the options: praise on the key's section, the right letter on the others
        fb = sym.layer("feedback")
        for L in LETTERS:
            f0 = ANSWER_FROM[L]
            right = L == key
            pop = b.tween(f0, {"y": FEED_Y - M + 30, "alpha": 0.01}, f0 + 3, {"y": FEED_Y - M, "alpha": 1})
            fb.image(feedback[right], COL_W + 2 * M, FEED_H + 2 * M, frm=f0, to=f0 + 4, x=COL_X - M, keys=pop)
            words_ = "Hebat, jawabanmu benar!" if right else f"Belum tepat. Jawaban yang benar: {key}"
            ink = b.THEMES["ok" if right else "home"]["ink"]
            ty = b.caption_top(b.READ_BOLD, 40, FEED_Y + FEED_H / 2)
            fb.text(words_, b.READ_BOLD, 40, ink, COL_X + FEED_H, 0, COL_W - FEED_H - 30, align="left", frm=f0,
                    to=f0 + 4, keys=b.tween(f0, {"y": ty + 30, "alpha": 0.01}, f0 + 3, {"y": ty, "alpha": 1}))

    # ---- the quiz screen ---------------------------------------------------------------------

    def runner(self, cls, theme, name, qcls, crumb):
        b, t = self.b, self.t
        M = b.MARGIN
        tt = b.THEMES[theme]
        labels = [f"soal{n}:{2 + QUESTION_SECTION * (n - 1)}" for n in range(1, 11)] + [f"selesai:{RESULT_FROM}"]
        sym = self.sym(cls, RESULT_TO, " ".join(labels))
        last_question = 1 + QUESTION_SECTION * 10

        top = sym.layer("top")
        # the breadcrumb in the style of every screen's (pages.crumb); the runner writes it at set-up
        b.pages.crumb(top, theme, [crumb], COL_X + 34, b.caption_top(b.READ_BOLD, 36, CRUMB_Y + CRUMB_H / 2),
                      CRUMB_W - 60, b.line_height(b.READ_BOLD, 36))
        top.image(self.pill("indicator.svg", IND_W, CRUMB_H, t["base"], t["dark"]), IND_W + 2 * M, CRUMB_H + 2 * M,
                  x=IND_X - M, y=CRUMB_Y - M)
        top.text("", b.READ_BOLD, 44, b.WHITE, IND_X, b.caption_top(b.READ_BOLD, 44, CRUMB_Y + CRUMB_H / 2), IND_W,
                 name="txtIndikator")

        qs = sym.layer("questions")
        for n in range(1, 11):
            f0 = 2 + QUESTION_SECTION * (n - 1)
            qs.place(qcls + str(n), name=name + str(n), frm=f0, to=f0 + QUESTION_SECTION - 1)

        bottom = sym.layer("bottom")
        bottom.place("mcCharCloseSerius", name="charEval", frm=1, to=last_question, x=CHAR_POS[0], y=CHAR_POS[1])
        bottom.place("mcbtnPeriksa", name="btnPeriksa", frm=1, to=last_question, x=BTN_POS[0], y=BTN_POS[1])

        self.result(sym, theme)

    def pill(self, rel, w, h, fill, edge):
        M = self.b.MARGIN
        s = Svg(w + 2 * M, h + 2 * M)
        s.add(rect(M, M + 6, w, h, h / 2, fill=edge, opacity=0.7))
        s.add(rect(M, M, w, h, h / 2, fill=fill))
        return self.svg(rel, s)

    def result(self, sym, theme):
        b, t = self.b, self.t
        M = b.MARGIN
        f0, f1 = RESULT_FROM, RESULT_TO
        lay = sym.layer("result")
        cy, ch = 340, 940
        medal = (250, 520, 222)      # centre x, y on the card, radius (the score's place fixes the centre)
        stand = (690, 800)           # where the character's feet meet the card
        k = 1.1                      # the character a little larger than its box
        s = Svg(COL_W + 2 * M, ch + 2 * M)
        s.add(rect(M, M + 14, COL_W, ch, 56, fill=t["soft"]))
        s.add(rect(M, M, COL_W, ch, 56, fill=b.WHITE))
        s.add(rect(M, M, COL_W, 150, 56, fill=s.linear([(0, t["top"]), (100, t["base"])])))
        s.add(rect(M, M + 100, COL_W, 50, 0, fill=t["base"]))
        s.add(b.gloss(s, M, M, COL_W, 150, 56))
        # a soft halo for the character to stand in, and sparkles round the medal
        s.add(circle(M + stand[0], M + stand[1] - 240, 205, fill=t["pale"]))
        for dx, dy, rr in ((-170, -300, 16), (190, -330, 12), (160, -40, 10)):
            s.add(b.icons.star(M + stand[0] + dx, M + stand[1] + dy, rr, b.SUN))
        mx, my, mr = M + medal[0], M + medal[1], medal[2]
        s.add(circle(mx, my + 12, mr, fill=t["dark"]), circle(mx, my, mr, fill=t["base"]),
              circle(mx, my, mr - 26, fill=b.WHITE), circle(mx, my, mr - 40, fill=t["pale"]))
        for dx, dy, r in ((-190, -160, 14), (175, -185, 10), (-205, 150, 9), (200, 140, 12)):
            s.add(circle(mx + dx, my + dy, r, fill=t["soft"]))
        s.add(ellipse(M + stand[0], M + stand[1], 180, 26, fill=b.INK, opacity=0.1))
        s.add(rect(M + 60, M + 830, COL_W - 120, 6, 3, fill=t["light"]))
        rel = self.svg("result-card.svg", s)
        fade = b.tween(f0, {"y": cy - M + 60, "alpha": 0.01}, f0 + 4, {"y": cy - M, "alpha": 1})
        lay.image(rel, COL_W + 2 * M, ch + 2 * M, frm=f0, to=f1, x=COL_X - M, keys=fade)

        def on_card(y, extra=None):
            return b.tween(f0, {"y": cy + y + 60, "alpha": 0.01, **(extra or {})}, f0 + 4,
                           {"y": cy + y, "alpha": 1, **(extra or {})})

        lay.text("Latihan Selesai!", b.DISPLAY, 72, b.WHITE, COL_X, 0, COL_W, frm=f0, to=f1,
                 keys=on_card(b.caption_top(b.DISPLAY, 72, 75)))
        lay.text("Nilaimu", b.READ_BOLD, 52, t["ink"], COL_X + medal[0] - 200, 0, 400, frm=f0, to=f1,
                 keys=on_card(b.caption_top(b.READ_BOLD, 52, medal[1] - 100)))
        lay.text("", b.DISPLAY, 150, t["dark"], COL_X + medal[0] - 170, 0, 340, frm=f0, to=f1, name="txtNilai",
                 keys=on_card(b.caption_top(b.DISPLAY, 150, medal[1] + 40)))
        chars = sym.layer("characters")
        for cname, ccls in (("charHappy", "mcCharCloseHappy"), ("charSad", "mcCharCloseSad")):
            chars.place(ccls, name=cname, frm=f0, to=f1, x=COL_X + stand[0] - CHAR_W * k / 2,
                        keys=on_card(stand[1] - CHAR_H * k + 10, {"scale": k}))
        lay.text("Terima kasih sudah berlatih!", b.READ_BOLD, 40, b.INK_SOFT, COL_X + 40, 0, COL_W - 80,
                 frm=f0, to=f1, keys=on_card(b.caption_top(b.READ_BOLD, 40, 885)))
        sym.layer("finish").place("mcbtnSelesai", name="btnSelesai", frm=f0, to=f1, x=(b.W - BTN_W) / 2,
                                 y=FINISH_Y)
