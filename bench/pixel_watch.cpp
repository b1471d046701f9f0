// Watches a program's window from outside, on the X server, as a pupil sees it: it starts the
// program, finds its window, injects pointer and key events through XTest and polls the window's
// pixels through XShm until the picture changes.
//
//   pixel_watch [OPTIONS] tap X Y -- PROGRAM [ARGS...]
//       N trials of a press at stage point X,Y (1080 x 1920 stage pixels, mapped onto the window):
//       the time from the press to the first changed picture in the watched region; after each
//       press, a release (at --release-at, else at the press) and the --after steps.
//   pixel_watch [OPTIONS] drag X Y DX -- PROGRAM [ARGS...]
//       a press at X,Y, then N moves of DX stage pixels, three one way, then six the other, and so
//       on around the start: the time from each move to the first changed picture in the region.
//   pixel_watch [OPTIONS] start -- PROGRAM [ARGS...]
//       every distinct picture the window shows from its map until it stops changing (--quiet ms
//       without a change) or --timeout: its time since the spawn, how long it stood, its mean colour,
//       the share of its most common colour (1: a plain fill) and the fraction of its pixels equal
//       to the last picture; --save DIR writes each as a PNG.
//
// Options:
//   --trials N          trials of tap or drag (default 20)
//   --region X,Y,W,H    the stage rectangle watched (default 240 x 160 around the point)
//   --go STEPS          steps done once the window has settled, before the trials (to reach a screen)
//   --after STEPS       steps done after each tap's release (to come back for the next trial)
//   --release-at X,Y    where each tap's release happens (away from the button: no click)
//   --settle MS         time to let pass after the map before anything is done (default 2500)
//   --quiet MS          start: the time without a change that ends the watch (default 1500)
//   --timeout MS        start: the longest watch (default 8000); tap and drag: the longest wait for a
//                       change, counted as a miss (default 1000)
//   --save DIR          start: the pictures as DIR/frame-NN.png
//   --each              tap and drag: every trial's time too, in order ("tap I ms T")
// STEPS: a comma-free list separated by ';': "tap X Y", "key NAME" (an X keysym name such as
// Escape), "wait MS".
// Output: one line per figure, "tap median_ms M worst_ms W p90_ms P trials N missed K", and for
// start one "frame" line per picture, then "start frames N last_ms T".
// The watcher is its own X client: run it with DISPLAY set to the server the program should use.

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

extern char** environ;

namespace {

constexpr double kStageW = 1080, kStageH = 1920;

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms) {
    if (ms <= 0) return;
    timespec ts{time_t(ms / 1000), long(std::fmod(ms, 1000.0) * 1e6)};
    nanosleep(&ts, nullptr);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "pixel_watch: %s\n", why.c_str());
    std::exit(1);
}

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

struct Options {
    int trials = 20;
    bool hasRegion = false;
    Rect region;
    std::string go, after;
    bool hasReleaseAt = false;
    double releaseX = 0, releaseY = 0;
    double settleMs = 2500, quietMs = 1500, timeoutMs = -1;
    std::string saveDir;
    bool each = false;
    std::string mode;
    std::vector<double> args;
    std::vector<char*> program;
};

// [SECTION] the program and its window

class Watched {
public:
    Watched(Display* d, pid_t pid) : d_(d), pid_(pid) {}

    /// Waits for a mapped top-level window of the program (_NET_WM_PID); false after timeoutMs.
    bool waitForMap(double timeoutMs) {
        double end = nowMs() + timeoutMs;
        Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", False);
        while (nowMs() < end) {
            win_ = find(DefaultRootWindow(d_), pidAtom, 2);
            if (win_) break;
            sleepMs(0.2);
        }
        if (!win_) return false;
        mapMs_ = nowMs();
        return geometry();
    }

