// game_loop_test.cpp -- turns, frames, score decay, crashes, players, pause, quit, close.
#include "game_test_fixture.h"
#include "world_rules.h"

namespace pebblon::test {
namespace {

// The shield falls to 0 in frame 250, and the 25-frame decay timer counts that frame as its first:
// 250 + 24 = 274. The next point goes 25 frames later, in 299.
TEST_F(GameTest, ScoreDecayFirstTakesAPointInFrame274WithoutFiring) {
  int32_t first99 = 0, first98 = 0;
  Each = [&](TFramePhase) {
    // A new game starts from 0, from which no point could be taken.
    if (hook.TurnFrame == 1) w.Score[1] = 100;
    if (w.Score[1] == 99 && first99 == 0) first99 = hook.TurnFrame;
    if (w.Score[1] == 98 && first98 == 0) first98 = hook.TurnFrame;
    if (hook.TurnFrame == 250) {
      EXPECT_EQ(w.ShieldCount, 0);
    }
    if (hook.TurnFrame == 300) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(first99, 274);
  EXPECT_EQ(first98, 299);
  // The panel is written in that frame: 2001 ms of banner, then 273 frames.
  bool shown = false;
  for (const THostEvent& e : host.Events) {
    // Frame 1 comes as soon as the banner ends at 2001, so frame 274 is 273 steps of 40 ms later:
    // 12921.
    if (e.Kind == THostEvent::ScoreText && e.Text1 == "99") shown = e.T == 2001 + 273 * 40;
  }
  EXPECT_TRUE(shown);
}

TEST_F(GameTest, ScoreDecayAfterALaunchInFrameOneTakesAPointInFrame25) {
  w.FireReleased = true;
  host.HoldKeys({17});
  int32_t first99 = 0;
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 1) {
      // The full flight of 20 frames is still ahead: a missile is not counted down in the frame
      // that launches it.
      EXPECT_EQ(w.Missiles[1].TimeToLive, 20);
      // Launching ends the shield at once, so the decay timer starts in frame 1 and runs out in
      // frame 1 + 24 = 25.
      EXPECT_EQ(w.ShieldCount, 0);
      w.Score[1] = 100;
    }
    if (w.Score[1] == 99 && first99 == 0) first99 = hook.TurnFrame;
    if (hook.TurnFrame == 30) {
      // Game Over waits for the control keys to be released; with 17 still held the game would not
      // finish.
      host.ReleaseAllKeys();
      engine.Quitgame1Click();
    }
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(first99, 25);
}

TEST_F(GameTest, ZeroScoreStaysZeroAndThePanelIsRewritten) {
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 324) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  // Frames 274 and 299 and 324 each write "0" after the two of the game start.
  int32_t zeros = 0;
  for (const THostEvent& e : host.Events) {
    zeros += e.Kind == THostEvent::ScoreText && e.Text1 == "0" ? 1 : 0;
  }
  EXPECT_EQ(zeros, 2 + 3);
  EXPECT_EQ(w.Score[1], 0);
}

TEST_F(GameTest, OnePlayerGameEndsAfterTheThirdCrashWithoutPrompt) {
  int32_t firstDebrisFrame = -1;
  Each = [&](TFramePhase phase) {
    // The flag is set after frame 3, so each of the three turns has exactly 3 play frames, 9 in
    // all, and each crash adds 50 frames.
    if (phase == TFramePhase::play && hook.TurnFrame == 3) w.ShipDestroyed = true;
    if (phase == TFramePhase::crash && hook.PhaseFrame == 1 && firstDebrisFrame < 0) {
      firstDebrisFrame = ship().Heading;
    }
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(w.Lives[1], 0);
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::play)], 9);
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::crash)], 150);
  // Heading doubles as the debris counter during a crash: 9 halves to 4 by integer division, and
  // the first frame makes it 5.
  EXPECT_EQ(firstDebrisFrame, 9 / 2 + 1);  // heading halved, then one step
  EXPECT_EQ(Sounds(seCrash), 3);
  EXPECT_EQ(host.Banners, 3);
  EXPECT_EQ(TextCount("Player 2", "Press Enter"), 0);
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().back(), std::make_pair(std::string("Game Over"), std::string()));
  ASSERT_EQ(CountEvents(THostEvent::HighScores), 1);
  EXPECT_EQ(CountEvents(THostEvent::PlayerStatus), 3);
  std::vector<int32_t> spare;
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::PlayerStatus) spare.push_back(e.B);
    if (e.Kind == THostEvent::HighScores) {
      EXPECT_EQ(e.A, 1);
    }
  }
  // B is the lives left without the one in play: 3 - 1 = 2 in the first turn, 0 in the last.
  EXPECT_EQ(spare, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(hook.GameEnds, 1);
  EXPECT_FALSE(engine.GameRunning());
  // A default-constructed menu state equals that of an engine with no game running.
  const TGameMenuState idle;
  EXPECT_EQ(engine.MenuState(), idle);
}

