#pragma once
#include <coroutine>
#include <exception>

namespace dul {

// A waiting routine: a C++20 coroutine that waits on the game clock or for the end of the frame.
//   Routine Blink() { co_await Wait(0.1f); eyes->SetActive(false); }
// Started with Component::StartCoroutine; destroyed with its component.
class Routine {
public:
    struct promise_type {
        enum class Mode { Running, Timed, Unscaled, EndOfFrame, NextFrame, Done };
        Mode mode = Mode::Running;
        double wakeAt = 0;      // on the clock the mode names
        double gameClock = 0;   // the logical times this routine is at; waits count from them,
        double realClock = 0;   // so a chain of waits lands on exact times, not frame-rounded ones
        long long wakeFrame = 0;
        bool running = false;  // inside its resume
        bool stopped = false;  // stopped while running: destroyed once it suspends

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            mode = Mode::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

struct WaitAwaiter {
    double seconds;
    Routine::promise_type::Mode mode;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.mode = mode;
        p.wakeAt = (mode == Routine::promise_type::Mode::Unscaled ? p.realClock : p.gameClock) + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits on the game clock (stops while the time scale is 0).
inline WaitAwaiter Wait(double seconds) { return {seconds, Routine::promise_type::Mode::Timed}; }
// Waits on real time.
inline WaitAwaiter WaitRealtime(double seconds) { return {seconds, Routine::promise_type::Mode::Unscaled}; }
// Waits until the frame has been drawn (a capture reads the drawn frame here).
inline WaitAwaiter EndOfFrame() { return {0, Routine::promise_type::Mode::EndOfFrame}; }
// Waits one frame.
inline WaitAwaiter NextFrame() { return {0, Routine::promise_type::Mode::NextFrame}; }

}  // namespace dul
