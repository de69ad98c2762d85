#pragma once
// A FIFO where a file is expected, and a guard for code that might block opening it: the call
// runs on a thread, and one still waiting after the timeout is set free by opening the FIFO's
// other end, so that a test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace testing_support {

inline bool MakeFifo(const std::filesystem::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; }

// True when `call` returned within `timeout` without anyone opening the FIFO's other end.
inline bool FinishesWithoutTheOtherEnd(const std::filesystem::path& fifo, const std::function<void()>& call,
                                       std::chrono::seconds timeout = std::chrono::seconds(10)) {
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(timeout) == std::future_status::ready) {
    done.get();
    return true;
  }
  // Both ends at once never blocks here, and frees a reader or a writer waiting in open().
  int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (fd >= 0) ::close(fd);
  done.wait();
  return false;
}

}  // namespace testing_support
