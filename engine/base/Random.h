#pragma once
// The one seedable generator every game draw goes through, so a seed replays a run exactly. A 128-bit
// xorshift, seeded the way classic engines seed theirs: the same seed gives the same draws everywhere.
#include <cstdint>

namespace Engine {

class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    // An independent generator with the same draws as the shared one for the same seed (for code that
    // makes "a new generator" of its own).
    class Generator {
    public:
        explicit Generator(int seed = 0) { InitState(seed); }
        void InitState(int seed);
        std::uint32_t NextUInt();
        // In [0, 1], both ends included.
        float value();
        // Both ends included.
        float Range(float minInclusive, float maxInclusive);
        // min <= r < max; min when the two are equal; with max < min, max < r <= min.
        int Range(int minInclusive, int maxExclusive);
        State state() const { return state_; }
        void SetState(const State& s) { state_ = s; }

    private:
        State state_;
    };

    static void InitState(int seed);
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static std::uint32_t NextUInt();
    static State state();
    static void SetState(const State& s);
    // A new independent generator, seeded by a draw from the shared one (so it replays with the seed).
    static Generator NewGenerator();

    // The seed every run and test world starts from until InitState is called.
    static constexpr int kDefaultSeed = 0;
};

}  // namespace Engine
