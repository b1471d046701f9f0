"""The program's tables as the art tools read them, straight from the C++ sources, so that art and
code cannot drift apart: the main stage's sections (screen/sections.cpp), the pages
(pages/page_table.cpp) and the quizzes (quiz/quiz_tables.cpp). The panels' table is read by
panels.py. Each reader checks the shape it expects and stops the build on anything else, so a
change of a table's layout is seen here rather than as missing art.
"""

import re

SECTIONS = "screen/sections.cpp"
PAGES = "pages/page_table.cpp"
QUIZZES = "quiz/quiz_tables.cpp"

# The theme of each topic of sections.cpp.
TOPIC_THEMES = {"SenseOrgans": "ai", "Circulation": "pd"}


def _read(root, rel):
    return (root / rel).read_text(encoding="utf-8")


def sections(root):
    """The sections in timeline order: [dict(label, kind, topic)]."""
    rows = re.findall(r'\{\.label = "(\w+)", \.kind = (\w+), \.topic = (\w+)\}', _read(root, SECTIONS))
    kinds = [k for _, k, _ in rows]
    if kinds[:3] != ["Home", "Menu", "Menu"] or kinds.count("SubScreen") != len(rows) - 3:
        raise SystemExit(f"{SECTIONS}: expected home, two menus and the sub-screens, read {rows}")
    return [dict(label=label, kind=kind, topic=topic) for label, kind, topic in rows]


def _rows(text, first):
    """The rows of a table of designated initializers whose rows start with the field `first`: one dict
    of its quoted fields (name: text) per row, with the rest of the row's source under "_source"."""
    rows = []
    for block in text.split(f".{first} = ")[1:]:
        row = dict(re.findall(r'\.(\w+) = "([^"]*)"', f".{first} = " + block))
        row["_source"] = block
        rows.append(row)
    return rows


def pages(root):
    """The pages in table order: [dict(className, label, breadcrumb, textSource, card, travel)].

    card is the long card's class for the pages that scroll their own text (a diseaseCard row), else
    None; travel is that card's |recY| (0 without one). A page with a textSource shows a data.xml
    text on the shared info card instead.
    """
    rows = _rows(_read(root, PAGES), "className")
    for f in rows:
        card = re.search(r'\.card = diseaseCard\("(\w+)", (-?\d+), (-?\d+)\)', f.pop("_source"))
        f.setdefault("textSource", None)
        f["card"] = card.group(1) if card else None
        f["travel"] = -int(card.group(2)) if card else 0
        if not all(k in f for k in ("label", "breadcrumb")) or (card and f["textSource"]):
            raise SystemExit(f"{PAGES}: cannot read the row of {f['className']}")
    if len(rows) != 9:
        raise SystemExit(f"{PAGES}: expected nine pages, read {len(rows)}")
    return rows


def quizzes(root):
    """The quizzes: [dict(runnerClass, subScreen, questionName, questionClass, ...)]."""
    rows = _rows(_read(root, QUIZZES), "runnerClass")
    for f in rows:
        f.pop("_source")
        if not all(k in f for k in ("subScreen", "questionName", "questionClass")):
            raise SystemExit(f"{QUIZZES}: cannot read the row of {f['runnerClass']}")
    if len(rows) != 2:
        raise SystemExit(f"{QUIZZES}: expected two quizzes, read {len(rows)}")
    return rows