    /// The window's size and its place on the screen, and the stage's letterboxed place in it.
    bool geometry() {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, win_, &a)) return false;
        w_ = a.width;
        h_ = a.height;
        Window child = 0;
        XTranslateCoordinates(d_, win_, DefaultRootWindow(d_), 0, 0, &rootX_, &rootY_, &child);
        scale_ = std::min(w_ / kStageW, h_ / kStageH);
        offX_ = (w_ - kStageW * scale_) / 2;
        offY_ = (h_ - kStageH * scale_) / 2;
        return true;
    }

    /// A stage rectangle in window pixels, clipped to the window.
    void toWindow(const Rect& r, int* x, int* y, int* w, int* h) const {
        int x0 = std::clamp(int(std::floor(offX_ + r.x * scale_)), 0, w_);
        int y0 = std::clamp(int(std::floor(offY_ + r.y * scale_)), 0, h_);
        int x1 = std::clamp(int(std::ceil(offX_ + (r.x + r.w) * scale_)), 0, w_);
        int y1 = std::clamp(int(std::ceil(offY_ + (r.y + r.h) * scale_)), 0, h_);
        *x = x0, *y = y0, *w = std::max(1, x1 - x0), *h = std::max(1, y1 - y0);
    }

    void pointerTo(double sx, double sy) {
        int x = rootX_ + int(std::lround(offX_ + sx * scale_));
        int y = rootY_ + int(std::lround(offY_ + sy * scale_));
        XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
        XFlush(d_);
    }
    void button(bool down) {
        XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime);
        XFlush(d_);
    }
    void key(const std::string& name) {
        KeySym sym = XStringToKeysym(name.c_str());
        if (sym == NoSymbol) fail("no such key: " + name);
        KeyCode code = XKeysymToKeycode(d_, sym);
        XTestFakeKeyEvent(d_, code, True, CurrentTime);
        XTestFakeKeyEvent(d_, code, False, CurrentTime);
        XFlush(d_);
    }

    bool alive() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }
    Window window() const { return win_; }
    int width() const { return w_; }
    int height() const { return h_; }
    double mapMs() const { return mapMs_; }

private:
    // The program's viewable window among the children of w, depth levels down (a window manager
    // puts its frame between the root and the program's window).
    Window find(Window w, Atom pidAtom, int depth) const {
        Window root = 0, parent = 0, *kids = nullptr, found = 0;
        unsigned n = 0;
        if (!XQueryTree(d_, w, &root, &parent, &kids, &n)) return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d_, kids[i], &a) || a.map_state != IsViewable) continue;
            if (windowPid(kids[i], pidAtom) == pid_) found = kids[i];
            else if (depth > 1) found = find(kids[i], pidAtom, depth - 1);
        }
        if (kids) XFree(kids);
        return found;
    }

    pid_t windowPid(Window w, Atom pidAtom) const {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, rest = 0;
        unsigned char* data = nullptr;
        pid_t pid = -1;
        if (XGetWindowProperty(d_, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &rest, &data) == Success &&
            data && n == 1 && format == 32)
            pid = pid_t(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    Display* d_;
    pid_t pid_;
    Window win_ = 0;
    int w_ = 0, h_ = 0, rootX_ = 0, rootY_ = 0;
    double scale_ = 1, offX_ = 0, offY_ = 0;
    double mapMs_ = 0;
};

// [SECTION] pixels

// A shared-memory image of one window rectangle, grabbed again and again.
class Grabber {
public:
    Grabber(Display* d, Window win, int x, int y, int w, int h) : d_(d), win_(win), x_(x), y_(y) {
        int screen = DefaultScreen(d);
        img_ = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap, nullptr, &shm_,
                               unsigned(w), unsigned(h));
        if (!img_ || img_->bits_per_pixel != 32) fail("XShm: no 32-bit image of the window");
        shm_.shmid = shmget(IPC_PRIVATE, size_t(img_->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
        if (shm_.shmid < 0) fail("shmget failed");
        shm_.shmaddr = img_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~Grabber() {
        XShmDetach(d_, &shm_);
        XDestroyImage(img_);
        shmdt(shm_.shmaddr);
    }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    /// Grabs the rectangle; false when the window is gone.
    bool grab() { return XShmGetImage(d_, win_, img_, x_, y_, AllPlanes) != 0; }

    /// A hash of the pixels (every pixel, or every step-th of each step-th row).
    uint64_t hash(int step = 1) const {
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < img_->height; y += step) {
            const auto* row = reinterpret_cast<const uint32_t*>(img_->data + size_t(y) * size_t(img_->bytes_per_line));
            for (int x = 0; x < img_->width; x += step) h = (h ^ (row[x] & 0xffffffu)) * 1099511628211ull;
        }
        return h;
    }

    /// The pixels as 0x00RRGGBB, row after row.
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(img_->width) * size_t(img_->height));
        for (int y = 0; y < img_->height; ++y)
            std::memcpy(&out[size_t(y) * size_t(img_->width)], img_->data + size_t(y) * size_t(img_->bytes_per_line),
                        size_t(img_->width) * 4);
        for (auto& p : out) p &= 0xffffffu;
        return out;
    }
    int width() const { return img_->width; }
    int height() const { return img_->height; }

private:
    Display* d_;
    Window win_;
    int x_, y_;
    XShmSegmentInfo shm_{};
    XImage* img_ = nullptr;
};

