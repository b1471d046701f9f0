#pragma once
// Numbers as the trace log and the scenario runner print them.

#include <string>

namespace jt {

/// The shortest form with at most 3 decimals: 880, 176.5, -1372, 0.333.
std::string formatNumber(double v);

}  // namespace jt
