// blocked_close.h -- the window manager's close reaches the main window even
// while a modal dialog is open.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

class QWidget;

namespace pebblon {

// Qt drops a window manager's close request (WM_DELETE_WINDOW) for a window
// that a modal dialog blocks, so a game waiting in its name prompt or in any
// dialog could not be closed from its close box. This filter catches that
// request for one window on X11 and hands it to close instead (queued, out of
// the native event's handling). While no dialog blocks the window it lets Qt
// deliver the request as usual. Without X11 it does nothing.
class TBlockedCloseFilter : public QAbstractNativeEventFilter {
 public:
  // Installs itself; create it after the QApplication and the window.
  TBlockedCloseFilter(QWidget& window, std::function<void()> close);
  ~TBlockedCloseFilter() override;
  TBlockedCloseFilter(const TBlockedCloseFilter&) = delete;
  TBlockedCloseFilter& operator=(const TBlockedCloseFilter&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& Window;
  std::function<void()> Close;
  uint32_t ProtocolsAtom = 0;
  uint32_t DeleteWindowAtom = 0;
};

}  // namespace pebblon
