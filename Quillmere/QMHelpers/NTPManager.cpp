#include "Quillmere/QMHelpers/NTPManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <string>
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

using Packet = std::array<std::byte, NTPManager::kPacketSize>;

std::uint64_t BigEndian32(const Packet& data, std::size_t at) {
  return std::to_integer<std::uint64_t>(data[at]) << 24 | std::to_integer<std::uint64_t>(data[at + 1]) << 16 |
         std::to_integer<std::uint64_t>(data[at + 2]) << 8 | std::to_integer<std::uint64_t>(data[at + 3]);
}

std::uint64_t BigEndian64(const Packet& data, std::size_t at) {
  return BigEndian32(data, at) << 32 | BigEndian32(data, at + 4);
}

void PutBigEndian64(Packet& data, std::size_t at, std::uint64_t value) {
  for (std::size_t i = 0; i < 8; ++i) data[at + i] = static_cast<std::byte>(value >> (56 - 8 * i));
}

// Unpredictable, so that a sender off the path cannot forge the answer to our request.
std::uint64_t RequestNonce() {
  std::random_device device;
  std::uint64_t value = 0;
  while (value == 0) value = static_cast<std::uint64_t>(device()) << 32 | device();
  return value;
}

// Why `reply` (of which `received` bytes came) is no server's answer to the request that carried
// `nonce`; none when it is one.
std::optional<std::string> Refusal(const Packet& reply, std::size_t received, std::uint64_t nonce) {
  if (received < NTPManager::kPacketSize)
    return std::to_string(received) + " bytes, fewer than " + std::to_string(NTPManager::kPacketSize);
  const unsigned first = std::to_integer<unsigned>(reply[0]);
  const unsigned leap = first >> 6, version = (first >> 3) & 7, mode = first & 7;
  const unsigned stratum = std::to_integer<unsigned>(reply[1]);
  if (mode != 4) return "mode " + std::to_string(mode) + ", not 4 (server)";
  if (version != 3 && version != 4) return "version " + std::to_string(version) + ", not 3 or 4";
  if (leap == 3) return std::string("leap indicator 3 (the server's clock is not synchronised)");
  if (stratum == 0) {
    // A kiss-of-death packet: the reference id holds four ASCII letters.
    std::string code;
    for (std::size_t i = 12; i < 16; ++i) {
      char c = static_cast<char>(reply[i]);
      code += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return "stratum 0 (kiss code " + code + ")";
  }
  if (stratum > 15) return "stratum " + std::to_string(stratum) + ", not 1 to 15";
  if (BigEndian64(reply, 24) != nonce) return std::string("originate timestamp not our request's");
  if (BigEndian64(reply, 40) == 0) return std::string("transmit timestamp zero");
  return std::nullopt;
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

void NTPManager::Start() { Synchronizing(); }

engine::Coroutine NTPManager::Synchronizing() {
  if (!_dateSynchronized && !_synchronizeRoutine.running())
    _synchronizeRoutine = StartCoroutine(SynchronizeDateAsync());
  return _synchronizeRoutine;
}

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
  Packet request{};
  request[0] = std::byte{0x1B};  // leap indicator 0, version 3, mode 3 (client)
  // The transmit timestamp, which a server's answer carries back as its originate timestamp.
  const std::uint64_t nonce = RequestNonce();
  PutBigEndian64(request, 40, nonce);
  _receivedNtpData.reset();

  // The whole exchange, the name lookup included, ends by this deadline.
  std::unique_ptr<engine::CancellationTimer> timer = net.StartCancellationTimer(3 * timeout);
  engine::CancellationToken token = timer->Token();
  engine::Task<std::vector<engine::IpAddress>> lookup = net.GetHostAddressesAsync(server, token);
  std::shared_ptr<engine::UdpSocket> socket;
  engine::IpEndPoint peer;
  try {
    std::vector<engine::IpAddress> addresses = co_await lookup;
    if (!self) co_return;
    auto v4 = std::find_if(addresses.begin(), addresses.end(),
                           [](const engine::IpAddress& a) { return a.family == engine::AddressFamily::InterNetwork; });
    if (v4 != addresses.end()) {
      peer = {*v4, kNtpPort};
      socket = net.CreateUdpSocket(engine::AddressFamily::InterNetwork);
    }
  } catch (const engine::OperationCanceledError& error) {
    // A resolver that outlasts the deadline ends the exchange like any other wait would.
    if (!self) co_return;
    engine::Log::Info("An unexpected error occurred!\n" + FullText(error));
    _responseReceived = true;
    co_return;
  } catch (const std::exception&) {}
  // No IPv4 address or no socket: outside the guarded steps, so the pass ends with no reply and
  // no log, and the next pass tries again. The task ends rather than fails, so that one left
  // running by a destroyed manager logs nothing either.
  if (!socket) co_return;
  _socket = socket;
  // From here on the socket is closed when the exchange ends, whatever happens.
  struct CloseAtEnd {
    std::shared_ptr<engine::UdpSocket> socket;
    ~CloseAtEnd() { socket->Close(); }
  } closeAtEnd{socket};

  int dropped = 0;
  std::string lastRefusal, failure;
  try {
    engine::Task<> connect = socket->ConnectAsync(peer, engine::UdpSocket::Deadline::zero(), token);
    co_await connect;
    if (!self) co_return;
    engine::Task<std::size_t> send = socket->SendAsync(request, timeout, token);
    co_await send;
    if (!self) co_return;
    // Until an answer to this request comes, or a deadline ends the wait.
    for (;;) {
      Packet reply{};  // fresh for each datagram: a short one leaves zeros, never older bytes
      engine::Task<std::size_t> receive = socket->ReceiveAsync(reply, timeout, token);
      std::size_t received = co_await receive;
      if (!self) co_return;
      std::optional<std::string> refusal = Refusal(reply, received, nonce);
      if (!refusal) {
        _receivedNtpData = reply;
        break;
      }
      ++dropped;
      lastRefusal = std::move(*refusal);
    }
  } catch (const engine::SocketError& error) {
    failure = "Couldn't connect to NTP server!\n" + FullText(error);
  } catch (const std::exception& error) {
    failure = "An unexpected error occurred!\n" + FullText(error);
  } catch (...) {
    failure = "An unexpected error occurred!\nan exception of unknown type";
  }
  if (!self) co_return;
  if (dropped == 1) engine::Log::Info("Dropped 1 NTP reply: " + lastRefusal);
  if (dropped > 1) engine::Log::Info("Dropped " + std::to_string(dropped) + " NTP replies, the last: " + lastRefusal);
  if (!failure.empty()) engine::Log::Info(failure);
  _responseReceived = true;
}

engine::Routine NTPManager::WaitForResponse() {
  while (!_responseReceived) co_yield nullptr;
  if (!_receivedNtpData) co_return;
  _responseReceivedTime = engine::Time::realtimeSinceStartup();
  std::uint64_t seconds = BigEndian32(*_receivedNtpData, 40);
  std::uint64_t fraction = BigEndian32(*_receivedNtpData, 44);
  // Seconds with the top bit clear count from 2036-02-07 06:28:16 UTC, where the 32-bit count
  // of 1900's era runs out.
  if ((seconds & 0x80000000u) == 0) seconds += std::uint64_t{1} << 32;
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
  // The manager's one loop, which keeps synchronising should this caller go. Its pause after the
  // last pass is not waited for.
  engine::Coroutine synchronizing = manager->Synchronizing();
  if (synchronizing.running() && !manager->_dateSynchronized) {
    engine::WaitWhile untilSynchronized(
        [ref, synchronizing] { return ref && !ref->_dateSynchronized && synchronizing.running(); });
    co_yield untilSynchronized;
  }
  if (ref && ref->_ntpDate) {
    // Real time, which runs on while the game is paused; in double, so that no step is lost
    // after months of uptime.
    double elapsed = engine::Time::realtimeSinceStartup() - ref->_responseReceivedTime;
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
