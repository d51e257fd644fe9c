// The pools behind the operator new of Component and GameObject: one per size (in steps of 16 bytes), each
// carving 64 KB blocks in order and reusing freed slots first. Blocks start on a cache line and are kept
// for the run. Large objects and the sanitizer builds (which must see each allocation) use the global heap.
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/core/Component.h"

namespace Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::align_val_t kLine{64};

struct FreeSlot {
    FreeSlot* next;
};

struct SizePool {
    FreeSlot* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::mutex mutex;
    SizePool bySize[kLargest / kStep];
};

// Never destroyed: objects freed by static destructors at exit still find their pool.
Pools& AllPools() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t SizeClass(std::size_t size) { return (size + kStep - 1) / kStep; }

void* PoolAllocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t slot = SizeClass(size);
    Pools& pools = AllPools();
    std::lock_guard lock(pools.mutex);
    SizePool& pool = pools.bySize[slot - 1];
    if (FreeSlot* f = pool.free) {
        pool.free = f->next;
        return f;
    }
    const std::size_t bytes = slot * kStep;
    if (pool.next == nullptr || static_cast<std::size_t>(pool.end - pool.next) < bytes) {
        pool.next = static_cast<char*>(::operator new(kBlock, kLine));
        pool.end = pool.next + kBlock;
    }
    void* p = pool.next;
    pool.next += bytes;
    return p;
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    Pools& pools = AllPools();
    std::lock_guard lock(pools.mutex);
    SizePool& pool = pools.bySize[SizeClass(size) - 1];
    pool.free = new (p) FreeSlot{pool.free};
}

}  // namespace

void* Component::operator new(std::size_t size) { return PoolAllocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
void* GameObject::operator new(std::size_t size) { return PoolAllocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

}  // namespace Engine
