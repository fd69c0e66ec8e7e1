// frame_watch.h -- feeds the timing log (PEBBLON_FRAME_LOG) the Qt window's times.
//
// The log itself (its lines, the file) is the core's TFrameLog; this only
// times what happens in Qt: the playfield's paints, the window's update
// requests, and the frame wait's last call.
#pragma once

#include "frame_log.h"

#include <QObject>

class QWidget;

namespace pebblon {

class TMessagePump;

class TFrameWatch : public QObject {
 public:
  // Times the paints of `playfield` into the log's paint span and the
  // update requests of `window` (every widget's paint and the copy to the
  // display server) into its update span, writes the "shown" line at the
  // playfield's first paint, and hands the log the frame wait of `pump`.
  // Everything must outlive the watch.
  TFrameWatch(TFrameLog& log, QWidget& window, QWidget& playfield, const TMessagePump& pump);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFrameLog& Log;
  QObject* Window;
  QObject* Playfield;
  // Inside a timed event, which the filter sees again when it handles it.
  bool InPaint = false;
  bool InUpdate = false;
};

}  // namespace pebblon
