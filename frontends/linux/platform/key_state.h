// key_state.h -- GetAsyncKeyState for the game: which keys are held, in Windows numbering.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <vector>

class QKeyEvent;

namespace pebblon {

// An application-wide event filter that keeps the table of held keys. Create
// it after the QApplication; it installs itself on the application and
// removes itself when destroyed.
//
// A held key's X11 auto-repeat may come as a release and a press that Qt
// does not flag as a repeat, and the press can be handled a moment after the
// release. So a release takes effect only when no press of the same key
// follows within releaseGrace: the key never flickers up while held, and a
// real release shows up that much later (well inside one 40 ms frame). When
// it does, a timer event wakes the frame wait, so a wait that sleeps until
// a key is let go sees it at once.
class TKeyState : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds DefaultReleaseGrace{10};

  explicit TKeyState(std::chrono::milliseconds releaseGrace = DefaultReleaseGrace);
  ~TKeyState() override;

  // IHost::KeyDown: is a key with this Windows virtual-key code held now?
  bool IsDown(uint16_t virtualKey) const;

  // Lets every key go (the application lost the focus).
  void ReleaseAll() { Held.clear(); }

  // From now on a key counts only when it is pressed in this top-level
  // widget's window: keys typed into another window of ours (the help, a
  // dialog) steer nothing. A release counts wherever it comes, so no key
  // sticks. Without a game window every window counts.
  void SetGameWindow(QWidget* window) { GameWindow = window; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct THeldKey {
    uint32_t ScanCode;
    uint16_t VirtualKey;
    int64_t ReleasedAtNs;  // 0 while held; else when its release came
  };

  bool Counts(const THeldKey& key, int64_t nowNs) const;
  THeldKey* Find(uint32_t scanCode, uint16_t virtualKey);
  void Press(const QKeyEvent& key);
  void Release(const QKeyEvent& key);

  bool InGameWindow(const QObject* watched) const;

  const int64_t ReleaseGraceNs;
  QPointer<QWidget> GameWindow;
  std::vector<THeldKey> Held;
  QTimer ReleaseDue;  // fires when a pending release takes effect
};

}  // namespace pebblon
