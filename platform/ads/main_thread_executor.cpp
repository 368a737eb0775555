/*
 * Tasks from any thread gather in one vector under a mutex; the drain swaps that vector out and
 * runs it unlocked, so a running task can call Post without deadlocking.
 */
#include "platform/ads/main_thread_executor.h"

#include <exception>

namespace mobileads {

void MainThreadExecutor::Post(Task task) {
  // Running an empty std::function would throw, so it never enters the queue.
  if (!task) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(task));
}

std::size_t MainThreadExecutor::RunPending(const std::function<void(const std::string&)>& onError) {
  std::vector<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    } catch (...) {
      if (onError) onError("unknown exception");
    }
    task = nullptr;  // release what it captured here, on the main thread
  }
  return batch.size();
}

std::size_t MainThreadExecutor::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace mobileads
