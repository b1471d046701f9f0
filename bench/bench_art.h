#pragma once
// Art for the SDL benchmarks: distinct 300 x 300 SVG organs with transparent corners, made on demand.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>

namespace bench {

inline std::string artName(int i) { return "organ-" + std::to_string(i) + ".svg"; }

// "#rrggbb" for a hue (degrees) at saturation 0.7 and the given value (0..1); the SVG rasteriser
// reads no hsl().
inline std::string hueColour(int hue, double value) {
    int rgb[3];
    const double n[3] = {5, 3, 1};
    for (int i = 0; i < 3; ++i) {
        double k = std::fmod(n[i] + hue / 60.0, 6.0);
        rgb[i] = int(255 * (value - value * 0.7 * std::max(0.0, std::min({k, 4 - k, 1.0}))));
    }
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return out;
}

/// Writes count SVG files (about 20 shapes each, percentage gradients) into dir unless they are there.
inline void makeArt(const std::string& dir, int count) {
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        std::string path = dir + "/" + artName(i);
        if (std::filesystem::exists(path)) continue;
        int hue = (i * 37) % 360;
        std::ofstream out(path);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\" viewBox=\"0 0 300 300\">\n"
            << "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">"
            << "<stop offset=\"0%\" stop-color=\"" << hueColour(hue, 1.0) << "\"/>"
            << "<stop offset=\"100%\" stop-color=\"" << hueColour(hue, 0.55) << "\"/></linearGradient></defs>\n"
            << "<path d=\"M150 40 C 220 -10, 310 80, 250 170 C 210 230, 170 260, 150 280 C 130 260, 90 230, 50 170"
            << " C -10 80, 80 -10, 150 40 Z\" fill=\"url(#g)\" stroke=\"#553333\" stroke-width=\"6\"/>\n";
        for (int k = 0; k < 18; ++k) {
            int x = 70 + (k * 53) % 160, y = 80 + (k * 29) % 150;
            out << "<path d=\"M" << x << " " << y
                << " q 20 -30 40 0 t 40 0\" fill=\"none\" stroke=\"rgba(80,20,20,0.5)\""
                << " stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
        }
        out << "<ellipse cx=\"120\" cy=\"110\" rx=\"30\" ry=\"18\" fill=\"#ffffff\" fill-opacity=\"0.45\"/>\n</svg>\n";
    }
}

/// The monotonic clock in milliseconds (the launcher's JT_T0_NS is on the same clock).
inline double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

/// Prints "frames median_ms M p99_ms P" for a set of frame times.
inline void printFrameStats(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("frames median_ms %.3f p99_ms %.3f\n", times[times.size() / 2], times[times.size() * 99 / 100]);
}

inline const char* kBenchText = "Jantung memompa darah ke seluruh tubuh melalui pembuluh darah. Darah membawa oksigen.";

}  // namespace bench
