/*
 * Packs a millisecond count, two 5-bit ids and a 12-bit counter into one 64-bit number. The
 * constructors range-check and store the ids; after that GenerateId reads the clock, then either
 * restarts the counter or counts on, and turns to WaitNextMillisecond once a millisecond's 4096
 * numbers are used up. The last timestamp and the counter are shared between callers, so
 * GenerateId holds the mutex from the clock read to the return.
 */
#include "foundation/utility/Id64Generator.h"

#include <thread>

#include <fmt/format.h>

namespace VeloraModule::Snowflake {

namespace {
constexpr int kMaxGeneratorId = 1023;
constexpr int kMaxWorkerId = 31;
constexpr int kMaxDatacenterId = 31;
constexpr std::int64_t kSequenceMask = 4095;
// A held test clock never moves by itself; after this many reads the wait steps it to the next
// millisecond instead of spinning for ever.
constexpr int kReadsBeforeStep = 1000;

// C++ division rounds towards zero, which would fold the ticks just before 1970 into millisecond
// 0. Stepping down on mixed signs avoids that: -7 / 2 gives -3 with a remainder, so the result is
// -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
}  // namespace

Id64Generator::Id64Generator(int generatorId, int sequence) {
    if (generatorId < 0 || generatorId > kMaxGeneratorId)
        throw InvalidOperationException(
            fmt::format("Generator Id can't be greater than {0} or less than 0", kMaxGeneratorId));
    // Id 37 splits into worker 5 and datacenter 1.
    workerId_ = generatorId & 0x1F;
    datacenterId_ = (generatorId >> 5) & 0x1F;
    _sequence = sequence;
}

Id64Generator::Id64Generator(int workerId, int datacenterId, int sequence) {
    if (workerId < 0 || workerId > kMaxWorkerId)
        throw InvalidOperationException(
            fmt::format("Worker Id can't be greater than {0} or less than 0", kMaxWorkerId));
    if (datacenterId < 0 || datacenterId > kMaxDatacenterId)
        throw InvalidOperationException(
            fmt::format("Datacenter Id can't be greater than {0} or less than 0", kMaxDatacenterId));
    workerId_ = workerId;
    datacenterId_ = datacenterId;
    _sequence = sequence;
}

int Id64Generator::NextMillisecondWait() const {
    std::lock_guard lock(_monitor);
    return nextMillisecondWait_;
}

std::int64_t Id64Generator::NowMilliseconds() {
    return FloorDiv(Engine::Clock::UtcNowTicks() - Jan1St1970.Ticks(), Engine::TicksPerMillisecond);
}

// Runs with the caller's lock held, so other threads asking for ids wait here too.
std::int64_t Id64Generator::WaitNextMillisecond(std::int64_t last) {
    std::int64_t now = NowMilliseconds();
    int reads = 0;
    while (now <= last) {
        if (Engine::Clock::IsManual() && ++reads >= kReadsBeforeStep) {
            reads = 0;
            std::int64_t target = Jan1St1970.Ticks() + (last + 1) * Engine::TicksPerMillisecond;
            std::int64_t delta = target - Engine::Clock::UtcNowTicks();
            // Skipped when the clock has already reached the target since the last read.
            if (delta > 0) Engine::Clock::AdvanceTicks(delta);
        } else {
            std::this_thread::yield();
        }
        now = NowMilliseconds();
    }
    return now;
}

std::int64_t Id64Generator::GenerateId() {
    std::lock_guard lock(_monitor);
    std::int64_t now = NowMilliseconds();
    if (now < _lastTimestamp)
        throw InvalidOperationException(
            fmt::format("Clock moved backwards. Refusing to generate id for {0} milliseconds", _lastTimestamp - now));
    if (now == _lastTimestamp) {
        _sequence = (_sequence + 1) & kSequenceMask;
        // The mask turns 4096 into 0, so 0 here means this millisecond has no numbers left.
        if (_sequence == 0) {
            ++nextMillisecondWait_;
            now = WaitNextMillisecond(_lastTimestamp);
        }
    } else {
        _sequence = 0;
    }
    _lastTimestamp = now;
    // The fields don't overlap: 1 ms after the epoch with datacenter 1, worker 5 and sequence 0
    // gives 4194304 + 131072 + 20480 = 4345856.
    return ((now - EpochMilliseconds) << 22) | (datacenterId_ << 17) | (workerId_ << 12) | _sequence;
}

}  // namespace VeloraModule::Snowflake
