/*
 * Drives the manager frame by frame against a scripted network and compares the network calls, the
 * log lines and the times its routines hand back. A test first arranges hosts, peers and
 * reachability on the network, then creates the manager, and only then steps frames, because the
 * first frame begins the synchronisation. The fixture holds what the tests share: the network's
 * call list, the results of the manager's event and a device clock that stands still in another
 * year than most server replies. Times are read through coroutines on a separate host object, so
 * they can also be asked for when no manager is alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Quillmere/QMHelpers/NTPManager.h"
#include "engine/backends/null/ScriptedNetwork.h"
#include "support/EngineFixture.h"
#include "tests/engine/net/ScopedTimeZone.h"

using namespace engine;
using namespace std::chrono_literals;
using Quillmere::QMHelpers::DateRef;
using Quillmere::QMHelpers::NTPManager;

namespace {

// Adds nothing to its base; it exists so that the tests have a component to start coroutines on
// that is not the manager under test.
class Host : public Behaviour {};

const DateTime kNtpEpoch(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
// The zone of every test here: half an hour off whole hours, and no daylight saving.
constexpr const char* kZone = "<+0530>-5:30";
// POSIX zone strings count westwards, so the "-5:30" in kZone means 5:30 ahead of UTC, and local
// time here is UTC plus this value.
const auto kOffset = 5h + 30min;

// DateTime differences count ticks of 100 ns, hence ten million to the second. 1970-01-01 gives
// 2208988800, which is 0x83AA7E80. The cast keeps the low 32 bits, so a date after the 2036
// rollover wraps just as the wire format does.
std::uint32_t NtpSeconds(DateTime utc) { return static_cast<std::uint32_t>((utc - kNtpEpoch).count() / 10'000'000); }

// A server's reply: mode 4 (server), version 3, stratum 2, and the transmit timestamp at bytes
// 40 to 47; Serve fills in the originate timestamp from each request.
std::vector<std::byte> Reply(std::uint32_t seconds, std::uint32_t fraction) {
  std::vector<std::byte> reply(48, std::byte{0});
  reply[0] = std::byte{0x1C};
  reply[1] = std::byte{2};
  // NTP sends its numbers big-endian: the shifts run 24, 16, 8, 0, so 0x83AA7E80 lands in bytes 40
  // to 43 as 83 AA 7E 80, with the fraction in the four bytes after it.
  for (int i = 0; i < 4; ++i) {
    reply[40 + i] = static_cast<std::byte>(seconds >> (24 - 8 * i));
    reply[44 + i] = static_cast<std::byte>(fraction >> (24 - 8 * i));
  }
  return reply;
}

class NTPManagerTest : public testing_support::EngineFixture {
 protected:
  // The engine owns the installed network and the fixture keeps only a reference to it. The
  // constructor body may use `server` although it is declared after `net`, because all members are
  // initialised before the body runs.
  NTPManagerTest()
      : net(static_cast<ScriptedNetwork&>(engine().Install<Network>(std::make_unique<ScriptedNetwork>()))) {
    net.SetHost("time.test", {server.address});
    net.SetUtcNow(kDeviceUtc);
    host = GameObject::Create("host")->AddComponent<Host>();
    DontDestroyOnLoad(host->gameObject());  // runs the routines across scene loads too
  }

  // Created active: its creation step runs now, its start step in the next frame.
  NTPManager* CreateManager(const std::string& name = "ntp") {
    // AddComponent already runs the creation step, so the server name and the handler are set
    // after it but before the start step. A test that wants another requestTimeout must likewise
    // set it before the next frame.
    auto* manager = GameObject::Create(name)->AddComponent<NTPManager>();
    manager->ntpServer = "time.test";
    manager->OnSynchronizeResult += [this](bool online) { results.push_back(online); };
    return manager;
  }
  // Installs a peer that answers requests sent to `server`. The lambda keeps its own copy of the
  // reply, so one peer can answer several requests, each with a fresh echo.
  void Serve(std::vector<std::byte> reply, double delaySeconds = 0.0) {
    ScriptedNetwork::Peer peer;
    peer.answer = [reply](std::span<const std::byte> request) {
      std::vector<std::byte> answer = reply;
      // Copies the request's transmit timestamp (bytes 40 to 47) into the reply's originate
      // timestamp (bytes 24 to 31). This echo is what ties a reply to its request.
      std::copy(request.begin() + 40, request.begin() + 48, answer.begin() + 24);
      return answer;
    };
    peer.replyDelaySeconds = delaySeconds;
    net.SetPeer(server, peer);
  }
  void ServeTime(DateTime utc) { Serve(Reply(NtpSeconds(utc), 0)); }
  // Compares whole entries, so "send" alone would count nothing; the text must match the network's
  // call line to the letter.
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(net.calls().begin(), net.calls().end(), call));
  }
  // Frames until the exchange has closed its socket, then one more, in which the reply watch
  // converts a stored reply; false if it never closes within `limit` frames.
  bool RunExchange(int limit = 1200) {
    // Looks for any "close" in the call list, not a new one. If an earlier exchange has already
    // closed a socket and the list was not cleared, this runs just the one extra frame and returns
    // true.
    for (int i = 0; i < limit && Count("close") == 0; ++i) Frame();
    if (Count("close") == 0) return false;
    Frame();
    return true;
  }
  // Starts `routine` on the host: the frames until it ends (0: inside the start), -1 past `limit`.
  int FramesToEnd(Routine routine, int limit = 1200) {
    Coroutine running = host->StartCoroutine(std::move(routine));
    for (int i = 0; i <= limit; ++i) {
      // Checked before the first Frame(), so a routine that finishes inside StartCoroutine gives
      // 0. That is how the tests tell an immediate answer from one that had to wait.
      if (!running.running()) return i;
      Frame();
    }
    return -1;
  }
  // Now, which must end at once (a synchronised manager, or none).
  DateTime NowAtOnce() {
    DateRef ref;
    EXPECT_EQ(FramesToEnd(NTPManager::Now(ref)), 0);
    return ref.date;
  }
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (auto& line : log.lines())
      if (line.level == LogLevel::Info) lines.push_back(line.text);
    return lines;
  }

  // Most server replies lie in 2024, so the year of a result shows which clock it came from. The
  // clock moves only through SetUtcNow, which lets the fallback tests compare for exact equality.
  const DateTime kDeviceUtc{2031, 3, 4, 12, 0, 0, 0, DateTimeKind::Utc};
  testing_support::ScopedTimeZone zone{kZone};
  ScriptedNetwork& net;
  Host* host = nullptr;
  const IpEndPoint server{{AddressFamily::InterNetwork, "10.0.0.123"}, 123};
  // One entry for each pass of the manager. The value says whether the network was reachable, not
  // whether a time was obtained: passes that fail on a timeout or a lookup still add true.
  std::vector<bool> results;
};

TEST_F(NTPManagerTest, AsksTheServerOnceFromItsStartStep) {
  ServeTime(DateTime(2024, 5, 10, 10, 0, 12, 0, DateTimeKind::Utc));
  CreateManager();
  EXPECT_TRUE(net.calls().empty());  // nothing before the start step
  Frame();
  // The exchange's deadline covers the lookup too.
  EXPECT_EQ(net.calls(), (std::vector<std::string>{"timer 9000 ms", "lookup time.test"}));
  ASSERT_TRUE(RunExchange());
  // The whole exchange in order. The 9000 ms timer is three times the default requestTimeout of 3
  // s and spans everything, while send and receive each have their own 3000 ms limit.
  EXPECT_EQ(net.calls(), (std::vector<std::string>{"timer 9000 ms", "lookup time.test", "socket InterNetwork",
                                                   "connect 10.0.0.123:123", "send 48 bytes within 3000 ms",
                                                   "receive 48 bytes within 3000 ms", "close"}));
  ASSERT_EQ(net.sent().size(), 1u);
  // A version 3 client request; its transmit timestamp is the random value that ties the reply to it.
  const std::vector<std::byte>& request = net.sent()[0].bytes;
  ASSERT_EQ(request.size(), 48u);
  EXPECT_EQ(request[0], std::byte{0x1B});
  EXPECT_TRUE(std::all_of(request.begin() + 1, request.begin() + 40, [](std::byte b) { return b == std::byte{0}; }));
  EXPECT_EQ(net.sent()[0].peer, server);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(net.openSockets(), 0);
  // A successful exchange ends the loop: a hundred more frames add nothing to the seven calls
  // above.
  Frames(100);
  EXPECT_EQ(net.calls().size(), 7u);
  EXPECT_TRUE(InfoLines().empty());
}

// One reply timestamp in wire form and the UTC time it must be read as; the test adds the zone's
// offset itself.
struct TimestampCase {
  const char* name;
  std::uint32_t seconds;
  std::uint32_t fraction;
  DateTime utc;
};

class NTPManagerTimestamp : public NTPManagerTest, public testing::WithParamInterface<TimestampCase> {};

// Exact equality works because RunExchange stops on the frame in which the reply is converted, so
// no real time has been added to the server's time yet.
TEST_P(NTPManagerTimestamp, IsReadAsMillisecondsSince1900InLocalTime) {
  const TimestampCase& c = GetParam();
  Serve(Reply(c.seconds, c.fraction));
  CreateManager();
  ASSERT_TRUE(RunExchange());
  DateTime now = NowAtOnce();
  EXPECT_EQ(now, c.utc + kOffset) << now;
  EXPECT_EQ(now.kind(), DateTimeKind::Local);
}

const auto kUtc = DateTimeKind::Utc;
// Milliseconds are fraction * 1000 / 2^32, cut down: 4294967 gives 4294967000 / 4294967296, so 0,
// and 4294968 just reaches 1. Seconds with the top bit set count from 1900, the others from 2^32
// seconds later: 0x7830D580 is 2016466304, plus 4294967296 makes 6311433600 s, or 73049 days,
// which is 2100-01-01.
INSTANTIATE_TEST_SUITE_P(
    Replies, NTPManagerTimestamp,
    testing::Values(
        TimestampCase{"UnixEpochAndAHalf", 0x83AA7E80, 0x80000000, DateTime(1970, 1, 1, 0, 0, 0, 500, kUtc)},
        TimestampCase{"FractionCutDownNotRounded", 0x83AA7E80, 0xFFFFFFFF, DateTime(1970, 1, 1, 0, 0, 0, 999, kUtc)},
        TimestampCase{"JustBelowOneMillisecond", 0x83AA7E80, 4294967, DateTime(1970, 1, 1, 0, 0, 0, 0, kUtc)},
        TimestampCase{"OneMillisecond", 0x83AA7E80, 4294968, DateTime(1970, 1, 1, 0, 0, 0, 1, kUtc)},
        TimestampCase{"FirstSecondAfter1968", 0x80000000, 0, DateTime(1968, 1, 20, 3, 14, 8, 0, kUtc)},
        TimestampCase{"LastSecondOfTheEra", 0xFFFFFFFF, 0, DateTime(2036, 2, 7, 6, 28, 15, 0, kUtc)},
        // The top bit clear: the era that began 2036-02-07 06:28:16 UTC.
        TimestampCase{"NextEra", 0, 0x80000000, DateTime(2036, 2, 7, 6, 28, 16, 500, kUtc)},
        TimestampCase{"Year2100", 0x7830D580, 0, DateTime(2100, 1, 1, 0, 0, 0, 0, kUtc)},
        TimestampCase{"LastSecondBefore2104", 0x7FFFFFFF, 0, DateTime(2104, 2, 26, 9, 42, 23, 0, kUtc)}),
    [](const testing::TestParamInfo<TimestampCase>& info) { return std::string(info.param.name); });

TEST_F(NTPManagerTest, NowIsServerTimePlusRealTimeAlsoAcrossAPause) {
  const DateTime serverUtc(2024, 5, 10, 10, 0, 12, 0, kUtc);
  ServeTime(serverUtc);
  CreateManager();
  ASSERT_TRUE(RunExchange());
  EXPECT_EQ(NowAtOnce(), serverUtc + kOffset);
  // Stops game time while frames go on adding real time. A Now built on game time would still show
  // the first reading after the minute.
  Time::SetTimeScale(0.0f);
  float gameTime = Time::time();
  Frames(3600);  // one minute of real time, none of game time
  EXPECT_EQ(Time::time(), gameTime);
  DateTime later = NowAtOnce();
  // A tolerance rather than equality, because the minute is the sum of 3600 frame lengths and
  // carries rounding.
  auto off = later - (serverUtc + kOffset + 60s);
  EXPECT_LT(std::chrono::abs(off), 1ms) << later;
  // Not the device clock, which stands still in another year.
  EXPECT_EQ(later.year(), 2024);
  // The time scale is static, so it is put back to normal. Only EXPECT checks stand between the
  // two calls, so a failed one does not skip this line.
  Time::SetTimeScale(1.0f);
}

// Long uptime: the seconds since start-up are large, a step of 0.3 s is not lost in them.
TEST_F(NTPManagerTest, NowKeepsSmallStepsAfterMonthsOfUptime) {
  // One frame of eight million seconds, about 92 days. At that size neighbouring float values lie
  // 0.5 s apart, so elapsed time held in a float would turn the 0.3 s step below into 0 or 0.5 s.
  Frame(8.0e6f);
  const DateTime serverUtc(2024, 5, 10, 10, 0, 12, 0, kUtc);
  ServeTime(serverUtc);
  CreateManager();
  ASSERT_TRUE(RunExchange());
  DateTime first = NowAtOnce();
  Frames(18);  // 0.3 s
  auto step = NowAtOnce() - first;
  EXPECT_LT(std::chrono::abs(step - DateTime::Ticks(300ms)), 1ms);
}

TEST_F(NTPManagerTest, NowBeforeTheReplyWaitsForTheOneSynchronisation) {
  const DateTime serverUtc(2024, 5, 10, 10, 0, 12, 0, kUtc);
  ServeTime(serverUtc);
  CreateManager();
  Frame();
  DateRef ref, other;
  // Two routines wait at the same time. Both must end in the same frame with the same date, and
  // neither may start a lookup of its own.
  Coroutine second = host->StartCoroutine(NTPManager::Now(other));
  int frames = FramesToEnd(NTPManager::Now(ref));
  EXPECT_GT(frames, 0);
  EXPECT_FALSE(second.running());
  auto off = ref.date - (serverUtc + kOffset);
  EXPECT_GE(off, DateTime::Ticks(0));
  // The waiting routine may notice the reply some frames after it was converted, and real time
  // runs on meanwhile; 100 ms allows six frames at 60 a second.
  EXPECT_LT(off, DateTime::Ticks(100ms)) << ref.date;
  EXPECT_EQ(other.date, ref.date);
  EXPECT_EQ(Count("lookup time.test"), 1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

// Before the manager's start step: the Now starts the loop, and the start step finds it running.
TEST_F(NTPManagerTest, NowBeforeTheStartStepStartsTheOnlyLoop) {
  ServeTime(DateTime(2024, 5, 10, 10, 0, 12, 0, kUtc));
  CreateManager();
  DateRef ref;
  EXPECT_GT(FramesToEnd(NTPManager::Now(ref)), 0);
  EXPECT_EQ(ref.date.year(), 2024);
  // Gives the start step and any second loop time to show: a second loop would add another lookup,
  // another send and another result.
  Frames(20);
  EXPECT_EQ(Count("lookup time.test"), 1);
  EXPECT_EQ(Count("send 48 bytes within 3000 ms"), 1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(NTPManagerTest, EachRequestCarriesItsOwnRandomTransmitTimestamp) {
  for (int i = 0; i < 2; ++i) {
    NTPManager* manager = CreateManager();
    Frames(6);
    // The old manager has to be gone before the next is created, because a manager that finds
    // another one alive destroys itself; the frame after Destroy comes before the next
    // CreateManager.
    Destroy(manager->gameObject());
    Frame();
  }
  ASSERT_EQ(net.sent().size(), 2u);
  std::vector<std::byte> first(net.sent()[0].bytes.begin() + 40, net.sent()[0].bytes.end());
  std::vector<std::byte> second(net.sent()[1].bytes.begin() + 40, net.sent()[1].bytes.end());
  EXPECT_NE(first, std::vector<std::byte>(8, std::byte{0}));
  EXPECT_NE(first, second);
}

TEST_F(NTPManagerTest, ALookupThatNeverAnswersEndsByTheExchangesDeadline) {
  net.SetLookupDelay(std::numeric_limits<double>::infinity());
  CreateManager();
  Frame();
  DateRef ref;
  // No socket is ever opened here, so RunExchange would never see a close. The end is measured by
  // how long a waiting Now takes instead.
  int frames = FramesToEnd(NTPManager::Now(ref));
  // 9 s (three times requestTimeout) at 60 frames a second.
  EXPECT_GE(frames, 540);
  EXPECT_LT(frames, 550);
  EXPECT_EQ(ref.date, kDeviceUtc + kOffset);
  EXPECT_EQ(InfoLines(),
            std::vector<std::string>{
                "An unexpected error occurred!\nOperationCanceledError: the lookup of time.test was canceled"});
  // Given up for good, as after any logged error.
  Frames(100);
  EXPECT_EQ(Count("lookup time.test"), 1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

// A failure that comes after the socket was opened. Such a failure is logged once and ends the
// synchronisation for the whole run.
struct FailureCase {
  const char* name;
  std::function<void(ScriptedNetwork&, const IpEndPoint&)> arrange;
  std::string logLine;
  double endsAfterSeconds;  // real time from the start step to the closed socket, at least
};

class NTPManagerLoggedFailure : public NTPManagerTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(NTPManagerLoggedFailure, EndsTheSynchronisationOnTheDeviceClock) {
  const FailureCase& c = GetParam();
  c.arrange(net, server);
  CreateManager();
  Frame();
  double started = Time::realtimeSinceStartup();
  ASSERT_TRUE(RunExchange());
  EXPECT_GE(Time::realtimeSinceStartup() - started, c.endsAfterSeconds);
  // The upper limit leaves 0.2 s, twelve frames, for the steps around the wait. It also separates
  // the causes: 0 s for an immediate error, 3 s for the receive limit, 9 s for the overall timer.
  EXPECT_LT(Time::realtimeSinceStartup() - started, c.endsAfterSeconds + 0.2);
  EXPECT_EQ(InfoLines(), std::vector<std::string>{c.logLine});
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
  // Given up for good: no further pass.
  Frames(100);
  EXPECT_EQ(Count("lookup time.test"), 1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(net.openSockets(), 0);
}

// Builds a default peer and lets `set` change it, so that each case below names just the one thing
// that goes wrong.
ScriptedNetwork::Peer Failing(std::function<void(ScriptedNetwork::Peer&)> set) {
  ScriptedNetwork::Peer peer;
  set(peer);
  return peer;
}

// The lost reply needs no arranging: with no peer set, the request is sent and nothing answers,
// until the receive's own 3 s run out.
INSTANTIATE_TEST_SUITE_P(
    Failures, NTPManagerLoggedFailure,
    testing::Values(
        FailureCase{"LostReplyTimesOut", [](ScriptedNetwork&, const IpEndPoint&) {},
                    "Couldn't connect to NTP server!\nSocketError TimedOut: receive from 10.0.0.123:123: no completion "
                    "within the deadline",
                    3.0},
        FailureCase{"RefusedPort",
                    [](ScriptedNetwork& n, const IpEndPoint& s) {
                      n.SetPeer(s, Failing([](auto& p) { p.receiveError = SocketErrorCode::ConnectionRefused; }));
                    },
                    "Couldn't connect to NTP server!\nSocketError ConnectionRefused: receive from 10.0.0.123:123: "
                    "scripted failure",
                    0.0},
        FailureCase{
            "SendFails",
            [](ScriptedNetwork& n, const IpEndPoint& s) {
              n.SetPeer(s, Failing([](auto& p) { p.sendError = SocketErrorCode::NetworkUnreachable; }));
            },
            "Couldn't connect to NTP server!\nSocketError NetworkUnreachable: send to 10.0.0.123:123: scripted failure",
            0.0},
        FailureCase{"ConnectNeverCompletesAndIsCancelled",
                    [](ScriptedNetwork& n, const IpEndPoint& s) {
                      // Connect has no time limit of its own, unlike send and receive, so only the
                      // 9 s timer ends it. That is why this case logs a cancellation and not a
                      // socket error.
                      n.SetPeer(s, Failing([](auto& p) { p.connectHangs = true; }));
                    },
                    "An unexpected error occurred!\nOperationCanceledError: the connect to 10.0.0.123:123 was canceled",
                    9.0}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A failure that comes before any socket exists. The manager logs nothing and tries again, so each
// case needs a way to break the network and a way to mend it while the manager runs.
struct RetryCase {
  const char* name;
  std::function<void(ScriptedNetwork&)> breakIt;
  std::function<void(ScriptedNetwork&, const IpEndPoint&)> mend;
};

class NTPManagerUnloggedFailure : public NTPManagerTest, public testing::WithParamInterface<RetryCase> {};

TEST_P(NTPManagerUnloggedFailure, IsRetriedUntilAPassGetsThrough) {
  const RetryCase& c = GetParam();
  const DateTime serverUtc(2024, 5, 10, 10, 0, 12, 0, kUtc);
  ServeTime(serverUtc);
  c.breakIt(net);
  CreateManager();
  Frames(30);
  int passes = Count("lookup time.test");
  EXPECT_GE(passes, 3);
  // Each failed pass has looked the name up once and raised the event once, so the two counts
  // agree.
  EXPECT_EQ(results, std::vector<bool>(passes, true));
  EXPECT_TRUE(InfoLines().empty());
  // Also a precondition for RunExchange below, which would return early if a close were already in
  // the list.
  EXPECT_EQ(Count("close"), 0);
  c.mend(net, server);
  ASSERT_TRUE(RunExchange());
  EXPECT_EQ(NowAtOnce(), serverUtc + kOffset);
  EXPECT_TRUE(InfoLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Retries, NTPManagerUnloggedFailure,
    testing::Values(RetryCase{"NameDoesNotResolve", [](ScriptedNetwork& n) { n.RemoveHost("time.test"); },
                              [](ScriptedNetwork& n, const IpEndPoint& s) { n.SetHost("time.test", {s.address}); }},
                    RetryCase{"AnswerWithoutAddress", [](ScriptedNetwork& n) { n.SetHost("time.test", {}); },
                              [](ScriptedNetwork& n, const IpEndPoint& s) { n.SetHost("time.test", {s.address}); }},
                    RetryCase{"OnlyIPv6Addresses",
                              [](ScriptedNetwork& n) {
                                n.SetHost("time.test", {{AddressFamily::InterNetworkV6, "fd00::123"}});
                              },
                              [](ScriptedNetwork& n, const IpEndPoint& s) {
                                // The IPv6 address stays first in the list, so the pass gets
                                // through only if the manager searches for an IPv4 address instead
                                // of taking the first entry.
                                n.SetHost("time.test", {{AddressFamily::InterNetworkV6, "fd00::123"}, s.address});
                              }},
                    RetryCase{"NoSocket", [](ScriptedNetwork& n) { n.SetSocketCreationError(SocketErrorCode::Other); },
                              [](ScriptedNetwork& n, const IpEndPoint&) { n.SetSocketCreationError(std::nullopt); }}),
    [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

TEST_F(NTPManagerTest, OfflineAtStartUpStaysOnTheDeviceClock) {
  net.SetReachability(NetworkReachability::NotReachable);
  CreateManager();
  Frames(10);
  // A single false: an offline pass is not retried, unlike a failed lookup. Reachability is tested
  // before anything else, so not even the deadline timer appears among the calls.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
  // Online again: still the device clock, read afresh each time, and nobody is asked.
  net.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  net.SetUtcNow(kDeviceUtc + 1h);
  Frames(10);
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + 1h + kOffset);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(net.calls().empty());
}

TEST_F(NTPManagerTest, EitherKindOfReachabilityCountsAsOnline) {
  ServeTime(DateTime(2024, 5, 10, 10, 0, 12, 0, kUtc));
  net.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  CreateManager();
  ASSERT_TRUE(RunExchange());
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(NowAtOnce().year(), 2024);
}

TEST_F(NTPManagerTest, PassesAreRequestTimeoutFramesApart) {
  net.RemoveHost("time.test");  // every pass fails without a log and is retried
  auto gaps = [this](int requestTimeout) {
    std::vector<unsigned long long> starts;
    NTPManager* manager = CreateManager("ntp" + std::to_string(requestTimeout));
    manager->requestTimeout = requestTimeout;
    // The handler holds a reference to the local `starts`, so the manager must be destroyed before
    // this lambda returns. Passes are timed by their events, as each pass raises exactly one.
    manager->OnSynchronizeResult += [&starts](bool) { starts.push_back(Time::frameCount()); };
    Frames(40);
    Destroy(manager->gameObject());
    Frame();
    std::vector<unsigned long long> result;
    for (std::size_t i = 1; i < starts.size(); ++i) result.push_back(starts[i] - starts[i - 1]);
    return result;
  };
  std::vector<unsigned long long> one = gaps(1), four = gaps(4);
  ASSERT_GE(one.size(), 3u);
  ASSERT_GE(four.size(), 3u);
  // Frames, not seconds: three more frames between passes for a timeout three larger.
  EXPECT_EQ(four[0], one[0] + 3);
  EXPECT_EQ(std::vector<unsigned long long>(one.size(), one[0]), one);
}

// The value is clamped to 1 to 10 s, the receive gets that many seconds and the timer three times
// as many: 0 and -5 act as 1 (1000 and 3000 ms), 50 acts as 10 (10000 and 30000 ms).
TEST_F(NTPManagerTest, RequestTimeoutOutsideTheEditorsRangeCountsAsTheNearerEnd) {
  struct Case {
    int requestTimeout;
    const char* timer;
    const char* receive;
  };
  for (Case c : {Case{0, "timer 3000 ms", "receive 48 bytes within 1000 ms"},
                 Case{-5, "timer 3000 ms", "receive 48 bytes within 1000 ms"},
                 Case{10, "timer 30000 ms", "receive 48 bytes within 10000 ms"},
                 Case{50, "timer 30000 ms", "receive 48 bytes within 10000 ms"}}) {
    SCOPED_TRACE(c.requestTimeout);
    // Earlier rounds leave the same timer and receive lines behind, so without clearing the counts
    // of 1 would not hold.
    net.ClearCalls();
    NTPManager* manager = CreateManager();
    manager->requestTimeout = c.requestTimeout;
    Frames(6);
    EXPECT_EQ(Count(c.timer), 1);
    EXPECT_EQ(Count(c.receive), 1);
    Destroy(manager->gameObject());
    Frame();
  }
}

TEST_F(NTPManagerTest, WithoutALiveManagerTheRoutinesReadTheDeviceClockAtOnce) {
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
  DateRef midnight, monday;
  EXPECT_EQ(FramesToEnd(NTPManager::NextMidnight(midnight)), 0);
  EXPECT_EQ(FramesToEnd(NTPManager::NextBeginningOfTheWeek(monday)), 0);
  // 2031-03-04 17:30 local is a Tuesday.
  EXPECT_EQ(midnight.date, DateTime(2031, 3, 5, 0, 0, 0));
  EXPECT_EQ(monday.date, DateTime(2031, 3, 10, 0, 0, 0));
  EXPECT_TRUE(net.calls().empty());
}

TEST_F(NTPManagerTest, ANewDateRefHoldsTheZeroDateTime) { EXPECT_EQ(DateRef{}.date, DateTime()); }

// `zone` is a POSIX zone string, `local` the wall time the device shows in it, and `days` is
// counted from that local day.
struct MidnightCase {
  const char* name;
  const char* zone;
  DateTime local;
  int days;
  DateTime expected;
};

class NTPManagerNextMidnight : public NTPManagerTest, public testing::WithParamInterface<MidnightCase> {};

TEST_P(NTPManagerNextMidnight, BeginsTheDayThatManyDaysAfterToday) {
  const MidnightCase& c = GetParam();
  // Replaces the fixture's zone until the end of the test; it must come before the conversions
  // below, which depend on the current zone.
  testing_support::ScopedTimeZone caseZone(c.zone);
  // The device clock set so that its local reading is the case's.
  DateTime local = c.local;
  net.SetUtcNow(DateTime(local.ticks(), kUtc));
  // Reads the wall time as if it were UTC and converts it, so `offset - local` is the zone's
  // offset. In kZone 15:30:12 becomes 21:00:12, the difference is 5:30, and the clock is set to
  // 10:00:12 UTC. Near a daylight saving change the offset could be that of the wrong side, which
  // the ASSERT below would catch.
  DateTime offset = DateTime(local.ticks(), kUtc).ToLocalTime();
  net.SetUtcNow(DateTime(local.ticks() - (offset - local), kUtc));
  ASSERT_EQ(NowAtOnce(), local);
  DateRef ref;
  EXPECT_EQ(FramesToEnd(NTPManager::NextMidnight(ref, c.days)), 0);
  EXPECT_EQ(ref.date, c.expected) << ref.date;
}

DateTime WithTicks(DateTime d, std::int64_t ticks) { return d.AddTicks(ticks); }

// The routine takes the hours, minutes, seconds and milliseconds off the wall time and adds the
// days, so a rest of 4 ticks (400 ns) survives. On 2024-03-10 twelve hours come off at noon
// although only eleven have really passed since midnight.
INSTANTIATE_TEST_SUITE_P(
    Days, NTPManagerNextMidnight,
    testing::Values(
        MidnightCase{"Tomorrow", kZone, DateTime(2024, 5, 10, 15, 30, 12, 250), 1, DateTime(2024, 5, 11, 0, 0, 0)},
        MidnightCase{"Today", kZone, DateTime(2024, 5, 10, 15, 30, 12, 250), 0, DateTime(2024, 5, 10, 0, 0, 0)},
        MidnightCase{"InThreeDays", kZone, DateTime(2024, 5, 10, 0, 0, 0), 3, DateTime(2024, 5, 13, 0, 0, 0)},
        MidnightCase{"Yesterday", kZone, DateTime(2024, 5, 10, 8, 0, 0), -1, DateTime(2024, 5, 9, 0, 0, 0)},
        MidnightCase{"AcrossTheYear", kZone, DateTime(2024, 12, 31, 23, 59, 59, 999), 1, DateTime(2025, 1, 1, 0, 0, 0)},
        MidnightCase{"LeapDay", kZone, DateTime(2024, 2, 28, 9, 0, 0), 1, DateTime(2024, 2, 29, 0, 0, 0)},
        // Less than a millisecond is not taken off.
        MidnightCase{"SubMillisecondRemainderStays", kZone, WithTicks(DateTime(2024, 5, 10, 15, 30, 12, 250), 4), 1,
                     WithTicks(DateTime(2024, 5, 11, 0, 0, 0), 4)},
        // Local wall time with exact arithmetic: the day of the change to summer time is no different.
        MidnightCase{"DaylightSavingDay", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 3, 10, 12, 0, 0), 0,
                     DateTime(2024, 3, 10, 0, 0, 0)},
        MidnightCase{"IntoTheDaylightSavingDay", "EST5EDT,M3.2.0,M11.1.0", DateTime(2024, 3, 9, 23, 0, 0), 1,
                     DateTime(2024, 3, 10, 0, 0, 0)}),
    [](const testing::TestParamInfo<MidnightCase>& info) { return std::string(info.param.name); });

struct WeekCase {
  const char* name;
  DateTime local;
  int weeks;
  DateTime expected;
};

class NTPManagerNextWeek : public NTPManagerTest, public testing::WithParamInterface<WeekCase> {};

TEST_P(NTPManagerNextWeek, BeginsOnTheNextMonday) {
  const WeekCase& c = GetParam();
  // A plain subtraction is enough here, because the fixture's zone has the same offset all year.
  net.SetUtcNow(DateTime((c.local - kOffset).ticks(), kUtc));
  DateRef ref;
  EXPECT_EQ(FramesToEnd(NTPManager::NextBeginningOfTheWeek(ref, c.weeks)), 0);
  EXPECT_EQ(ref.date, c.expected) << ref.date;
  EXPECT_EQ(ref.date.dayOfWeek(), DayOfWeek::Monday);
}

// The result is the Monday of the current week plus seven days for each week, with Sunday as the
// last day of the week. Sunday 12 May belongs to Monday 6 May and gives the 13th; Monday 13 May is
// its own start and gives the 20th; Wednesday 8 May with two weeks gives 6 + 14, the 20th.
INSTANTIATE_TEST_SUITE_P(
    Weeks, NTPManagerNextWeek,
    testing::Values(
        WeekCase{"FromWednesday", DateTime(2024, 5, 8, 15, 0, 0), 1, DateTime(2024, 5, 13, 0, 0, 0)},
        WeekCase{"FromSaturday", DateTime(2024, 5, 11, 15, 0, 0), 1, DateTime(2024, 5, 13, 0, 0, 0)},
        WeekCase{"FromSunday", DateTime(2024, 5, 12, 23, 59, 0), 1, DateTime(2024, 5, 13, 0, 0, 0)},
        WeekCase{"FromMondayAWeekOn", DateTime(2024, 5, 13, 0, 0, 0), 1, DateTime(2024, 5, 20, 0, 0, 0)},
        WeekCase{"TwoWeeksFromWednesday", DateTime(2024, 5, 8, 15, 0, 0), 2, DateTime(2024, 5, 20, 0, 0, 0)},
        WeekCase{"NoWeeksIsThisWeeksMonday", DateTime(2024, 5, 8, 15, 0, 0), 0, DateTime(2024, 5, 6, 0, 0, 0)}),
    [](const testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.name); });

TEST_F(NTPManagerTest, TheCalendarRoutinesFollowTheServerNotTheDevice) {
  // The server says Sunday evening; the device clock is on a Tuesday years later.
  ServeTime(DateTime(2024, 5, 12, 14, 0, 0, 0, kUtc));
  CreateManager();
  ASSERT_TRUE(RunExchange());
  DateRef midnight, monday;
  // 14:00 UTC is 19:30 on Sunday 12 May in local time, so two midnights on is the 14th, and the
  // next week begins the very next day.
  EXPECT_EQ(FramesToEnd(NTPManager::NextMidnight(midnight, 2)), 0);
  EXPECT_EQ(FramesToEnd(NTPManager::NextBeginningOfTheWeek(monday)), 0);
  EXPECT_EQ(midnight.date, DateTime(2024, 5, 14, 0, 0, 0));
  EXPECT_EQ(monday.date, DateTime(2024, 5, 13, 0, 0, 0));
}

TEST_F(NTPManagerTest, AsksOnlyOncePerRunAcrossSceneLoads) {
  ServeTime(DateTime(2024, 5, 10, 10, 0, 12, 0, kUtc));
  int sceneManagers = 0;
  // Runs at every load of the scene, so each load makes another manager, as a scene with the
  // component placed in it would.
  int scene = SceneManager::AddScene("ntp", [&](Scene&) {
    auto* manager = GameObject::Create("ntp")->AddComponent<NTPManager>();
    manager->ntpServer = "time.test";
    ++sceneManagers;
  });
  SceneManager::LoadScene(scene);
  NTPManager* survivor = NTPManager::Instance();
  ASSERT_NE(survivor, nullptr);
  ASSERT_TRUE(RunExchange());
  SceneManager::LoadScene(scene);
  Frames(20);
  EXPECT_EQ(sceneManagers, 2);
  // The scene's fresh copy destroyed itself at its creation step and never started.
  EXPECT_EQ(NTPManager::Instance(), survivor);
  // The survivor is not among the active scene's roots, so a root named "ntp" could only be a
  // second copy that stayed.
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  EXPECT_TRUE(std::none_of(roots.begin(), roots.end(), [](GameObject* o) { return o->name() == "ntp"; }));
  EXPECT_EQ(Count("lookup time.test"), 1);
  EXPECT_EQ(NowAtOnce().year(), 2024);
}

TEST_F(NTPManagerTest, AManagerDestroyedMidExchangeIsLeftAlone) {
  CreateManager();  // the server never answers
  Frames(10);
  ASSERT_EQ(Count("receive 48 bytes within 3000 ms"), 1);
  Destroy(NTPManager::Instance()->gameObject());
  // The receive still has about 3 s to run, 180 frames, so 300 frames take it past its deadline
  // with the manager long gone.
  Frames(300);
  // The exchange ran out on its own, closed its socket and wrote nothing, logged nothing.
  EXPECT_EQ(Count("close"), 1);
  EXPECT_EQ(net.openSockets(), 0);
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_EQ(NowAtOnce(), kDeviceUtc + kOffset);
}

TEST_F(NTPManagerTest, AnEngineThatGoesDownMidExchangeFreesIt) {
  CreateManager();
  Frames(10);
  ASSERT_EQ(net.openSockets(), 1);
  // Called while the exchange is suspended in its receive. The framework calls TearDown again
  // after the test body, so the fixture's version has to cope with a second call.
  TearDown();  // the sanitizers check that nothing leaks or resumes into freed frames
}

}  // namespace
