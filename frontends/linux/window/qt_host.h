// qt_host.h -- the engine's host on the desktop: platform input and time, the window's widgets.
#pragma once

#include "host.h"

#include <cstdint>
#include <string>

namespace pebblon {

class TForm1;
class TJoysticks;
class TKeyState;
class TMessagePump;

// The platform objects the host uses; created by the program start, alive
// for the whole run.
struct TPlatformServices {
  TMessagePump& Pump;
  TKeyState& Keys;
  TJoysticks& Joysticks;
  // Whether an audio output could be opened at program start.
  bool SoundAvailable = false;
};

class TQtHost : public IHost {
 public:
  TQtHost(TForm1& form, TPlatformServices& platform);

  uint32_t TimeMs() override;
  void PumpMessages(uint32_t wakeAtMs) override;
  bool KeyDown(uint16_t virtualKey) override;
  bool ReadJoystick(int32_t device, TJoyReading& reading) override;
  void SoundEffect(TSoundEffectId id) override;
  void SetSoundActive(bool active) override;
  void SetCaption(const std::string& caption) override;
  void SetScoreText(int32_t player, const std::string& text) override;
  void ShowPlayerStatus(int32_t player, int32_t spareLives) override;
  void ShowPanelsNormal() override;
  void SetMenuState(const TGameMenuState& state) override;
  void RequestClose() override;
  void EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                       const int32_t rounds[2]) override;

 private:
  TForm1& Form;
  TPlatformServices& Platform;
};

}  // namespace pebblon
