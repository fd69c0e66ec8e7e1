// qt_host.cpp -- the engine's host on the desktop: platform input and time, the window's widgets.
#include "qt_host.h"

#include "clock.h"
#include "high_score_entry.h"
#include "joysticks.h"
#include "key_state.h"
#include "main_window.h"
#include "message_pump.h"
#include "sound_effects.h"

#include <QString>

namespace pebblon {

// Passes the engine's calls on: waits, keys and joysticks go to the platform services, while
// sounds, caption, panels, menu state and closing go to the main window. It holds only references,
// so both objects must outlive it.
TQtHost::TQtHost(TForm1& form, TPlatformServices& platform) : Form(form), Platform(platform) {}

// The namespace is needed: a plain TimeMs() would find this member first and call itself without
// end.
uint32_t TQtHost::TimeMs() { return pebblon::TimeMs(); }

void TQtHost::PumpMessages(uint32_t wakeAtMs) { Platform.Pump.PumpMessages(wakeAtMs); }

bool TQtHost::KeyDown(uint16_t virtualKey) { return Platform.Keys.IsDown(virtualKey); }

bool TQtHost::ReadJoystick(int32_t device, TJoyReading& reading) {
  return Platform.Joysticks.Read(device, reading);
}

void TQtHost::SoundEffect(TSoundEffectId id) { Form.SoundEffects().SoundEffect(id); }

void TQtHost::SetSoundActive(bool active) { Form.SoundEffects().SetActivated(active); }

void TQtHost::SetCaption(const std::string& caption) {
  Form.setWindowTitle(QString::fromStdString(caption));
}

void TQtHost::SetScoreText(int32_t player, const std::string& text) {
  Form.SetScoreText(player, QString::fromStdString(text));
}

void TQtHost::ShowPlayerStatus(int32_t player, int32_t spareLives) {
  Form.ShowPlayerStatus(player, spareLives);
}

void TQtHost::ShowPanelsNormal() { Form.ShowPanelsNormal(); }

void TQtHost::SetMenuState(const TGameMenuState& state) { Form.ApplyMenuState(state); }

// QWidget::close() sends a close event, which the window may still ignore.
void TQtHost::RequestClose() { Form.close(); }

void TQtHost::EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                              const int32_t rounds[2]) {
  // Qualified because the member of the same name hides the free function, which works on the
  // settings' own table.
  pebblon::EnterHighScores(Form.Settings().HighScores, numPlayers, scores, rounds,
                           Form.HighScoreEntry());
}

}  // namespace pebblon