TEST_F(GameTest, CaptionsAndMenuFollowTheGame) {
  std::vector<TGameMenuState> during;
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 1) during.push_back(engine.MenuState());
    if (hook.TurnFrame == 2) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  std::vector<std::string> captions;
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::Caption) captions.push_back(e.Text1);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Pebblon 2.11 - Round 1", "Pebblon 2.11"}));
  ASSERT_EQ(during.size(), 1u);
  EXPECT_FALSE(during[0].StartEnabled);
  EXPECT_TRUE(during[0].PauseEnabled);
  EXPECT_TRUE(during[0].QuitEnabled);
  EXPECT_TRUE(HasText("Player 1", "Round 1"));
}

TEST_F(GameTest, TwoPlayersPassTheTurnAndTheGameEndsWhenTheNextPlayerIsOut) {
  AnswerPromptsAfter(300);
  Each = [&](TFramePhase phase) {
    // Written after the first frame because the start of the game would overwrite values set
    // before it.
    if (hook.Frames == 1) {  // results of their own, for the high-score entry
      w.Score[1] = 120;
      w.Score[2] = 340;
      w.RoundNum[1] = 2;
      w.RoundNum[2] = 5;
    }
    if (phase == TFramePhase::play && hook.TurnFrame == 3) w.ShipDestroyed = true;
  };
  engine.N2Playerstart1Click();
  // p1 3->2, p2 3->2, p1 2->1, p2 2->1, p1 1->0, p2 1->0: then p1 is out.
  EXPECT_EQ(Sounds(seCrash), 6);
  // A prompt comes only when the turn passes to the other player: six turns have five hand-overs,
  // and the first turn has none.
  EXPECT_EQ(TextCount("Player 2", "Press Enter"), 3);
  EXPECT_EQ(TextCount("Player 1", "Press Enter"), 2);
  EXPECT_EQ(w.Lives[1], 0);
  EXPECT_EQ(w.Lives[2], 0);
  ASSERT_EQ(CountEvents(THostEvent::HighScores), 1);
  for (const THostEvent& e : host.Events) {
    if (e.Kind != THostEvent::HighScores) continue;
    EXPECT_EQ(e.A, 2);
    EXPECT_EQ(e.Scores[0], 120);
    EXPECT_EQ(e.Scores[1], 340);
    EXPECT_EQ(e.Rounds[0], 2);
    EXPECT_EQ(e.Rounds[1], 5);
  }
  // Each prompt held the game until Enter came, 300 ms later.
  const THostEvent* prompt = FindText("Player 2", "Press Enter");
  // "Round 5" finds the banner because player 2's round was set to 5 in frame 1, before that turn
  // began.
  const THostEvent* banner = FindText("Player 2", "Round 5");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_GE(banner->T - prompt->T, 300u);
}