// Waits until the grabbed pixels stand still for quietMs (at most limitMs); returns their hash.
uint64_t waitStill(Grabber& g, double quietMs, double limitMs) {
    g.grab();
    uint64_t h = g.hash();
    double since = nowMs(), end = since + limitMs;
    while (nowMs() < end && nowMs() - since < quietMs) {
        sleepMs(2);
        g.grab();
        uint64_t k = g.hash();
        if (k != h) h = k, since = nowMs();
    }
    return h;
}

// Polls until the pixels differ from before; the milliseconds from t0, or -1 after timeoutMs.
double untilChanged(Grabber& g, uint64_t before, double t0, double timeoutMs) {
    while (true) {
        if (!g.grab()) return -1;
        double t = nowMs();
        if (g.hash() != before) return t - t0;
        if (t - t0 > timeoutMs) return -1;
        sleepMs(0.1);
    }
}

// [SECTION] steps

void runSteps(Watched& w, const std::string& steps) {
    std::stringstream all(steps);
    std::string one;
    while (std::getline(all, one, ';')) {
        std::istringstream s(one);
        std::string verb;
        if (!(s >> verb)) continue;
        if (verb == "tap") {
            double x = 0, y = 0;
            if (!(s >> x >> y)) fail("tap needs X Y: " + one);
            w.pointerTo(x, y);
            sleepMs(20);
            w.button(true);
            sleepMs(40);
            w.button(false);
        } else if (verb == "key") {
            std::string name;
            if (!(s >> name)) fail("key needs a name: " + one);
            w.key(name);
        } else if (verb == "wait") {
            double ms = 0;
            if (!(s >> ms)) fail("wait needs MS: " + one);
            sleepMs(ms);
        } else {
            fail("unknown step: " + one);
        }
    }
}

// [SECTION] the measures

