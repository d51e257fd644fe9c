#pragma once
// Counts the program's heap allocations (the global operator new is replaced), so that a benchmark can
// report what one frame allocates beside what it costs. Each bench program is one .cpp file, so including
// this once per program defines the replacement exactly once.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace BenchAlloc {

inline std::atomic<std::uint64_t> g_count{0};
// Bytes held at this moment (as the allocator rounds them), so temporaries do not count.
inline std::atomic<std::int64_t> g_live{0};

struct Snapshot {
    std::uint64_t count = 0;
    std::int64_t live = 0;
};

inline Snapshot Now() { return {g_count.load(std::memory_order_relaxed), g_live.load(std::memory_order_relaxed)}; }

inline void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
inline void Release(void* p) {
    if (!p) return;
    g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

inline void* Allocate(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }

inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    return Counted(std::aligned_alloc(align, size ? size : align));
}

// Allocations made between construction and Report, per frame of the timed loop.
class PerFrame {
public:
    PerFrame() : start_(Now()) {}
    void Report(benchmark::State& state) const {
        const Snapshot end = Now();
        const double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
        state.counters["allocs_per_frame"] = static_cast<double>(end.count - start_.count) / frames;
    }

private:
    Snapshot start_;
};

}  // namespace BenchAlloc

void* operator new(std::size_t n) { return BenchAlloc::Allocate(n); }
void* operator new[](std::size_t n) { return BenchAlloc::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return BenchAlloc::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return BenchAlloc::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return BenchAlloc::AllocateAligned(n, a); }
void operator delete(void* p) noexcept { BenchAlloc::Release(p); }
void operator delete[](void* p) noexcept { BenchAlloc::Release(p); }
void operator delete(void* p, std::size_t) noexcept { BenchAlloc::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { BenchAlloc::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { BenchAlloc::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { BenchAlloc::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { BenchAlloc::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { BenchAlloc::Release(p); }