TEST_F(GameTest, LastLifeOfPlayerOnePassesToPlayerTwoForOneMoreLife) {
  AnswerPromptsAfter(0);
  std::vector<bool> pauseDuringPrompt;
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::play) return;
    // Leaves player 1 a single life, so the first crash puts him out and player 2 still gets a
    // turn. The game ends when the next player in line has no life, so player 2 stops with 2 of 3.
    if (w.CurPlayer == 1 && hook.TurnFrame == 1) w.Lives[1] = 1;
    if (hook.TurnFrame == 3) w.ShipDestroyed = true;
  };
  engine.N2Playerstart1Click();
  EXPECT_EQ(TextCount("Player 2", "Press Enter"), 1);
  EXPECT_EQ(TextCount("Player 1", "Press Enter"), 0);
  EXPECT_EQ(host.Banners, 2);
  EXPECT_EQ(w.Lives[2], 2);  // never played
  // Pause1 was disabled for the prompt and enabled again after it.
  std::vector<bool> pauseStates;
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::MenuState) pauseStates.push_back(e.Menu.PauseEnabled);
  }
  // On at the start, off for the prompt, on again for player 2's turn; the two final reports come
  // from the end of the game.
  EXPECT_EQ(pauseStates, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(GameTest, ClearedAndDestroyedInOneFrameCountsAsCleared) {
  int32_t hyperSoundFrame = 0;
  int32_t soundsBefore = 0;
  Each = [&](TFramePhase phase) {
    ASSERT_EQ(phase, TFramePhase::play);
    if (host.Banners == 1 && hook.TurnFrame == 2) {
      // Leaves one counted rock, on the missile, and a golden one on the ship. The shield has to
      // be 0, or the ship would survive the golden rock and the two events would not coincide.
      ClearRocks(1);
      PlaceRock(1, rsSmall, 100000, 100000);
      PlaceMissile(1, 100000, 100000, 5);
      PlaceRock(2, rsSmall, ship().X, ship().Y, true);
      w.ShieldCount = 0;
    }
    if (host.Banners == 1 && hook.TurnFrame == 3) {
      EXPECT_TRUE(w.RoundCleared);  // both happened in this frame
      EXPECT_TRUE(w.ShipDestroyed);
    }
    if (host.Banners == 2) {
      // After a cleared round the ship stays hidden for 50 frames: HyperspaceCount is 1 after
      // frame 49 and 0 after frame 50, where the sound plays. The held left key turns the ship
      // from 9 to 10 in that same frame, not before.
      if (hook.TurnFrame == 1) {
        host.HoldKeys({37});
        soundsBefore = Sounds(seHyperspace);
      }
      if (hook.TurnFrame == 49) {
        EXPECT_EQ(ship().HyperspaceCount, 1);
        EXPECT_EQ(ship().Heading, 9);  // controls ignored while hidden
      }
      if (Sounds(seHyperspace) > soundsBefore && hyperSoundFrame == 0) {
        hyperSoundFrame = hook.TurnFrame;
        EXPECT_EQ(ship().HyperspaceCount, 0);
        EXPECT_EQ(ship().Heading, 10);
        // The shield counts down while the ship is hidden too: 250 - 50 = 200.
        EXPECT_EQ(w.ShieldCount, 200);  // 201 when it was drawn again
      }
      if (hook.TurnFrame == 50) {
        host.ReleaseAllKeys();
        engine.Quitgame1Click();
      }
    }
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(w.Lives[1], 3);
  EXPECT_EQ(w.RoundNum[1], 2);
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::crash)], 0);
  EXPECT_EQ(Sounds(seCrash), 1);  // the hit rock only
  EXPECT_TRUE(HasText("Player 1", "Round 2"));
  EXPECT_EQ(hyperSoundFrame, 50);
}

// Pause in the game loop and in the crash sequence: the next frame waits for
// the unpause, and the time spent paused does not shorten that frame.
struct TPauseCase {
  TFramePhase Phase;
  // A quit in the crash acts only after the crash has run to its end, so that phase still has 50
  // frames, while play stops at 12.
  size_t Frames;  // frames of that phase in the game (quit at the 12th)
};

class PauseTest : public GameTest, public ::testing::WithParamInterface<TPauseCase> {};

