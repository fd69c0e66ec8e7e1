// host.h -- everything the engine needs from the world outside it.
//
// The main window implements this for the desktop; the virtual-clock host of
// the tests and pebblon-trace implements it headless. Every call is made on
// the game's one thread, from inside the engine's loops.
#pragma once

#include <cstdint>
#include <string>

namespace pebblon {

enum TSoundEffectId : int32_t {
  seCrash = 0,
  seHyperspace = 1,
  sePhaser = 2,
  seThrust = 3,
  seBonus = 4,
};

// One joystick position query: axes 0..65535, button 1 = bit 1, button 2 = bit 2.
struct TJoyReading {
  uint32_t XPos = 0;
  uint32_t YPos = 0;
  uint32_t ZPos = 0;
  uint32_t Buttons = 0;
};

// Enabled and checked states of the game's menu items, kept by the engine.
struct TGameMenuState {
  bool StartEnabled = true;   // N1Playerstart1 and N2Playerstart1
  bool PauseEnabled = false;  // Pause1
  bool PauseChecked = false;  // Pause1's check mark
  bool QuitEnabled = false;   // Quitgame1
  bool operator==(const TGameMenuState&) const = default;
};

class IHost {
 public:
  virtual ~IHost() = default;

  // The millisecond timer (timeGetTime): wraps after 49 days, so callers
  // only ever subtract two readings as unsigned numbers.
  virtual uint32_t TimeMs() = 0;

  // Handles every pending window message once (menu commands, dialogs,
  // repaints, activation changes, the close request). If none is pending,
  // sleeps until one arrives or the timer reaches wakeAtMs, whichever comes
  // first; it may return early. Called by every wait of the engine, which
  // loops on it and checks its own flags after each return.
  virtual void PumpMessages(uint32_t wakeAtMs) = 0;

  // GetAsyncKeyState: is the key with this virtual-key code held down now?
  virtual bool KeyDown(uint16_t virtualKey) = 0;

  // joyGetPos for device 0 or 1. False when the query fails (no such
  // joystick); reading is then left untouched.
  virtual bool ReadJoystick(int32_t device, TJoyReading& reading) = 0;

  // Plays one effect on its own channel, cutting that channel's previous
  // sound. The caller has already tested the effect's switch.
  virtual void SoundEffect(TSoundEffectId id) = 0;

  // Activates (true) or deactivates the sound mixer; called on application
  // activation changes.
  virtual void SetSoundActive(bool active) = 0;

  // The main window's caption.
  virtual void SetCaption(const std::string& caption) = 0;

  // Writes text into player's score panel (P1Score or P2Score).
  virtual void SetScoreText(int32_t player, const std::string& text) = 0;

  // ShowPlayerStatus: spareLives "^" in ShipPanel and player's panels
  // highlighted (navy/purple), the other player's gray.
  virtual void ShowPlayerStatus(int32_t player, int32_t spareLives) = 0;

  // End of a game: both name panels navy, both score panels purple again.
  virtual void ShowPanelsNormal() = 0;

  // The game menu's enabled and checked states changed.
  virtual void SetMenuState(const TGameMenuState& state) = 0;

  // Called by Exit1Click: close the main window (which in turn calls the
  // engine's FormCloseQuery).
  virtual void RequestClose() = 0;

  // EnterHighScores after a game: offers player 1 (and, with two players,
  // player 2) a place in the high-score table with their final score and
  // round. Not called while the window is being closed.
  virtual void EnterHighScores(int32_t numPlayers, const int32_t scores[2],
                               const int32_t rounds[2]) = 0;
};

}  // namespace pebblon
