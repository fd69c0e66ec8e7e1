// virtual_host.h -- a headless IHost on a virtual clock, for tests and pebblon-trace.
//
// The clock is 0 ms when created and moves only when the engine waits. Each
// PumpMessages first handles the actions already due, at once and without
// moving the clock (pending messages); when none is due it jumps the clock to
// the wait's wake-up time, or to the time of the next scheduled action if
// that comes first (a message ends a real sleep early too), and runs the
// actions due then. Actions run in time order, equal times in the order they
// were scheduled. Frame work thus costs 0 ms and a whole game runs in
// milliseconds, the same way every time.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host.h"

namespace pebblon {

// One thing the engine told the outside world (host or screen).
struct THostEvent {
  enum TKind {
    Sound,         // A = TSoundEffectId
    SoundActive,   // A = 1 active, 0 inactive
    Caption,       // Text1
    ScoreText,     // A = player, Text1
    PlayerStatus,  // A = player, B = spare lives
    PanelsNormal,
    MenuState,     // Menu
    RequestClose,
    HighScores,    // A = players, Scores, Rounds
    Restore,       // RestorePlayfield
    Text,          // ShowCenteredText: Text1, Text2
  };
  uint32_t T = 0;
  TKind Kind = Sound;
  int32_t A = 0;
  int32_t B = 0;
  std::string Text1;
  std::string Text2;
  TGameMenuState Menu;
  int32_t Scores[2] = {0, 0};
  int32_t Rounds[2] = {0, 0};

  static THostEvent Of(TKind kind, int32_t a = 0, int32_t b = 0, std::string text1 = {},
                       std::string text2 = {}) {
    THostEvent e;
    e.Kind = kind;
    e.A = a;
    e.B = b;
    e.Text1 = std::move(text1);
    e.Text2 = std::move(text2);
    return e;
  }
};

class TVirtualHost : public IHost {
 public:
  // --- IHost ---
  uint32_t TimeMs() override { return Now; }
  void PumpMessages(uint32_t wakeAtMs) override;
  bool KeyDown(uint16_t virtualKey) override { return Keys.test(virtualKey); }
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

  // --- Driving it ---
  // Runs action at the first pump whose new time is at or after t.
  void At(uint32_t t, std::function<void()> action);
  // Holds exactly these keys from now on.
  void HoldKeys(std::initializer_list<uint16_t> keys);
  void ReleaseAllKeys() { Keys.reset(); }
  // Called after every pump, once its due actions have run.
  std::function<void()> OnPump;
  // Called once when the clock first reaches LimitMs (if set); a sleep
  // ends at LimitMs as at a scheduled action.
  std::optional<uint32_t> LimitMs;
  std::function<void()> OnLimit;
  std::function<void()> OnRequestClose;

  // Adds an event stamped with the current time; the recording screen
  // reports through here too, so host and screen events share one order.
  virtual void Report(THostEvent event);

  uint32_t Now = 0;
  std::bitset<65536> Keys;
  std::optional<TJoyReading> Joysticks[2];  // empty = the query fails
  uint64_t Pumps = 0;
  uint64_t JoystickQueries = 0;
  bool KeepEvents = true;
  bool LimitReached = false;
  std::vector<THostEvent> Events;

 private:
  std::multimap<uint32_t, std::function<void()>> Scheduled;
};

}  // namespace pebblon
