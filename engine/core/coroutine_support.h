#pragma once
// Takes <coroutine> where the standard library has it and <experimental/coroutine> otherwise
// (the web build's libc++), and names the pieces the engine uses.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
