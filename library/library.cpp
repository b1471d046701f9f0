#include "library/library.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <pugixml.hpp>
#if defined(__unix__)
#include <sys/stat.h>
#endif

#include "engine/format.h"
#include "engine/files.h"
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
    m += what;
    // One line whatever the library holds: control characters (a name with "&#10;") are shown escaped.
    std::string out;
    for (unsigned char c : m) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        } else out += char(c);
    }
    return out;
}

namespace {

// What the library may hold. Anything beyond is a mistake in the data, refused at load rather than
// left to overflow, exhaust memory or recurse without end when the lesson starts.
struct Range {
    double lo, hi;
};
constexpr Range kCoordinate{-100000, 100000};  // x and y of placements, keys and masks
constexpr Range kScale{-100, 100};
constexpr Range kAlpha{0, 1};
constexpr Range kSide{0, 16384};  // widths and heights of boxes and masks
constexpr Range kTextSize{1, 1000};
constexpr int kMaxFrames = 10000;
constexpr int kMaxNesting = 32;          // symbols placed inside symbols, the outermost counted
constexpr long kMaxObjects = 100000;     // objects one instance can hold over all its frames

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
        // Plain decimals (nearly every value) take the quick parse; anything it does not take whole
        // (hex, a leading '+' or space, out of range) is read as before.
        const char* last = s + std::strlen(s);
        auto r = std::from_chars(s, last, out);
        if (r.ec == std::errc() && r.ptr == last) return true;
        char* end = nullptr;
        out = std::strtod(s, &end);
        return end && *end == '\0';
    }
    static std::string span(Range r) { return formatNumber(r.lo) + ".." + formatNumber(r.hi); }
    static bool integer(const std::string& s, int& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
    // Reads an optional numeric attribute; a present one that is malformed, not finite or outside its
    // range is a fault.
    bool attr(const Source& src, const pugi::xml_node& n, const char* name, double& out, const std::string& sym,
              const std::string& inst, Range range) {
        return attr(src, n, n.attribute(name), name, out, sym, inst, range);
    }
    bool attr(const Source& src, const pugi::xml_node& n, pugi::xml_attribute a, const char* name, double& out,
              const std::string& sym, const std::string& inst, Range range) {
        if (!a) return true;
        double v = 0;
        if (!number(a.value(), v))
            return fail(src, n, sym, inst, std::string("attribute '") + name + "' is not a number: '" + a.value() + "'");
        if (!std::isfinite(v) || v < range.lo || v > range.hi)
            return fail(src, n, sym, inst,
                        std::string("attribute '") + name + "' = '" + a.value() + "' is not a number within " + span(range));
        out = v;
        return true;
    }
    // The four sides of a <mask>.
    bool mask(const Source& src, const pugi::xml_node& m, Rect& r, const std::string& sym, const std::string& inst) {
        return attr(src, m, "x", r.x, sym, inst, kCoordinate) && attr(src, m, "y", r.y, sym, inst, kCoordinate) &&
               attr(src, m, "w", r.w, sym, inst, kSide) && attr(src, m, "h", r.h, sym, inst, kSide);
    }
    // The placement values of a placement's own attributes or of one of its keys.
    bool placementValues(const Source& src, const pugi::xml_node& n, Keyframe& k, const std::string& sym,
                         const std::string& inst) {
        // One pass over the node's attributes finds the six (the first of a name, as a lookup by name
        // would); they are then checked in their fixed order, so the first fault stays the same.
        enum { X, Y, Scale, ScaleX, ScaleY, Alpha, Count };
        static const char* const names[Count] = {"x", "y", "scale", "scaleX", "scaleY", "alpha"};
        pugi::xml_attribute found[Count];
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            int i = an[0] == 'x' && !an[1] ? X
                    : an[0] == 'y' && !an[1] ? Y
                    : std::strcmp(an, "scale") == 0 ? Scale
                    : std::strcmp(an, "scaleX") == 0 ? ScaleX
                    : std::strcmp(an, "scaleY") == 0 ? ScaleY
                    : std::strcmp(an, "alpha") == 0 ? Alpha
                                                     : Count;
            if (i < Count && !found[i]) found[i] = a;
        }
        double scale = std::nan("");
        if (!attr(src, n, found[X], names[X], k.x, sym, inst, kCoordinate) ||
            !attr(src, n, found[Y], names[Y], k.y, sym, inst, kCoordinate) ||
            !attr(src, n, found[Scale], names[Scale], scale, sym, inst, kScale))
            return false;
        if (!std::isnan(scale)) k.scaleX = k.scaleY = scale;
        return attr(src, n, found[ScaleX], names[ScaleX], k.scaleX, sym, inst, kScale) &&
               attr(src, n, found[ScaleY], names[ScaleY], k.scaleY, sym, inst, kScale) &&
               attr(src, n, found[Alpha], names[Alpha], k.alpha, sym, inst, kAlpha);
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

// What one symbol places: the symbols (with where each is placed) and how many other objects.
struct Placed {
    const Source* src;
    pugi::xml_node node;
    std::string symbol;
    std::string instance;
};
struct Contents {
    const Source* src = nullptr;
    pugi::xml_node node;
    std::vector<Placed> symbols;
    long others = 0;
};

std::string chainText(const std::vector<const std::string*>& chain) {
    auto join = [&](size_t from, size_t to) {
        std::string out;
        for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : " > ") + *chain[i];
        return out;
    };
    if (chain.size() <= 8) return join(0, chain.size());
    return join(0, 3) + " > ... > " + join(chain.size() - 3, chain.size()) + " (" + std::to_string(chain.size() - 1) +
           " placements)";
}

