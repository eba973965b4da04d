#include "tests/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_COUNT_THROUGH_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_COUNT_THROUGH_SANITIZER 1
#endif

#ifdef PELORIN_COUNT_THROUGH_SANITIZER
// The sanitizer runtime's own declaration (sanitizer/allocator_interface.h), which not every
// compiler ships.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*,
                                                                           std::size_t),
                                                         void (*released)(const volatile void*));
#endif

namespace {

std::atomic<std::size_t> allocations{0};

void count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::size_t pelorin::test::allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

#ifdef PELORIN_COUNT_THROUGH_SANITIZER

// AddressSanitizer owns the allocator and its own operator new; its hooks see every allocation.
namespace {

void allocated(const volatile void*, std::size_t) {
    count();
}

void released(const volatile void*) {}

[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(allocated, released);

} // namespace

#else

// Without the sanitizer, the program's operator new counts; the library's other forms of new
// and delete call these.
void* operator new(std::size_t size) {
    count();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

#endif
