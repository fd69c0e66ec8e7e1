// key_state.cpp -- the held-keys table fed by an application-wide event filter.
#include "key_state.h"

#include "key_map.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>

namespace pebblon {

TKeyState::TKeyState() { QCoreApplication::instance()->installEventFilter(this); }

TKeyState::~TKeyState() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TKeyState::IsDown(uint16_t virtualKey) const {
  return std::any_of(Held.begin(), Held.end(),
                     [virtualKey](const THeldKey& key) { return key.VirtualKey == virtualKey; });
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
        if (event->type() == QEvent::KeyPress)
          Press(key);
        else
          Release(key);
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

void TKeyState::Press(const QKeyEvent& key) {
  // Keys typed into a pulled-down menu steer the menu, not the ship.
  if (key.isAutoRepeat() || QApplication::activePopupWidget() != nullptr) return;
  const uint16_t vk = VirtualKeyFromX11(key.nativeVirtualKey(), key.nativeScanCode());
  if (vk == 0) return;
  const uint32_t scanCode = key.nativeScanCode();
  const bool alreadyHeld = std::any_of(Held.begin(), Held.end(), [&](const THeldKey& held) {
    return scanCode != 0 ? held.ScanCode == scanCode : held.VirtualKey == vk;
  });
  // Some X11 repeats are not flagged as such; a repeat must not add a second entry.
  if (!alreadyHeld) Held.push_back({scanCode, vk});
}

void TKeyState::Release(const QKeyEvent& key) {
  if (key.isAutoRepeat()) return;
  // Matched by scan code: NumLock may have changed the keysym since the press.
  const uint32_t scanCode = key.nativeScanCode();
  const uint16_t vk =
      scanCode != 0 ? 0 : VirtualKeyFromX11(key.nativeVirtualKey(), key.nativeScanCode());
  std::erase_if(Held, [&](const THeldKey& held) {
    return scanCode != 0 ? held.ScanCode == scanCode : held.VirtualKey == vk;
  });
}

}  // namespace pebblon
