// win_frame_log.h -- the timing log (PEBBLON_FRAME_LOG=path) of the Windows game.
//
// The lines are the core's TFrameLog's, the same as the Linux game's. What
// the main window does with it:
//
//   // Creation, after the program (and its engine) exists:
//   FrameLog = OpenWinFrameLog(clock);             // null: no log, nothing to do
//   if (FrameLog) program.Engine().SetListener(FrameLog.get());
//
//   // WM_PAINT of the main window (FrameLog.get() may be null: then nothing
//   // is timed or written):
//   {
//     TFrameLog::TTimed update(FrameLog.get(), TFrameLog::TSpan::update);  // the whole handler
//     BeginPaint(...);
//     {
//       TFrameLog::TTimed paint(FrameLog.get(), TFrameLog::TSpan::paint);  // the playfield's
//       StretchDIBits(...);                                                 // StretchDIBits only
//     }
//     EndPaint(...);
//   }
//   if (FrameLog) FrameLog->Shown();   // writes "shown" the first time only
//
// The log must outlive the engine's use of it (destroy it after the program)
// and the clock must outlive the log.
#pragma once

#include "frame_log.h"

#include <memory>

namespace pebblon {

class TWinClock;

// Null when PEBBLON_FRAME_LOG is unset or empty, or its file cannot be
// written. The log runs on WinMonotonicNs and reads the clock's LastWait.
std::unique_ptr<TFrameLog> OpenWinFrameLog(const TWinClock& clock);

}  // namespace pebblon
