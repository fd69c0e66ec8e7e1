// frame_log.cpp -- optional timing log of the running game (PEBBLON_FRAME_LOG=path).
#include "frame_log.h"

#include <chrono>
#include <cstdlib>

namespace pebblon {

namespace {

// Writes one timestamped text line per engine event to a file that FromEnvironment opens and the
// log object owns until its destructor closes it.
template <typename TClock>
long long MicrosNow() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             TClock::now().time_since_epoch())
      .count();
}

}  // namespace

std::unique_ptr<TFrameLog> TFrameLog::FromEnvironment() {
  const char* path = std::getenv("PEBBLON_FRAME_LOG");
  // An empty value counts as unset.
  if (path == nullptr || *path == '\0') return nullptr;
  // Empties a log left at that path by an earlier run.
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return nullptr;
  return std::make_unique<TFrameLog>(file);
}

TFrameLog::TFrameLog(std::FILE* file) : File(file) {}

TFrameLog::~TFrameLog() { std::fclose(File); }

void TFrameLog::FrameDone(TFramePhase) {
  std::fprintf(File, "frame %lld\n", MicrosNow<std::chrono::steady_clock>());
}

void TFrameLog::Shown() {
  // Later calls end here, so the log keeps only the first call's time.
  if (ShownWritten) return;
  ShownWritten = true;
  std::fprintf(File, "shown %lld\n", MicrosNow<std::chrono::system_clock>());
  std::fflush(File);
}

}  // namespace pebblon
