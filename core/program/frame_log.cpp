// frame_log.cpp -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
#include "frame_log.h"

#include <chrono>
#include <cstdlib>

namespace pebblon {

std::unique_ptr<TFrameLog> TFrameLog::FromEnvironment(TClockNs clock) {
  const char* path = std::getenv("PEBBLON_FRAME_LOG");
  if (path == nullptr || *path == '\0') return nullptr;
  // Binary: the same bytes on every platform ("\n", not "\r\n").
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<TFrameLog>(file, clock);
}

TFrameLog::TFrameLog(std::FILE* file, TClockNs clock) : File(file), Clock(clock) {}

TFrameLog::~TFrameLog() { std::fclose(File); }

void TFrameLog::FrameDone(TFramePhase) {
  const int64_t now = Clock();
  int64_t late = 0, work = 0;
  if (LastWait) {
    const TWaitTiming wait = LastWait();
    late = wait.ReturnNs - wait.DeadlineNs;
    work = now - wait.ReturnNs;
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

}  // namespace pebblon
