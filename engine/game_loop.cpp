// game_loop.cpp -- start-up, menu commands, PlayGame/RunGame, waits, crash.
#include <string>

#include "engine.h"
#include "world_rules.h"

namespace pebblon {

namespace {

constexpr uint32_t FrameMs = 40;
constexpr uint32_t PollMs = 10;  // how often the untimed waits look again
// At 40 ms a frame this is a shield of 10 seconds.
constexpr int32_t ShieldFrames = 250;
constexpr uint32_t BannerMs = 2000;
constexpr int32_t CrashFrames = 50;
constexpr int32_t HyperspaceAfterRound = 50;
constexpr int32_t StartLives = 3;
constexpr int32_t NoShieldStep = 40;
constexpr int32_t NoShieldLimit = 1000;
constexpr uint16_t EnterKey = 13;

}  // namespace

// Only references are kept, so the host, the screen and both settings must outlive the engine.
TEngine::TEngine(IHost& host, IScreen& screen, const TControlSettings& controls,
                 const TSoundSwitches& sounds)
    : Host(host), Screen(screen), Controls(controls), Sounds(sounds) {}

void TEngine::SetBaseCaption(const std::string& caption) { W.BaseCaption = caption; }

void TEngine::SeedRandom(uint64_t seed) { Rng.Seed(seed); }

void TEngine::BuildDirectionTables() { MakeDirectionTables(W.CosTable, W.SinTable); }

// Turns the screen's pixels into world units. It must run before a game starts, since ship
// placement, edge wrap and the bonus path all use these sizes.
void TEngine::SetUpField() {
  W.FieldWidth = Screen.Width() * FixUnit;
  W.FieldHeight = Screen.Height() * FixUnit;
}

// The host hears only of real changes; callers may set the same state again at no cost.
void TEngine::SetMenu(const TGameMenuState& state) {
  if (state == Menu) return;
  Menu = state;
  Host.SetMenuState(Menu);
}

void TEngine::SetPauseChecked(bool checked) {
  TGameMenuState state = Menu;
  state.PauseChecked = checked;
  SetMenu(state);
}

void TEngine::SetPauseEnabled(bool enabled) {
  TGameMenuState state = Menu;
  state.PauseEnabled = enabled;
  SetMenu(state);
}

void TEngine::ShowScore(int32_t player) {
  Host.SetScoreText(player, std::to_string(W.Score[player]));
}

void TEngine::PlayCrashSound() {
  if (Sounds.CrashSounds) Host.SoundEffect(seCrash);
}

// --- Menu commands and window events ---

void TEngine::N1Playerstart1Click() { StartGame(1); }

void TEngine::N2Playerstart1Click() { StartGame(2); }

// Menu commands arrive while a running game pumps messages, that is, from inside PlayGame. Without
// the check on Running, a second game would start on top of the first and share its world.
void TEngine::StartGame(int32_t numPlayers) {
  // The start items are disabled while a game runs; a window that is closing
  // starts nothing (its waits would no longer wait).
  if (Running || CloseRequested) return;
  W.NumPlayers = numPlayers;
  PlayGame();
}

void TEngine::Pause1Click() {
  // SetPauseChecked updates Menu at once, so the test below already sees the new state.
  SetPauseChecked(!Menu.PauseChecked);
  if (Menu.PauseChecked) {
    Screen.ShowCenteredText("Pause", "");
  } else {
    Screen.RestorePlayfield();
  }
}

void TEngine::Quitgame1Click() {
  // The mark has to go as well: HoldWhilePaused does not look at StopGame, so a paused game would
  // otherwise keep holding and never reach the loop's test.
  SetPauseChecked(false);
  W.StopGame = true;
}

void TEngine::Exit1Click() {
  Quitgame1Click();
  Host.RequestClose();
}

void TEngine::FormCloseQuery() {
  Quitgame1Click();
  // Unlike StopGame, which RunGame resets, this flag stays set; it ends the waits and skips the
  // high-score entry, which a plain quit still reaches.
  CloseRequested = true;
}

// Brings back the sound only. A pause set by AppOnDeactivate stays until the player lifts it.
void TEngine::AppOnActivate() { Host.SetSoundActive(true); }

void TEngine::AppOnDeactivate() {
  Host.SetSoundActive(false);
  if (Menu.PauseEnabled) {
    SetPauseChecked(true);
    Screen.ShowCenteredText("Pause", "");
  }
}

// --- Waits: each pumps the host and looks at the close flag after every return;
// once the window is closing none of them pumps again (a closed window's host
// could only sleep out the wait). ---

void TEngine::WaitFrameEnd(uint32_t t0) {
  if (CloseRequested) return;
  // Pumps at least once even when the frame has already used up its 40 ms, so that input and a
  // close request still get through. The unsigned difference survives a wrap of the clock: from
  // 0xFFFFFFF0 to 0x10 is 32 ms.
  do {
    Host.PumpMessages(t0 + FrameMs);
  } while (!CloseRequested && static_cast<uint32_t>(Host.TimeMs() - t0) < FrameMs);
}

void TEngine::WaitMs(uint32_t ms) {
  const uint32_t t = Host.TimeMs();
  // The comparison includes ms itself, so the wait ends only once more than ms have passed; the
  // pump deadline is one later to match.
  while (!CloseRequested && static_cast<uint32_t>(Host.TimeMs() - t) <= ms) {
    Host.PumpMessages(t + ms + 1);
  }
}

void TEngine::HoldWhilePaused() {
  while (Menu.PauseChecked && !CloseRequested) {
    Host.PumpMessages(Host.TimeMs() + PollMs);
  }
}

void TEngine::WaitForEnter() {
  if (CloseRequested) return;
  // Pumps before looking at the key, so the state tested is a fresh one. The same holds for
  // WaitKeysReleased.
  do {
    Host.PumpMessages(Host.TimeMs() + PollMs);
  } while (!CloseRequested && !Host.KeyDown(EnterKey));
}

void TEngine::WaitKeysReleased() {
  const auto anyDown = [this] {
    return Host.KeyDown(Controls.FireKey) || Host.KeyDown(Controls.ThrustKey) ||
           Host.KeyDown(Controls.HyperSpaceKey) || Host.KeyDown(Controls.LeftKey) ||
           Host.KeyDown(Controls.RightKey);
  };
  if (CloseRequested) return;
  do {
    Host.PumpMessages(Host.TimeMs() + PollMs);
  } while (!CloseRequested && anyDown());
}

// --- The game ---

void TEngine::PlayGame() {
  // Set before anything pumps, and cleared only as the last step, so that StartGame refuses a
  // start for the whole of the game, its high-score entry included.
  Running = true;
  SetMenu({.StartEnabled = false, .PauseEnabled = true, .PauseChecked = false,
           .QuitEnabled = true});
  RunGame();
  if (Listener != nullptr) Listener->RunGameEnded();
  // A pause mark left on when the game ended (F4 or a focus loss during the
  // last crash) would otherwise silently hold the next game after its banner.
  SetMenu({.StartEnabled = false, .PauseEnabled = false, .PauseChecked = false,
           .QuitEnabled = false});
  // A closing window cannot see keys released any more, nor answer a prompt.
  if (!CloseRequested) WaitKeysReleased();
  Host.ShowPanelsNormal();
  Screen.RestorePlayfield();
  Host.SetCaption(W.BaseCaption);
  Screen.ShowCenteredText("Game Over", "");
  if (!CloseRequested) {
    // Moves the players from index 1 and 2 to 0 and 1. In a one-player game the second entries are
    // not set by this game; NumPlayers tells the host how many count.
    const int32_t scores[2] = {W.Score[1], W.Score[2]};
    const int32_t rounds[2] = {W.RoundNum[1], W.RoundNum[2]};
    Host.EnterHighScores(W.NumPlayers, scores, rounds);
  }
  TGameMenuState idle = Menu;
  idle.StartEnabled = true;
  SetMenu(idle);
  Running = false;
}

void TEngine::RunGame() {
  for (int32_t p = 1; p <= W.NumPlayers; ++p) {
    // NewRound works on CurPlayer, so each player has to be made current while being set up.
    W.CurPlayer = p;
    W.Score[p] = 0;
    ShowScore(p);
    W.Lives[p] = StartLives;
    W.RoundNum[p] = 1;
    NewRound();
    NewShip(W.Ships[p], W.FieldWidth, W.FieldHeight);
  }
  W.CurPlayer = 1;
  W.InBonusRound = false;
  W.StopGame = false;

  while (!W.StopGame) {
    const int32_t p = W.CurPlayer;
    // Shows the lives in reserve, without the one in play: 3 lives show as 2.
    Host.ShowPlayerStatus(p, W.Lives[p] > 1 ? W.Lives[p] - 1 : 0);
    ShowScore(p);
    W.ShieldCount = ShieldFrames;
    for (TMissile& m : W.Missiles) m.TimeToLive = 0;
    Screen.RestorePlayfield();
    const std::string round = "Round " + std::to_string(W.RoundNum[p]);
    Host.SetCaption(W.BaseCaption + " - " + round);
    Screen.ShowCenteredText("Player " + std::to_string(p), round);
    WaitMs(BannerMs);
    Screen.RestorePlayfield();
    NoShieldMs = 0;
    W.ShipDestroyed = false;
    // Needed after a bonus round too: shooting its last rock sets this flag through
    // MissileHitTest, and the new round would end before its first frame.
    W.RoundCleared = false;

    while (!W.StopGame && !W.RoundCleared && !W.ShipDestroyed) {
      HoldWhilePaused();
      if (CloseRequested) break;  // released by a close: no further frame
      // Taken after the hold, so time spent paused is not counted against the frame.
      const uint32_t t0 = Host.TimeMs();
      PlayFrame();
      FrameDone(TFramePhase::play);
      WaitFrameEnd(t0);
    }
    if (CloseRequested) return;

    // Tested before ShipDestroyed, so a frame that both clears the round and wrecks the ship, as a
    // golden rock can, costs no life.
    if (W.RoundCleared) {
      // Runs after rounds 3, 6, 9 and so on, and before RoundNum goes up, because the formation
      // size and the bonus depend on the round just cleared.
      if (W.RoundNum[p] % 3 == 0) {
        BonusRound();
        if (CloseRequested) return;
      }
      W.RoundNum[p] += 1;
      W.Ships[p].HyperspaceCount = HyperspaceAfterRound;
      NewRound();
    } else if (W.ShipDestroyed) {
      CrashSequence();
      if (CloseRequested) return;
      W.Lives[W.CurPlayer] -= 1;
      if (W.NumPlayers == 2) {
        // Swaps 1 and 2. The turn changes only when a life is lost, not when a round is cleared.
        W.CurPlayer = 3 - W.CurPlayer;
        if (W.Lives[W.CurPlayer] > 0) {
          // With the pause item disabled, AppOnDeactivate sets no pause during the prompt.
          SetPauseEnabled(false);
          Screen.ShowCenteredText("Player " + std::to_string(W.CurPlayer), "Press Enter");
          WaitForEnter();
          if (CloseRequested) return;
          SetPauseEnabled(true);
        }
      }
      NewShip(W.Ships[W.CurPlayer], W.FieldWidth, W.FieldHeight);
      // Looks at the player whose turn is next. As turns alternate with each lost life, two
      // players both run out before the game stops.
      if (W.Lives[W.CurPlayer] == 0) W.StopGame = true;
    }
  }
}

// All movement comes before the hit tests, and everything is erased before anything is drawn, so
// that erasing one object cannot damage another already drawn in this frame.
void TEngine::PlayFrame() {
  const int32_t p = W.CurPlayer;
  TShip& ship = W.Ships[p];
  EdgeWrap(ship.X, ship.Y, ship.DX, ship.DY, W.FieldWidth, W.FieldHeight);
  if (ship.HyperspaceCount > 0) {
    ship.HyperspaceCount -= 1;
    if (ship.HyperspaceCount == 0 && Sounds.HyperSpaceSounds) Host.SoundEffect(seHyperspace);
  }
  MoveRocks();
  for (TMissile& m : W.Missiles) {
    if (m.TimeToLive > 0) ModuloWrap(m.X, m.Y, m.DX, m.DY, W.FieldWidth, W.FieldHeight);
  }
  EraseShip(false);
  EraseRocks();
  MoveMissilesAndTest();
  // The ship can be hit only when it is out of hyperspace and its shield is down.
  if (ship.HyperspaceCount == 0 && W.ShieldCount == 0) ShipCollisionTest(ship.X, ship.Y);
  DrawRocks();
  DrawMissiles();
  DrawShip(false);
  Screen.Repaint();
  ReadControls();
  if (W.ShieldCount > 0) W.ShieldCount -= 1;
  if (W.ShieldCount == 0) NoShieldMs += NoShieldStep;
  // 25 frames without a shield add up to 1000, so about every second one point is lost, but never
  // below 0.
  if (NoShieldMs >= NoShieldLimit) {
    NoShieldMs = 0;
    if (W.Score[p] > 0) W.Score[p] -= 1;
    ShowScore(p);
  }
}

void TEngine::MoveRocks() {
  for (TRock& rock : W.Rocks[W.CurPlayer]) {
    if (rock.Active) EdgeWrap(rock.X, rock.Y, rock.DX, rock.DY, W.FieldWidth, W.FieldHeight);
  }
}

void TEngine::CrashSequence() {
  const int32_t p = W.CurPlayer;
  TShip& ship = W.Ships[p];
  Screen.RestorePlayfield();
  PlayCrashSound();
  // The crash runs through pictures 0 to 17, starting at half the heading: 34 starts from 17, and
  // the first step wraps to 0. The changed heading does not matter later, as RunGame calls NewShip
  // before the ship flies again.
  ship.Heading /= 2;
  for (int32_t i = 0; i < CrashFrames && !CloseRequested; ++i) {
    HoldWhilePaused();
    if (CloseRequested) break;
    const uint32_t t0 = Host.TimeMs();
    EdgeWrap(ship.X, ship.Y, ship.DX, ship.DY, W.FieldWidth, W.FieldHeight);
    ship.Heading += 1;
    if (ship.Heading > 17) ship.Heading = 0;
    MoveRocks();
    EraseShip(true);
    EraseRocks();
    DrawRocks();
    DrawShip(true);
    Screen.Repaint();
    FrameDone(TFramePhase::crash);
    WaitFrameEnd(t0);
  }
}

}  // namespace pebblon
