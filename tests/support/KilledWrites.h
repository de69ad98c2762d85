#pragma once
// A process killed while it saves, for tests of what its saves look like afterwards.
//
// RunKilledAtWrite forks a child that runs `body`. Once `body` calls `arm`, the child counts the
// writes of its SQLite files and dies by SIGKILL on entering write number `killAt` (from 1), before
// its bytes reach the file: what a crash, `kill -9` or a phone reclaiming the app leaves. What was
// written before stays in the system's cache, as it would. A child that outlives its writes ends
// with _exit: nothing is closed or flushed that `body` did not close.
#include <functional>

namespace testing_support {

struct KilledChild {
  bool killed = false;  // died at the chosen write
  int exitCode = -1;    // body's result when it ran to its end; -1 after any signal
};

// `body` returns its exit code (0 for done as planned); SQLite files must be opened after the fork.
KilledChild RunKilledAtWrite(int killAt, const std::function<int(const std::function<void()>& arm)>& body);

}  // namespace testing_support
