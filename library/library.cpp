#include "library/library.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <pugixml.hpp>

#include "engine/graphics.h"

namespace jt::lib {
namespace fs = std::filesystem;

std::string Fault::message() const {
    std::string m = file;
    if (line > 0) m += ":" + std::to_string(line);
    m += ": ";
    if (!symbol.empty()) m += "symbol '" + symbol + "', ";
    if (!instance.empty()) m += "instance '" + instance + "', ";
    if (m.size() >= 2 && m.compare(m.size() - 2, 2, ", ") == 0) m.replace(m.size() - 2, 2, ": ");
    return m + what;
}

namespace {

// One library file as read, for line numbers.
struct Source {
    std::string name;  // relative to assets
    std::string text;
    pugi::xml_document doc;

    int lineOf(const pugi::xml_node& n) const {
        auto off = n.offset_debug();
        if (off < 0) return 0;
        return 1 + int(std::count(text.begin(), text.begin() + std::min<ptrdiff_t>(off, ptrdiff_t(text.size())), '\n'));
    }
};

struct Loader {
    const fs::path& assets;
    const Registry& registry;
    Fault& fault;
    bool failed = false;

    bool fail(const Source& src, const pugi::xml_node& n, const std::string& symbol, const std::string& instance,
              const std::string& what) {
        if (!failed) fault = Fault{src.name, src.lineOf(n), symbol, instance, what};
        failed = true;
        return false;
    }

    static bool number(const char* s, double& out) {
        if (!s || !*s) return false;
        char* end = nullptr;
        out = std::strtod(s, &end);
        return end && *end == '\0';
    }
    static bool integer(const std::string& s, int& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
    // Reads an optional numeric attribute; a present but malformed one is a fault.
    bool attr(const Source& src, const pugi::xml_node& n, const char* name, double& out, const std::string& sym,
              const std::string& inst) {
        pugi::xml_attribute a = n.attribute(name);
        if (!a) return true;
        if (!number(a.value(), out))
            return fail(src, n, sym, inst, std::string("attribute '") + name + "' is not a number: '" + a.value() + "'");
        return true;
    }
    bool intAttr(const Source& src, const pugi::xml_node& n, const char* name, int& out, const std::string& sym,
                 const std::string& inst) {
        pugi::xml_attribute a = n.attribute(name);
        if (!a) return true;
        if (!integer(a.value(), out))
            return fail(src, n, sym, inst, std::string("attribute '") + name + "' is not a whole number: '" + a.value() + "'");
        return true;
    }
    static bool parseColor(const std::string& s, uint32_t& out) {
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        uint32_t v = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + uint32_t(d);
        }
        out = s.size() == 7 ? (v << 8) | 0xff : v;
        return true;
    }
};

std::string trimmed(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

}  // namespace

std::unique_ptr<Library> Library::load(const fs::path& assets, const Registry& registry, Fault& fault) {
    fault = {};
    Loader L{assets, registry, fault};
    std::unique_ptr<Library> lib(new Library());

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assets / "library", ec))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    if (ec || files.empty()) {
        fault = Fault{"library/", 0, "", "", "no library files found under " + (assets / "library").string()};
        return nullptr;
    }
    std::sort(files.begin(), files.end());

    std::vector<std::unique_ptr<Source>> sources;
    struct Pending {
        const Source* src;
        pugi::xml_node node;
        std::string cls;
    };
    std::vector<Pending> pending;
    std::map<std::string, const Pending*> byClass;

