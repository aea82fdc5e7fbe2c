#pragma once
// A TimedSequence is a routine with timed waits in scaled game time, written as a C++20
// coroutine:
//
//     TimedSequence Loading::GoToScene() {
//         co_await Wait(3.f);
//         LoadScene(...);
//     }
//
// Rules that keep g++ 12 from miscompiling coroutines: write co_await only as a whole
// statement or as `x = co_await e;`; parameters are taken by value; no capturing coroutine
// lambdas. Awaiters here are trivially destructible and returned by functions.
//
// The scheduler owns every started sequence. A sequence runs from its start up to its
// first wait at once, and after that is resumed by the frame's sequence phase, after Update.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class SequenceScheduler;
struct SequenceEntry;

class TimedSequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceEntry* entry = nullptr;  // the scheduler's record of the outermost sequence
        std::coroutine_handle<> parent;  // the sequence awaiting this one, if any
        TimedSequence get_return_object() { return TimedSequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
    };

    TimedSequence() = default;
    explicit TimedSequence(Handle h) : handle_(h) {}
    TimedSequence(TimedSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedSequence& operator=(TimedSequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence() { Reset(); }

    // Awaiting a sequence runs it as a child: the parent goes on when the child ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the sequence for this many seconds of scaled game time. Wait(0) resumes in the
// next frame's sequence phase.
inline WaitAwaiter Wait(float seconds) { return WaitAwaiter{seconds}; }

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
