/*
 * Drives the scripted network through the Network interface and checks in which frame, and with
 * what result, its lookups, connects, sends and receives end. A test scripts hosts or peers first,
 * starts operations through Capture, which writes each ending into a NetOutcome, and then runs
 * frames until the outcome is done. The fixture's two references, net and scripted, name the same
 * object: one is the interface under test, the other sets the script and reads the record. Frames
 * last 1/60 s here, so delays and deadlines turn into exact frame counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/backends/null/ScriptedNetwork.h"
#include "support/EngineFixture.h"
#include "tests/engine/net/NetOutcome.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::Capture;
using testing_support::NetOutcome;

namespace {

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

class ScriptedNetworkTest : public testing_support::EngineFixture {
 protected:
  // The downcast holds because the installed object is the ScriptedNetwork made right here.
  // Members are initialised in the order of their declaration, so net has to stay declared before
  // scripted.
  ScriptedNetworkTest()
      : net(engine().Install<Network>(std::make_unique<ScriptedNetwork>())),
        scripted(static_cast<ScriptedNetwork&>(net)) {}

  // Frames until `outcome` is done, at most `limit`; -1 if it never is.
  template <typename T>
  int FramesUntil(const NetOutcome<T>& outcome, int limit = 600) {
    // The check comes before the frame, so 0 means the outcome was already done at the call, and n
    // that it was found done after n frames.
    for (int frames = 0; frames <= limit; ++frames) {
      if (outcome.done) return frames;
      Frame();
    }
    return -1;
  }
  std::shared_ptr<UdpSocket> Connected(const IpEndPoint& peer) {
    auto socket = net.CreateUdpSocket(AddressFamily::InterNetwork);
    // Capture writes through a reference to this local, so the connect has to end before the
    // function returns. The one frame expected below sees to that.
    NetOutcome<std::monostate> connect;
    // A timeout of 0 ms sets no deadline, and {} is a token that nothing cancels.
    Capture(socket->ConnectAsync(peer, 0ms, {}), connect);
    EXPECT_EQ(FramesUntil(connect), 1);
    EXPECT_EQ(connect.Kind(), "ok");
    return socket;
  }

  Network& net;
  ScriptedNetwork& scripted;
  const IpEndPoint peer{{AddressFamily::InterNetwork, "10.0.0.1"}, 123};
  // A receive writes here frames after its call. As a fixture member the array outlives every
  // coroutine that a test body leaves waiting.
  std::array<std::byte, 8> buffer{};
};

TEST_F(ScriptedNetworkTest, LooksUpScriptedNamesInTheNextFrame) {
  scripted.SetHost("time.test",
                   {{AddressFamily::InterNetwork, "10.0.0.1"}, {AddressFamily::InterNetworkV6, "fd00::1"}});
  NetOutcome<std::vector<IpAddress>> known, unknown;
  Capture(net.GetHostAddressesAsync("time.test", {}), known);
  Capture(net.GetHostAddressesAsync("nowhere.test", {}), unknown);
  // Even a scripted name is not answered inside the call, so callers can rely on a suspension.
  EXPECT_FALSE(known.done);
  Frame();
  ASSERT_EQ(known.Kind(), "ok");
  EXPECT_EQ(*known.value, (std::vector<IpAddress>{{AddressFamily::InterNetwork, "10.0.0.1"},
                                                  {AddressFamily::InterNetworkV6, "fd00::1"}}));
  EXPECT_EQ(unknown.Kind(), "HostNotFound");
  // Lookups are recorded in the order of the calls, the failing one included.
  EXPECT_EQ(scripted.calls(), (std::vector<std::string>{"lookup time.test", "lookup nowhere.test"}));
}

TEST_F(ScriptedNetworkTest, ALookupAnswersAfterItsDelayUnlessItsTokenIsCancelledFirst) {
  scripted.SetHost("time.test", {IpAddress::Loopback()});
  scripted.SetLookupDelay(0.1);
  CancellationTokenSource source;
  NetOutcome<std::vector<IpAddress>> slow, cancelled;
  Capture(net.GetHostAddressesAsync("time.test", {}), slow);
  Capture(net.GetHostAddressesAsync("time.test", source.Token()), cancelled);
  Frame();
  source.Cancel();
  EXPECT_EQ(cancelled.Kind(), "pending");  // fails at once, resumes in the next drain
  Frame();
  EXPECT_EQ(cancelled.Kind(), "canceled");
  EXPECT_EQ(cancelled.Text(), "OperationCanceledError: the lookup of time.test was canceled");
  // Two frames have already run since the call, so four more make six, and 6/60 s is the 0.1 s
  // delay.
  EXPECT_EQ(FramesUntil(slow), 4);  // 0.1 s after the call, at 1/60 s a frame
  EXPECT_EQ(slow.Kind(), "ok");
  // Never answering, and already cancelled at the call.
  scripted.SetLookupDelay(std::numeric_limits<double>::infinity());
  NetOutcome<std::vector<IpAddress>> never, refused;
  Capture(net.GetHostAddressesAsync("time.test", {}), never);
  // The source was cancelled above, so this call ends without a frame, unlike a lookup that is
  // cancelled while it waits.
  Capture(net.GetHostAddressesAsync("time.test", source.Token()), refused);
  EXPECT_EQ(refused.Kind(), "canceled");
  EXPECT_EQ(FramesUntil(never, 600), -1);
}

TEST_F(ScriptedNetworkTest, AnswersArriveAfterTheirDelayAndAreCutToTheBuffer) {
  ScriptedNetwork::Peer script;
  script.answer = [](std::span<const std::byte> request) {
    // Echoes the request and pads it with sevens to 12 bytes, four more than the buffer holds. For
    // {1, 2, 3} the receive keeps the three bytes and five sevens, and reports 8, not 12.
    std::vector<std::byte> reply(request.begin(), request.end());
    reply.resize(12, std::byte{7});
    return reply;
  };
  script.replyDelaySeconds = 0.1;
  scripted.SetPeer(peer, script);
  auto socket = Connected(peer);
  NetOutcome<std::size_t> send, receive;
  auto request = Bytes({1, 2, 3});
  Capture(socket->SendAsync(request, 3000ms, {}), send);
  // The receive starts while the send is still pending; the two operations of one socket may
  // overlap.
  Capture(socket->ReceiveAsync(buffer, 3000ms, {}), receive);
  EXPECT_EQ(FramesUntil(send), 1);
  // 0.1 s after the send completed, at 1/60 s a frame.
  EXPECT_EQ(FramesUntil(receive), 6);
  ASSERT_EQ(receive.Kind(), "ok");
  EXPECT_EQ(*receive.value, buffer.size());
  EXPECT_EQ(std::vector<std::byte>(buffer.begin(), buffer.end()), Bytes({1, 2, 3, 7, 7, 7, 7, 7}));
  ASSERT_EQ(scripted.sent().size(), 1u);
  EXPECT_EQ(scripted.sent()[0].peer, peer);
  EXPECT_EQ(scripted.sent()[0].bytes, request);
}

TEST_F(ScriptedNetworkTest, AShortAnswerLeavesTheRestOfTheBuffer) {
  ScriptedNetwork::Peer script;
  script.answer = [](std::span<const std::byte>) { return Bytes({9, 9}); };
  scripted.SetPeer(peer, script);
  auto socket = Connected(peer);
  // Filled with fives, so that bytes the two-byte answer does not reach can be told from zeros
  // written by the receive.
  buffer.fill(std::byte{5});
  NetOutcome<std::size_t> send, receive;
  Capture(socket->SendAsync(Bytes({1}), 0ms, {}), send);
  Capture(socket->ReceiveAsync(buffer, 0ms, {}), receive);
  FramesUntil(receive);
  EXPECT_EQ(*receive.value, 2u);
  EXPECT_EQ(std::vector<std::byte>(buffer.begin(), buffer.end()), Bytes({9, 9, 5, 5, 5, 5, 5, 5}));
}

TEST_F(ScriptedNetworkTest, ADeadlineFailsTheOperationInTheFirstFrameAtOrAfterIt) {
  auto socket = Connected(peer);  // silent: nothing scripted
  NetOutcome<std::size_t> receive;
  Capture(socket->ReceiveAsync(buffer, 100ms, {}), receive);
  // 100 ms is six frames of 1/60 s, so the deadline falls on the sixth frame.
  EXPECT_EQ(FramesUntil(receive), 6);
  EXPECT_EQ(receive.Kind(), "TimedOut");
  EXPECT_EQ(receive.Text(), "SocketError TimedOut: receive from 10.0.0.1:123: no completion within the deadline");
  // A timeout ends only the operation; the socket stays open for another try.
  EXPECT_TRUE(socket->isOpen());
}

TEST_F(ScriptedNetworkTest, ACancellationTimerCancelsWhatIsPendingOnItsToken) {
  ScriptedNetwork::Peer hangs;
  // With a connect that hangs and no deadline of its own, only the token can end the wait. The
  // timer's 50 ms are three frames.
  hangs.connectHangs = true;
  scripted.SetPeer(peer, hangs);
  auto socket = net.CreateUdpSocket(AddressFamily::InterNetwork);
  auto timer = net.StartCancellationTimer(50ms);
  NetOutcome<std::monostate> connect;
  Capture(socket->ConnectAsync(peer, 0ms, timer->Token()), connect);
  EXPECT_EQ(FramesUntil(connect), 3);
  EXPECT_EQ(connect.Kind(), "canceled");
  EXPECT_TRUE(timer->fired());
  // Already cancelled: fails inside the call.
  NetOutcome<std::monostate> again;
  Capture(socket->ConnectAsync(peer, 0ms, timer->Token()), again);
  EXPECT_EQ(again.Kind(), "canceled");
}

TEST_F(ScriptedNetworkTest, ATimerThatGoesFirstNeverFires) {
  auto socket = Connected(peer);
  // Declared outside the block so that the token outlives its timer, which is destroyed long
  // before its 50 ms are up.
  CancellationToken token;
  {
    auto timer = net.StartCancellationTimer(50ms);
    token = timer->Token();
  }
  NetOutcome<std::size_t> receive;
  // The 200 ms deadline lies well past the 50 ms, so a timer that still fired would show as
  // "canceled" instead of "TimedOut".
  Capture(socket->ReceiveAsync(buffer, 200ms, token), receive);
  FramesUntil(receive);
  EXPECT_EQ(receive.Kind(), "TimedOut");
}

TEST_F(ScriptedNetworkTest, ClosingAbortsWhatIsPending) {
  auto socket = Connected(peer);
  NetOutcome<std::size_t> receive;
  Capture(socket->ReceiveAsync(buffer, 0ms, {}), receive);
  // One frame first, so that the close meets a receive that is truly waiting. The abort then
  // reaches the coroutine in the following frame.
  Frame();
  socket->Close();
  EXPECT_EQ(FramesUntil(receive), 1);
  EXPECT_EQ(receive.Kind(), "OperationAborted");
  EXPECT_EQ(scripted.openSockets(), 0);
}

TEST_F(ScriptedNetworkTest, ScriptedFailures) {
  // One row of the table. The strings are the expected outcome kinds, and an empty one means that
  // the sequence stops before that step.
  struct Case {
    const char* name;
    ScriptedNetwork::Peer script;
    IpEndPoint peer;
    std::string connect, send, receive;
  };
  ScriptedNetwork::Peer refused, unreachable, failsSend;
  refused.receiveError = SocketErrorCode::ConnectionRefused;
  unreachable.connectError = SocketErrorCode::NetworkUnreachable;
  failsSend.sendError = SocketErrorCode::HostUnreachable;
  IpEndPoint v6{{AddressFamily::InterNetworkV6, "fd00::1"}, 123};
  std::vector<Case> cases = {
      {"RefusedOnReceive", refused, peer, "ok", "ok", "ConnectionRefused"},
      {"UnreachableOnConnect", unreachable, peer, "NetworkUnreachable", "", ""},
      {"FailsTheSend", failsSend, peer, "ok", "HostUnreachable", ""},
      {"IPv6PeerForAnIPv4Socket", {}, v6, "AddressFamilyNotSupported", "", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Three rows share one end point, so each call has to replace the script of the row before it.
    scripted.SetPeer(c.peer, c.script);
    auto socket = net.CreateUdpSocket(AddressFamily::InterNetwork);
    NetOutcome<std::monostate> connect;
    Capture(socket->ConnectAsync(c.peer, 0ms, {}), connect);
    FramesUntil(connect);
    EXPECT_EQ(connect.Kind(), c.connect);
    if (c.send.empty()) continue;
    NetOutcome<std::size_t> send;
    Capture(socket->SendAsync(Bytes({1}), 1000ms, {}), send);
    FramesUntil(send);
    EXPECT_EQ(send.Kind(), c.send);
    if (c.receive.empty()) continue;
    NetOutcome<std::size_t> receive;
    Capture(socket->ReceiveAsync(buffer, 1000ms, {}), receive);
    EXPECT_EQ(FramesUntil(receive), 1);
    EXPECT_EQ(receive.Kind(), c.receive);
  }
}

TEST_F(ScriptedNetworkTest, RefusesSocketsWhenScriptedTo) {
  scripted.SetSocketCreationError(SocketErrorCode::Other);
  // Creating a socket is a plain call, so the error is thrown at once instead of through a task,
  // and no open socket is counted.
  EXPECT_THROW(net.CreateUdpSocket(AddressFamily::InterNetwork), SocketError);
  EXPECT_EQ(scripted.openSockets(), 0);
}

// Owns its socket as the kit's exchange does, so the socket goes with the frame.
FireAndForget ReceiveOn(std::shared_ptr<UdpSocket> socket, std::array<std::byte, 8>& buffer,
                        NetOutcome<std::size_t>& out) {
  try {
    out.value = co_await socket->ReceiveAsync(buffer, 0ms, {});
  } catch (...) {
    out.error = std::current_exception();
  }
  out.done = true;
}

TEST_F(ScriptedNetworkTest, DroppingTheLastHoldOfASocketClosesIt) {
  auto socket = Connected(peer);
  NetOutcome<std::size_t> receive;
  Capture(socket->ReceiveAsync(buffer, 0ms, {}), receive);
  // Capture was given the task but not the socket, so this was the last owner. The receive ends as
  // it would after Close().
  socket.reset();
  Frame();
  EXPECT_EQ(receive.Kind(), "OperationAborted");
}

TEST_F(ScriptedNetworkTest, ThePendingOperationsOfAnEngineThatGoesDownNeverResume) {
  NetOutcome<std::size_t> pending;
  // The temporary socket pointer moves into the coroutine's frame, which makes the waiting
  // coroutine its owner.
  ReceiveOn(Connected(peer), buffer, pending);
  Frames(3);
  // The engine is torn down by hand while `pending` is still in scope to be read. The test
  // framework calls TearDown once more after the body, so a second call has to be harmless.
  TearDown();  // the sanitizers check that nothing leaks or resumes into freed frames
  EXPECT_FALSE(pending.done);
}

}  // namespace
