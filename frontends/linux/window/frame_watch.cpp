// frame_watch.cpp -- feeds the timing log (PEBBLON_FRAME_LOG) the Qt window's times.
#include "frame_watch.h"

#include "message_pump.h"

#include <QEvent>
#include <QWidget>

namespace pebblon {

TFrameWatch::TFrameWatch(TFrameLog& log, QWidget& window, QWidget& playfield, const TMessagePump& pump)
    : Log(log), Window(&window), Playfield(&playfield) {
  Log.WatchWaits([&pump] { return TWaitTiming{pump.LastCall().DeadlineNs, pump.LastCall().ReturnNs}; });
  window.installEventFilter(this);
  playfield.installEventFilter(this);
}

bool TFrameWatch::eventFilter(QObject* watched, QEvent* event) {
  const bool paint = watched == Playfield && event->type() == QEvent::Paint;
  const bool update = watched == Window && event->type() == QEvent::UpdateRequest;
  if (!paint && !update) return false;
  bool& inside = paint ? InPaint : InUpdate;
  if (inside) return false;
  // Handled here, so that its end can be timed too; the filter then stops it.
  inside = true;
  {
    TFrameLog::TTimed timed(&Log, paint ? TFrameLog::TSpan::paint : TFrameLog::TSpan::update);
    watched->event(event);
  }
  inside = false;
  if (paint) Log.Shown();
  return true;
}

}  // namespace pebblon
