// engine.h -- the game: world, loop, controls, collisions, rounds, bonus round.
//
// One TEngine is owned by the main window (or by a headless host) for the
// whole run. Its menu handlers run a whole game synchronously: a start
// command returns only when the game is over. Everything outside the engine
// is reached through IHost and IScreen.
#pragma once

#include <cstdint>
#include <string>

#include "engine_listener.h"
#include "game_settings.h"
#include "host.h"
#include "random.h"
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

  // --- Hooks for the headless host, tests and benchmarks ---
  // Receives every frame and the end of RunGame; nullptr for none.
  void SetListener(IEngineListener* listener) { Listener = listener; }

  // --- The game's operations, each acting on CurPlayer ---
  // Public so that tests, pebblon-trace and the benchmark can drive one rule
  // at a time; the menu handlers above are how a game is played.
  void PlayGame();
  void RunGame();
  // Steps 3 to 18 of a game-loop frame: move, erase, test, draw, repaint,
  // read the controls, shield and score decay. No pause hold, no wait.
  void PlayFrame();
  void CrashSequence();
  void BonusRound();
  void WaitMs(uint32_t ms);
  void WaitKeysReleased();
  void NewRound();
  void SpawnRock(int32_t slot, int32_t sizeClass, int32_t x, int32_t y);
  void MoveMissilesAndTest();
  void MissileHitTest(int32_t missile, int32_t x, int32_t y);
  void ShipCollisionTest(int32_t x, int32_t y);
  void ReadControls();
  void EraseShip(bool crash);
  void EraseRocks();
  void DrawRocks();
  void DrawMissiles();
  void DrawShip(bool crash);
  void EraseMissile(const TMissile& missile);
  int32_t RandomInt(int32_t n) { return Rng.RandomInt(n); }
  double RandomReal() { return Rng.RandomReal(); }

  // The formation's Y at x in the given pass (1 or 2) for a field of
  // fieldWidth x fieldHeight units; 64-bit products and quotients.
  static int32_t BonusPathY(int32_t x, int32_t pass, int32_t fieldWidth, int32_t fieldHeight);
  // Formation size after clearing round r: 4 * (r div 3) + 4, at most 32.
  static int32_t BonusFormationSize(int32_t round);

 private:
  void SetMenu(const TGameMenuState& state);
  void SetPauseChecked(bool checked);
  void SetPauseEnabled(bool enabled);
  void ShowScore(int32_t player);
  void PlayCrashSound();
  // Pumps until at least 40 ms have passed since t0 (unsigned difference).
  void WaitFrameEnd(uint32_t t0);
  // Holds while Pause1 carries its check mark.
  void HoldWhilePaused();
  void WaitForEnter();
  void FrameDone(TFramePhase phase) {
    if (Listener != nullptr) Listener->FrameDone(phase);
  }
  void MoveMissilesNoWrap();
  // The current player's active rocks, each by its velocity with the edge wrap.
  void MoveRocks();
  void StartGame(int32_t numPlayers);

  IHost& Host;
  IScreen& Screen;
  const TControlSettings& Controls;
  const TSoundSwitches& Sounds;
  TWorld W;
  TGameMenuState Menu;
  bool Running = false;
  bool CloseRequested = false;
  TRandom Rng;
  IEngineListener* Listener = nullptr;
  int32_t NoShieldMs = 0;  // the no-shield timer of RunGame
};

}  // namespace pebblon
