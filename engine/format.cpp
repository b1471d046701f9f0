#include "engine/format.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace jt {

std::string formatNumber(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether s at i starts with word, in any case; moves i past it.
bool word(std::string_view s, size_t& i, std::string_view w) {
    if (s.size() - i < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
        if (lower(s[i + k]) != w[k]) return false;
    i += w.size();
    return true;
}

// Digits from i on; returns how many.
size_t digits(std::string_view s, size_t& i, bool hex) {
    size_t start = i;
    while (i < s.size() && (hex ? isHexDigit(s[i]) : isDigit(s[i]))) ++i;
    return i - start;
}

// An exponent marker followed by [+|-] digits; without digits the marker is not part of the number.
void exponent(std::string_view s, size_t& i, char marker) {
    if (i >= s.size() || lower(s[i]) != marker) return;
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (digits(s, j, false) > 0) i = j;
}

// The C library's conversion of text already checked, with the point written as the locale writes it,
// so that the result does not depend on the locale.
double convertChecked(std::string_view text) {
    const char* point = std::localeconv()->decimal_point;
    std::string copy;
    copy.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '.' && point && *point) copy += point;
        else copy += c;
    }
    return std::strtod(copy.c_str(), nullptr);
}

}  // namespace

bool parseNumber(std::string_view s, double& out, NumberSyntax syntax) {
    // The common spelling first, [-] digits [. digits] with at most 15 digits: the whole number is
    // exact, and one division by an exact power of ten rounds it once, to the nearest double.
    {
        size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
        uint64_t m = 0;
        int count = 0, fraction = 0;
        bool point = false;
        for (; i < s.size(); ++i) {
            const char ch = s[i];
            if (ch >= '0' && ch <= '9') {
                m = m * 10 + uint64_t(ch - '0');
                ++count;
                fraction += point;
            } else if (ch == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (i == s.size() && count > 0 && count <= 15) {
            static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double v = double(m) / kTens[fraction];
            out = s[0] == '-' ? -v : v;
            return true;
        }
    }
    const bool c = syntax == NumberSyntax::C;
    size_t i = 0;
    if (c)
        while (i < s.size() && isBlank(s[i])) ++i;
    const size_t start = i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || (c && s[i] == '+'))) negative = s[i++] == '-';
    const double sign = negative ? -1.0 : 1.0;

    // inf, infinity, nan, nan(chars)
    if (size_t j = i; word(s, j, "inf")) {
        size_t k = j;
        if (word(s, k, "inity")) j = k;
        if (j != s.size()) return false;
        out = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    if (size_t j = i; word(s, j, "nan")) {
        if (j < s.size() && s[j] == '(') {
            size_t k = j + 1;
            while (k < s.size() && (isDigit(s[k]) || (lower(s[k]) >= 'a' && lower(s[k]) <= 'z') || s[k] == '_')) ++k;
            if (k < s.size() && s[k] == ')') j = k + 1;
        }
        if (j != s.size()) return false;
        out = std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
        return true;
    }

    if (c && s.size() - i > 2 && s[i] == '0' && lower(s[i + 1]) == 'x') {
        size_t j = i + 2;
        size_t n = digits(s, j, true);
        if (j < s.size() && s[j] == '.') {
            ++j;
            n += digits(s, j, true);
        }
        if (n > 0) {
            exponent(s, j, 'p');
            if (j != s.size()) return false;
            out = convertChecked(s.substr(start));
            return true;
        }
        // "0x" without hexadecimal digits reads as 0 followed by junk: refused below.
    }

    // Decimal: the digits as a whole number (while it is exact) and the power of ten to apply.
    uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    bool nonZero = false;
    auto take = [&](char d, bool afterPoint) {
        if (d != '0') nonZero = true;
        if (significant < 19) {
            if (mantissa != 0 || d != '0') ++significant;
            mantissa = mantissa * 10 + uint64_t(d - '0');
            if (afterPoint) --scale;
        } else if (!afterPoint) {
            ++scale;
        }
    };
    size_t n = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++n) take(s[i], false);
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++n) take(s[i], true);
    }
    if (n == 0) return false;
    const size_t mantissaEnd = i;
    exponent(s, i, 'e');
    if (i != s.size()) return false;

    // Exact: a whole number below 2^53 times or divided by a power of ten that a double holds exactly
    // is rounded once, to the nearest double.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissaEnd == i && mantissa < (uint64_t(1) << 53) && significant < 19 && scale >= -22 && scale <= 22) {
        double v = double(mantissa);
        v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
        out = sign * v;
        return true;
    }
    const double v = convertChecked(s.substr(start));
    if (!c && (std::isinf(v) || (v == 0 && nonZero))) return false;
    out = v;
    return true;
}

}  // namespace jt
