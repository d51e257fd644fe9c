#pragma once
// Counts the program's heap allocations (the global operator new is replaced), so that a benchmark can
// report what one frame allocates beside what it costs. Each bench program is one .cpp file, so including
// this once per program defines the replacement exactly once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace BenchAlloc {

inline std::atomic<std::uint64_t> g_count{0};
inline std::atomic<std::uint64_t> g_bytes{0};

struct Snapshot {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

inline Snapshot Now() { return {g_count.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)}; }

inline void* Allocate(std::size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(n, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