    for (const auto& f : files) {
        auto src = std::make_unique<Source>();
        src->name = "library/" + f.filename().string();
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        src->text = ss.str();
        pugi::xml_parse_result r = src->doc.load_buffer(src->text.data(), src->text.size());
        if (!r) {
            int line = 1 + int(std::count(src->text.begin(), src->text.begin() + std::min<ptrdiff_t>(r.offset, ptrdiff_t(src->text.size())), '\n'));
            fault = Fault{src->name, line, "", "", std::string("malformed XML: ") + r.description()};
            return nullptr;
        }
        pugi::xml_node root = src->doc.child("library");
        if (!root) {
            fault = Fault{src->name, 1, "", "", "the document element must be <library>"};
            return nullptr;
        }
        sources.push_back(std::move(src));
        const Source* s = sources.back().get();
        for (pugi::xml_node sym : root.children("symbol")) pending.push_back({s, sym, sym.attribute("class").value()});
    }
    for (const Pending& p : pending) {
        if (p.cls.empty()) {
            L.fail(*p.src, p.node, "", "", "a symbol has no class name");
            return nullptr;
        }
        if (byClass.count(p.cls)) {
            L.fail(*p.src, p.node, p.cls, "", "the class is defined twice (first in " + byClass[p.cls]->src->name + ")");
            return nullptr;
        }
        byClass[p.cls] = &p;
    }

