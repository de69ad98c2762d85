// The network-time client on the real Asio backend, on loopback only (127.0.0.1): against the
// test's own responder, and against a real NTP server (chronyd) where one can be had.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Quillmere/QMHelpers/NTPManager.h"
#include "engine/backends/net/AsioNetwork.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "tests/engine/net/LoopbackResponder.h"
#include "tests/engine/net/ScopedTimeZone.h"

extern char** environ;

using namespace engine;
using namespace std::chrono_literals;
using Quillmere::QMHelpers::DateRef;
using Quillmere::QMHelpers::NTPManager;

namespace {

class Host : public Behaviour {};

class NTPManagerLoopbackTest : public testing_support::EngineFixture {
 protected:
  NTPManagerLoopbackTest() { host = GameObject::Create("host")->AddComponent<Host>(); }

  // The real backend, reachable, with the time server's name answered as 127.0.0.1 and every
  // connect sent to `port` instead of 123.
  void InstallNetwork(std::uint16_t port) {
    AsioNetwork::Options options;
    options.reachability = [] { return NetworkReachability::ReachableViaLocalAreaNetwork; };
    options.resolver = [](const std::string&) { return std::vector<IpAddress>{IpAddress::Loopback()}; };
    options.portOverride = port;
    engine().Install<Network>(std::make_unique<AsioNetwork>(std::move(options)));
  }
  NTPManager* CreateManager(int requestTimeout = 3) {
    auto* manager = GameObject::Create("ntp")->AddComponent<NTPManager>();
    manager->ntpServer = "time.test";
    manager->requestTimeout = requestTimeout;
    return manager;
  }
  // Frames, with the responder served between them, until the manager's routines have ended
  // (it is synchronised, or has given up); false after `limit` of real time.
  bool RunUntilSettled(std::chrono::milliseconds limit = 5000ms) {
    auto start = std::chrono::steady_clock::now();
    Frame();  // the start step
    while (engine().liveRoutineCount() > 0) {
      if (std::chrono::steady_clock::now() - start > limit) return false;
      responder.Serve();
      Frame();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  DateTime NowAtOnce() {
    DateRef ref;
    Coroutine running = host->StartCoroutine(NTPManager::Now(ref));
    EXPECT_FALSE(running.running());
    return ref.date;
  }
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (auto& line : log.lines())
      if (line.level == LogLevel::Info) lines.push_back(line.text);
    return lines;
  }

  testing_support::ScopedTimeZone zone{"<+0530>-5:30"};
  testing_support::LoopbackResponder responder;
  Host* host = nullptr;
};

std::vector<std::byte> Reply(std::uint32_t seconds, std::uint32_t fraction) {
  std::vector<std::byte> reply(48, std::byte{0});
  reply[0] = std::byte{0x1C};
  for (int i = 0; i < 4; ++i) {
    reply[40 + i] = static_cast<std::byte>(seconds >> (24 - 8 * i));
    reply[44 + i] = static_cast<std::byte>(fraction >> (24 - 8 * i));
  }
  return reply;
}

TEST_F(NTPManagerLoopbackTest, SynchronisesWithTheResponder) {
  InstallNetwork(responder.port());
  responder.reply = Reply(0x83AA7E80, 0x80000000);  // 1970-01-01 00:00:00.500 UTC
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_TRUE(InfoLines().empty());
  ASSERT_EQ(responder.requests.size(), 1u);
  std::vector<std::byte> request(48, std::byte{0});
  request[0] = std::byte{0x1B};
  EXPECT_EQ(responder.requests[0], request);
  // The reply was converted a few frames ago: server time plus the real time since.
  DateTime now = NowAtOnce();
  auto since = now - DateTime(1970, 1, 1, 5, 30, 0, 500);
  EXPECT_GE(since, DateTime::Ticks(0)) << now;
  EXPECT_LT(since, DateTime::Ticks(1s)) << now;
}

TEST_F(NTPManagerLoopbackTest, ALostReplyEndsByTheReceiveDeadline) {
  InstallNetwork(responder.port());  // silent
  CreateManager(1);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"Couldn't connect to NTP server!\nSocketError TimedOut: receive from 127.0.0.1:" +
                                                  std::to_string(responder.port()) + ": no completion within 1000 ms"});
}

TEST_F(NTPManagerLoopbackTest, AClosedPortIsRefused) {
  std::uint16_t closed = testing_support::ClosedLoopbackPort();
  InstallNetwork(closed);
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  ASSERT_EQ(InfoLines().size(), 1u);
  EXPECT_EQ(InfoLines()[0].rfind("Couldn't connect to NTP server!\nSocketError ConnectionRefused: receive from 127.0.0.1:" +
                                     std::to_string(closed) + ": ",
                                 0),
            0u)
      << InfoLines()[0];
}

