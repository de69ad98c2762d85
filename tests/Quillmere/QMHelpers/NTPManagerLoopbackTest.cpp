// The network-time client on the real Asio backend, on loopback only (127.0.0.1): against the
// test's own responder, and against a real NTP server (chronyd) where one can be had.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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
using Outgoing = testing_support::LoopbackResponder::Outgoing;

namespace {

class Host : public Behaviour {};

const DateTime kDeviceUtc(2031, 3, 4, 12, 0, 0, 0, DateTimeKind::Utc);
const auto kOffset = 5h + 30min;

class NTPManagerLoopbackTest : public testing_support::EngineFixture {
 protected:
  NTPManagerLoopbackTest() { host = GameObject::Create("host")->AddComponent<Host>(); }

  // The real backend, reachable, with the time server's name answered as `addresses` and every
  // connect sent to `port` instead of 123; the device clock stands at kDeviceUtc.
  void InstallNetwork(std::uint16_t port, std::vector<IpAddress> addresses = {IpAddress::Loopback()}) {
    AsioNetwork::Options options;
    options.reachability = [] { return NetworkReachability::ReachableViaLocalAreaNetwork; };
    options.resolver = [addresses](const std::string&) { return addresses; };
    options.utcClock = [] { return kDeviceUtc; };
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

const DateTime kNtpEpoch(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

void PutBigEndian32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>(value >> (24 - 8 * i));
}

// The seconds field for `utc`: counted from 1900, modulo 2^32 (the era after 2036 starts again at 0).
std::uint32_t NtpSeconds(DateTime utc) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>((utc - kNtpEpoch).count() / 10'000'000));
}

std::vector<std::byte> Reply(std::uint32_t seconds, std::uint32_t fraction) {
  std::vector<std::byte> reply(48, std::byte{0});
  reply[0] = std::byte{0x1C};
  PutBigEndian32(reply, 40, seconds);
  PutBigEndian32(reply, 44, fraction);
  return reply;
}

// What a sound server answers to `request`: leap indicator 0, version 4, mode 4 (server),
// stratum 2, the request's transmit timestamp as the originate timestamp, and `utc` as the
// transmit timestamp.
std::vector<std::byte> ServerReply(std::span<const std::byte> request, DateTime utc) {
  std::vector<std::byte> reply = Reply(NtpSeconds(utc), 0);
  reply[0] = std::byte{0x24};
  reply[1] = std::byte{2};
  std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
  return reply;
}

TEST_F(NTPManagerLoopbackTest, SynchronisesWithTheResponder) {
  InstallNetwork(responder.port());
  responder.answer = [](std::span<const std::byte> request) {
    std::vector<std::byte> reply = ServerReply(request, kNtpEpoch);
    PutBigEndian32(reply, 40, 0x83AA7E80);  // 1970-01-01 00:00:00.500 UTC
    PutBigEndian32(reply, 44, 0x80000000);
    return std::vector<Outgoing>{{reply}};
  };
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_TRUE(InfoLines().empty());
  ASSERT_EQ(responder.requests.size(), 1u);
  // A version 3 client request whose transmit timestamp is a random value, so that the reply
  // can be tied to it; every other byte is zero.
  const std::vector<std::byte>& request = responder.requests[0];
  ASSERT_EQ(request.size(), 48u);
  EXPECT_EQ(request[0], std::byte{0x1B});
  EXPECT_TRUE(std::all_of(request.begin() + 1, request.begin() + 40, [](std::byte b) { return b == std::byte{0}; }));
  EXPECT_FALSE(std::all_of(request.begin() + 40, request.end(), [](std::byte b) { return b == std::byte{0}; }));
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
  EXPECT_EQ(InfoLines(),
            std::vector<std::string>{"Couldn't connect to NTP server!\nSocketError TimedOut: receive from 127.0.0.1:" +
                                     std::to_string(responder.port()) + ": no completion within 1000 ms"});
}

TEST_F(NTPManagerLoopbackTest, AClosedPortIsRefused) {
  std::uint16_t closed = testing_support::ClosedLoopbackPort();
  InstallNetwork(closed);
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  ASSERT_EQ(InfoLines().size(), 1u);
  EXPECT_EQ(
      InfoLines()[0].rfind("Couldn't connect to NTP server!\nSocketError ConnectionRefused: receive from 127.0.0.1:" +
                               std::to_string(closed) + ": ",
                           0),
      0u)
      << InfoLines()[0];
}

// Within a second of `expected` (local time): the real time between the reply and the reading.
void ExpectAbout(DateTime now, DateTime expected) {
  auto since = now - expected;
  EXPECT_GE(since, DateTime::Ticks(0)) << now << " against " << expected;
  EXPECT_LT(since, DateTime::Ticks(1s)) << now << " against " << expected;
}

struct ReplyCase {
  const char* name;
  // Spoils (or not) a sound reply to the request, whose transmit timestamp is `utc`.
  std::function<void(std::vector<std::byte>&)> spoil;
  // Empty: the reply is taken; otherwise why it is dropped.
  std::string refusal;
  DateTime utc = DateTime(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc);
};

class NTPManagerReply : public NTPManagerLoopbackTest, public testing::WithParamInterface<ReplyCase> {};

// The case's reply comes first, a sound one with another time right after it: a reply that
// fails a check is dropped and the exchange waits on for the next one.
TEST_P(NTPManagerReply, IsTakenOnlyWhenItPassesEveryCheck) {
  const ReplyCase& c = GetParam();
  const DateTime later(2025, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
  InstallNetwork(responder.port());
  responder.answer = [&c, later](std::span<const std::byte> request) {
    std::vector<std::byte> first = ServerReply(request, c.utc);
    if (c.spoil) c.spoil(first);
    return std::vector<Outgoing>{{first}, {ServerReply(request, later)}};
  };
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  if (c.refusal.empty()) {
    ExpectAbout(NowAtOnce(), c.utc + kOffset);
    EXPECT_TRUE(InfoLines().empty());
  } else {
    ExpectAbout(NowAtOnce(), later + kOffset);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Dropped 1 NTP reply: " + c.refusal});
  }
  EXPECT_EQ(responder.requests.size(), 1u);
}

void SetMode(std::vector<std::byte>& r, int leap, int version, int mode) {
  r[0] = static_cast<std::byte>(leap << 6 | version << 3 | mode);
}
void SetKiss(std::vector<std::byte>& r, const char* code) {
  r[1] = std::byte{0};
  for (int i = 0; i < 4; ++i) r[12 + i] = static_cast<std::byte>(code[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, NTPManagerReply,
    testing::Values(
        ReplyCase{"Sound", nullptr, ""}, ReplyCase{"Version3", [](auto& r) { SetMode(r, 0, 3, 4); }, ""},
        ReplyCase{"LeapSecondWarning", [](auto& r) { SetMode(r, 2, 4, 4); }, ""},
        ReplyCase{"Stratum1", [](auto& r) { r[1] = std::byte{1}; }, ""},
        ReplyCase{"Stratum15", [](auto& r) { r[1] = std::byte{15}; }, ""},
        ReplyCase{"LongerIsCut", [](auto& r) { r.resize(68, std::byte{0xEE}); }, ""},
        // Seconds with the top bit clear are of the era that began in 2036.
        ReplyCase{"FirstSecondOfTheNextEra", nullptr, "", DateTime(2036, 2, 7, 6, 28, 17, 0, DateTimeKind::Utc)},
        ReplyCase{"Year2100", nullptr, "", DateTime(2100, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
        ReplyCase{"LastSecondOfTheFirstEra", nullptr, "", DateTime(2036, 2, 7, 6, 28, 15, 0, DateTimeKind::Utc)},
        ReplyCase{"Mode3Client", [](auto& r) { SetMode(r, 0, 4, 3); }, "mode 3, not 4 (server)"},
        ReplyCase{"Mode1SymmetricActive", [](auto& r) { SetMode(r, 0, 4, 1); }, "mode 1, not 4 (server)"},
        ReplyCase{"Version0", [](auto& r) { SetMode(r, 0, 0, 4); }, "version 0, not 3 or 4"},
        ReplyCase{"Version7", [](auto& r) { SetMode(r, 0, 7, 4); }, "version 7, not 3 or 4"},
        ReplyCase{"ServerClockNotSynchronised", [](auto& r) { SetMode(r, 3, 4, 4); },
                  "leap indicator 3 (the server's clock is not synchronised)"},
        ReplyCase{"KissOfDeathRate", [](auto& r) { SetKiss(r, "RATE"); }, "stratum 0 (kiss code RATE)"},
        ReplyCase{"KissOfDeathDeny", [](auto& r) { SetKiss(r, "DENY"); }, "stratum 0 (kiss code DENY)"},
        ReplyCase{"Stratum16", [](auto& r) { r[1] = std::byte{16}; }, "stratum 16, not 1 to 15"},
        ReplyCase{"TransmitTimestampZero", [](auto& r) { std::fill(r.begin() + 40, r.end(), std::byte{0}); },
                  "transmit timestamp zero"},
        ReplyCase{"OriginateNotTheRequests", [](auto& r) { r[31] ^= std::byte{1}; },
                  "originate timestamp not our request's"},
        ReplyCase{"OriginateZero", [](auto& r) { std::fill(r.begin() + 24, r.begin() + 32, std::byte{0}); },
                  "originate timestamp not our request's"},
        ReplyCase{"Empty", [](auto& r) { r.clear(); }, "0 bytes, fewer than 48"},
        ReplyCase{"StopsBeforeTheTimestamp", [](auto& r) { r.resize(39); }, "39 bytes, fewer than 48"},
        // The request's own last byte must not stand in for the missing one.
        ReplyCase{"OneByteShort", [](auto& r) { r.resize(47); }, "47 bytes, fewer than 48"}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(NTPManagerLoopbackTest, AThousandJunkRepliesBeforeASoundOneDoNotWin) {
  const DateTime good(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc);
  InstallNetwork(responder.port());
  responder.sendsPerServe = 1;  // the exchange takes one datagram a frame; more would overflow its queue
  responder.answer = [good](std::span<const std::byte> request) {
    std::vector<Outgoing> out;
    for (int i = 0; i < 1000; ++i) {
      std::vector<std::byte> junk = ServerReply(request, DateTime(1935, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
      SetMode(junk, 0, 4, 3);
      out.push_back({junk});
    }
    out.push_back({ServerReply(request, good)});
    return out;
  };
  CreateManager();
  ASSERT_TRUE(RunUntilSettled(10000ms));
  ExpectAbout(NowAtOnce(), good + kOffset);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{"Dropped 1000 NTP replies, the last: mode 3, not 4 (server)"});
}

TEST_F(NTPManagerLoopbackTest, WithoutASoundReplyByTheDeadlineTheDeviceClockIsTheFallback) {
  InstallNetwork(responder.port());
  responder.answer = [](std::span<const std::byte> request) {
    std::vector<std::byte> zero = ServerReply(request, kNtpEpoch);
    return std::vector<Outgoing>{{zero}, {std::vector<std::byte>(47, std::byte{0x24})}};
  };
  CreateManager(1);
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"Dropped 2 NTP replies, the last: 47 bytes, fewer than 48",
                                      "Couldn't connect to NTP server!\nSocketError TimedOut: receive from 127.0.0.1:" +
                                          std::to_string(responder.port()) + ": no completion within 1000 ms"}));
}

// Only the server's own address and port are heard: a sound reply from another port of the
// server's machine is never taken, neither before the server's own reply nor in its place.
TEST_F(NTPManagerLoopbackTest, AReplyFromAnotherSocketIsNotTaken) {
  const DateTime fromOther(1999, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
      fromServer(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc);
  InstallNetwork(responder.port());
  responder.answer = [&](std::span<const std::byte> request) {
    return std::vector<Outgoing>{{ServerReply(request, fromOther), true}, {ServerReply(request, fromServer)}};
  };
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  ExpectAbout(NowAtOnce(), fromServer + kOffset);
  EXPECT_TRUE(InfoLines().empty());
}

TEST_F(NTPManagerLoopbackTest, AReplyOnlyFromAnotherSocketLeavesTheDeviceClock) {
  InstallNetwork(responder.port());
  responder.answer = [](std::span<const std::byte> request) {
    return std::vector<Outgoing>{{ServerReply(request, DateTime(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc)), true}};
  };
  CreateManager(1);
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
  EXPECT_EQ(InfoLines(),
            std::vector<std::string>{"Couldn't connect to NTP server!\nSocketError TimedOut: receive from 127.0.0.1:" +
                                     std::to_string(responder.port()) + ": no completion within 1000 ms"});
}

TEST_F(NTPManagerLoopbackTest, TheFirstIPv4AddressOfTheAnswerIsAsked) {
  InstallNetwork(responder.port(), {{AddressFamily::InterNetworkV6, "::1"}, IpAddress::Loopback()});
  const DateTime utc(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc);
  responder.answer = [utc](std::span<const std::byte> request) {
    return std::vector<Outgoing>{{ServerReply(request, utc)}};
  };
  CreateManager();
  ASSERT_TRUE(RunUntilSettled());
  ExpectAbout(NowAtOnce(), utc + kOffset);
  EXPECT_TRUE(InfoLines().empty());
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
    std::string fetch = "cd '" + staging.path().string() +
                        "' && timeout 60 apt-get download chrony >/dev/null 2>&1 && dpkg -x chrony_*.deb root";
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
    std::ofstream(_dir / "chrony.conf") << "bindaddress 127.0.0.1\nport " << port
                                        << "\nallow 127.0.0.1\nlocal stratum 10\ncmdport 0\n"
                                        << "user root\npidfile " << (_dir / "chronyd.pid").string() << "\ndriftfile "
                                        << (_dir / "drift").string() << "\n";
    std::string conf = (_dir / "chrony.conf").string(), logPath = (_dir / "chronyd.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = chronyd.string();
    std::vector<char*> argv{
        program.data(), const_cast<char*>("-x"), const_cast<char*>("-d"), const_cast<char*>("-f"), conf.data(),
        nullptr};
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
  if (!server.Answers(port, 3000ms))
    GTEST_SKIP() << "chronyd did not answer on 127.0.0.1:" << port << "\n" << server.Log();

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
