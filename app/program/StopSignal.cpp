/*
 * Turns the stop signals into one flag, set by the handler and polled through Raised; once set, it
 * stays set.
 */
#include "app/program/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace Tunnelwick::App {
namespace {

volatile std::sig_atomic_t g_raised = 0;

void OnStopSignal(int) { g_raised = 1; }

}  // namespace

void StopSignal::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The flags are zero, without SA_RESTART, so a signal may end a blocking call with EINTR.
  for (int stop : {SIGINT, SIGTERM, SIGHUP}) sigaction(stop, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopSignal::Raised() { return g_raised != 0; }

}  // namespace Tunnelwick::App
