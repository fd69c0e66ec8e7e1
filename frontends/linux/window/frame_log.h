// frame_log.h -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
//
// Measurement only: when the variable is unset nothing is created and the
// engine has no listener.
#pragma once

#include "engine_listener.h"

#include <QObject>

#include <cstdint>
#include <cstdio>
#include <memory>

class QWidget;

namespace pebblon {

class TMessagePump;

// One line per event, written out at once: "shown <µs since the Unix
// epoch>" once, when the window is first painted, and at the end of every
// frame's work, just before its 40 ms wait:
//
//   frame <µs> late <µs> work <µs> paint <µs> update <µs>
//
// The first number is the monotonic clock. The others, once Watch() has
// been called (0 before): how late the wait before this frame returned
// after its deadline; the frame's work since then; the time spent since the
// previous frame painting the playfield, and handling the window's update
// requests in all (every widget's paint and the copy to the display server).
// Each line is in the file as soon as it is written, so that the log of a
// crashed or killed game ends with its last frame.
class TFrameLog : public QObject, public IEngineListener {
 public:
  // Null when PEBBLON_FRAME_LOG is unset or its file cannot be opened.
  static std::unique_ptr<TFrameLog> FromEnvironment();
  explicit TFrameLog(std::FILE* file);
  ~TFrameLog() override;
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  // Times the paints of `playfield` and the update requests of `window`,
  // and the frame wait of `pump`; all must outlive the log.
  void Watch(QWidget& window, QWidget& playfield, const TMessagePump& pump);

  void FrameDone(TFramePhase phase) override;
  void RunGameEnded() override {}
  void Shown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::FILE* File;
  bool ShownWritten = false;
  QObject* Window = nullptr;
  QObject* Playfield = nullptr;
  const TMessagePump* Pump = nullptr;
  // Inside a timed event, which the filter sees again when it handles it.
  bool InPaint = false;
  bool InUpdate = false;
  int64_t PaintNs = 0;
  int64_t UpdateNs = 0;
};

}  // namespace pebblon
