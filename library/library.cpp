#include "library/library.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>
#if defined(__unix__)
#include <sys/stat.h>
#endif

#include "engine/files.h"
#include "engine/format.h"
#include "engine/graphics.h"

// The load reads the format's tables in their own functions, in this order; the first fault ends it:
//   1. sources: each file under library/ read once and parsed (readSources);
//   2. class names: every symbol named, none twice (indexClasses);
//   3. each symbol in file order (readSymbol): its header (frames, labels, stops, root), its layers,
//      each placement's common part (span, keys, mask, pointer, visibility) and its kind's own part
//      (readPlace, readImage, readRect, readText); then the check of the instances its class needs
//      and the symbol's mask;
//   4. the whole library: nesting and size (checkNesting), then the one root.
// Every element's attributes are read in one pass over them (Attrs); an art or font file is looked
// up once however many placements name it.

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

// [SECTION] limits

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
constexpr int kMaxNesting = 32;       // symbols placed inside symbols, the outermost counted
constexpr long kMaxObjects = 100000;  // objects one instance can hold over all its frames

// [SECTION] attributes

// Every attribute name of the format, over all its elements: those of <symbol>; of every placement
// (name: <layer> too); of placements and <key>; of <key>; the kinds' own (w, h: <mask> too).
// clang-format off
enum class A {
    Class, Frames, Labels, Stops, Root,
    Name, From, To, Target, Visible,
    X, Y, Scale, ScaleX, ScaleY, Alpha,
    Frame,
    Symbol, Src, W, H, Color, Font, Size, Align, Wrap,
    Count
};
// clang-format on

// Whether n, after its first character (already matched), is the rest of w.
[[gnu::always_inline]] inline bool rest(const char* n, const char* w) {
    for (++n, ++w; *w; ++n, ++w)
        if (*n != *w) return false;
    return *n == '\0';
}

A attributeId(const char* n) {
    auto is = [n](const char* w) { return rest(n, w); };
    switch (n[0]) {
        case 'x': return n[1] ? A::Count : A::X;
        case 'y': return n[1] ? A::Count : A::Y;
        case 'w': return !n[1] ? A::W : is("wrap") ? A::Wrap : A::Count;
        case 'h': return n[1] ? A::Count : A::H;
        case 'a': return is("alpha") ? A::Alpha : is("align") ? A::Align : A::Count;
        case 'c': return is("class") ? A::Class : is("color") ? A::Color : A::Count;
        case 'f':
            return is("from")     ? A::From
                   : is("frames") ? A::Frames
                   : is("frame")  ? A::Frame
                   : is("font")   ? A::Font
                                  : A::Count;
        case 'l': return is("labels") ? A::Labels : A::Count;
        case 'n': return is("name") ? A::Name : A::Count;
        case 'r': return is("root") ? A::Root : A::Count;
        case 's':
            switch (n[1]) {
                case 'c':
                    return is("scale") ? A::Scale : is("scaleX") ? A::ScaleX : is("scaleY") ? A::ScaleY : A::Count;
                case 't': return is("stops") ? A::Stops : A::Count;
                case 'y': return is("symbol") ? A::Symbol : A::Count;
                case 'r': return is("src") ? A::Src : A::Count;
                case 'i': return is("size") ? A::Size : A::Count;
                default: return A::Count;
            }
        case 't': return is("to") ? A::To : is("target") ? A::Target : A::Count;
        case 'v': return is("visible") ? A::Visible : A::Count;
        default: return A::Count;
    }
}

// The attributes of one element, found in one pass over them: the first of each name, as a lookup by
// name would find it.
struct Attrs {
    explicit Attrs(const pugi::xml_node& n) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            A id = attributeId(a.name());
            if (id != A::Count && !at[size_t(id)]) at[size_t(id)] = a.value();
        }
    }
    /// The value, null when absent.
    const char* operator[](A id) const { return at[size_t(id)]; }
    /// The value, "" when absent.
    const char* value(A id) const { return at[size_t(id)] ? at[size_t(id)] : ""; }
    static const char* nameOf(A id) {
        static const char* const names[] = {"class",  "frames", "labels",  "stops",  "root", "name",  "from",
                                            "to",     "target", "visible", "x",      "y",    "scale", "scaleX",
                                            "scaleY", "alpha",  "frame",   "symbol", "src",  "w",     "h",
                                            "color",  "font",   "size",    "align",  "wrap"};
        return names[size_t(id)];
    }
    const char* at[size_t(A::Count)] = {};
};

