#pragma once

// C++20 coroutines. The browser toolchain's standard library (libc++ 13) has them only as the
// experimental header <experimental/coroutine>, whose names its compiler (clang 14) also
// takes from std (cmake/Web.cmake quiets the compiler's note that this is going away).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
