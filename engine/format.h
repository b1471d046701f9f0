#pragma once
// Numbers as the trace log and the scenario runner print them, and as the program reads them.

#include <string>
#include <string_view>

namespace jt {

/// The shortest form with at most 3 decimals: 880, 176.5, -1372, 0.333.
std::string formatNumber(double v);

/// The two spellings of a real number the program reads.
enum class NumberSyntax {
    /// [-] digits [. digits] [e [+|-] digits] (digits on at least one side of the point), or [-] inf,
    /// infinity, nan, nan(chars), letters in any case. A value too large for a double, or one that is
    /// not zero but rounds to it, is refused.
    Plain,
    /// Plain, and also leading blanks, a leading '+' and hexadecimal (0x1.8p3), as C's strtod reads
    /// them; a value out of range becomes infinite or zero.
    C,
};

/// Reads the whole of s as a real number, the same whatever the program's locale; on refusal out is
/// left as it was. The value is the double nearest to the text.
bool parseNumber(std::string_view s, double& out, NumberSyntax syntax = NumberSyntax::Plain);

}  // namespace jt