void printTimes(const char* what, std::vector<double> ms, int missed, bool each) {
    if (each)
        for (size_t i = 0; i < ms.size(); ++i) std::printf("%s %zu ms %.2f\n", what, i, ms[i]);
    if (ms.empty()) {
        std::printf("%s trials 0 missed %d\n", what, missed);
        return;
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    std::printf("%s median_ms %.2f p90_ms %.2f worst_ms %.2f best_ms %.2f trials %zu missed %d\n", what, at(0.5),
                at(0.9), ms.back(), ms.front(), ms.size(), missed);
}

Rect regionAround(const Options& o, double x, double y) {
    return o.hasRegion ? o.region : Rect{x - 120, y - 80, 240, 160};
}

int measureTaps(Display* d, Watched& w, const Options& o) {
    double x = o.args[0], y = o.args[1];
    int rx, ry, rw, rh;
    w.toWindow(regionAround(o, x, y), &rx, &ry, &rw, &rh);
    Grabber g(d, w.window(), rx, ry, rw, rh);
    double timeout = o.timeoutMs > 0 ? o.timeoutMs : 1000;
    std::vector<double> ms;
    int missed = 0;
    for (int i = 0; i < o.trials && w.alive(); ++i) {
        w.pointerTo(x, y);
        uint64_t before = waitStill(g, 150, 3000);
        double t0 = nowMs();
        w.button(true);
        double t = untilChanged(g, before, t0, timeout);
        if (t < 0) ++missed;
        else ms.push_back(t);
        sleepMs(30);
        if (o.hasReleaseAt) w.pointerTo(o.releaseX, o.releaseY), sleepMs(10);
        w.button(false);
        runSteps(w, o.after);
    }
    printTimes("tap", ms, missed, o.each);
    return ms.empty() ? 1 : 0;
}

int measureDrag(Display* d, Watched& w, const Options& o) {
    double x = o.args[0], y = o.args[1], dx = o.args[2];
    int rx, ry, rw, rh;
    w.toWindow(regionAround(o, x, y), &rx, &ry, &rw, &rh);
    Grabber g(d, w.window(), rx, ry, rw, rh);
    double timeout = o.timeoutMs > 0 ? o.timeoutMs : 1000;
    w.pointerTo(x, y);
    sleepMs(100);
    w.button(true);
    sleepMs(300);
    std::vector<double> ms;
    int missed = 0, at = 0, dir = 1;
    for (int i = 0; i < o.trials && w.alive(); ++i) {
        // Three steps out, six back, six out again: the pointer stays within three steps of the start.
        if (at + dir > 3 || at + dir < -3) dir = -dir;
        at += dir;
        uint64_t before = waitStill(g, 150, 3000);
        double t0 = nowMs();
        w.pointerTo(x + at * dx, y);
        double t = untilChanged(g, before, t0, timeout);
        if (t < 0) ++missed;
        else ms.push_back(t);
    }
    w.button(false);
    printTimes("drag", ms, missed, o.each);
    return ms.empty() ? 1 : 0;
}

struct Shown {
    double atMs;  // since the spawn
    std::vector<uint32_t> pixels;
};

void savePng(const std::string& path, const std::vector<uint32_t>& px, int w, int h) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
    if (!s || IMG_SavePNG(s, path.c_str()) != 0) std::fprintf(stderr, "pixel_watch: cannot write %s\n", path.c_str());
    SDL_FreeSurface(s);
}

int watchStart(Display* d, Watched& w, const Options& o, double spawnMs) {
    Grabber g(d, w.window(), 0, 0, w.width(), w.height());
    double timeout = o.timeoutMs > 0 ? o.timeoutMs : 8000;
    std::vector<Shown> shown;
    uint64_t last = 0;
    double since = nowMs();
    // A sparse hash finds a change quickly; a change it misses (a few pixels) shows at the next poll
    // that also changes elsewhere, or in the final full comparison.
    while (nowMs() - spawnMs < timeout && nowMs() - since < o.quietMs) {
        if (!g.grab()) break;
        double t = nowMs();
        uint64_t h = g.hash(2);
        if (shown.empty() || h != last) {
            shown.push_back({t - spawnMs, g.pixels()});
            last = h;
            since = t;
        }
        sleepMs(0.1);
    }
    if (shown.empty()) fail("the window showed nothing");
    const std::vector<uint32_t>& final = shown.back().pixels;
    auto near = [](uint32_t a, uint32_t b) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 8) return false;
        return true;
    };
    std::printf("map_ms %.1f window %dx%d\n", w.mapMs() - spawnMs, w.width(), w.height());
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& px = shown[i].pixels;
        double r = 0, gr = 0, b = 0;
        size_t same = 0;
        for (size_t k = 0; k < px.size(); ++k) {
            r += (px[k] >> 16) & 255, gr += (px[k] >> 8) & 255, b += px[k] & 255;
            same += near(px[k], final[k]);
        }
        double n = double(px.size());
        // The share of the most common colour, on a sample: 1 for a plain fill.
        std::unordered_map<uint32_t, int> count;
        int most = 0, sampled = 0;
        for (size_t k = 0; k < px.size(); k += 7, ++sampled) most = std::max(most, ++count[px[k]]);
        double stood = i + 1 < shown.size() ? shown[i + 1].atMs - shown[i].atMs : -1;
        std::printf("frame %zu at_ms %.1f stood_ms %.1f mean_rgb %d,%d,%d plain %.3f like_last %.3f\n", i,
                    shown[i].atMs, stood, int(r / n), int(gr / n), int(b / n), double(most) / sampled,
                    double(same) / n);
        if (!o.saveDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%02zu.png", i);
            savePng(o.saveDir + name, px, w.width(), w.height());
        }
    }
    std::printf("start frames %zu last_ms %.1f\n", shown.size(), shown.back().atMs);
    return 0;
}

