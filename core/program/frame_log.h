// frame_log.h -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
//
// Measurement only: when the variable is unset the front end creates no log
// and the engine has no listener. The front ends feed it their own times
// (the frame wait's, the paints'); the lines are the same on every platform,
// so that the end-to-end tests and the benchmarks read every build alike.
#pragma once

#include "engine_listener.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace pebblon {

// The last frame wait (IClock::PumpMessages call) on the log's clock: when
// the millisecond timer reached its wake time, and when it returned.
struct TWaitTiming {
  int64_t DeadlineNs = 0;
  int64_t ReturnNs = 0;
};

// One line per event, written out at once: "shown <µs since the Unix
// epoch>" once, when the window is first painted, and at the end of every
// frame's work, just before its 40 ms wait:
//
//   frame <µs> late <µs> work <µs> paint <µs> update <µs>
//
// The first number is the front end's monotonic clock. The others: how late
// the wait before this frame returned after its deadline and the frame's
// work since then (0 until WatchWaits); the time spent since the previous
// frame painting the playfield, and handling the window's repaints in all
// (each span as the front end reports it). Each line is in the file as soon
// as it is written, so that the log of a crashed or killed game ends with
// its last frame.
class TFrameLog final : public IEngineListener {
 public:
  // The front end's monotonic clock in nanoseconds, the one its frame wait
  // reports in.
  using TClockNs = int64_t (*)();

  // Null when PEBBLON_FRAME_LOG is unset or empty, or its file cannot be
  // opened (the path is taken as the C library's fopen takes it).
  static std::unique_ptr<TFrameLog> FromEnvironment(TClockNs clock);
  // Takes the open file (not null) and closes it.
  TFrameLog(std::FILE* file, TClockNs clock);
  ~TFrameLog() override;
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  // How the log learns the last frame wait's times, read at each frame.
  using TLastWait = std::function<TWaitTiming()>;
  void WatchWaits(TLastWait lastWait) { LastWait = std::move(lastWait); }

  void FrameDone(TFramePhase phase) override;
  void RunGameEnded() override {}

  // Writes the "shown" line the first time; later calls do nothing.
  void Shown();

  enum class TSpan { paint, update };
  void Add(TSpan span, int64_t ns) { (span == TSpan::paint ? PaintNs : UpdateNs) += ns; }
  int64_t NowNs() const { return Clock(); }

  // Times a block of the front end's paint handling into one span:
  //   { TFrameLog::TTimed timed(log, TFrameLog::TSpan::paint); ...paint... }
  // A null log times nothing.
  class TTimed {
   public:
    TTimed(TFrameLog* log, TSpan span) : Log(log), Span(span), Start(log != nullptr ? log->NowNs() : 0) {}
    ~TTimed() {
      if (Log != nullptr) Log->Add(Span, Log->NowNs() - Start);
    }
    TTimed(const TTimed&) = delete;
    TTimed& operator=(const TTimed&) = delete;

   private:
    TFrameLog* Log;
    TSpan Span;
    int64_t Start;
  };

 private:
  std::FILE* File;
  TClockNs Clock;
  TLastWait LastWait;
  bool ShownWritten = false;
  int64_t PaintNs = 0;
  int64_t UpdateNs = 0;
};

}  // namespace pebblon
