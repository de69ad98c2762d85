/*
 * Starts the program with posix_spawn, sends its output to two files and collects exit status,
 * signal and text once it ends. The constructor spawns, Signal may follow while the child runs,
 * and Wait reaps it and reads the files; Run does both in one call. `_pid` ties these together: it
 * is above 0 only while there is a child to wait for. Two processes alive at once need different
 * folders, since the file names are fixed.
 */
#pragma once
// Runs the built `tunnelwick` in a child process with an environment of the test's choosing, its
// output captured in files of a temporary folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

class AppProcess {
 public:
  // Variables to set, or to unset with std::nullopt, on top of the test's own environment.
  using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

  struct Result {
    bool timedOut = false;
    int exitCode = -1;  // -1 when a signal ended it
    // 0 when the program exited by itself; SIGKILL after a timeout that had to kill it.
    int signal = 0;
    std::string out;
    std::string err;
    // A final newline adds no empty line: "a\nb\n" gives two lines and empty text gives none.
    std::vector<std::string> errLines() const {
      std::vector<std::string> lines;
      std::istringstream in(err);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      return lines;
    }
  };

  // `workingDir`: the folder the program starts in; the test's own when not given.
  AppProcess(const std::vector<std::string>& args, const Env& env, const std::filesystem::path& folder,
             const std::optional<std::filesystem::path>& workingDir = std::nullopt)
      : _out(folder / "stdout.txt"), _err(folder / "stderr.txt") {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      // The whole name up to '=' is compared, so an entry for HOME leaves HOMEPAGE alone. Names to
      // be unset are dropped here as well and simply not added back below.
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (auto& [n, v] : env) replaced = replaced || n == name;
      if (!replaced) variables.push_back(entry);
    }
    for (auto& [name, value] : env)
      if (value) variables.push_back(name + "=" + *value);
    std::vector<std::string> argv{TW_APP_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC discards the output of an earlier run in the same folder.
    posix_spawn_file_actions_addopen(&actions, 1, _out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, _err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the two opens, so a relative output path still refers to the folder the test
    // runs in.
    if (workingDir) posix_spawn_file_actions_addchdir_np(&actions, workingDir->c_str());
    // The pointers lead into the given strings, which must stay unchanged until the spawn; the
    // null at the end is how the called program finds the end of the list.
    auto pointers = [](std::vector<std::string>& strings) {
      std::vector<char*> p;
      for (auto& s : strings) p.push_back(s.data());
      p.push_back(nullptr);
      return p;
    };
    auto argp = pointers(argv);
    auto envp = pointers(variables);
    // posix_spawn returns the error number itself and does not report through errno.
    _spawnError = posix_spawn(&_pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (_spawnError != 0) _pid = 0;
  }
  // Reached with a live child when a test returns before Wait. Killing it stops it from outliving
  // the test, and waiting for it leaves no zombie.
  ~AppProcess() {
    if (_pid > 0) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
    }
  }
  // A copy would kill and reap the same child a second time.
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  bool started() const { return _spawnError == 0; }
  void Signal(int sig) const {
    if (_pid > 0) ::kill(_pid, sig);
  }

  // Waits for the end; a child still running at the deadline is killed and reported timed out.
  Result Wait(std::chrono::seconds timeout = std::chrono::seconds(120)) {
    Result r;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (_pid > 0) {
      // WNOHANG returns 0 at once while the child runs. The end is checked before the deadline, so
      // a child that has just finished is not reported as timed out.
      pid_t done = ::waitpid(_pid, &status, WNOHANG);
      if (done == _pid) break;
      if (std::chrono::steady_clock::now() > deadline) {
        r.timedOut = true;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Once reaped, the number may be given to another process; 0 keeps Signal and the destructor
    // from touching that one.
    _pid = 0;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = Read(_out);
    r.err = Read(_err);
    return r;
  }

  static Result Run(const std::vector<std::string>& args, const Env& env, const std::filesystem::path& folder) {
    AppProcess p(args, env, folder);
    return p.Wait();
  }

 private:
  // A file that cannot be opened reads as empty text.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path _out, _err;
  pid_t _pid = 0;
  int _spawnError = 0;
};

}  // namespace testing_support
