// frame_log.h -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
//
// Measurement only: when the variable is unset nothing is created and the
// engine talks to the renderer directly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/screen.h"

namespace pebblon {

// One line per event: "frame <µs>" (monotonic clock) for every frame's
// repaint request, "shown <µs since the Unix epoch>" once, when the window
// is first painted.
class TFrameLog {
 public:
  // Null when PEBBLON_FRAME_LOG is unset or its file cannot be opened.
  static std::unique_ptr<TFrameLog> FromEnvironment();
  explicit TFrameLog(std::FILE* file);
  ~TFrameLog();
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  void Frame();
  void Shown();

 private:
  std::FILE* File;
  bool ShownWritten = false;
};

// An IScreen that notes each frame's repaint request and passes every call on.
class TFrameLoggingScreen : public IScreen {
 public:
  TFrameLoggingScreen(IScreen& inner, TFrameLog& log) : Inner(inner), Log(log) {}

  int32_t Width() const override { return Inner.Width(); }
  int32_t Height() const override { return Inner.Height(); }
  void RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) override {
    Inner.RestoreRect(left, top, width, height);
  }
  void AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override {
    Inner.AndFrame(strip, frame, left, top);
  }
  void OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override {
    Inner.OrFrame(strip, frame, left, top);
  }
  void CopyMissile(int32_t left, int32_t top) override { Inner.CopyMissile(left, top); }
  void RestorePlayfield() override { Inner.RestorePlayfield(); }
  void ShowCenteredText(const std::string& line1, const std::string& line2) override {
    Inner.ShowCenteredText(line1, line2);
  }
  void Repaint() override {
    Log.Frame();
    Inner.Repaint();
  }

 private:
  IScreen& Inner;
  TFrameLog& Log;
};

}  // namespace pebblon
