/*
 * Implements a xorshift generator with four words of state, and one shared instance of it behind a
 * mutex. The static functions lock and forward to the shared instance, while a separate Generator
 * works on its own state without a lock. A draw advances the state, so the number and order of
 * draws decide what later ones return.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <mutex>

#include "engine/base/StaticReset.h"

namespace Engine {
namespace {

struct Shared {
    std::mutex mutex;  // draws are made on the main thread, but a stray worker draw must not tear the state
    Random::Generator gen{Random::kDefaultSeed};
};

Shared& S() {
    // Built on first use, so a static initialiser in another file can already draw.
    static Shared s;
    return s;
}

StaticReset reset{[] {
    std::lock_guard lock(S().mutex);
    S().gen.InitState(Random::kDefaultSeed);
}};

}  // namespace

void Random::Generator::InitState(int seed) {
    // Each word from the previous with the Mersenne-twister initialisation multiplier.
    state_.s0 = static_cast<std::uint32_t>(seed);
    // The products wrap at 32 bits. The + 1 keeps seed 0 from giving an all-zero state, from which
    // xorshift would yield only zeros.
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

std::uint32_t Random::Generator::NextUInt() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float Random::Generator::value() {
    // 23 bits over 2^23 - 1: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Generator::Range(float minInclusive, float maxInclusive) {
    // Drawn before the test for equal ends, so this overload always uses up one draw; the integer
    // one uses none when its ends are equal.
    float t = value();
    if (minInclusive == maxInclusive) return minInclusive;
    // This form gives exactly min at 0 and exactly max at 1; the clamp keeps rounding inside the ends.
    float r = t * maxInclusive + (1.0f - t) * minInclusive;
    float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(r, lo, hi);
}

int Random::Generator::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    std::uint32_t r = NextUInt();
    if (maxExclusive > minInclusive) {
        // The difference is taken in 64 bits because it can exceed an int; the widest span,
        // 4294967295, still fits 32 unsigned bits. Range(5, 8) has span 3, so a draw of 7 gives 5
        // + 1 = 6.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
    // Counts down from min: Range(8, 5) gives 8, 7 or 6.
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) - r % span);
}

void Random::InitState(int seed) {
    std::lock_guard lock(S().mutex);
    S().gen.InitState(seed);
}

float Random::value() {
    std::lock_guard lock(S().mutex);
    return S().gen.value();
}

float Random::Range(float minInclusive, float maxInclusive) {
    std::lock_guard lock(S().mutex);
    return S().gen.Range(minInclusive, maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    std::lock_guard lock(S().mutex);
    return S().gen.Range(minInclusive, maxExclusive);
}

std::uint32_t Random::NextUInt() {
    std::lock_guard lock(S().mutex);
    return S().gen.NextUInt();
}

Random::State Random::state() {
    std::lock_guard lock(S().mutex);
    return S().gen.state();
}

void Random::SetState(const State& s) {
    std::lock_guard lock(S().mutex);
    S().gen.SetState(s);
}

// Takes no lock itself, as NextUInt locks the same non-recursive mutex.
Random::Generator Random::NewGenerator() { return Generator(static_cast<int>(NextUInt())); }

}  // namespace Engine
