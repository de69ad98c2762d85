#include "Quillmere/QMHelpers/NTPManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"
#include "engine/net/OperationCanceledError.h"
#include "engine/net/SocketError.h"
#include "engine/timing/Time.h"
#include "engine/timing/YieldInstruction.h"

namespace Quillmere::QMHelpers {
namespace {

using engine::DateTime;

// The device's local date-time, for the routines that run without a live manager.
DateTime DeviceNow() {
  engine::Engine* running = engine::Engine::Current();
  ENGINE_ASSERT(running != nullptr, "the network time routines need a running engine");
  return running->Get<engine::Network>().Now();
}

std::uint64_t BigEndian32(const std::array<std::byte, NTPManager::kPacketSize>& data, std::size_t at) {
  return std::to_integer<std::uint64_t>(data[at]) << 24 | std::to_integer<std::uint64_t>(data[at + 1]) << 16 |
         std::to_integer<std::uint64_t>(data[at + 2]) << 8 | std::to_integer<std::uint64_t>(data[at + 3]);
}

// The error's kind and message. The engine's network errors name their kind themselves.
std::string FullText(const std::exception& error) {
  if (dynamic_cast<const engine::SocketError*>(&error) || dynamic_cast<const engine::OperationCanceledError*>(&error))
    return error.what();
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
  std::string kind = status == 0 && demangled ? demangled : typeid(error).name();
  std::free(demangled);
  return kind + ": " + error.what();
}

}  // namespace

void NTPManager::Start() { StartCoroutine(SynchronizeDateAsync()); }

engine::Network& NTPManager::NetworkSystem() const { return gameObject()->engine().Get<engine::Network>(); }

int NTPManager::RequestTimeout() const { return std::clamp(requestTimeout, 1, 10); }

bool NTPManager::ConnectionEnabled() const {
  return NetworkSystem().internetReachability() != engine::NetworkReachability::NotReachable;
}

engine::Routine NTPManager::SynchronizeDateAsync() {
  while (!_dateSynchronized) {
    if (ConnectionEnabled()) {
      OnSynchronizeResult(true);
      engine::Routine pass = RequestAndSynchronizeAsync();
      co_yield std::move(pass);
      // The exchange ended with a logged error: give up, the device clock it is.
      if (_responseReceived && !_ntpDate) _dateSynchronized = true;
    } else {
      OnSynchronizeResult(false);
      _ntpDate.reset();
      _dateSynchronized = true;
    }
    for (int frame = 0; frame < RequestTimeout(); ++frame) co_yield nullptr;
  }
}

engine::Routine NTPManager::RequestAndSynchronizeAsync() {
  if (_responseRoutine.running()) StopCoroutine(_responseRoutine);
  _responseReceived = false;
  engine::Task<> request = RequestAsync();
  // However the exchange ended.
  while (!request.IsCompleted()) co_yield nullptr;
  _responseRoutine = StartCoroutine(WaitForResponse());
}

engine::Task<> NTPManager::RequestAsync() {
  // Continuations end without effect once the manager is gone.
  engine::Ref<NTPManager> self(this);
  engine::Network& net = NetworkSystem();
  const std::string server = ntpServer;
  const auto timeout = std::chrono::milliseconds(RequestTimeout() * 1000);
  // Everything awaited or yielded here is a named local: GCC 12 destroys some temporaries of a
  // co_await or co_yield expression twice.
  Packet buffer{};
  buffer[0] = std::byte{0x1B};  // leap indicator 0, version 3, mode 3 (client)

  engine::Task<std::vector<engine::IpAddress>> lookup = net.GetHostAddressesAsync(server, {});
  std::shared_ptr<engine::UdpSocket> socket;
  engine::IpEndPoint peer;
  try {
    std::vector<engine::IpAddress> addresses = co_await lookup;
    if (!self) co_return;
    if (!addresses.empty()) {
      peer = {addresses.front(), kNtpPort};
      socket = net.CreateUdpSocket(engine::AddressFamily::InterNetwork);
    }
  } catch (const std::exception&) {
  }
  // No address or no socket: outside the guarded steps, so the pass ends with no reply and no
  // log, and the next pass tries again. The task ends rather than fails, so that one left running
  // by a destroyed manager logs nothing either.
  if (!socket) co_return;
  _socket = socket;
  // From here on the socket is closed when the exchange ends, whatever happens.
  struct CloseAtEnd {
    std::shared_ptr<engine::UdpSocket> socket;
    ~CloseAtEnd() { socket->Close(); }
  } closeAtEnd{socket};
  _receivedNtpData.reset();
  std::unique_ptr<engine::CancellationTimer> timer = net.StartCancellationTimer(3 * timeout);
  engine::CancellationToken token = timer->Token();

  try {
    engine::Task<> connect = socket->ConnectAsync(peer, engine::UdpSocket::Deadline::zero(), token);
    co_await connect;
    if (!self) co_return;
    engine::Task<std::size_t> send = socket->SendAsync(buffer, timeout, token);
    co_await send;
    if (!self) co_return;
    engine::Task<std::size_t> receive = socket->ReceiveAsync(buffer, timeout, token);
    co_await receive;
    if (!self) co_return;
    _receivedNtpData = buffer;
  } catch (const engine::SocketError& error) {
    if (self) engine::Log::Info("Couldn't connect to NTP server!\n" + FullText(error));
  } catch (const std::exception& error) {
    if (self) engine::Log::Info("An unexpected error occurred!\n" + FullText(error));
  } catch (...) {
    if (self) engine::Log::Info("An unexpected error occurred!\nan exception of unknown type");
  }
  if (!self) co_return;
  _responseReceived = true;
}

engine::Routine NTPManager::WaitForResponse() {
  while (!_responseReceived) co_yield nullptr;
  if (!_receivedNtpData) co_return;
  _responseReceivedTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  std::uint64_t seconds = BigEndian32(*_receivedNtpData, 40);
  std::uint64_t fraction = BigEndian32(*_receivedNtpData, 44);
  // Unsigned 64-bit: the fraction is cut down to whole milliseconds.
  std::uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
  const DateTime ntpEpoch(1900, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);
  _ntpDate = (ntpEpoch + std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds))).ToLocalTime();
  _dateSynchronized = true;
}

