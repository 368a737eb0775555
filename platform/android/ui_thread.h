#pragma once
// A thread that plays the Android UI thread: runs posted tasks one at a time, in posting order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dulcino::android {

class UiThread {
  public:
    // `onError` hears about a task that threw; it is called on the UI thread.
    explicit UiThread(std::function<void(std::string)> onError);
    ~UiThread() { Stop(); }
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    // Lets the running task finish and drops the ones still queued, as when the app goes away.
    // Later posts are ignored. Not from a task.
    void Stop();

    void Post(std::function<void()> task);
    // Until the queue is empty and no task runs; at once when called from a task.
    void WaitIdle();
    bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    void Loop();

    std::function<void(std::string)> onError_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace dulcino::android
