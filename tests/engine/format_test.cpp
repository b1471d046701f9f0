// Reading numbers: the same refusals and the nearest double, in either syntax and in any locale.

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "engine/format.h"

namespace jt {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One spelling with the result expected from each syntax.
struct NumberCase {
    const char* text;
    std::optional<double> plain;  // nothing: refused
    std::optional<double> c;
};

// The syntaxes differ in two ways. C also takes a leading space, a plus sign and hexadecimal,
// which Plain refuses. For a number out of range, C gives the nearest result, infinity or zero,
// where Plain refuses. A zero with a huge exponent is in range for both.
const NumberCase kNumbers[] = {
    {"", std::nullopt, std::nullopt},
    {"12", 12, 12},
    {"00012", 12, 12},
    {"-1.5", -1.5, -1.5},
    {"0.1", 0.1, 0.1},
    {"1.", 1, 1},
    {".5", 0.5, 0.5},
    {"-.5", -0.5, -0.5},
    {".", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"3.14159265358979323846", 3.141592653589793, 3.141592653589793},
    {"12345678901234567890", 12345678901234567890.0, 12345678901234567890.0},
    {"1e5", 1e5, 1e5},
    {"2.5E-3", 2.5e-3, 2.5e-3},
    {"1e+2", 100, 100},
    {"1e", std::nullopt, std::nullopt},  // an exponent without digits is trailing junk
    {"1e+", std::nullopt, std::nullopt},
    {"1x", std::nullopt, std::nullopt},
    {"1 ", std::nullopt, std::nullopt},
    {" 1", std::nullopt, 1},
    {"+1", std::nullopt, 1},
    {"+-1", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, 16},
    {"0x1.8p1", std::nullopt, 3},
    {"0x", std::nullopt, std::nullopt},
    {"inf", kInf, kInf},
    {"-Infinity", -kInf, -kInf},
    {"infinit", std::nullopt, std::nullopt},
    {"1e999", std::nullopt, kInf},     // too large
    {"2e-324", std::nullopt, 0},       // not zero, yet nearest to zero
    {"4.9e-324", 4.9e-324, 4.9e-324},  // the smallest double above zero
    {"0e999", 0, 0},
    {"1.7976931348623157e308", 1.7976931348623157e308, 1.7976931348623157e308},
};

// The ASSERT returns from this helper alone, so after one bad spelling the caller's loop still
// tries the rest.
void expectReads(const NumberCase& n, NumberSyntax syntax, std::optional<double> want) {
    // No case in the table expects -7, so a value written despite a refusal would show.
    double v = -7;
    const bool ok = parseNumber(n.text, v, syntax);
    const char* which = syntax == NumberSyntax::C ? "C" : "plain";
    ASSERT_EQ(ok, want.has_value()) << "'" << n.text << "' " << which;
    // Equality treats 0 and -0 as the same, so the sign of zero has its own test below.
    if (want) EXPECT_EQ(v, *want) << "'" << n.text << "' " << which;
    else EXPECT_EQ(v, -7) << "a refusal leaves the value as it was";
}

TEST(ParseNumber, ReadsOrRefusesEachSpellingInBothSyntaxes) {
    for (const NumberCase& n : kNumbers) {
        expectReads(n, NumberSyntax::Plain, n.plain);
        expectReads(n, NumberSyntax::C, n.c);
    }
}

// These need their own test because NaN compares unequal even to itself; isnan and signbit are
// checked instead.
TEST(ParseNumber, NotANumberAndNegativeZeroKeepTheirSign) {
    for (NumberSyntax syntax : {NumberSyntax::Plain, NumberSyntax::C}) {
        for (const char* text : {"nan", "NaN", "nan(abc_1)", "-nan"}) {
            double v = 0;
            ASSERT_TRUE(parseNumber(text, v, syntax)) << text;
            EXPECT_TRUE(std::isnan(v)) << text;
            // A sign in the text must land in the sign bit, even for NaN.
            EXPECT_EQ(std::signbit(v), text[0] == '-') << text;
        }
        double v = 0;
        // An opening parenthesis without its closing one makes the whole text refused.
        EXPECT_FALSE(parseNumber("nan(", v, syntax));
        // The variable still holds +0 from its initialisation, so a set sign bit can come from
        // nowhere but the parse.
        ASSERT_TRUE(parseNumber("-0", v, syntax));
        EXPECT_TRUE(std::signbit(v));
    }
}

// A locale whose decimal point is a comma: one installed, or one made for the test when the
// machine has none (glibc reads locales from LOCPATH).
bool useCommaLocale() {
    // A successful setlocale call leaves that locale in force for the whole process, so the caller
    // must restore it. A failed call changes nothing, and the next name is tried.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "id_ID.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) return true;
#if defined(__GLIBC__)
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("jt-locale-" + std::to_string(::getpid()))).string();
    // The process id in the path keeps test processes running side by side apart, and the cleanup
    // at the end of the test rebuilds the same path.
    std::filesystem::create_directories(dir);
    if (std::system(("localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1").c_str()) != 0)
        return false;
    ::setenv("LOCPATH", dir.c_str(), 1);
    // The C library looks the name up under LOCPATH, which therefore has to be set before this
    // call.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
#else
    return false;
#endif
}

TEST(ParseNumber, TheLocaleDoesNotChangeThePoint) {
    // Skipping rather than failing: without a decimal comma, the checks below would prove nothing
    // about the locale.
    if (!useCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma on this machine, and none can be made";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // strtod stops at the point and returns 2, which shows that the changed locale really affects
    // the C library in this process.
    ASSERT_EQ(std::strtod("2.5", nullptr), 2) << "the C library itself reads a point as junk here";
    double v = 0;
    EXPECT_TRUE(parseNumber("3.14159265358979323846", v));
    EXPECT_EQ(v, 3.141592653589793);
    EXPECT_TRUE(parseNumber("2.5e-3", v));
    EXPECT_EQ(v, 2.5e-3);
    EXPECT_TRUE(parseNumber("0x1.8p1", v, NumberSyntax::C));
    EXPECT_EQ(v, 3);
    // The locale's own decimal comma is not accepted either.
    EXPECT_FALSE(parseNumber("2,5", v));
    // The locale is process-wide, so it goes back to "C", the one a program starts with, before
    // later tests run.
    std::setlocale(LC_NUMERIC, "C");
    // If an installed locale was used this folder does not exist, and remove_all then does
    // nothing.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("jt-locale-" + std::to_string(::getpid())));
}

}  // namespace
}  // namespace jt
