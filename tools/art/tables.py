"""The program's tables as the art tools read them, so that art and code cannot drift apart.

The C++ tables are the one source. The build writes them as JSON, build/<preset>/lesson-tables.json
(the jelajah-tables program, app/lesson_tables.h), and this module reads that document: the main
stage's sections, the organ panels with their part list's placement, the pages and the quizzes. The
preset is ci unless JT_PRESET names another; JT_TABLES names the document itself. A missing or
unreadable document, or one of another format, stops the tool with one line saying what to do; each
reader also checks the shape it expects and stops on anything else.

Rebuild after changing a table (cmake --build --preset ci): the document is written by the build.
"""

import json
import os
from pathlib import Path

FORMAT = 1
NAME = "lesson-tables.json"

# The theme of each topic of the sections' table.
TOPIC_THEMES = {"SenseOrgans": "ai", "Circulation": "pd"}

_loaded = {}


def path(root):
    """Where the tables are read from."""
    if os.environ.get("JT_TABLES"):
        return Path(os.environ["JT_TABLES"])
    return Path(root) / "build" / os.environ.get("JT_PRESET", "ci") / NAME


def _stop(where, what):
    preset = os.environ.get("JT_PRESET", "ci")
    raise SystemExit(f"{where}: {what}; make it with: cmake --preset {preset} && "
                     f"cmake --build --preset {preset} --target lesson-tables")


def load(root):
    """Reads the document and checks every table in it: a tool calls this before it writes anything,
    so that tables missing or of another shape stop it with nothing changed."""
    doc = _document(root)
    sections(root), pages(root), quizzes(root), panels(root), panel_list(root)
    return doc


def _document(root):
    """The whole document, read once."""
    p = path(root)
    if p not in _loaded:
        try:
            doc = json.loads(p.read_text(encoding="utf-8"))
        except FileNotFoundError:
            _stop(p, "missing")
        except (OSError, UnicodeDecodeError, ValueError) as e:
            _stop(p, f"unreadable ({e})")
        if not isinstance(doc, dict) or doc.get("format") != FORMAT:
            _stop(p, f"not the format {FORMAT} this tool reads")
        _loaded[p] = doc
    return _loaded[p]


def _table(root, key, row):
    """The table `key`, each of its rows made by row(); stops on a table or row of another shape."""
    rows = _document(root).get(key)
    if not isinstance(rows, list):
        _stop(path(root), f"no table {key!r}")
    try:
        return [row(r) for r in rows]
    except (KeyError, TypeError, AttributeError) as e:
        _stop(path(root), f"a row of {key!r} is not of the expected shape ({e!r})")


def sections(root):
    """The sections in timeline order: [dict(label, kind, topic)]."""
    rows = _table(root, "sections", lambda s: dict(label=s["label"], kind=s["kind"], topic=s["topic"]))
    kinds = [s["kind"] for s in rows]
    if kinds[:3] != ["Home", "Menu", "Menu"] or kinds.count("SubScreen") != len(rows) - 3:
        raise SystemExit(f"{path(root)}: expected home, two menus and the sub-screens, read {rows}")
    return rows


def pages(root):
    """The pages in table order: [dict(className, label, breadcrumb, narrationField, narrationFile,
    textSource, card, travel)].

    card is the long card's class for the pages that scroll their own text, else None; travel is
    that card's |recY| (0 without one). A page with a textSource shows a data.xml text on the shared
    info card instead.
    """
    def row(r):
        own = r["card"] if r["card"] and not r["textSource"] else None
        return dict(className=r["className"], label=r["label"], breadcrumb=r["breadcrumb"],
                    narrationField=r["narrationField"], narrationFile=r["narrationFile"],
                    textSource=r["textSource"], card=own["cardClass"] if own else None,
                    travel=-own["recY"] if own else 0)

    rows = _table(root, "pages", row)
    if len(rows) != 9:
        raise SystemExit(f"{path(root)}: expected nine pages, read {len(rows)}")
    return rows


def quizzes(root):
    """The quizzes: [dict(runnerClass, subScreen, breadcrumb, questionName, questionClass, finishLabel,
    answerKey)]."""
    keys = ("runnerClass", "subScreen", "breadcrumb", "questionName", "questionClass", "finishLabel", "answerKey")
    rows = _table(root, "quizzes", lambda q: {k: q[k] for k in keys})
    if len(rows) != 2:
        raise SystemExit(f"{path(root)}: expected two quizzes, read {len(rows)}")
    return rows


def panels(root):
    """The organ panels: [dict(panelClass, label, listClass, buttonPrefix, modelPrefix, characterPrefix,
    narratorPrefix, firstSelection, firstBreadcrumb, listDrag, entries=[dict(source, breadcrumb, model,
    character)])]."""
    keys = ("panelClass", "label", "listClass", "buttonPrefix", "modelPrefix", "characterPrefix", "narratorPrefix",
            "firstSelection", "firstBreadcrumb", "listDrag")
    def row(p):
        entries = [dict(source=e["source"], breadcrumb=e["breadcrumb"], model=e["modelClass"],
                        character=e["characterClass"]) for e in p["entries"]]
        return {**{k: p[k] for k in keys}, "entries": entries}

    rows = _table(root, "panels", row)
    if len(rows) != 8 or any(not p["entries"] for p in rows):
        raise SystemExit(f"{path(root)}: expected eight panels with entries, read {len(rows)}")
    return rows


def panel_list(root):
    """Where the panels' part list and its drawer stand (stage pixels), under the program's names:
    kListX, kListOpenY, kListSlide, kBgNavClosedY, kMaskClosedY, kListWindowW, kListWindowH, ..."""
    place = _document(root).get("panelList")
    keys = ("kListX", "kListOpenY", "kListSlide", "kBgNavClosedY", "kMaskClosedY", "kListWindowH")
    if not isinstance(place, dict) or not all(isinstance(place.get(k), (int, float)) for k in keys):
        _stop(path(root), "no panelList with the part list's placement")
    return place