TEST_P(PauseTest, HoldsTheNextFrameAndPausedTimeDoesNotShortenIt) {
  const TPauseCase c = GetParam();
  uint32_t pausedAt = 0;
  std::vector<uint32_t> frameTimes;  // of the frames of c.Phase
  Each = [&](TFramePhase phase) {
    if (c.Phase == TFramePhase::crash && phase == TFramePhase::play && hook.TurnFrame == 3) {
      w.ShipDestroyed = true;
    }
    if (phase != c.Phase) return;
    frameTimes.push_back(host.Now);
    // The tenth frame pauses, so frameTimes[10] is the first one after the pause, and [11] - [10]
    // measures whether the normal 40 ms step returns.
    if (frameTimes.size() == 10) {
      engine.Pause1Click();
      pausedAt = host.Now;
    }
    if (frameTimes.size() == 12) engine.Quitgame1Click();
  };
  OnPump = [&] {
    if (engine.MenuState().PauseChecked && host.Now >= pausedAt + 5000) engine.Pause1Click();
  };
  engine.N1Playerstart1Click();
  ASSERT_EQ(frameTimes.size(), c.Frames);
  EXPECT_GE(frameTimes[10], pausedAt + 5000);
  EXPECT_EQ(frameTimes[11] - frameTimes[10], 40u);
  const THostEvent* pause = FindText("Pause", "");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->T, pausedAt);
  bool restored = false;  // unpausing wipes the text; the next frame redraws
  for (const THostEvent& e : host.Events) {
    restored |= e.Kind == THostEvent::Restore && e.T >= pausedAt + 5000 && e.T <= frameTimes[10];
  }
  EXPECT_TRUE(restored);
}

INSTANTIATE_TEST_SUITE_P(Phases, PauseTest,
                         ::testing::Values(TPauseCase{TFramePhase::play, 12},
                                           TPauseCase{TFramePhase::crash, 50}));

TEST_F(GameTest, DeactivationPausesAndActivationLeavesThePauseOn) {
  uint32_t t = 0;
  int32_t framesAtDeactivate = 0;
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 5) {
      engine.AppOnDeactivate();
      framesAtDeactivate = hook.Frames;
      t = host.Now;
    }
  };
  OnPump = [&] {
    // Before frame 5 t is 0, and the conditions below would already fire during the banner.
    if (t == 0) return;
    // Equality keeps the activation to that one millisecond; >= would activate on each later pump
    // and break the count of 1 below.
    if (host.Now == t + 1000) engine.AppOnActivate();
    if (host.Now >= t + 3000) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(CountEvents(THostEvent::SoundActive, 0), 1);
  EXPECT_EQ(CountEvents(THostEvent::SoundActive, 1), 1);
  EXPECT_TRUE(HasText("Pause", ""));
  // Still paused after activation: the quit (3 s later) released one last frame.
  EXPECT_EQ(hook.Frames, framesAtDeactivate + 1);
  EXPECT_GE(hook.LastFrameT, t + 3000);
}

TEST_F(EngineTest, DeactivationWithoutAGameOnlySilencesTheMixer) {
  engine.AppOnDeactivate();
  EXPECT_FALSE(engine.MenuState().PauseChecked);
  EXPECT_EQ(CountEvents(THostEvent::SoundActive, 0), 1);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(GameTest, DeactivationDuringThePromptDoesNotPause) {
  AnswerPromptsAfter(200);
  // Copies the handler that AnswerPromptsAfter installed, because the assignment below replaces
  // OnPump. Without the call to answer, nobody would press Enter and the prompt would not end.
  auto answer = OnPump;
  bool tried = false;
  OnPump = [&] {
    if (PromptUp() && !tried) {
      tried = true;
      // Pause is disabled while a prompt is up, which is why deactivation leaves no Pause text.
      engine.AppOnDeactivate();
    }
    answer();
  };
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::play) return;
    if (hook.TurnFrame == 3) w.ShipDestroyed = true;
    if (w.CurPlayer == 2 && hook.TurnFrame == 2) engine.Quitgame1Click();
  };
  engine.N2Playerstart1Click();
  EXPECT_TRUE(tried);
  EXPECT_FALSE(HasText("Pause", ""));
}

