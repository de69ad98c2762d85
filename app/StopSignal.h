#pragma once
// SIGINT and SIGTERM as a request to stop: the main loop ends after its frame and the program
// shuts down as if the window had closed, so saves are written.
namespace Tunnelwick::App {

class StopSignal {
 public:
  StopSignal() = delete;
  // Installed before SDL starts: SDL then keeps its hands off both signals.
  static void Install();
  static bool Raised();
};

}  // namespace Tunnelwick::App
