#include "quiz/shuffle.h"

#include <algorithm>
#include <cmath>

namespace jt::quiz {

Order shuffledOrder(const std::function<double()>& random) {
    Order arrayRandom{};
    for (int i = 0; i < kQuestions; ++i) arrayRandom[size_t(i)] = i + 1;
    for (int a = kQuestions - 1; a >= 0; --a) {
        double r = random();
        // A faulty source (negative, NaN, 1 or more) must never index outside the list.
        if (!(r >= 0.0)) r = 0.0;
        const int randomNumb = std::min(int(std::floor(std::min(r, 1.0) * (a + 1))), a);
        const int32_t tampung = arrayRandom[size_t(a)];
        arrayRandom[size_t(a)] = arrayRandom[size_t(randomNumb)];
        arrayRandom[size_t(randomNumb)] = tampung;
    }
    return arrayRandom;
}

}  // namespace jt::quiz
