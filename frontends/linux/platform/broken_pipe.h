// broken_pipe.h -- a closed pipe on standard output or error must not end the program.
#pragma once

#include <csignal>

namespace pebblon {

namespace detail {
inline void IgnoreBrokenPipe(int) {}
}  // namespace detail

// Called first in main(). A message written to a pipe whose reader has gone
// is then lost (the write fails with EPIPE) instead of the program being
// killed by SIGPIPE. A handler that does nothing rather than SIG_IGN: an
// ignored signal stays ignored in the programs started from ours (the
// browser), a handled one goes back to its default there.
inline void SurviveBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = detail::IgnoreBrokenPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace pebblon