    Library* raw = lib.get();
    for (const Pending& p : pending) {
        const Source& src = *p.src;
        const std::string& cls = p.cls;
        auto tl = std::make_shared<Timeline>();
        if (!L.intAttr(src, p.node, "frames", tl->frames, cls, "")) return nullptr;
        if (tl->frames < 1) {
            L.fail(src, p.node, cls, "", "frames must be 1 or more");
            return nullptr;
        }
        std::istringstream labels(p.node.attribute("labels").value());
        for (std::string item; labels >> item;) {
            auto colon = item.rfind(':');
            int f = 0;
            if (colon == std::string::npos || !Loader::integer(item.substr(colon + 1), f)) {
                L.fail(src, p.node, cls, "", "label '" + item + "' is not of the form name:frame");
                return nullptr;
            }
            if (f < 1 || f > tl->frames) {
                L.fail(src, p.node, cls, "", "label '" + item.substr(0, colon) + "' lies outside frames 1.." + std::to_string(tl->frames));
                return nullptr;
            }
            tl->labels[item.substr(0, colon)] = f;
        }
        std::istringstream stops(p.node.attribute("stops").value());
        for (std::string item; stops >> item;) {
            int f = 0;
            if (!Loader::integer(item, f) || f < 1 || f > tl->frames) {
                L.fail(src, p.node, cls, "", "stop '" + item + "' is not a frame of 1.." + std::to_string(tl->frames));
                return nullptr;
            }
            tl->stops.insert(f);
        }
        if (std::string(p.node.attribute("root").value()) == "true") {
            if (!raw->root_.empty()) {
                L.fail(src, p.node, cls, "", "a second root symbol (the first is '" + raw->root_ + "')");
                return nullptr;
            }
            raw->root_ = cls;
        }

        std::set<std::string> names;
        for (pugi::xml_node layerNode : p.node.children("layer")) {
            Layer layer;
            layer.name = layerNode.attribute("name").value();
            for (pugi::xml_node n : layerNode.children()) {
                if (n.type() != pugi::node_element) continue;
                std::string kind = n.name();
                Placement pl;
                pl.name = n.attribute("name").value();
                pl.to = tl->frames;
                if (!L.intAttr(src, n, "from", pl.from, cls, pl.name) || !L.intAttr(src, n, "to", pl.to, cls, pl.name))
                    return nullptr;
                if (pl.from < 1 || pl.to > tl->frames || pl.from > pl.to) {
                    L.fail(src, n, cls, pl.name,
                           "span " + std::to_string(pl.from) + ".." + std::to_string(pl.to) + " lies outside frames 1.." +
                               std::to_string(tl->frames));
                    return nullptr;
                }
                Keyframe k{pl.from};
                double scale = 1;
                if (!L.attr(src, n, "x", k.x, cls, pl.name) || !L.attr(src, n, "y", k.y, cls, pl.name) ||
                    !L.attr(src, n, "scale", scale, cls, pl.name))
                    return nullptr;
                k.scaleX = k.scaleY = scale;
                if (!L.attr(src, n, "scaleX", k.scaleX, cls, pl.name) || !L.attr(src, n, "scaleY", k.scaleY, cls, pl.name) ||
                    !L.attr(src, n, "alpha", k.alpha, cls, pl.name))
                    return nullptr;
                pl.keys.push_back(k);
                for (pugi::xml_node kn : n.children("key")) {
                    Keyframe nk = pl.keys.back();
                    if (!L.intAttr(src, kn, "frame", nk.frame, cls, pl.name)) return nullptr;
                    double s = -1;
                    if (!L.attr(src, kn, "x", nk.x, cls, pl.name) || !L.attr(src, kn, "y", nk.y, cls, pl.name) ||
                        !L.attr(src, kn, "scale", s, cls, pl.name) || !L.attr(src, kn, "scaleX", nk.scaleX, cls, pl.name) ||
                        !L.attr(src, kn, "scaleY", nk.scaleY, cls, pl.name) || !L.attr(src, kn, "alpha", nk.alpha, cls, pl.name))
                        return nullptr;
                    if (s >= 0) nk.scaleX = nk.scaleY = s;
                    if (nk.frame <= pl.keys.back().frame || nk.frame > pl.to) {
                        L.fail(src, kn, cls, pl.name,
                               "key frame " + std::to_string(nk.frame) + " must follow the previous key and lie within " +
                                   std::to_string(pl.from) + ".." + std::to_string(pl.to));
                        return nullptr;
                    }
                    pl.keys.push_back(nk);
                }
                std::optional<Rect> mask;
                if (pugi::xml_node m = n.child("mask")) {
                    Rect r;
                    if (!L.attr(src, m, "x", r.x, cls, pl.name) || !L.attr(src, m, "y", r.y, cls, pl.name) ||
                        !L.attr(src, m, "w", r.w, cls, pl.name) || !L.attr(src, m, "h", r.h, cls, pl.name))
                        return nullptr;
                    mask = r;
                }
                std::string targetAttr = n.attribute("target").value();
                std::optional<bool> target;
                if (targetAttr == "true") target = true;
                if (targetAttr == "false") target = false;
                bool hidden = std::string(n.attribute("visible").value()) == "false";

                // The kind's own maker; the mask and the pointer choice apply to every kind alike.
                std::function<std::unique_ptr<DisplayObject>()> make;
                double w = 0, h = 0;
                auto box = [&](const std::string& what) {
                    if (!L.attr(src, n, "w", w, cls, pl.name) || !L.attr(src, n, "h", h, cls, pl.name)) return false;
                    if (w > 0 && h > 0) return true;
                    return L.fail(src, n, cls, pl.name, what + " needs a box: w and h above 0");
                };
                auto color = [&](uint32_t& out) {
                    std::string c = n.attribute("color").value();
                    if (c.empty() || Loader::parseColor(c, out)) return true;
                    return L.fail(src, n, cls, pl.name, "colour '" + c + "' is not #rrggbb or #rrggbbaa");
                };
                if (kind == "place") {
                    std::string symbol = n.attribute("symbol").value();
                    if (!byClass.count(symbol)) {
                        L.fail(src, n, cls, pl.name, "unknown symbol '" + symbol + "'");
                        return nullptr;
                    }
                    if (symbol == cls) {
                        L.fail(src, n, cls, pl.name, "a symbol cannot place itself");
                        return nullptr;
                    }
                    make = [raw, symbol] { return std::unique_ptr<DisplayObject>(raw->make(symbol)); };
                    pl.placedTimeline = [raw, symbol] { return raw->timelineOf(symbol); };
                } else if (kind == "image") {
                    std::string file = n.attribute("src").value();
                    if (!box("image '" + file + "'")) return nullptr;
                    if (file.empty() || !fs::is_regular_file(assets / "art" / file)) {
                        L.fail(src, n, cls, pl.name, "missing art file 'art/" + file + "'");
                        return nullptr;
                    }
                    make = [path = "art/" + file, w, h] { return std::unique_ptr<DisplayObject>(new Image(path, w, h)); };
                    pl.art = "art/" + file;
                    pl.artWidth = w;
                    pl.artHeight = h;
                } else if (kind == "rect") {
                    uint32_t rgba = 0xffffffff;
                    if (!color(rgba) || !box("rect")) return nullptr;
                    make = [rgba, w, h] { return std::unique_ptr<DisplayObject>(new Fill(rgba, w, h)); };
                } else if (kind == "text") {
                    TextStyle style;
                    style.font = n.attribute("font").value();
                    if (style.font.empty() || !fs::is_regular_file(assets / style.font)) {
                        L.fail(src, n, cls, pl.name, "missing font file '" + style.font + "'");
                        return nullptr;
                    }
                    if (!L.attr(src, n, "size", style.size, cls, pl.name) || !color(style.color)) return nullptr;
                    std::string align = n.attribute("align").value();
                    if (align == "center") style.align = Align::Center;
                    else if (align == "right") style.align = Align::Right;
                    else if (!align.empty() && align != "left") {
                        L.fail(src, n, cls, pl.name, "align '" + align + "' is not left, center or right");
                        return nullptr;
                    }
                    style.wrap = std::string(n.attribute("wrap").value()) != "false";
                    if (!box("text")) return nullptr;
                    make = [style, w, h, text = trimmed(n.text().get())] {
                        auto t = std::make_unique<TextField>(style, w, h);
                        t->setText(text);
                        return std::unique_ptr<DisplayObject>(std::move(t));
                    };
                } else {
                    L.fail(src, n, cls, pl.name, "unknown placement <" + kind + ">; use place, image, rect or text");
                    return nullptr;
                }
                pl.create = [make = std::move(make), mask, target, hidden] {
                    std::unique_ptr<DisplayObject> o = make();
                    if (o && mask) o->setMask(mask);
                    if (o && target) o->setPointerTarget(*target);
                    if (o && hidden) o->setVisible(false);
                    return o;
                };
                if (!pl.name.empty()) names.insert(pl.name);
                layer.placements.push_back(std::move(pl));
            }
            tl->layers.push_back(std::move(layer));
        }

        Symbol sym;
        sym.timeline = tl;
        sym.entry = registry.find(cls);
        if (sym.entry) {
            for (const std::string& need : sym.entry->needs)
                if (!names.count(need)) {
                    L.fail(src, p.node, cls, need, "missing instance that the class needs");
                    return nullptr;
                }
        }
        if (pugi::xml_node m = p.node.child("mask")) {
            Rect r;
            if (!L.attr(src, m, "x", r.x, cls, "") || !L.attr(src, m, "y", r.y, cls, "") || !L.attr(src, m, "w", r.w, cls, "") ||
                !L.attr(src, m, "h", r.h, cls, ""))
                return nullptr;
            raw->masks_[cls] = r;
        }
        raw->symbols_[cls] = std::move(sym);
    }
    if (raw->root_.empty()) {
        fault = Fault{sources.front()->name, 0, "", "", "no root symbol: mark the main stage's symbol with root=\"true\""};
        return nullptr;
    }
    return lib;
}

std::unique_ptr<Clip> Library::make(const std::string& className) const {
    auto it = symbols_.find(className);
    if (it == symbols_.end()) return nullptr;
    std::unique_ptr<Clip> c = it->second.entry ? it->second.entry->make() : std::make_unique<Clip>();
    c->setClassName(className);
    if (auto m = masks_.find(className); m != masks_.end()) c->setMask(m->second);
    c->build(it->second.timeline);
    c->bind();
    return c;
}

}  // namespace jt::lib
