#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal went away) as a request to stop: the main loop ends
// after its frame and the program shuts down as if the window had closed, so saves are written.
// SIGPIPE is ignored: a log whose reader has gone (stderr into a closed pipe) is no reason to die
// with the saves half-closed; the write just fails.
namespace Tunnelwick::App {

class StopSignal {
 public:
  StopSignal() = delete;
  // Installed before SDL starts: SDL then keeps its hands off these signals.
  static void Install();
  static bool Raised();
};

}  // namespace Tunnelwick::App
