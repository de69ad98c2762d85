// The Asio backend on loopback only (127.0.0.1 and ::1), against a responder of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/backends/net/AsioNetwork.h"
#include "support/EngineFixture.h"
#include "tests/engine/net/LoopbackResponder.h"
#include "tests/engine/net/NetOutcome.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::Capture;
using testing_support::LoopbackResponder;
using testing_support::NetOutcome;

namespace {

using Clock = std::chrono::steady_clock;

// Whether the system resolver answers "localhost" from /etc/hosts, asking no name server: only
// then may a test use the real lookup, which stays on this machine.
bool LocalhostFromHostsFile() {
  // A file that cannot be opened makes its getline fail, so filesFirst stays false or no address
  // is found, and the answer is false: the test that depends on it is skipped rather than sending
  // a query out.
  std::ifstream nsswitch("/etc/nsswitch.conf"), hosts("/etc/hosts");
  std::string line;
  bool filesFirst = false;
  while (std::getline(nsswitch, line)) {
    std::istringstream words(line);
    std::string key, first;
    // The first source named decides: "hosts: files dns" gives true, "hosts: dns files" gives
    // false, because there a name server would be asked first.
    if (words >> key >> first && key == "hosts:") filesFirst = first == "files";
  }
  while (filesFirst && std::getline(hosts, line)) {
    std::istringstream words(line);
    std::string address, name;
    // Blank lines yield no address, and lines that begin with # are comments; neither may count as
    // an entry.
    if (!(words >> address) || address.starts_with("#")) continue;
    while (words >> name)
      if (name == "localhost") return address == "127.0.0.1" || address == "::1";
  }
  return false;
}

std::vector<std::byte> Filled(std::size_t n, int value) {
  return std::vector<std::byte>(n, static_cast<std::byte>(value));
}

// Drives the backend by hand: responder and engine take turns on the test's thread inside
// RunUntil, and results land in NetOutcome objects through Capture. A reply can therefore arrive
// just while RunUntil is looping, not during plain Frame() calls.
class AsioNetworkTest : public testing_support::EngineFixture {
 protected:
  // The engine takes ownership of the backend; net merely points at it and is null until Install
  // has run, so each test installs before it touches net.
  void Install(AsioNetwork::Options options = {}) {
    net = &engine().Install<Network>(std::make_unique<AsioNetwork>(std::move(options)));
  }
  IpEndPoint Responder() const { return {IpAddress::Loopback(), responder.port()}; }

