// frame_watch_test.cpp -- the timing log watches paints without taking them from the widgets.
#include "frame_watch.h"

#include "clock.h"
#include "message_pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace pebblon {
namespace {

// Counts the paints that reach a child widget while a TFrameWatch observes the same window, then
// parses the log those paints produced. The window is shown and painted once, FrameDone closes
// that frame, and a second repaint goes through the message pump before FrameDone is called again.
// The log is read back only after the watch and the log have left their scope.
class TCountingView : public QWidget {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

// The limit is 50 rounds, not a time: processEvents does not wait for new events, so an idle queue
// uses the rounds up quickly.
bool PaintedSince(const TCountingView& view, int paints) {
  for (int i = 0; i < 50 && view.Paints == paints; ++i) QApplication::processEvents();
  return view.Paints > paints;
}

TEST(FrameWatchTest, TimesTheRepaintsAndStillDeliversThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("frames.log");
  TMessagePump pump;
  QWidget window;
  auto* view = new TCountingView;
  (new QVBoxLayout(&window))->addWidget(view);
  window.resize(200, 150);
  {
    // Declared before the watch, so it is destroyed after it.
    TFrameLog log(std::fopen(path.toLocal8Bit().constData(), "w"), MonotonicNs);
    TFrameWatch watch(log, window, *view, pump);
    window.show();
    ASSERT_TRUE(PaintedSince(*view, 0));
    log.FrameDone(TFramePhase::play);
    // A frame's repaint, handled by the frame wait.
    const int paints = view->Paints;
    // update() only schedules a paint; the count rises once events are handled.
    view->update();
    pump.PumpMessages(0);
    EXPECT_TRUE(PaintedSince(*view, paints));
    log.FrameDone(TFramePhase::play);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("shown ")) << lines[0].constData();
  long long at = 0, late = 0, work = 0, paint = -1, update = -1;
  ASSERT_EQ(std::sscanf(lines[2].constData(), "frame %lld late %lld work %lld paint %lld update %lld", &at,
                        &late, &work, &paint, &update),
            5)
      << lines[2].constData();
  // The window's update request holds the playfield's paint.
  EXPECT_GE(paint, 0);
  EXPECT_GE(update, paint);
  EXPECT_GT(at, 0);
}

}  // namespace
}  // namespace pebblon
