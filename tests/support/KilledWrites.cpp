/*
 * Runs a body in a forked child that can be killed at a chosen SQLite write, and reports how it
 * ended. The child swaps the default VFS's write calls for counting ones that pass on to the
 * originals; the parent's VFS is untouched, as the fork gave the child its own memory. Counting
 * starts when the body arms it.
 */
#include "support/KilledWrites.h"

#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace testing_support {
namespace {

int g_killAt = 0;  // 0 until armed
int g_writes = 0;

using Pwrite64Call = ssize_t (*)(int, const void*, size_t, off64_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using WriteCall = ssize_t (*)(int, const void*, size_t);
Pwrite64Call g_pwrite64 = nullptr;
PwriteCall g_pwrite = nullptr;
WriteCall g_write = nullptr;

void CountWrite() {
  // With 3, two writes go through and the third dies before the real call. SIGKILL can't be
  // caught, so no cleanup runs.
  if (g_killAt > 0 && ++g_writes >= g_killAt) ::kill(::getpid(), SIGKILL);
}

ssize_t CountedPwrite64(int fd, const void* data, size_t size, off64_t offset) {
  CountWrite();
  return g_pwrite64(fd, data, size, offset);
}
ssize_t CountedPwrite(int fd, const void* data, size_t size, off_t offset) {
  CountWrite();
  return g_pwrite(fd, data, size, offset);
}
ssize_t CountedWrite(int fd, const void* data, size_t size) {
  CountWrite();
  return g_write(fd, data, size);
}

// The unix VFS writes its files through one of these, whichever the library was built with.
void CountSqliteWrites() {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  g_pwrite64 = reinterpret_cast<Pwrite64Call>(vfs->xGetSystemCall(vfs, "pwrite64"));
  g_pwrite = reinterpret_cast<PwriteCall>(vfs->xGetSystemCall(vfs, "pwrite"));
  if (g_pwrite64) vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite64));
  if (g_pwrite) vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite));
  // Plain write is counted only when neither positioned call exists.
  if (!g_pwrite64 && !g_pwrite) {
    g_write = reinterpret_cast<WriteCall>(vfs->xGetSystemCall(vfs, "write"));
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&CountedWrite));
  }
}

}  // namespace

KilledChild RunKilledAtWrite(int killAt, const std::function<int(const std::function<void()>& arm)>& body) {
  // Text still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    CountSqliteWrites();
    // Stays the exit code when the body throws.
    int code = 3;
    try {
      code = body([killAt] {
        g_writes = 0;
        g_killAt = killAt;
      });
    } catch (...) {
      std::fprintf(stderr, "child %d: an exception escaped\n", ::getpid());
    }
    // _exit skips the flushing of stdio, so it is done here.
    std::fflush(nullptr);
    ::_exit(code);
  }
  KilledChild end;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return end;
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  return end;
}

}  // namespace testing_support