// Refuses symbols that place themselves through others, nest deeper than kMaxNesting, or whose one
// instance would hold more than kMaxObjects objects. The walk keeps its own stack, so a chain of any
// length is checked without recursing.
bool checkNesting(Loader& L, const std::vector<std::string>& order, const std::map<std::string, Contents>& contents) {
    enum class State { New, Open, Done };
    std::map<std::string, State> state;
    std::map<std::string, int> depth;
    std::map<std::string, long> objects;
    struct Step {
        const std::string* cls;
        size_t next;
    };
    for (const std::string& start : order) {
        if (state[start] != State::New) continue;
        state[start] = State::Open;
        std::vector<Step> stack{{&start, 0}};
        while (!stack.empty()) {
            const std::string& cls = *stack.back().cls;
            const Contents& c = contents.at(cls);
            if (stack.back().next < c.symbols.size()) {
                const Placed& pl = c.symbols[stack.back().next++];
                State& st = state[pl.symbol];
                if (st == State::Open) {
                    std::vector<const std::string*> chain;
                    auto from = std::find_if(stack.begin(), stack.end(), [&](const Step& s) { return *s.cls == pl.symbol; });
                    for (auto it = from; it != stack.end(); ++it) chain.push_back(it->cls);
                    chain.push_back(&pl.symbol);
                    return L.fail(*pl.src, pl.node, cls, pl.instance,
                                  "placing '" + pl.symbol + "' makes a cycle: " + chainText(chain));
                }
                if (st == State::New) {
                    st = State::Open;
                    stack.push_back({&pl.symbol, 0});
                }
                continue;
            }
            int d = 1;
            long n = 1 + c.others;
            const Placed* deepest = nullptr;
            for (const Placed& pl : c.symbols) {
                if (1 + depth[pl.symbol] > d) {
                    d = 1 + depth[pl.symbol];
                    deepest = &pl;
                }
                n = std::min(kMaxObjects + 1, n + objects[pl.symbol]);
            }
            if (d > kMaxNesting)
                return L.fail(*deepest->src, deepest->node, cls, deepest->instance,
                              "placing '" + deepest->symbol + "' nests symbols " + std::to_string(d) +
                                  " levels deep, more than " + std::to_string(kMaxNesting));
            if (n > kMaxObjects)
                return L.fail(*c.src, c.node, cls, "",
                              "one instance would hold more than " + std::to_string(kMaxObjects) + " objects");
            depth[cls] = d;
            objects[cls] = n;
            state[cls] = State::Done;
            stack.pop_back();
        }
    }
    return true;
}

// Whether a regular file is there; a name the system cannot look up (too long, say) is not one.
// The file is named by its normal name relative to the assets folder; on POSIX it is one stat of the
// joined text, without building and splitting a path for every art file.
bool isFileUnder(const fs::path& assets, const fs::path& rel) {
#if defined(__unix__)
    std::string full = assets.native();
    if (!full.empty() && full.back() != '/') full += '/';
    full += rel.native();
    struct stat st;
    return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#else
    std::error_code ec;
    return fs::is_regular_file(assets / rel, ec);
#endif
}

