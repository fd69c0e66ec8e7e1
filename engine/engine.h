// engine.h -- the game: world, loop, controls, collisions, rounds, bonus round.
//
// One TEngine is owned by the main window (or by a headless host) for the
// whole run. Its menu handlers run a whole game synchronously: a start
// command returns only when the game is over. Everything outside the engine
// is reached through IHost and IScreen.
#pragma once

#include <cstdint>
#include <string>

#include "game_settings.h"
#include "host.h"
#include "screen.h"
#include "world.h"

namespace pebblon {

class TEngine {
 public:
  // The settings are owned elsewhere and read afresh every frame.
  TEngine(IHost& host, IScreen& screen, const TControlSettings& controls,
          const TSoundSwitches& sounds);

  // --- Start-up, in the main window's FormCreate order ---
  void SetBaseCaption(const std::string& caption);  // step 2
  void SeedRandom(uint64_t seed);                    // step 3 (from the clock)
  void BuildDirectionTables();                       // step 6
  void SetUpField();                                 // step 7: FieldWidth/Height from the screen

  // --- Menu commands and window events ---
  void N1Playerstart1Click();  // runs a whole one-player game, then returns
  void N2Playerstart1Click();  // the same for two players
  void Pause1Click();
  void Quitgame1Click();
  void Exit1Click();           // Quitgame1Click's effect, then IHost::RequestClose
  // The engine's share of closing the window: unchecks Pause1, sets StopGame
  // and makes every wait of a running game return at once, so that the game
  // unwinds without a further frame, prompt or high-score entry.
  void FormCloseQuery();
  void AppOnActivate();
  void AppOnDeactivate();

  // --- State for the window, tests and tools ---
  const TGameMenuState& MenuState() const { return Menu; }
  bool GameRunning() const { return Running; }
  bool Closing() const { return CloseRequested; }
  const TWorld& World() const { return W; }
  TWorld& World() { return W; }

 private:
  IHost& Host;
  IScreen& Screen;
  const TControlSettings& Controls;
  const TSoundSwitches& Sounds;
  TWorld W;
  TGameMenuState Menu;
  bool Running = false;
  bool CloseRequested = false;
  // The rest of the engine's private members and operations
  // (PlayGame, RunGame, ReadControls, ...) follow here.
};

}  // namespace pebblon