// A real NTP server on 127.0.0.1: Debian's chronyd, never installed (that would start a daemon
// and replace the system's time service) but unpacked from its package, and run in the
// foreground without touching the clock. Found through TW_CHRONYD, the system, or an unpacked
// copy in the temporary folder, which is made once when apt-get can fetch the package.
class ChronyServer {
 public:
  static std::optional<std::filesystem::path> Find(std::string& why) {
    if (const char* given = std::getenv("TW_CHRONYD")) return std::filesystem::path(given);
    if (std::filesystem::exists("/usr/sbin/chronyd")) return std::filesystem::path("/usr/sbin/chronyd");
    std::filesystem::path cache = std::filesystem::temp_directory_path() / "tunnelwick-chrony";
    std::filesystem::path binary = cache / "usr/sbin/chronyd";
    if (std::filesystem::exists(binary)) return binary;
    if (std::system("command -v apt-get >/dev/null 2>&1 && command -v dpkg >/dev/null 2>&1") != 0) {
      why = "no chronyd, and no apt-get to fetch its package";
      return std::nullopt;
    }
    testing_support::TempDir staging;
    std::string fetch = "cd '" + staging.path().string() + "' && timeout 60 apt-get download chrony >/dev/null 2>&1 && dpkg -x chrony_*.deb root";
    std::error_code ignored;
    if (std::system(fetch.c_str()) != 0) {
      why = "apt-get could not fetch the chrony package";
      return std::nullopt;
    }
    // A rename, so that a run beside this one finds all of it or nothing.
    std::filesystem::rename(staging / "root", cache, ignored);
    if (!std::filesystem::exists(binary)) {
      why = "the unpacked chrony package holds no chronyd";
      return std::nullopt;
    }
    return binary;
  }

  ChronyServer(const std::filesystem::path& chronyd, std::uint16_t port) {
    std::ofstream(_dir / "chrony.conf") << "bindaddress 127.0.0.1\nport " << port << "\nallow 127.0.0.1\nlocal stratum 10\ncmdport 0\n"
                                        << "user root\npidfile " << (_dir / "chronyd.pid").string() << "\ndriftfile "
                                        << (_dir / "drift").string() << "\n";
    std::string conf = (_dir / "chrony.conf").string(), logPath = (_dir / "chronyd.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = chronyd.string();
    std::vector<char*> argv{program.data(), const_cast<char*>("-x"), const_cast<char*>("-d"), const_cast<char*>("-f"), conf.data(), nullptr};
    if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChronyServer() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
  }
  ChronyServer(const ChronyServer&) = delete;
  ChronyServer& operator=(const ChronyServer&) = delete;

  // Whether it answers a request within `limit`.
  bool Answers(std::uint16_t port, std::chrono::milliseconds limit) const {
    if (_pid <= 0) return false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    std::byte request[48] = {std::byte{0x1B}};
    bool answered = false;
    auto start = std::chrono::steady_clock::now();
    while (!answered && std::chrono::steady_clock::now() - start < limit) {
      ::send(fd, request, sizeof request, 0);
      std::this_thread::sleep_for(20ms);
      std::byte reply[64];
      answered = ::recv(fd, reply, sizeof reply, 0) == 48;
    }
    ::close(fd);
    return answered;
  }
  std::string Log() const {
    std::ifstream in(_dir / "chronyd.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  testing_support::TempDir _dir;
  pid_t _pid = -1;
};

TEST_F(NTPManagerLoopbackTest, SynchronisesWithARealNtpServer) {
  // chronyd refuses to start unprivileged.
  if (::geteuid() != 0) GTEST_SKIP() << "chronyd needs root";
  std::string why;
  std::optional<std::filesystem::path> chronyd = ChronyServer::Find(why);
  if (!chronyd) GTEST_SKIP() << why;
  std::uint16_t port = testing_support::ClosedLoopbackPort();
  ChronyServer server(*chronyd, port);
  if (!server.Answers(port, 3000ms)) GTEST_SKIP() << "chronyd did not answer on 127.0.0.1:" << port << "\n" << server.Log();

  InstallNetwork(port);
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_TRUE(InfoLines().empty());
  // It serves this machine's clock, which is also the device clock here.
  DateTime device = DateTime::FromSystemTime(std::chrono::system_clock::now()).ToLocalTime();
  DateTime now = NowAtOnce();
  EXPECT_LT(std::chrono::abs(now - device), DateTime::Ticks(1s)) << now << " against " << device;
}

}  // namespace
