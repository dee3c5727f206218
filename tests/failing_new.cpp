// The fault tests' operator new and delete, replaced so that an allocation can
// be made to fail on demand. They live in a file of their own: the compiler then never inlines
// them into the code that calls them, where it would pair a new expression with free.

#include "failing_new.h"

#include <cstdlib>
#include <new>

std::atomic<bool> failNextAllocation = false;

// Every plain form of new and delete goes through malloc and free here, so that they stay
// paired (AddressSanitizer checks that they do).
void* operator new(std::size_t size) {
    if (failNextAllocation.exchange(false))
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
