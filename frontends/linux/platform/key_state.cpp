// key_state.cpp -- the held-keys table fed by an application-wide event filter.
#include "key_state.h"

#include "clock.h"
#include "key_map.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

namespace pebblon {

TKeyState::TKeyState(std::chrono::milliseconds releaseGrace)
    : ReleaseGraceNs(std::chrono::nanoseconds(releaseGrace).count()) {
  // Its timeout needs no handler: the timer event alone ends the pump's sleep.
  ReleaseDue.setSingleShot(true);
  ReleaseDue.setTimerType(Qt::PreciseTimer);
  ReleaseDue.setInterval(releaseGrace + std::chrono::milliseconds(1));
  QCoreApplication::instance()->installEventFilter(this);
}

TKeyState::~TKeyState() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TKeyState::Counts(const THeldKey& key, int64_t nowNs) const {
  return key.ReleasedAtNs == 0 || nowNs - key.ReleasedAtNs < ReleaseGraceNs;
}

bool TKeyState::IsDown(uint16_t virtualKey) const {
  const int64_t nowNs = MonotonicNs();
  return std::any_of(Held.begin(), Held.end(), [&](const THeldKey& key) {
    return key.VirtualKey == virtualKey && Counts(key, nowNs);
  });
}

bool TKeyState::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // The same key event passes the window, the focus widget and the main
      // widget; the window sees every one of them exactly once. Menu
      // shortcuts come as ShortcutOverride and never get here as KeyPress.
      if (watched->isWindowType()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (event->type() == QEvent::KeyRelease)
          Release(key);
        else if (InGameWindow(watched))
          Press(key);
      }
      break;
    case QEvent::ApplicationStateChange:
      if (static_cast<const QApplicationStateChangeEvent&>(*event).applicationState() !=
          Qt::ApplicationActive)
        ReleaseAll();  // its release would go to another application
      break;
    default:
      break;
  }
  return false;
}

bool TKeyState::InGameWindow(const QObject* watched) const {
  return GameWindow.isNull() || watched == GameWindow->windowHandle();
}

// Matched by scan code: NumLock may change the keysym between press and release.
TKeyState::THeldKey* TKeyState::Find(uint32_t scanCode, uint16_t virtualKey) {
  const auto found = std::find_if(Held.begin(), Held.end(), [&](const THeldKey& held) {
    return scanCode != 0 ? held.ScanCode == scanCode : held.VirtualKey == virtualKey;
  });
  return found != Held.end() ? &*found : nullptr;
}

void TKeyState::Press(const QKeyEvent& key) {
  // Keys typed into a pulled-down menu steer the menu, not the ship.
  if (key.isAutoRepeat() || QApplication::activePopupWidget() != nullptr) return;
  const uint16_t vk = VirtualKeyFromX11(key.nativeVirtualKey(), key.nativeScanCode());
  if (vk == 0) return;
  const int64_t nowNs = MonotonicNs();
  std::erase_if(Held, [&](const THeldKey& held) { return !Counts(held, nowNs); });
  // A press of a key still counted as held is an unflagged repeat: it stays one entry.
  if (THeldKey* held = Find(key.nativeScanCode(), vk))
    held->ReleasedAtNs = 0;
  else
    Held.push_back({key.nativeScanCode(), vk, 0});
}

void TKeyState::Release(const QKeyEvent& key) {
  if (key.isAutoRepeat()) return;
  const uint32_t scanCode = key.nativeScanCode();
  const uint16_t vk = scanCode != 0 ? 0 : VirtualKeyFromX11(key.nativeVirtualKey(), scanCode);
  if (THeldKey* held = Find(scanCode, vk)) {
    if (ReleaseGraceNs <= 0)
      std::erase_if(Held, [held](const THeldKey& other) { return &other == held; });
    else if (held->ReleasedAtNs == 0) {
      held->ReleasedAtNs = std::max<int64_t>(MonotonicNs(), 1);
      ReleaseDue.start();
    }
  }
}

}  // namespace pebblon
