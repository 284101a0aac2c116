#pragma once

namespace pelora::shell {

// For timing the start-up from outside: when the environment variable
// PELORA_STARTUP_T0 holds the moment the process was launched (nanoseconds
// since 1970, as `date +%s%N` gives them), the first window shown on the screen
// writes "pelora.startup: first window shown after N ms" to standard error.
// Without it nothing is watched.
void traceFirstWindowShown();

} // namespace pelora::shell
