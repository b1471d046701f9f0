#pragma once
// A seeded source of uniform numbers in [0, 1), the same sequence for the same seed on every machine.

#include <cstdint>

namespace jt {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    /// The next number in [0, 1).
    double next() {
        // splitmix64: portable, unlike the distributions of <random>.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t state_;
};

}  // namespace jt