TEST_F(GameTest, QuitDuringTheBannerRunsNoFrameAndOffersHighScores) {
  // The banner stands until 2001, so at 500 no frame has run. Quitting still leads to Game Over
  // and the high scores, unlike closing the window.
  host.At(500, [&] { engine.Quitgame1Click(); });
  engine.N1Playerstart1Click();
  EXPECT_EQ(hook.Frames, 0);
  EXPECT_TRUE(HasText("Game Over", ""));
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 1);
}

TEST_F(GameTest, QuitWhilePausedEndsThePauseAndRunsTheFrameToItsEnd) {
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 10) engine.Pause1Click();
  };
  OnPump = [&] {
    // Frame 10 ended at 2361; the limit of 3401 keeps the pause on for more than a second before
    // the quit.
    if (engine.MenuState().PauseChecked && host.Now > 2001 + 10 * 40 + 1000) {
      engine.Quitgame1Click();
    }
  };
  engine.N1Playerstart1Click();
  // The quit lifts the pause, and the frame that was being held still runs: 10 + 1.
  EXPECT_EQ(hook.Frames, 11);
  EXPECT_FALSE(engine.MenuState().PauseChecked);
  EXPECT_TRUE(HasText("Game Over", ""));
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 1);
}

TEST_F(GameTest, QuitDuringTheCrashActsAfterTheCrashAndTheLifeCount) {
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && hook.TurnFrame == 3) w.ShipDestroyed = true;
    if (phase == TFramePhase::crash && hook.PhaseFrame == 10) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  // The crash runs its 50 frames and the life is taken, 3 - 1 = 2, before the quit is looked at; a
  // second banner would mean that the next turn had begun.
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::crash)], 50);
  EXPECT_EQ(w.Lives[1], 2);
  EXPECT_EQ(host.Banners, 1);
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 1);
}

TEST_F(GameTest, QuitDuringThePromptActsAfterEnter) {
  AnswerPromptsAfter(1000);
  auto answer = OnPump;
  OnPump = [&] {
    // StopGame is set by the quit, so the click is made once and not on every pump of the 1000 ms
    // wait.
    if (PromptUp() && !w.StopGame) engine.Quitgame1Click();
    answer();
  };
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && hook.TurnFrame == 3) w.ShipDestroyed = true;
  };
  engine.N2Playerstart1Click();
  const THostEvent* prompt = FindText("Player 2", "Press Enter");
  ASSERT_NE(prompt, nullptr);
  EXPECT_GE(hook.EndT - prompt->T, 1000u);  // the prompt still waited for Enter
  EXPECT_FALSE(HasText("Player 2", "Round 1"));
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 1);
}

TEST_F(GameTest, GameOverWaitsUntilTheControlKeysAreReleased) {
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 2) {
      host.HoldKeys({38});
      engine.Quitgame1Click();
    }
  };
  uint32_t endAt = 0;
  OnPump = [&] {
    // GameEnds rises before the wait for the keys, so its first sighting marks the start of that
    // wait. The release 700 ms later has to come from here, since the wait ends only with it.
    if (hook.GameEnds == 1 && endAt == 0) endAt = host.Now;
    if (endAt != 0 && host.Now >= endAt + 700) host.ReleaseAllKeys();
  };
  engine.N1Playerstart1Click();
  const THostEvent* over = FindText("Game Over", "");
  ASSERT_NE(over, nullptr);
  EXPECT_GE(over->T, endAt + 700);
}

// --- Closing the window unwinds the game from every state at once ---

enum class TState { Banner, Frame, Paused, Crash, Prompt, BonusTitle, BonusWarmup, BonusFormation,
                    BonusResult, GameOverKeysHeld };

class CloseTest : public GameTest, public ::testing::WithParamInterface<TState> {
 protected:
  void Close() {
    // The conditions that call Close can stay true afterwards; without the guard, later calls
    // would move the recorded numbers and hide further frames or pumps.
    if (closedAt) return;
    closedAt = host.Now;
    framesAtClose = hook.Frames;
    pumpsAtClose = host.Pumps;
    engine.FormCloseQuery();
  }
  // An optional tells "never closed" apart from any clock value, so the test can assert that the
  // state was reached at all.
  std::optional<uint32_t> closedAt;
  int32_t framesAtClose = 0;
  uint64_t pumpsAtClose = 0;
};