// A file named by the library, relative to the assets folder, in the normal form the program opens it
// by; nothing when the name is absolute or its ".." steps lead out of the folder. Links inside the
// folder are the folder's own layout and are followed.
std::optional<fs::path> insideAssets(const std::string& name, const fs::path& folder = {}) {
    // A plain relative name (no empty, "." or ".." step, no trailing '/') is already in normal form:
    // joined as text, it is what the general path below would give, without its cost.
    auto plain = [](const std::string& s) {
        if (s.empty() || s.front() == '/' || s.back() == '/') return false;
        for (size_t at = 0; at <= s.size();) {
            size_t end = s.find('/', at);
            if (end == std::string::npos) end = s.size();
            size_t len = end - at;
            if (len == 0 || (len == 1 && s[at] == '.') || (len == 2 && s[at] == '.' && s[at + 1] == '.')) return false;
            at = end + 1;
        }
        return true;
    };
    const std::string& base = folder.native();
    if (fs::path::preferred_separator == '/' && plain(name) && (base.empty() || plain(base))) return fs::path(base.empty() ? name : base + '/' + name);
    fs::path given(name);
    if (given.empty() || given.has_root_name() || given.has_root_directory()) return std::nullopt;
    fs::path rel = (folder / given).lexically_normal();
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel;
}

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
    std::map<std::string, Contents> contents;

    for (const auto& f : files) {
        auto src = std::make_unique<Source>();
        src->name = "library/" + f.filename().string();
        std::string why;
        if (!readAsset(f.string(), AssetKind::Library, &src->text, &why)) {
            fault = Fault{src->name, 0, "", "", "cannot read: " + why};
            return nullptr;
        }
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
        if (tl->frames < 1 || tl->frames > kMaxFrames) {
            L.fail(src, p.node, cls, "", "frames must lie within 1.." + std::to_string(kMaxFrames));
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
        Contents& placed = contents[cls];
        placed.src = &src;
        placed.node = p.node;
        for (pugi::xml_node layerNode : p.node.children("layer")) {
            if (tl->layers.size() >= size_t(kMaxLayers)) {
                L.fail(src, layerNode, cls, "", "more than " + std::to_string(kMaxLayers) + " layers");
                return nullptr;
            }
            Layer layer;
            layer.name = layerNode.attribute("name").value();
            for (pugi::xml_node n : layerNode.children()) {
                if (n.type() != pugi::node_element) continue;
                std::string kind = n.name();
                Placement pl;
                pl.name = n.attribute("name").value();
                if (layer.placements.size() >= size_t(kMaxPlacementsPerLayer)) {
                    L.fail(src, n, cls, pl.name, "more than " + std::to_string(kMaxPlacementsPerLayer) + " placements on one layer");
                    return nullptr;
                }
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
                if (!L.placementValues(src, n, k, cls, pl.name)) return nullptr;
                pl.keys.push_back(k);
                for (pugi::xml_node kn : n.children("key")) {
                    Keyframe nk = pl.keys.back();
                    if (!L.intAttr(src, kn, "frame", nk.frame, cls, pl.name)) return nullptr;
                    if (!L.placementValues(src, kn, nk, cls, pl.name)) return nullptr;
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
                    if (!L.mask(src, m, r, cls, pl.name)) return nullptr;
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
                    if (!L.attr(src, n, "w", w, cls, pl.name, kSide) || !L.attr(src, n, "h", h, cls, pl.name, kSide)) return false;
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
                    placed.symbols.push_back({&src, n, symbol, pl.name});
                    make = [raw, symbol] { return std::unique_ptr<DisplayObject>(raw->make(symbol)); };
                    pl.placedTimeline = [raw, symbol] { return raw->timelineOf(symbol); };
                } else if (kind == "image") {
                    std::string file = n.attribute("src").value();
                    if (!box("image '" + file + "'")) return nullptr;
                    std::optional<fs::path> path = file.empty() ? fs::path() : insideAssets(file, "art");
                    if (!path) {
                        L.fail(src, n, cls, pl.name, "art file '" + file + "' lies outside the assets folder");
                        return nullptr;
                    }
                    if (file.empty() || !isFileUnder(assets, *path)) {
                        L.fail(src, n, cls, pl.name, "missing art file 'art/" + file + "'");
                        return nullptr;
                    }
                    make = [path = path->generic_string(), w, h] { return std::unique_ptr<DisplayObject>(new Image(path, w, h)); };
                    pl.art = path->generic_string();
                    pl.artWidth = w;
                    pl.artHeight = h;
                } else if (kind == "rect") {
                    uint32_t rgba = 0xffffffff;
                    if (!color(rgba) || !box("rect")) return nullptr;
                    make = [rgba, w, h] { return std::unique_ptr<DisplayObject>(new Fill(rgba, w, h)); };
                } else if (kind == "text") {
                    TextStyle style;
                    std::string font = n.attribute("font").value();
                    std::optional<fs::path> path = font.empty() ? fs::path() : insideAssets(font);
                    if (!path) {
                        L.fail(src, n, cls, pl.name, "font file '" + font + "' lies outside the assets folder");
                        return nullptr;
                    }
                    if (font.empty() || !isFileUnder(assets, *path)) {
                        L.fail(src, n, cls, pl.name, "missing font file '" + font + "'");
                        return nullptr;
                    }
                    style.font = path->generic_string();
                    if (!L.attr(src, n, "size", style.size, cls, pl.name, kTextSize) || !color(style.color)) return nullptr;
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
                if (kind != "place") ++placed.others;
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
            if (!L.mask(src, m, r, cls, "")) return nullptr;
            raw->masks_[cls] = r;
        }
        raw->symbols_[cls] = std::move(sym);
    }
    std::vector<std::string> order;
    for (const Pending& p : pending) order.push_back(p.cls);
    if (!checkNesting(L, order, contents)) return nullptr;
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
