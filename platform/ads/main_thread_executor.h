// A queue of closures that any thread may post to and the main thread drains once per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace mobileads {

class MainThreadExecutor {
 public:
  using Task = std::function<void()>;

  // Any thread.
  void Post(Task task);

  // Main thread. Runs the closures posted before the call, in order; those they post run at the
  // next call, so a closure that re-posts itself cannot stall the frame. A closure that throws is
  // reported through onError and the rest still run. Returns how many ran.
  std::size_t RunPending(const std::function<void(const std::string&)>& onError = {});

  std::size_t PendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Task> queue_;
};

}  // namespace mobileads