engine::Routine NTPManager::Now(DateRef& dateRef) {
  NTPManager* manager = Instance();
  if (!manager) {
    dateRef.date = DeviceNow();
    co_return;
  }
  engine::Ref<NTPManager> ref(manager);
  // On the manager, so that it keeps synchronising should this caller go; a synchronised manager
  // ends it at once.
  engine::Coroutine synchronizing = manager->StartCoroutine(manager->SynchronizeDateAsync());
  if (synchronizing.running()) {
    engine::WaitWhile untilSynchronized([synchronizing] { return synchronizing.running(); });
    co_yield untilSynchronized;
  }
  if (ref && ref->_ntpDate) {
    // Real time, in float seconds: it runs on while the game is paused.
    float elapsed = static_cast<float>(engine::Time::realtimeSinceStartup()) - ref->_responseReceivedTime;
    dateRef.date = ref->_ntpDate->AddSeconds(elapsed);
  } else {
    dateRef.date = DeviceNow();
  }
}

engine::Routine NTPManager::NextMidnight(DateRef& nextDay, int days) { return MidnightAfter(nextDay, days); }

engine::Routine NTPManager::MidnightAfter(DateRef& nextDay, long long days) {
  engine::Routine now = Now(nextDay);
  co_yield std::move(now);
  const DateTime d = nextDay.date;
  nextDay.date = d + std::chrono::days(days) - std::chrono::hours(d.hour()) - std::chrono::minutes(d.minute()) -
                 std::chrono::seconds(d.second()) - std::chrono::milliseconds(d.millisecond());
}

engine::Routine NTPManager::NextBeginningOfTheWeek(DateRef& beginningOfTheWeek, int weeks) {
  engine::Routine now = Now(beginningOfTheWeek);
  co_yield std::move(now);
  int offset = CalculateDayOffset(beginningOfTheWeek.date.dayOfWeek(), engine::DayOfWeek::Monday);
  // In 64 bits: a huge week count is a date past year 9999 (asserts), not an overflow.
  engine::Routine midnight = MidnightAfter(beginningOfTheWeek, offset + (static_cast<long long>(weeks) - 1) * 7);
  co_yield std::move(midnight);
}

int NTPManager::CalculateDayOffset(engine::DayOfWeek current, engine::DayOfWeek desired) {
  int r = (static_cast<int>(desired) - static_cast<int>(current) + 7) % 7;
  return r == 0 ? 7 : r;
}

}  // namespace Quillmere::QMHelpers
