#pragma once
// Counts every allocation of the test program that includes it: it replaces the global
// operator new, so include it in exactly one file of a test program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace tonvara::test {

inline std::atomic<long> allocations{0};

}  // namespace tonvara::test

// Kept out of line, so the compiler never pairs our free() with a new it has inlined.
[[gnu::noinline]] void* operator new(std::size_t size) {
    tonvara::test::allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
