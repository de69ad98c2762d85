#pragma once
// Network time: the current date and time from a time server, with the device clock as fallback.
//
// Once per run of the app (the manager persists across scene loads) it asks `ntpServer` with one
// SNTP exchange (a version 3 client request, UDP port 123, to the first IPv4 address of the
// name), starting at its start step; from then on the current time is the server's time plus the
// real time passed since the reply, paused game or not. Offline at a pass, or an exchange that
// ended with a logged error, leaves it on the device clock for good. A failed lookup or socket
// (no log) is retried after `requestTimeout` frames. One synchronisation runs at a time, however
// many callers wait for it. Results travel through a DateRef because the operations are
// frame-stepped routines: the caller keeps the DateRef alive until the routine has ended.
//
// A reply is taken only from the server's address and port (the socket is connected), only if it
// is a whole server packet (48 bytes or more, mode 4, version 3 or 4, leap indicator not 3,
// stratum 1 to 15, a transmit time) answering this very request: its originate timestamp is the
// random value the request carried as its transmit timestamp. Any other datagram is dropped and
// the exchange waits on under its deadlines, which also cover the name lookup; the dropped ones
// are logged once the exchange ends.
//
// The network is the engine's Network system (installed by whoever assembles the engine); the
// routines with no live manager read the device clock of the running engine's Network.
//
// Not here: any correction for the round trip.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Quillmere/QMHelpers/Base/Singleton.h"
#include "Quillmere/QMHelpers/DateRef.h"
#include "engine/core/Event.h"
#include "engine/net/DateTime.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Task.h"

namespace engine {
class Network;
class UdpSocket;
}  // namespace engine

namespace Quillmere::QMHelpers {

class NTPManager : public Base::Singleton<NTPManager> {
 public:
  static constexpr std::uint16_t kNtpPort = 123;
  static constexpr std::size_t kPacketSize = 48;

  // Raised before each pass: true while online (a request follows), false when offline (the
  // manager gives up).
  engine::Action<bool> OnSynchronizeResult;

  // The time server asked.
  std::string ntpServer = "pool.ntp.org";
  // 1 to 10 (the editor's range; other values count as the nearer end): seconds per socket
  // operation, three times this for the whole exchange, and the frames between two passes.
  int requestTimeout = 3;

  // These work through the registered manager, whichever object they are called on (static, so
  // that they work without one: then the device clock, at once). The date written is local time.
  static engine::Routine Now(DateRef& dateRef);
  // The local midnight that begins the day `days` days after today (0: today's).
  static engine::Routine NextMidnight(DateRef& nextDay, int days = 1);
  // The local midnight that begins the next Monday (7 days on when today is Monday), and 7 days
  // more for each further week.
  static engine::Routine NextBeginningOfTheWeek(DateRef& beginningOfTheWeek, int weeks = 1);

 protected:
  bool DontDestroy() const override { return true; }
  void Start() override;

 private:
  using Packet = std::array<std::byte, kPacketSize>;

  // The synchronisation loop, started unless it runs or is over.
  engine::Coroutine Synchronizing();
  engine::Routine SynchronizeDateAsync();
  engine::Routine RequestAndSynchronizeAsync();
  engine::Task<> RequestAsync();
  engine::Routine WaitForResponse();
  bool ConnectionEnabled() const;
  int RequestTimeout() const;
  engine::Network& NetworkSystem() const;
  static engine::Routine MidnightAfter(DateRef& nextDay, long long days);
  static int CalculateDayOffset(engine::DayOfWeek current, engine::DayOfWeek desired);

  std::optional<engine::DateTime> _ntpDate;  // local time
  double _responseReceivedTime = 0.0;        // real time since start-up, seconds
  std::optional<Packet> _receivedNtpData;
  std::shared_ptr<engine::UdpSocket> _socket;  // of the latest exchange, which closes it when it ends
  engine::Coroutine _synchronizeRoutine;
  engine::Coroutine _responseRoutine;
  // Main thread only, like every field here: every continuation resumes there.
  bool _responseReceived = false;
  bool _dateSynchronized = false;
};

}  // namespace Quillmere::QMHelpers
