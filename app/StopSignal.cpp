/*
 * Turns SIGINT and SIGTERM into a flag that is polled through Raised() and stays set once raised.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace Tunnelwick::App {
namespace {

// A type the handler can write without being interrupted halfway.
volatile std::sig_atomic_t g_raised = 0;

void OnStopSignal(int) { g_raised = 1; }

}  // namespace

void StopSignal::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Raised() { return g_raised != 0; }

}  // namespace Tunnelwick::App
