// program.h -- TProgram: the program around the engine, without a toolkit.
//
// It owns the settings and high scores, the sound rules, the store and the
// engine, runs the start-up and close sequences, the menu commands and the
// window events, and keeps the status panels and the caption. It is the
// engine's IHost. The front end builds the window and its dialogs,
// implements the interfaces below for them and forwards every menu command
// and window event here; all calls come on the program's one thread.
#pragma once

#include "dialogs.h"
#include "engine.h"
#include "game_clock.h"
#include "high_score_entry.h"
#include "host.h"
#include "input.h"
#include "mixer.h"
#include "screen.h"
#include "settings_store.h"
#include "sound_effects.h"
#include "status_panels.h"
#include "store.h"
#include "view.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pebblon {

// The caption the window starts with and returns to between games; the
// release number comes from the build (project(VERSION) in CMakeLists.txt).
inline constexpr const char* MainCaption = "Pebblon " PEBBLON_VERSION;

// What the front end gives the program; all must outlive it.
struct TProgramParts {
  IView& View;
  IDialogs& Dialogs;
  IInput& Input;
  IClock& Clock;
  // The playfield the engine draws on.
  IScreen& Screen;
  // Opens the settings store; called once, at FormCreate's settings step.
  std::function<std::unique_ptr<IStore>()> OpenStore;
  // The sound output's mixer, made once at FormCreate's mixer step; empty
  // when there is no output (the game is then silent).
  TMixerFactory CreateMixer;
};

class TProgram final : public IHost {
 public:
  explicit TProgram(TProgramParts parts);
  // FormDestroy: the sound clips, then the mixer.
  ~TProgram() override;
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;

  // --- The window's life, called by the front end ---
  // The main window's creation, once, after its widgets exist and before it
  // is shown: caption, random seed, mixer, settings and volume, the stored
  // window size, direction tables, playfield, sound clips.
  void FormCreate();
  // Shows the window at its stored size, maximised if it was closed so.
  void ShowAsStored();
  // Every size change of the window: the size is recorded only in the
  // normal state, so the last normal size survives maximising.
  void FormResize(TWindowSize size, TWindowState state);
  // Every way of closing the window comes here; the close always goes
  // ahead. The first time, FormCloseQuery runs; then the program ends at
  // once unless a game runs (it unwinds, and its start command ends the
  // program). True when FormCloseQuery ran now.
  bool FormClose();
  // The application (or, seen from the game, its main window) became
  // active or stopped being active.
  void AppOnActivate();
  void AppOnDeactivate();

  // --- Menu commands ---
  // Run a whole game, return when it is over; the program ends after it if
  // the window was closed meanwhile.
  void N1Playerstart1Click();
  void N2Playerstart1Click();
  void Pause1Click();
  void Quitgame1Click();
  void Highscores1Click();
  void Exit1Click();
  void Keyboard1Click();
  void Joystick1Click();
  // The sound dialog, after a notice when there is no output to play on.
  void Sound1Click();
  // Back to the normal state at the one-to-one size.
  void Defaultwindowsize1Click();
  void Contents1Click();
  void About1Click();

  // --- State ---
  TSettings& Settings() { return SettingsData; }
  TEngine& Engine() { return EngineObj; }
  TSoundEffects& SoundEffects() { return Sound; }
  const TStatusPanels& Panels() const { return PanelsShown; }
  // The window's size that shows the playfield one to one.
  TWindowSize OneToOneSize() const;

  // --- IHost: the engine's calls ---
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
  // EnterHighScores' prompt and table through the dialogs; nothing more is
  // asked once the window is closing.
  class THighScoreUi final : public IHighScoreEntryUi {
   public:
    explicit THighScoreUi(TProgram& program) : Program(program) {}
    std::optional<std::string> AskName(int32_t player, const std::string& name) override;
    void ShowHighScores() override;
    bool Closing() const override;

   private:
    TProgram& Program;
  };

  bool FormCloseQuery();
  void EndGameCommand();
  // Hands the panels that differ from what is shown to the view.
  void ShowPanels(const TStatusPanels& panels);

  TProgramParts Parts;
  TSettings SettingsData;
  TSoundEffects Sound;
  std::unique_ptr<IStore> Store;
  TEngine EngineObj;
  THighScoreUi HighScoreUi{*this};
  TStatusPanels PanelsShown;
  bool CloseQueryDone = false;
};

}  // namespace pebblon
