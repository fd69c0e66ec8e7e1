// key_state.h -- GetAsyncKeyState for the game: which keys are held, in Windows numbering.
#pragma once

#include <QObject>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace pebblon {

// An application-wide event filter that keeps the table of held keys. Create
// it after the QApplication; it installs itself on the application and
// removes itself when destroyed.
class TKeyState : public QObject {
  Q_OBJECT

 public:
  TKeyState();
  ~TKeyState() override;

  // IHost::KeyDown: is a key with this Windows virtual-key code held now?
  bool IsDown(uint16_t virtualKey) const;

  // Lets every key go (the application lost the focus).
  void ReleaseAll() { Held.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct THeldKey {
    uint32_t ScanCode;
    uint16_t VirtualKey;
  };

  void Press(const QKeyEvent& key);
  void Release(const QKeyEvent& key);

  std::vector<THeldKey> Held;
};

}  // namespace pebblon
