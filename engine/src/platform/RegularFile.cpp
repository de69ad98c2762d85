/*
 * Reads and appends to files while refusing what is not a regular file. OpenRegular opens and
 * checks, a Descriptor then owns the result, and Read and Append loop because one system call may
 * transfer only part of the data. Failures come back as an empty or false result with the reason
 * in `error`.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::RegularFile {
namespace {

std::string Kind(mode_t mode) {
  if (S_ISDIR(mode)) return "not a regular file (a folder)";
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

class Descriptor {
 public:
  // Takes ownership. A negative value stands for a failed open and is never closed.
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return _fd; }
  // Closes now, so that a failed close (a delayed write error) can be reported.
  bool Close() {
    // Cleared before closing, so the destructor does not close the number again after it may have
    // been given to another file.
    int fd = _fd;
    _fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int _fd;
};

// Opened without blocking, then kept only when it is a regular file.
int OpenRegular(const std::filesystem::path& file, int flags, std::string& error, struct stat& info) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end. The mode 0644 matters only
  // when O_CREAT is among the flags.
  int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // A FIFO without a reader fails a write open with "no such device": say what stands there.
    int failure = errno;
    // The stat call below may overwrite errno, which is why it was saved first.
    struct stat there {};
    bool special = ::stat(file.c_str(), &there) == 0 && !S_ISREG(there.st_mode);
    error = special ? Kind(there.st_mode) : std::strerror(failure);
    return -1;
  }
  // Checks the opened descriptor rather than the path, so a path replaced in the meantime cannot
  // change the answer. Read also takes the size from here.
  if (::fstat(fd, &info) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = Kind(info.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::string> Read(const std::filesystem::path& file, std::string& error, std::uintmax_t maxBytes) {
  struct stat info {};
  Descriptor fd(OpenRegular(file, O_RDONLY, error, info));
  if (fd.get() < 0) return std::nullopt;
  auto tooLarge = [&] {
    error = "larger than the " + std::to_string(maxBytes) + " bytes allowed";
    return std::nullopt;
  };
  // Refuses an oversized file before anything is read.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    // A signal interrupted the call before any data arrived; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// O_APPEND puts each write at the current end of the file. After a failure the bytes already
// written stay there, so a caller that tries again may repeat them.
bool Append(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  struct stat info {};
  Descriptor fd(OpenRegular(file, O_WRONLY | O_APPEND | O_CREAT, error, info));
  if (fd.get() < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!fd.Close()) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine::RegularFile
