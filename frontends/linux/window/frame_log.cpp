// frame_log.cpp -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
#include "frame_log.h"

#include "clock.h"
#include "message_pump.h"

#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdlib>

namespace pebblon {

std::unique_ptr<TFrameLog> TFrameLog::FromEnvironment() {
  const char* path = std::getenv("PEBBLON_FRAME_LOG");
  if (path == nullptr || *path == '\0') return nullptr;
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return nullptr;
  return std::make_unique<TFrameLog>(file);
}

TFrameLog::TFrameLog(std::FILE* file) : File(file) {}

TFrameLog::~TFrameLog() { std::fclose(File); }

void TFrameLog::Watch(QWidget& window, QWidget& playfield, const TMessagePump& pump) {
  Window = &window;
  Playfield = &playfield;
  Pump = &pump;
  window.installEventFilter(this);
  playfield.installEventFilter(this);
}

void TFrameLog::FrameDone(TFramePhase) {
  const int64_t now = MonotonicNs();
  int64_t late = 0, work = 0;
  if (Pump != nullptr) {
    late = Pump->LastCall().ReturnNs - Pump->LastCall().DeadlineNs;
    work = now - Pump->LastCall().ReturnNs;
  }
  std::fprintf(File, "frame %lld late %lld work %lld paint %lld update %lld\n",
               static_cast<long long>(now / 1000), static_cast<long long>(late / 1000),
               static_cast<long long>(work / 1000), static_cast<long long>(PaintNs / 1000),
               static_cast<long long>(UpdateNs / 1000));
  // Out to the file at once, one write a frame: a crash or a kill -9 keeps
  // every frame up to the last, and a reader following the running game
  // (the end-to-end tests wait on it) sees each line whole.
  std::fflush(File);
  PaintNs = 0;
  UpdateNs = 0;
}

void TFrameLog::Shown() {
  if (ShownWritten) return;
  ShownWritten = true;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(File, "shown %lld\n",
               static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()));
  std::fflush(File);
}

bool TFrameLog::eventFilter(QObject* watched, QEvent* event) {
  const bool paint = watched == Playfield && event->type() == QEvent::Paint;
  const bool update = watched == Window && event->type() == QEvent::UpdateRequest;
  if (!paint && !update) return false;
  bool& inside = paint ? InPaint : InUpdate;
  if (inside) return false;
  // Handled here, so that its end can be timed too; the filter then stops it.
  inside = true;
  const int64_t start = MonotonicNs();
  watched->event(event);
  (paint ? PaintNs : UpdateNs) += MonotonicNs() - start;
  inside = false;
  if (paint) Shown();
  return true;
}

}  // namespace pebblon