  // Frames (with the responder served between them) until `done`; false after `limit` of real time.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
    auto start = Clock::now();
    // The condition is tested before the time limit and before the first frame, so an outcome that
    // is already done costs no frame. The default limit of 3000 ms lies above the longest deadline
    // used here, 2000 ms, so an operation's own timeout is seen before this one gives up.
    while (!done()) {
      if (Clock::now() - start > limit) return false;
      responder.Serve();
      Frame();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  template <typename T>
  bool RunUntil(const NetOutcome<T>& outcome, std::chrono::milliseconds limit = 3000ms) {
    return RunUntil([&] { return outcome.done; }, limit);
  }
  // A deadline of 0 ms means none. Connecting a UDP socket just fixes its peer and sends no
  // datagram, so this succeeds even for a port nobody listens on. The checks are EXPECT because
  // ASSERT needs a function returning void.
  std::shared_ptr<UdpSocket> Connected(IpEndPoint peer) {
    auto socket = net->CreateUdpSocket(AddressFamily::InterNetwork);
    NetOutcome<std::monostate> connect;
    Capture(socket->ConnectAsync(peer, 0ms, {}), connect);
    EXPECT_TRUE(RunUntil(connect));
    EXPECT_EQ(connect.Kind(), "ok") << connect.Text();
    return socket;
  }
  // Sends `request` and receives into `buffer` under `deadline`; the receive's outcome.
  NetOutcome<std::size_t> Exchange(UdpSocket& socket, std::span<std::byte> buffer, std::chrono::milliseconds deadline,
                                   CancellationToken token = {}) {
    // The send is finished before the receive starts. A reply that comes in between is not lost:
    // the system queues it on the socket until the receive asks for it. The token and the deadline
    // apply to the receive alone; the send has its own 1000 ms.
    NetOutcome<std::size_t> send, receive;
    std::vector<std::byte> request = Filled(48, 0);
    request[0] = std::byte{0x1B};
    Capture(socket.SendAsync(request, 1000ms, {}), send);
    EXPECT_TRUE(RunUntil(send));
    EXPECT_EQ(send.Kind(), "ok") << send.Text();
    Capture(socket.ReceiveAsync(buffer, deadline, std::move(token)), receive);
    EXPECT_TRUE(RunUntil(receive));
    return receive;
  }

  LoopbackResponder responder;
  Network* net = nullptr;
  // Belongs to the fixture and not to a test body, so the storage a receive writes into outlives
  // the operation, shutdown included.
  std::array<std::byte, 48> buffer{};
};

TEST_F(AsioNetworkTest, ExchangesADatagramWithTheResponder) {
  Install();
  responder.reply = Filled(48, 0x42);
  NetOutcome<std::vector<IpAddress>> lookup;
  Capture(net->GetHostAddressesAsync("127.0.0.1", {}), lookup);
  ASSERT_TRUE(RunUntil(lookup));
  ASSERT_EQ(lookup.Kind(), "ok");
  ASSERT_EQ(*lookup.value, std::vector<IpAddress>{IpAddress::Loopback()});

  auto socket = Connected({lookup.value->front(), responder.port()});
  NetOutcome<std::size_t> receive = Exchange(*socket, buffer, 1000ms);
  ASSERT_EQ(receive.Kind(), "ok") << receive.Text();
  EXPECT_EQ(*receive.value, 48u);
  EXPECT_EQ(std::vector<std::byte>(buffer.begin(), buffer.end()), responder.reply);
  // One send must give exactly one datagram at the responder: a repeated or split send would
  // change the count.
  ASSERT_EQ(responder.requests.size(), 1u);
  EXPECT_EQ(responder.requests[0].size(), 48u);
  EXPECT_EQ(responder.requests[0][0], std::byte{0x1B});
}

TEST_F(AsioNetworkTest, AReceiveDeadlineFiresWhenNothingAnswersAndLeavesTheSocketUsable) {
  Install();
  auto socket = Connected(Responder());  // silent until told otherwise
  // Taken before the exchange, so the span also covers the send. That can just lengthen it, and
  // the check below is a lower bound, since polling by frames adds time of its own.
  auto start = Clock::now();
  NetOutcome<std::size_t> lost = Exchange(*socket, buffer, 200ms);
  auto waited = Clock::now() - start;
  EXPECT_EQ(lost.Kind(), "TimedOut");
  EXPECT_EQ(lost.Text(), "SocketError TimedOut: receive from 127.0.0.1:" + std::to_string(responder.port()) +
                             ": no completion within 200 ms");
  EXPECT_GE(waited, 200ms);
  // Only that operation was cancelled: the socket still exchanges.
  responder.reply = Filled(48, 0x11);
  NetOutcome<std::size_t> next = Exchange(*socket, buffer, 1000ms);
  EXPECT_EQ(next.Kind(), "ok") << next.Text();
  EXPECT_EQ(buffer[0], std::byte{0x11});
}

TEST_F(AsioNetworkTest, ACancellationTimerCancelsThePendingReceive) {
  Install();
  auto socket = Connected(Responder());
  auto start = Clock::now();
  auto timer = net->StartCancellationTimer(100ms);
  // With no deadline on the receive, the timer's token is what ends it, and the outcome is
  // "canceled", distinct from the "TimedOut" of an expired deadline.
  NetOutcome<std::size_t> receive = Exchange(*socket, buffer, 0ms, timer->Token());
  EXPECT_EQ(receive.Kind(), "canceled");
  EXPECT_GE(Clock::now() - start, 100ms);
  EXPECT_TRUE(timer->fired());
}

TEST_F(AsioNetworkTest, AnAlreadyCancelledTokenFailsTheCallAtOnce) {
  Install();
  auto socket = Connected(Responder());
  CancellationTokenSource source;
  source.Cancel();
  NetOutcome<std::size_t> receive;
  Capture(socket->ReceiveAsync(buffer, 0ms, source.Token()), receive);
  // No frame runs between the call and this check, so the cancellation has to be reported before
  // ReceiveAsync gets as far as waiting for a poll.
  EXPECT_EQ(receive.Kind(), "canceled");
}

TEST_F(AsioNetworkTest, AClosedPortRefusesTheReceive) {
  Install();
  auto socket = Connected({IpAddress::Loopback(), testing_support::ClosedLoopbackPort()});
  // UDP has no handshake, so the connect succeeds and the refusal comes back as an answer to the
  // datagram sent, surfacing on the receive. If it did not surface, the 2000 ms deadline would
  // turn the result into "TimedOut".
  NetOutcome<std::size_t> receive = Exchange(*socket, buffer, 2000ms);
  EXPECT_EQ(receive.Kind(), "ConnectionRefused") << receive.Text();
}

TEST_F(AsioNetworkTest, AnIPv4SocketCannotConnectToAnIPv6Peer) {
  Install();
  auto socket = net->CreateUdpSocket(AddressFamily::InterNetwork);
  NetOutcome<std::monostate> connect;
  // The port is the live responder's, so the address family is the one thing that can make this
  // connect fail.
  Capture(socket->ConnectAsync({{AddressFamily::InterNetworkV6, "::1"}, responder.port()}, 0ms, {}), connect);
  ASSERT_TRUE(RunUntil(connect));
  EXPECT_EQ(connect.Kind(), "AddressFamilyNotSupported") << connect.Text();
}

TEST_F(AsioNetworkTest, ClosingAbortsThePendingReceive) {
  Install();
  auto socket = Connected(Responder());
  NetOutcome<std::size_t> receive;
  Capture(socket->ReceiveAsync(buffer, 0ms, {}), receive);
  Frame();
  // The frame before this lets the receive settle as pending. Closing ends it with a socket error,
  // "OperationAborted", and not with the "canceled" a token gives.
  socket->Close();
  ASSERT_TRUE(RunUntil(receive));
  EXPECT_EQ(receive.Kind(), "OperationAborted") << receive.Text();
  EXPECT_FALSE(socket->isOpen());
}

TEST_F(AsioNetworkTest, RepliesOfTheWrongLength) {
  struct Case {
    const char* name;
    std::size_t length;
    std::size_t received;
  };
  Install();
  for (Case c : {Case{"Longer", 60, 48}, Case{"Shorter", 20, 20}}) {
    SCOPED_TRACE(c.name);
    // The buffer is shared by both rounds. Without clearing it, the 0x7F bytes of the 60-byte
    // reply would still be at index 20 and the check past the short reply would fail.
    buffer.fill(std::byte{0});
    responder.reply = Filled(c.length, 0x7F);
    auto socket = Connected(Responder());
    NetOutcome<std::size_t> receive = Exchange(*socket, buffer, 1000ms);
    ASSERT_EQ(receive.Kind(), "ok") << receive.Text();
    EXPECT_EQ(*receive.value, c.received);
    EXPECT_EQ(buffer[c.received - 1], std::byte{0x7F});
    // A 60-byte reply fills the 48 bytes and its rest is dropped without an error, so there is no
    // byte behind it to look at; index 48 would be out of bounds. The 20-byte reply leaves index
    // 20 untouched.
    if (c.received < buffer.size()) {
      EXPECT_EQ(buffer[c.received], std::byte{0});
    }
  }
}

TEST_F(AsioNetworkTest, TakesTheInjectedReachabilityClockResolverAndPort) {
  AsioNetwork::Options options;
  options.reachability = [] { return NetworkReachability::ReachableViaCarrierDataNetwork; };
  options.utcClock = [] { return DateTime(2030, 6, 1, 8, 0, 0, 0, DateTimeKind::Utc); };
  options.resolver = [](const std::string& host) -> std::vector<IpAddress> {
    if (host == "time.test") return {IpAddress::Loopback()};
    // Thrown inside the resolver, the error must travel through the lookup to whoever awaits it,
    // keeping its code.
    throw SocketError(SocketErrorCode::HostNotFound, "lookup of " + host, "unknown");
  };
  options.portOverride = responder.port();
  Install(std::move(options));
  EXPECT_EQ(net->internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(net->UtcNow(), DateTime(2030, 6, 1, 8, 0, 0));

  NetOutcome<std::vector<IpAddress>> known, unknown;
  Capture(net->GetHostAddressesAsync("time.test", {}), known);
  Capture(net->GetHostAddressesAsync("nowhere.test", {}), unknown);
  ASSERT_TRUE(RunUntil([&] { return known.done && unknown.done; }));
  EXPECT_EQ(unknown.Kind(), "HostNotFound");
  ASSERT_EQ(known.Kind(), "ok");
  // Port 123 is asked for; the responder answers.
  responder.reply = Filled(48, 0x55);
  auto socket = Connected({known.value->front(), 123});
  NetOutcome<std::size_t> receive = Exchange(*socket, buffer, 1000ms);
  EXPECT_EQ(receive.Kind(), "ok") << receive.Text();
}

TEST_F(AsioNetworkTest, LooksUpANameThroughTheSystemResolver) {
  // Comes before the lookup is started, so that on other machines no query leaves the host.
  if (!LocalhostFromHostsFile()) GTEST_SKIP() << "localhost is not answered from /etc/hosts here";
  Install();
  NetOutcome<std::vector<IpAddress>> lookup;
  Capture(net->GetHostAddressesAsync("localhost", {}), lookup);
  EXPECT_FALSE(lookup.done);  // the answer comes through a poll
  ASSERT_TRUE(RunUntil(lookup));
  ASSERT_EQ(lookup.Kind(), "ok") << lookup.Text();
  ASSERT_FALSE(lookup.value->empty());
  const IpAddress& first = lookup.value->front();
  // Which loopback address comes first depends on the machine's configuration, so both are
  // accepted.
  const IpAddress v6Loopback{AddressFamily::InterNetworkV6, "::1"};
  EXPECT_TRUE(first == IpAddress::Loopback() || first == v6Loopback) << first.text;
}

TEST_F(AsioNetworkTest, ACancelledLookupFailsAtOnceWhateverTheResolverDoes) {
  Install();
  CancellationTokenSource source;
  // Pending on the system resolver, then cancelled before any poll could bring its answer.
  NetOutcome<std::vector<IpAddress>> pending;
  Capture(net->GetHostAddressesAsync("localhost", source.Token()), pending);
  ASSERT_FALSE(pending.done);
  source.Cancel();
  Frame();
  EXPECT_EQ(pending.Kind(), "canceled");
  EXPECT_EQ(pending.Text(), "OperationCanceledError: the lookup of localhost was canceled");
  // Already cancelled at the call: not even an address text is answered.
  NetOutcome<std::vector<IpAddress>> literal;
  Capture(net->GetHostAddressesAsync("127.0.0.1", source.Token()), literal);
  EXPECT_EQ(literal.Kind(), "canceled");
  // Gives a late answer of the resolver the chance to arrive; it must not replace the outcome
  // already delivered.
  Frames(5);
  EXPECT_EQ(pending.Kind(), "canceled");
}

// Owns its socket, as an exchange does, so the socket goes with the frame at shutdown.
FireAndForget ReceiveOn(std::shared_ptr<UdpSocket> socket, std::array<std::byte, 48>& buffer,
                        NetOutcome<std::size_t>& out) {
  try {
    auto receive = socket->ReceiveAsync(buffer, 0ms, {});
    // If the frame is destroyed while suspended here, locals and the socket are released, but
    // neither the handler nor the last line runs, so out.done stays false. The buffer and out are
    // references and must outlive the frame.
    out.value = co_await receive;
  } catch (...) {
    out.error = std::current_exception();
  }
  out.done = true;
}

TEST_F(AsioNetworkTest, AnEngineThatGoesDownWithAReceivePendingFreesIt) {
  Install();
  NetOutcome<std::size_t> pending;
  ReceiveOn(Connected(Responder()), buffer, pending);
  Frames(2);
  // Called by hand so that shutdown happens while the locals are still alive. GoogleTest calls
  // TearDown again after the body, so the fixture's must stand a second call.
  TearDown();  // the sanitizers check that nothing leaks or resumes into freed frames
  EXPECT_FALSE(pending.done);
}

}  // namespace