TEST_P(CloseTest, NoFurtherFramePromptOrHighScores) {
  const TState state = GetParam();
  const bool bonus = state == TState::BonusTitle || state == TState::BonusWarmup ||
                     state == TState::BonusFormation || state == TState::BonusResult;
  if (state == TState::Prompt) AnswerPromptsAfter(1000000);  // nobody presses Enter
  // May be empty when no prompt handler was installed, hence the test before the call: an empty
  // std::function throws when called.
  auto answer = OnPump;
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && hook.TurnFrame == 3) {
      if (state == TState::Frame) Close();
      if (state == TState::Paused) engine.Pause1Click();
      if (state == TState::Crash || state == TState::Prompt) w.ShipDestroyed = true;
      if (bonus) {
        // All four bonus states are reached through the same cleared round 3; only the moment of
        // closing differs.
        w.RoundNum[1] = 3;
        w.RoundCleared = true;
      }
      if (state == TState::GameOverKeysHeld) {
        // The held key keeps the game waiting before Game Over, and the quit leads straight there.
        host.HoldKeys({17});
        engine.Quitgame1Click();
      }
    }
    if (state == TState::Crash && phase == TFramePhase::crash && hook.PhaseFrame == 20) Close();
    if (state == TState::BonusWarmup && phase == TFramePhase::warmup && hook.PhaseFrame == 20) {
      Close();
    }
    if (state == TState::BonusFormation && phase == TFramePhase::formation &&
        hook.PhaseFrame == 100) {
      Close();
    }
  };
  OnPump = [&] {
    if (answer) answer();
    switch (state) {
      case TState::Banner:
        if (host.Now >= 700) Close();
        break;
      case TState::Paused:
        if (engine.MenuState().PauseChecked && host.Now >= hook.LastFrameT + 3000) Close();
        break;
      case TState::Prompt:
        if (PromptUp() && host.Now >= *PromptSince + 5000) Close();
        break;
      case TState::BonusTitle:
        // Warm-up frames come 40 ms apart, so a whole second without one inside the bonus round
        // means the wait for a displayed text. The first such wait is the title.
        if (w.InBonusRound && host.Now >= hook.LastFrameT + 1000) Close();
        break;
      case TState::BonusResult:
        // The title also meets the other two conditions; PhaseCount[3], still 0 at that point,
        // keeps the close from coming before the result display.
        if (w.InBonusRound && hook.PhaseCount[3] > 0 && host.Now >= hook.LastFrameT + 1000) {
          Close();
        }
        break;
      case TState::GameOverKeysHeld:
        if (hook.GameEnds == 1 && host.Now >= hook.EndT + 500) Close();
        break;
      default:
        break;
    }
  };
  if (state == TState::Prompt) {
    engine.N2Playerstart1Click();
  } else {
    engine.N1Playerstart1Click();
  }
  ASSERT_TRUE(closedAt.has_value());
  EXPECT_TRUE(engine.Closing());
  EXPECT_FALSE(engine.GameRunning());
  EXPECT_EQ(hook.GameEnds, 1);
  EXPECT_EQ(hook.Frames, framesAtClose);              // no further frame
  // Unwinding takes no virtual time: a wait that still ran would move Now or Pumps forward.
  EXPECT_EQ(host.Now, *closedAt);                     // every wait returned at once
  EXPECT_EQ(host.Pumps, pumpsAtClose);                // and none pumped again
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 0);  // no name prompt
  EXPECT_FALSE(w.InBonusRound);
  EXPECT_EQ(Sounds(seBonus), 0);
  for (const auto& text : Texts()) EXPECT_EQ(text.first.rfind("Kill rate", 0), std::string::npos);
  EXPECT_FALSE(engine.MenuState().PauseChecked);
  // A closing window starts no new game.
  const int32_t frames = hook.Frames;
  engine.N1Playerstart1Click();
  EXPECT_EQ(hook.Frames, frames);
  EXPECT_EQ(hook.GameEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(States, CloseTest,
                         ::testing::Values(TState::Banner, TState::Frame, TState::Paused,
                                           TState::Crash, TState::Prompt, TState::BonusTitle,
                                           TState::BonusWarmup, TState::BonusFormation,
                                           TState::BonusResult, TState::GameOverKeysHeld));

TEST_F(GameTest, ExitAsksTheWindowToCloseWhichUnwindsTheGame) {
  host.OnRequestClose = [&] { engine.FormCloseQuery(); };
  Each = [&](TFramePhase) {
    // The whole chain runs inside the hook of frame 4: Exit1Click makes the host report
    // RequestClose and call OnRequestClose, which calls FormCloseQuery. The game then stops
    // without a fifth frame.
    if (hook.TurnFrame == 4) engine.Exit1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(hook.Frames, 4);
  EXPECT_EQ(CountEvents(THostEvent::RequestClose), 1);
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 0);
}

TEST_F(GameTest, OnePlayerGameLeavesPlayerTwoAsTheEarlierGameLeftIt) {
  Each = [&](TFramePhase) {
    if (hook.TurnFrame == 2) engine.Quitgame1Click();
  };
  // The two-player game first gives player 2 a field and data; the values set next differ from
  // what a new game would start with, so a reset would show.
  engine.N2Playerstart1Click();
  w.Score[2] = 1234;
  w.Lives[2] = 2;
  w.RoundNum[2] = 5;
  // A copy, not a reference, so that a refilled field can be noticed.
  const TRock rock7 = w.Rocks[2][7];
  host.Events.clear();
  engine.N1Playerstart1Click();
  EXPECT_EQ(w.Score[2], 1234);
  EXPECT_EQ(w.Lives[2], 2);
  EXPECT_EQ(w.RoundNum[2], 5);
  EXPECT_EQ(w.Rocks[2][7].X, rock7.X);
  EXPECT_EQ(CountEvents(THostEvent::ScoreText, 2), 0);
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::HighScores) {
      EXPECT_EQ(e.A, 1);
    }
  }
}