// [SECTION] command line

Rect parseRect(const char* s) {
    Rect r;
    if (std::sscanf(s, "%lf,%lf,%lf,%lf", &r.x, &r.y, &r.w, &r.h) != 4 || r.w <= 0 || r.h <= 0)
        fail(std::string("--region wants X,Y,W,H with W and H above 0: ") + s);
    return r;
}

double parseNumber(const char* s, const char* what) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || *end || !std::isfinite(v)) fail(std::string(what) + " is not a number: " + s);
    return v;
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    auto value = [&](const char* name) -> const char* {
        if (i + 1 >= argc) fail(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        std::string a = argv[i];
        if (a == "--trials") o.trials = std::max(1, int(parseNumber(value("--trials"), "--trials")));
        else if (a == "--region") o.region = parseRect(value("--region")), o.hasRegion = true;
        else if (a == "--go") o.go = value("--go");
        else if (a == "--after") o.after = value("--after");
        else if (a == "--release-at") {
            if (std::sscanf(value("--release-at"), "%lf,%lf", &o.releaseX, &o.releaseY) != 2)
                fail("--release-at wants X,Y");
            o.hasReleaseAt = true;
        } else if (a == "--settle") o.settleMs = parseNumber(value("--settle"), "--settle");
        else if (a == "--quiet") o.quietMs = parseNumber(value("--quiet"), "--quiet");
        else if (a == "--timeout") o.timeoutMs = parseNumber(value("--timeout"), "--timeout");
        else if (a == "--save") o.saveDir = value("--save");
        else if (a == "--each") o.each = true;
        else if (o.mode.empty()) o.mode = a;
        else o.args.push_back(parseNumber(argv[i], "a coordinate"));
    }
    for (++i; i < argc; ++i) o.program.push_back(argv[i]);
    o.program.push_back(nullptr);
    size_t want = o.mode == "tap" ? 2 : o.mode == "drag" ? 3 : o.mode == "start" ? 0 : size_t(-1);
    if (want == size_t(-1) || o.args.size() != want || o.program.size() < 2)
        fail("usage: pixel_watch [OPTIONS] tap X Y | drag X Y DX | start -- PROGRAM [ARGS...]");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    Display* d = XOpenDisplay(nullptr);
    if (!d) fail("cannot open the X display (is DISPLAY set?)");
    int ev = 0, er = 0, maj = 0, min = 0;
    if (!XTestQueryExtension(d, &ev, &er, &maj, &min)) fail("the X server has no XTest");
    if (!XShmQueryExtension(d)) fail("the X server has no MIT-SHM");

    double spawnMs = nowMs();
    pid_t pid = 0;
    // The program's own output would mix with the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&pid, o.program[0], &quiet, nullptr, o.program.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) fail(std::string("cannot start ") + o.program[0]);
    Watched w(d, pid);
    int rc = 1;
    if (!w.waitForMap(10000)) {
        std::fprintf(stderr, "pixel_watch: no window of %s appeared\n", o.program[0]);
    } else if (o.mode == "start") {
        rc = watchStart(d, w, o, spawnMs);
    } else {
        sleepMs(o.settleMs);
        w.geometry();
        runSteps(w, o.go);
        rc = o.mode == "tap" ? measureTaps(d, w, o) : measureDrag(d, w, o);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    return rc;
}