bool integer(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseColor(std::string_view s, uint32_t& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    out = s.size() == 7 ? (v << 8) | 0xff : v;
    return true;
}

std::string span(Range r) { return formatNumber(r.lo) + ".." + formatNumber(r.hi); }

std::string trimmed(std::string_view s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto b = std::find_if(s.begin(), s.end(), notSpace);
    auto e = std::find_if(s.rbegin(), std::make_reverse_iterator(b), notSpace).base();
    return std::string(b, e);
}

// [SECTION] files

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

// A file named by the library, relative to the assets folder, in the normal form the program opens it
// by ('/' between steps); nothing when the name is absolute or its ".." steps lead out of the folder.
// Links inside the folder are the folder's own layout and are followed.
std::optional<std::string> insideAssets(const std::string& name, std::string_view folder = {}) {
    // A plain relative name (no empty, "." or ".." step, no trailing '/') is already in normal form:
    // joined as text, it is what the general path below would give, without its cost.
    auto plain = [](std::string_view s) {
        if (s.empty() || s.front() == '/' || s.back() == '/' || s.find('\\') != std::string_view::npos) return false;
        for (size_t at = 0; at <= s.size();) {
            size_t end = s.find('/', at);
            if (end == std::string_view::npos) end = s.size();
            size_t len = end - at;
            if (len == 0 || (len == 1 && s[at] == '.') || (len == 2 && s[at] == '.' && s[at + 1] == '.')) return false;
            at = end + 1;
        }
        return true;
    };
    if (plain(name) && name.find(':') == std::string::npos) {
        if (folder.empty()) return name;
        std::string joined;
        joined.reserve(folder.size() + 1 + name.size());
        joined.append(folder).append(1, '/').append(name);
        return joined;
    }
    fs::path given(name);
    if (given.empty() || given.has_root_name() || given.has_root_directory()) return std::nullopt;
    fs::path rel = (fs::path(folder) / given).lexically_normal();
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel.generic_string();
}

// Whether regular files are there, each looked up once; a name the system cannot look up (too long,
// say) is not one.
class FileCheck {
public:
    explicit FileCheck(const fs::path& assets) {
#if defined(__unix__)
        prefix_ = assets.native();
        if (!prefix_.empty() && prefix_.back() != '/') prefix_ += '/';
#else
        assets_ = assets;
#endif
    }
    /// rel: a normal name relative to the assets folder.
    bool isFile(const std::string& rel) {
        auto [it, added] = known_.try_emplace(rel, false);
        if (added) it->second = lookUp(rel);
        return it->second;
    }

private:
    bool lookUp(const std::string& rel) {
#if defined(__unix__)
        // One stat of the joined text, without building and splitting a path for every art file; the
        // text is joined in one buffer kept for all of them.
        full_.assign(prefix_).append(rel);
        struct stat st;
        return ::stat(full_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#else
        std::error_code ec;
        return fs::is_regular_file(assets_ / fs::path(rel), ec);
#endif
    }
#if defined(__unix__)
    std::string prefix_;  // the assets folder's path and a '/'
    std::string full_;
#else
    fs::path assets_;
#endif
    std::unordered_map<std::string, bool> known_;
};

// [SECTION] the reader

// One symbol as found by the class-name pass.
struct SymbolNode {
    const Source* src;
    pugi::xml_node node;
    std::string cls;
};

// What one symbol places, for the nesting check: the symbols (with where each is placed) and how many
// other objects.
struct Placed {
    const Source* src;
    pugi::xml_node node;
    size_t symbol;  // index into the symbol nodes
    std::string instance;
};
struct Contents {
    std::vector<Placed> symbols;
    long others = 0;
};

// What every kind of placement applies to the object it makes: the mask, the pointer choice, hiding.
struct Common {
    std::optional<Rect> clip;
    std::optional<bool> target;
    bool hidden;

    std::unique_ptr<DisplayObject> apply(std::unique_ptr<DisplayObject> o) const {
        if (o && clip) o->setMask(clip);
        if (o && target) o->setPointerTarget(*target);
        if (o && hidden) o->setVisible(false);
        return o;
    }
};

// Where the reader stands, for messages.
struct Where {
    const Source& src;
    const std::string& cls;
};

}  // namespace

struct LibraryReader {
    LibraryReader(const fs::path& a, const Registry& r, Fault& f, Library& l)
        : assets(a), registry(r), fault(f), lib(l) {}

    const fs::path& assets;
    const Registry& registry;
    Fault& fault;
    Library& lib;
    std::map<std::string, Library::Symbol>& symbols = lib.symbols_;
    std::map<std::string, Rect>& masks = lib.masks_;
    std::string& root = lib.root_;

    std::vector<std::unique_ptr<Source>> sources;
    std::vector<SymbolNode> nodes;
    std::unordered_map<std::string_view, size_t> byClass;
    std::vector<Contents> contents;
    FileCheck files{assets};

    bool fail(const Source& src, const pugi::xml_node& n, const std::string& symbol, const std::string& instance,
              const std::string& what) {
        fault = Fault{src.name, src.lineOf(n), symbol, instance, what};
        return false;
    }
    bool fail(const Where& w, const pugi::xml_node& n, const std::string& instance, const std::string& what) {
        return fail(w.src, n, w.cls, instance, what);
    }

    // [SECTION] values

    // An optional number; a present one that is malformed, not finite or outside its range is a fault.
    bool number(const Where& w, const pugi::xml_node& n, const Attrs& at, A id, double& out, const std::string& inst,
                Range range) {
        const char* text = at[id];
        if (!text) return true;
        double v = 0;
        if (!*text || !parseNumber(text, v, NumberSyntax::C)) return notNumber(w, n, id, text, inst, nullptr);
        if (!std::isfinite(v) || v < range.lo || v > range.hi) return notNumber(w, n, id, text, inst, &range);
        out = v;
        return true;
    }
    // Kept out of the readers' way: most numbers are fine.
    [[gnu::noinline, gnu::cold]] bool notNumber(const Where& w, const pugi::xml_node& n, A id, const char* text,
                                                const std::string& inst, const Range* range) {
        if (!range)
            return fail(w, n, inst,
                        std::string("attribute '") + Attrs::nameOf(id) + "' is not a number: '" + text + "'");
        return fail(w, n, inst,
                    std::string("attribute '") + Attrs::nameOf(id) + "' = '" + text + "' is not a number within " +
                        span(*range));
    }
    bool wholeNumber(const Where& w, const pugi::xml_node& n, const Attrs& at, A id, int& out,
                     const std::string& inst) {
        const char* text = at[id];
        if (!text) return true;
        if (!integer(text, out))
            return fail(w, n, inst,
                        std::string("attribute '") + Attrs::nameOf(id) + "' is not a whole number: '" + text + "'");
        return true;
    }
    // The placement values of a placement's own attributes or of one of its keys.
    bool placementValues(const Where& w, const pugi::xml_node& n, const Attrs& at, Keyframe& k,
                         const std::string& inst) {
        double scale = std::nan("");
        if (!number(w, n, at, A::X, k.x, inst, kCoordinate) || !number(w, n, at, A::Y, k.y, inst, kCoordinate) ||
            !number(w, n, at, A::Scale, scale, inst, kScale))
            return false;
        if (!std::isnan(scale)) k.scaleX = k.scaleY = scale;
        return number(w, n, at, A::ScaleX, k.scaleX, inst, kScale) &&
               number(w, n, at, A::ScaleY, k.scaleY, inst, kScale) && number(w, n, at, A::Alpha, k.alpha, inst, kAlpha);
    }
    // The four sides of a <mask>.
    bool mask(const Where& w, const pugi::xml_node& m, Rect& r, const std::string& inst) {
        Attrs at(m);
        return number(w, m, at, A::X, r.x, inst, kCoordinate) && number(w, m, at, A::Y, r.y, inst, kCoordinate) &&
               number(w, m, at, A::W, r.w, inst, kSide) && number(w, m, at, A::H, r.h, inst, kSide);
    }
    // A box w x h above 0, for `what` ("rect", "text", or "image" and its file).
    bool box(const Where& w, const pugi::xml_node& n, const Attrs& at, double& bw, double& bh, const std::string& inst,
             const char* what, const char* file = nullptr) {
        if (!number(w, n, at, A::W, bw, inst, kSide) || !number(w, n, at, A::H, bh, inst, kSide)) return false;
        if (bw > 0 && bh > 0) return true;
        std::string named = file ? std::string(what) + " '" + file + "'" : std::string(what);
        return fail(w, n, inst, named + " needs a box: w and h above 0");
    }
    bool color(const Where& w, const pugi::xml_node& n, const Attrs& at, uint32_t& out, const std::string& inst) {
        const char* c = at.value(A::Color);
        if (!*c || parseColor(c, out)) return true;
        return fail(w, n, inst, std::string("colour '") + c + "' is not #rrggbb or #rrggbbaa");
    }

    // [SECTION] 1. sources

    bool readSources() {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(assets / "library", ec))
            if (e.path().extension() == ".xml") files.push_back(e.path());
        if (ec || files.empty()) {
            fault = Fault{"library/", 0, "", "", "no library files found under " + (assets / "library").string()};
            return false;
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            auto src = std::make_unique<Source>();
            src->name = "library/" + f.filename().string();
            std::string why;
            if (!readAsset(f.string(), AssetKind::Library, &src->text, &why)) {
                fault = Fault{src->name, 0, "", "", "cannot read: " + why};
                return false;
            }
            pugi::xml_parse_result r = src->doc.load_buffer(src->text.data(), src->text.size());
            if (!r) {
                int line =
                    1 + int(std::count(src->text.begin(),
                                       src->text.begin() + std::min<ptrdiff_t>(r.offset, ptrdiff_t(src->text.size())),
                                       '\n'));
                fault = Fault{src->name, line, "", "", std::string("malformed XML: ") + r.description()};
                return false;
            }
            pugi::xml_node libraryNode = src->doc.child("library");
            if (!libraryNode) {
                fault = Fault{src->name, 1, "", "", "the document element must be <library>"};
                return false;
            }
            for (pugi::xml_node sym : libraryNode.children("symbol"))
                nodes.push_back({src.get(), sym, sym.attribute("class").value()});
            sources.push_back(std::move(src));
        }
        return true;
    }

    // [SECTION] 2. class names

    bool indexClasses() {
        byClass.reserve(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SymbolNode& s = nodes[i];
            if (s.cls.empty()) return fail(*s.src, s.node, "", "", "a symbol has no class name");
            auto [it, added] = byClass.try_emplace(s.cls, i);
            if (!added)
                return fail(*s.src, s.node, s.cls, "",
                            "the class is defined twice (first in " + nodes[it->second].src->name + ")");
        }
        contents.resize(nodes.size());
        return true;
    }

    // [SECTION] 3. symbols

    bool readSymbol(size_t index) {
        const SymbolNode& s = nodes[index];
        const Where w{*s.src, s.cls};
        const Attrs at(s.node);
        auto tl = std::make_shared<Timeline>();
        if (!readHeader(w, s.node, at, *tl)) return false;
        for (pugi::xml_node layerNode : s.node.children("layer")) {
            if (tl->layers.size() >= size_t(kMaxLayers))
                return fail(w, layerNode, "", "more than " + std::to_string(kMaxLayers) + " layers");
            if (!readLayer(w, layerNode, *tl, contents[index])) return false;
        }
        Library::Symbol sym;
        sym.timeline = tl;
        sym.entry = registry.find(s.cls);
        if (sym.entry && !checkNeeds(w, s.node, *sym.entry, *tl)) return false;
        if (pugi::xml_node m = s.node.child("mask")) {
            Rect r;
            if (!mask(w, m, r, "")) return false;
            masks[s.cls] = r;
        }
        symbols[s.cls] = std::move(sym);
        return true;
    }

    // frames, labels, stops, root
    bool readHeader(const Where& w, const pugi::xml_node& n, const Attrs& at, Timeline& tl) {
        if (!wholeNumber(w, n, at, A::Frames, tl.frames, "")) return false;
        if (tl.frames < 1 || tl.frames > kMaxFrames)
            return fail(w, n, "", "frames must lie within 1.." + std::to_string(kMaxFrames));
        const std::string frames = std::to_string(tl.frames);
        bool ok = words(at.value(A::Labels), [&](std::string_view item) {
            auto colon = item.rfind(':');
            int f = 0;
            if (colon == std::string_view::npos || !integer(item.substr(colon + 1), f))
                return fail(w, n, "", "label '" + std::string(item) + "' is not of the form name:frame");
            if (f < 1 || f > tl.frames)
                return fail(w, n, "",
                            "label '" + std::string(item.substr(0, colon)) + "' lies outside frames 1.." + frames);
            tl.labels[std::string(item.substr(0, colon))] = f;
            return true;
        });
        ok = ok && words(at.value(A::Stops), [&](std::string_view item) {
                 int f = 0;
                 if (!integer(item, f) || f < 1 || f > tl.frames)
                     return fail(w, n, "", "stop '" + std::string(item) + "' is not a frame of 1.." + frames);
                 tl.stops.insert(f);
                 return true;
             });
        if (!ok) return false;
        if (std::strcmp(at.value(A::Root), "true") == 0) {
            if (!root.empty()) return fail(w, n, "", "a second root symbol (the first is '" + root + "')");
            root = w.cls;
        }
        return true;
    }

    // Calls each(word) for every blank-separated word, until one returns false.
    template <class F>
    static bool words(const char* text, F each) {
        std::string_view s(text);
        for (size_t i = 0; i < s.size();) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            size_t start = i;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i > start && !each(s.substr(start, i - start))) return false;
        }
        return true;
    }

    bool readLayer(const Where& w, const pugi::xml_node& layerNode, Timeline& tl, Contents& placed) {
        Layer layer;
        layer.name = layerNode.attribute("name").value();
        size_t count = 0;
        for (pugi::xml_node n = layerNode.first_child(); n; n = n.next_sibling())
            count += n.type() == pugi::node_element;
        layer.placements.reserve(std::min(count, size_t(kMaxPlacementsPerLayer)));
        for (pugi::xml_node n : layerNode.children()) {
            if (n.type() != pugi::node_element) continue;
            const Attrs at(n);
            if (layer.placements.size() >= size_t(kMaxPlacementsPerLayer))
                return fail(w, n, at.value(A::Name),
                            "more than " + std::to_string(kMaxPlacementsPerLayer) + " placements on one layer");
            // Read in its place: a fault ends the whole load, so a half-read placement is never used.
            Placement& pl = layer.placements.emplace_back();
            pl.name = at.value(A::Name);
            if (!readPlacement(w, n, at, tl, pl, placed)) return false;
        }
        tl.layers.push_back(std::move(layer));
        return true;
    }

    // What every kind has: the span, the keys, the mask, the pointer choice and visibility; then the
    // kind's own part, which gives the maker.
    bool readPlacement(const Where& w, const pugi::xml_node& n, const Attrs& at, const Timeline& tl, Placement& pl,
                       Contents& placed) {
        pl.to = tl.frames;
        if (!wholeNumber(w, n, at, A::From, pl.from, pl.name) || !wholeNumber(w, n, at, A::To, pl.to, pl.name))
            return false;
        if (pl.from < 1 || pl.to > tl.frames || pl.from > pl.to)
            return fail(w, n, pl.name,
                        "span " + std::to_string(pl.from) + ".." + std::to_string(pl.to) + " lies outside frames 1.." +
                            std::to_string(tl.frames));
        Keyframe k{pl.from};
        if (!placementValues(w, n, at, k, pl.name)) return false;
        pl.keys.push_back(k);
        for (pugi::xml_node kn : n.children("key"))
            if (!readKey(w, kn, pl)) return false;
        std::optional<Rect> clip;
        if (pugi::xml_node m = n.child("mask")) {
            Rect r;
            if (!mask(w, m, r, pl.name)) return false;
            clip = r;
        }
        const char* targetAttr = at.value(A::Target);
        std::optional<bool> target;
        if (std::strcmp(targetAttr, "true") == 0) target = true;
        if (std::strcmp(targetAttr, "false") == 0) target = false;
        const bool hidden = std::strcmp(at.value(A::Visible), "false") == 0;

        const Common common{clip, target, hidden};
        const char* kind = n.name();
        if (std::strcmp(kind, "place") == 0) return readPlace(w, n, at, pl, placed, common);
        ++placed.others;
        if (std::strcmp(kind, "image") == 0) return readImage(w, n, at, pl, common);
        if (std::strcmp(kind, "rect") == 0) return readRect(w, n, at, pl, common);
        if (std::strcmp(kind, "text") == 0) return readText(w, n, at, pl, common);
        return fail(w, n, pl.name, std::string("unknown placement <") + kind + ">; use place, image, rect or text");
    }

    // A <key>: the previous key's values where it gives none.
    bool readKey(const Where& w, const pugi::xml_node& kn, Placement& pl) {
        const Attrs at(kn);
        Keyframe nk = pl.keys.back();
        if (!wholeNumber(w, kn, at, A::Frame, nk.frame, pl.name) || !placementValues(w, kn, at, nk, pl.name))
            return false;
        if (nk.frame <= pl.keys.back().frame || nk.frame > pl.to)
            return fail(w, kn, pl.name,
                        "key frame " + std::to_string(nk.frame) + " must follow the previous key and lie within " +
                            std::to_string(pl.from) + ".." + std::to_string(pl.to));
        pl.keys.push_back(nk);
        return true;
    }

    // [SECTION] the placement kinds

    bool readPlace(const Where& w, const pugi::xml_node& n, const Attrs& at, Placement& pl, Contents& placed,
                   const Common& common) {
        std::string symbol = at.value(A::Symbol);
        auto it = byClass.find(symbol);
        if (it == byClass.end()) return fail(w, n, pl.name, "unknown symbol '" + symbol + "'");
        if (symbol == w.cls) return fail(w, n, pl.name, "a symbol cannot place itself");
        placed.symbols.push_back({&w.src, n, it->second, pl.name});
        Library* raw = &lib;
        pl.create = [raw, symbol, common] { return common.apply(raw->make(symbol)); };
        // Found by name once: the art ahead asks for it each time it looks at what lies ahead.
        pl.placedTimeline = [raw, symbol, found = std::weak_ptr<const Timeline>()]() mutable {
            std::shared_ptr<const Timeline> t = found.lock();
            if (!t) found = t = raw->timelineOf(symbol);
            return t;
        };
        return true;
    }

    bool readImage(const Where& w, const pugi::xml_node& n, const Attrs& at, Placement& pl, const Common& common) {
        const std::string file = at.value(A::Src);
        double bw = 0, bh = 0;
        if (!box(w, n, at, bw, bh, pl.name, "image", file.c_str())) return false;
        std::optional<std::string> path = file.empty() ? std::string() : insideAssets(file, "art");
        if (!path) return fail(w, n, pl.name, "art file '" + file + "' lies outside the assets folder");
        if (file.empty() || !files.isFile(*path)) return fail(w, n, pl.name, "missing art file 'art/" + file + "'");
        pl.create = [path = *path, bw, bh, common] { return common.apply(std::make_unique<Image>(path, bw, bh)); };
        pl.art = std::move(*path);
        pl.artWidth = bw;
        pl.artHeight = bh;
        return true;
    }

    bool readRect(const Where& w, const pugi::xml_node& n, const Attrs& at, Placement& pl, const Common& common) {
        uint32_t rgba = 0xffffffff;
        double bw = 0, bh = 0;
        if (!color(w, n, at, rgba, pl.name) || !box(w, n, at, bw, bh, pl.name, "rect")) return false;
        pl.create = [rgba, bw, bh, common] { return common.apply(std::make_unique<Fill>(rgba, bw, bh)); };
        return true;
    }

    bool readText(const Where& w, const pugi::xml_node& n, const Attrs& at, Placement& pl, const Common& common) {
        TextStyle style;
        const std::string font = at.value(A::Font);
        std::optional<std::string> path = font.empty() ? std::string() : insideAssets(font);
        if (!path) return fail(w, n, pl.name, "font file '" + font + "' lies outside the assets folder");
        if (font.empty() || !files.isFile(*path)) return fail(w, n, pl.name, "missing font file '" + font + "'");
        style.font = std::move(*path);
        if (!number(w, n, at, A::Size, style.size, pl.name, kTextSize) || !color(w, n, at, style.color, pl.name))
            return false;
        const std::string_view align = at.value(A::Align);
        if (align == "center") style.align = Align::Center;
        else if (align == "right") style.align = Align::Right;
        else if (!align.empty() && align != "left")
            return fail(w, n, pl.name, "align '" + std::string(align) + "' is not left, center or right");
        style.wrap = std::strcmp(at.value(A::Wrap), "false") != 0;
        double bw = 0, bh = 0;
        if (!box(w, n, at, bw, bh, pl.name, "text")) return false;
        pl.create = [style, bw, bh, text = trimmed(n.text().get()), common] {
            auto t = std::make_unique<TextField>(style, bw, bh);
            t->setText(text);
            return common.apply(std::move(t));
        };
        return true;
    }

    // [SECTION] 4. checks

    // Every instance the class's code needs is placed somewhere on the symbol's timeline.
    bool checkNeeds(const Where& w, const pugi::xml_node& n, const Registry::Entry& entry, const Timeline& tl) {
        for (const std::string& need : entry.needs) {
            bool found = false;
            if (need.empty()) return fail(w, n, need, "missing instance that the class needs");
            for (const Layer& layer : tl.layers) {
                for (const Placement& p : layer.placements)
                    if (p.name == need) {
                        found = true;
                        break;
                    }
                if (found) break;
            }
            if (!found) return fail(w, n, need, "missing instance that the class needs");
        }
        return true;
    }

    std::string chainText(const std::vector<size_t>& chain) const {
        auto join = [&](size_t from, size_t to) {
            std::string out;
            for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : " > ") + nodes[chain[i]].cls;
            return out;
        };
        if (chain.size() <= 8) return join(0, chain.size());
        return join(0, 3) + " > ... > " + join(chain.size() - 3, chain.size()) + " (" +
               std::to_string(chain.size() - 1) + " placements)";
    }

    // Refuses symbols that place themselves through others, nest deeper than kMaxNesting, or whose one
    // instance would hold more than kMaxObjects objects. The walk keeps its own stack, so a chain of any
    // length is checked without recursing.
    bool checkNesting() {
        enum class State { New, Open, Done };
        std::vector<State> state(nodes.size(), State::New);
        std::vector<int> depth(nodes.size(), 0);
        std::vector<long> objects(nodes.size(), 0);
        struct Step {
            size_t symbol;
            size_t next;
        };
        for (size_t start = 0; start < nodes.size(); ++start) {
            if (state[start] != State::New) continue;
            state[start] = State::Open;
            std::vector<Step> stack{{start, 0}};
            while (!stack.empty()) {
                const size_t cls = stack.back().symbol;
                const Contents& c = contents[cls];
                if (stack.back().next < c.symbols.size()) {
                    const Placed& pl = c.symbols[stack.back().next++];
                    State& st = state[pl.symbol];
                    if (st == State::Open) {
                        std::vector<size_t> chain;
                        auto from = std::find_if(stack.begin(), stack.end(),
                                                 [&](const Step& s) { return s.symbol == pl.symbol; });
                        for (auto it = from; it != stack.end(); ++it) chain.push_back(it->symbol);
                        chain.push_back(pl.symbol);
                        return fail(*pl.src, pl.node, nodes[cls].cls, pl.instance,
                                    "placing '" + nodes[pl.symbol].cls + "' makes a cycle: " + chainText(chain));
                    }
                    if (st == State::New) {
                        st = State::Open;
                        stack.push_back({pl.symbol, 0});
                    }
                    continue;
                }
                int d = 1;
                long count = 1 + c.others;
                const Placed* deepest = nullptr;
                for (const Placed& pl : c.symbols) {
                    if (1 + depth[pl.symbol] > d) {
                        d = 1 + depth[pl.symbol];
                        deepest = &pl;
                    }
                    count = std::min(kMaxObjects + 1, count + objects[pl.symbol]);
                }
                if (d > kMaxNesting)
                    return fail(*deepest->src, deepest->node, nodes[cls].cls, deepest->instance,
                                "placing '" + nodes[deepest->symbol].cls + "' nests symbols " + std::to_string(d) +
                                    " levels deep, more than " + std::to_string(kMaxNesting));
                if (count > kMaxObjects)
                    return fail(*nodes[cls].src, nodes[cls].node, nodes[cls].cls, "",
                                "one instance would hold more than " + std::to_string(kMaxObjects) + " objects");
                depth[cls] = d;
                objects[cls] = count;
                state[cls] = State::Done;
                stack.pop_back();
            }
        }
        return true;
    }

    bool checkRoot() {
        if (!root.empty()) return true;
        fault =
            Fault{sources.front()->name, 0, "", "", "no root symbol: mark the main stage's symbol with root=\"true\""};
        return false;
    }
};

std::unique_ptr<Library> Library::load(const fs::path& assets, const Registry& registry, Fault& fault) {
    fault = {};
    std::unique_ptr<Library> lib(new Library());
    LibraryReader r(assets, registry, fault, *lib);
    if (!r.readSources() || !r.indexClasses()) return nullptr;
    for (size_t i = 0; i < r.nodes.size(); ++i)
        if (!r.readSymbol(i)) return nullptr;
    if (!r.checkNesting() || !r.checkRoot()) return nullptr;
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