TEST_F(GameTest, EveryTurnStartsWithFullShieldFreshDecayTimerAndNoMissiles) {
  w.FireReleased = true;
  host.HoldKeys({17});  // a launch in frame 1 of the first turn
  int32_t firstPoint = 0;
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::play) return;
    if (host.Banners == 1) {
      // The key must go up before frame 270 so that holding it again counts as a new shot.
      if (hook.TurnFrame == 1) host.ReleaseAllKeys();
      if (hook.TurnFrame == 270) host.HoldKeys({17});  // launch in 271: in flight at the crash
      if (hook.TurnFrame == 280) {
        host.ReleaseAllKeys();
        // The launch in frame 1 puts the decay points in frames 25, 50 and so on to 275, so frame
        // 280 leaves the timer at 5.
        w.ShipDestroyed = true;  // the decay timer stands at 5 of its 25 frames
      }
      return;
    }
    if (hook.TurnFrame == 1) {
      // 250 at the start of the turn, less the one frame just played.
      EXPECT_EQ(w.ShieldCount, 249);
      for (const TMissile& m : w.Missiles) EXPECT_EQ(m.TimeToLive, 0);
      w.Score[1] = 1000;
    }
    if (w.Score[1] < 1000 && firstPoint == 0) firstPoint = hook.TurnFrame;
    if (hook.TurnFrame == 280) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(host.Banners, 2);
  // A timer kept from the last turn at 5 would take the point 5 frames early, in 269.
  EXPECT_EQ(firstPoint, 274);
}

TEST_F(GameTest, PauseDuringTheBannerHoldsTheFirstFrameButNotTheBanner) {
  // The pause comes at 500 while the banner's own time runs on to 2001; only the frame after it is
  // held.
  host.At(500, [&] { engine.Pause1Click(); });
  host.At(6000, [&] { engine.Pause1Click(); });
  uint32_t firstFrameAt = 0;
  Each = [&](TFramePhase) {
    firstFrameAt = host.Now;
    engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  std::vector<uint32_t> restores;
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::Restore && e.T <= firstFrameAt) restores.push_back(e.T);
  }
  // Turn start, the banner's end on time, the playfield restored by unpausing.
  EXPECT_EQ(restores, (std::vector<uint32_t>{0, 2001, 6000}));
  // The first frame follows in the same millisecond as the unpause.
  EXPECT_EQ(firstFrameAt, 6000u);
  EXPECT_TRUE(HasText("Pause", ""));
}

