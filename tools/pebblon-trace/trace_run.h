// trace_run.h -- one headless game from options and a parsed script.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "trace_script.h"

namespace pebblon {

struct TTraceOptions {
  int32_t Players = 1;
  uint64_t Seed = 0;
  // Virtual time at which the trace closes the window by itself, so that a
  // script that ends while the game waits for input (a pause never lifted,
  // a "Press Enter" never answered, a ship no rock ever reaches) still ends.
  uint32_t MaxMs = 3600000;
};

struct TTraceResult {
  uint64_t Frames = 0;
  bool LimitReached = false;
};

// Plays one game on the virtual clock, writing JSON Lines to out.
TTraceResult RunTrace(const TTraceOptions& options, const std::vector<TScriptCommand>& script,
                      std::FILE* out);

}  // namespace pebblon
