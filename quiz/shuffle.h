#pragma once
// The order of a quiz run: the question numbers 1 … 10 shuffled from the top down.

#include <array>
#include <cstdint>
#include <functional>

#include "quiz/quiz_tables.h"

namespace jt::quiz {

using Order = std::array<int32_t, kQuestions>;

/// Starts from 1, 2, … 10 and, for a from 9 down to 0, swaps positions a and floor(r × (a + 1)),
/// r drawn from `random` (uniform in [0, 1)); ten draws, the last always swapping position 0 with
/// itself. A draw outside [0, 1) is taken as the nearest end of the range.
Order shuffledOrder(const std::function<double()>& random);

}  // namespace jt::quiz