TEST_F(GameTest, TheOtherPlayersFieldWaitsAsItWasLeft) {
  EmptyField = false;  // real fields; the shield keeps the ships safe
  AnswerPromptsAfter(0);
  using TField = TSlots<TRock, RockSlots>;
  const auto same = [](const TField& a, const TField& b) {
    for (int32_t i = 1; i <= RockSlots; ++i) {
      if (a[i].Active != b[i].Active || a[i].X != b[i].X || a[i].Y != b[i].Y ||
          a[i].AnimCounter != b[i].AnimCounter) {
        return false;
      }
    }
    return true;
  };
  TField twoAtStart, oneAfterCrash;
  int32_t checks = 0;
  Each = [&](TFramePhase phase) {
    if (host.Banners == 1 && phase == TFramePhase::play) {
      if (hook.TurnFrame == 1) twoAtStart = w.Rocks[2];
      if (hook.TurnFrame == 3) w.ShipDestroyed = true;
    }
    if (host.Banners == 1 && phase == TFramePhase::crash && hook.PhaseFrame == 50) {
      EXPECT_TRUE(same(w.Rocks[2], twoAtStart));  // untouched by player 1's turn
      oneAfterCrash = w.Rocks[1];
      ++checks;
    }
    if (host.Banners == 2 && phase == TFramePhase::play) {
      EXPECT_EQ(w.CurPlayer, 2);
      EXPECT_TRUE(same(w.Rocks[1], oneAfterCrash));
      if (hook.TurnFrame == 3) w.ShipDestroyed = true;
    }
    if (host.Banners == 3 && phase == TFramePhase::play) {
      EXPECT_EQ(w.CurPlayer, 1);
      TField expected = oneAfterCrash;  // moved on by one frame from where it was left
      for (TRock& r : expected) {
        // The snapshot is moved on by one EdgeWrap step, since the check runs after the first
        // frame of player 1's second turn. Quitting in that frame keeps the check to a single run,
        // so checks ends at 2.
        if (r.Active) EdgeWrap(r.X, r.Y, r.DX, r.DY, FieldW, FieldH);
      }
      for (int32_t i = 1; i <= RockSlots; ++i) {
        EXPECT_EQ(w.Rocks[1][i].X, expected[i].X) << i;
        EXPECT_EQ(w.Rocks[1][i].Y, expected[i].Y) << i;
      }
      ++checks;
      engine.Quitgame1Click();
    }
  };
  engine.N2Playerstart1Click();
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(w.RocksLeft[1], 3);
  EXPECT_EQ(w.RocksLeft[2], 3);
}

TEST_F(GameTest, APauseMarkLeftOnAtTheEndDoesNotHoldTheNextGame) {
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && hook.TurnFrame == 3) w.ShipDestroyed = true;
    // The window loses the focus in the very last crash frame of the game.
    if (phase == TFramePhase::crash && w.Lives[1] == 1 && hook.PhaseFrame == 50) {
      // The life is taken only after the crash, so Lives[1] of 1 marks the last one. No further
      // frame follows that could wait for the pause to be lifted.
      engine.AppOnDeactivate();
    }
  };
  engine.N1Playerstart1Click();
  ASSERT_EQ(w.Lives[1], 0);
  EXPECT_FALSE(engine.MenuState().PauseChecked);

  // The next game plays its frames without waiting for an F4 nobody asked for.
  bool held = false;
  int32_t frames = 0;
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && ++frames == 5) engine.Quitgame1Click();
  };
  OnPump = [&] {
    // Records the hold and lifts it, so a pause left over fails the test instead of stalling it.
    if (engine.MenuState().PauseChecked) {
      held = true;
      engine.Pause1Click();
    }
  };
  engine.N1Playerstart1Click();
  EXPECT_FALSE(held);
  EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace pebblon::test
