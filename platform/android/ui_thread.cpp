/*
 * Runs a task queue with one consumer: Post appends under mutex_ and signals wake_, Loop runs one
 * task at a time, and idle_ wakes WaitIdle once the queue is empty and busy_ is false.
 */
#include "platform/android/ui_thread.h"

#include <exception>
#include <utility>

namespace dulcino::android {

UiThread::UiThread(std::function<void(std::string)> onError)
    : onError_(std::move(onError)), thread_([this] { Loop(); }) {}

void UiThread::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Taken out so that the captures are not destroyed under mutex_, where one that posts
        // would deadlock.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (thread_.joinable()) thread_.join();
    // `dropped` dies here, on the owner's thread, after the UI thread is gone.
}

void UiThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void UiThread::WaitIdle() {
    // A task that waited here would wait for itself, as busy_ stays true while it runs.
    if (IsCurrent()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void UiThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked during the task, so it can call Post itself.
        lock.unlock();
        std::string failure;
        try {
            if (task) task();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
        task = nullptr;  // the task's captures die before it counts as done
        if (!failure.empty() && onError_) onError_("a runnable on the UI thread threw: " + failure);
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace dulcino::android
