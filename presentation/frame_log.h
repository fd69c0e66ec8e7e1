// frame_log.h -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
//
// Measurement only: when the variable is unset nothing is created and the
// engine has no listener.
#pragma once

#include "engine_listener.h"

#include <cstdio>
#include <memory>

namespace pebblon {

// One line per event: "frame <µs>" (monotonic clock) at the end of every
// frame's work, just before its 40 ms wait, and "shown <µs since the Unix
// epoch>" once, when the window is first painted.
class TFrameLog : public IEngineListener {
 public:
  // Null when PEBBLON_FRAME_LOG is unset or its file cannot be opened.
  static std::unique_ptr<TFrameLog> FromEnvironment();
  explicit TFrameLog(std::FILE* file);
  ~TFrameLog() override;
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  void FrameDone(TFramePhase phase) override;
  void RunGameEnded() override {}
  void Shown();

 private:
  std::FILE* File;
  bool ShownWritten = false;
};

}  // namespace pebblon
