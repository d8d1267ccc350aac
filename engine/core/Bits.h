#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>

namespace engine {

// std::bit_cast and std::bit_ceil, which the browser toolchain's standard library (libc++ 13)
// lacks; the compiler builtin behind bit_cast is in GCC and Clang alike.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

// The smallest power of two not below n (1 for 0).
constexpr std::size_t BitCeil(std::size_t n) noexcept {
    std::size_t p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

}  // namespace engine
