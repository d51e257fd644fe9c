#pragma once
// Unique, time-ordered 64-bit ids: 42 bits of milliseconds since 2012-10-30 14:18:30.465 UTC, 5 bits of
// datacenter, 5 bits of worker, 12 bits of per-millisecond sequence. Safe to call from several threads;
// each generator has its own lock.
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "engine/base/Clock.h"

namespace VeloraModule::Snowflake {

class InvalidOperationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Id64Generator {
public:
    static constexpr Engine::DateTime Jan1St1970 = Engine::DateTime(Engine::UnixEpochTicks);
    // The id epoch, in milliseconds after Jan1St1970.
    static constexpr std::int64_t EpochMilliseconds = 1351606710465LL;

    // Worker = the low 5 bits of generatorId, datacenter = the next 5.
    explicit Id64Generator(int generatorId, int sequence = 0);
    Id64Generator(int workerId, int datacenterId, int sequence);
    virtual ~Id64Generator() = default;
    Id64Generator(const Id64Generator&) = delete;
    Id64Generator& operator=(const Id64Generator&) = delete;

    // An endless sequence of new ids.
    class Enumerator {
    public:
        explicit Enumerator(Id64Generator& g) : gen_(&g) {}
        bool MoveNext() {
            current_ = gen_->GenerateId();
            return true;
        }
        std::int64_t Current() const { return current_; }
        [[noreturn]] void Reset() { throw NotSupportedException("an id sequence cannot be reset"); }

    private:
        Id64Generator* gen_;
        std::int64_t current_ = 0;
    };
    virtual Enumerator GetEnumerator() { return Enumerator(*this); }

    // Throws InvalidOperationException while the clock reads earlier than the last id's millisecond.
    virtual std::int64_t GenerateId();

    int NextMillisecondWait() const;
    std::int64_t WorkerId() const { return workerId_; }
    std::int64_t DatacenterId() const { return datacenterId_; }

private:
    static std::int64_t NowMilliseconds();
    std::int64_t WaitNextMillisecond(std::int64_t last);

    mutable std::mutex _monitor;
    std::int64_t _lastTimestamp = -1;
    std::int64_t _sequence = 0;
    int nextMillisecondWait_ = 0;
    std::int64_t workerId_ = 0;
    std::int64_t datacenterId_ = 0;
};

}  // namespace VeloraModule::Snowflake
