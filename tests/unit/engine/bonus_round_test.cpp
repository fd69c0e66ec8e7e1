// bonus_round_test.cpp -- formation size, path, passes, kills, award, texts, pause, quit.
#include "game_test_fixture.h"

namespace pebblon::test {
namespace {

TEST(BonusFormation, SizeByRoundCappedAt32) {
  // The uncapped sizes follow 4 + 4 * (round / 3): round 3 gives 8, round 18 gives 28, round 21
  // gives 32. Rounds 24 and 99 would give 36 and 136, so they check the cap.
  const std::pair<int32_t, int32_t> cases[] = {{3, 8},   {6, 12},  {9, 16}, {18, 28},
                                               {21, 32}, {24, 32}, {99, 32}};
  for (const auto& [round, size] : cases) {
    EXPECT_EQ(TEngine::BonusFormationSize(round), size) << "round " << round;
  }
}

TEST(BonusPath, ParabolaOfBothPasses) {
  struct TCase {
    int32_t X, Pass, Y;
  };
  // Coordinates are in 1/1024 px, so 204800 is 200 px. Pass 2 is pass 1 turned over: its Y is
  // 460800 minus the pass 1 value, for example 460800 - 12800 = 448000 in the middle. 563200 is
  // 768000 - 204800, the mirror image of the first X.
  const TCase cases[] = {
      {204800, 1, 157753},           // x = 200 px: 154 px down in pass 1
      {204800, 2, 460800 - 157753},  // mirrored in pass 2
      {384000, 1, 12800},            // the middle: 12.5 px below the top
      {384000, 2, 448000},           // and 12.5 px above the bottom
      {563200, 1, 157753},           // symmetric about the middle
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TEngine::BonusPathY(c.X, c.Pass, 768000, 460800), c.Y) << c.X << " pass " << c.Pass;
  }
}

class BonusTest : public GameTest {
 protected:
  BonusTest() {
    w.RoundNum[1] = 3;
    ship().HyperspaceCount = 50;  // as after a cleared round
    // BonusRound has to centre the ship and zero the hyperspace count itself; starting values that
    // already matched would let a missing reset pass unnoticed.
    ship().X = 1000;
    // Reads Shoot on each call, so a test may set it after construction. A test that assigns its
    // own Each loses the shooting unless it calls ShootNext itself.
    Each = [this](TFramePhase phase) {
      if (phase == TFramePhase::formation && Shoot) ShootNext();
    };
  }
  // Places a still missile where the lowest active wanted rock will be next frame.
  void ShootNext() {
    const int32_t n = TEngine::BonusFormationSize(w.RoundNum[1]);
    const int32_t pass = hook.PhaseFrame <= PassFrames(n) ? 1 : 2;
    for (int32_t i = 1; i <= n; ++i) {
      const TRock& r = rock(i);
      if (!r.Active || (Spare != 0 && i == Spare) || (OnlyFirst && i != 1)) continue;
      // Rocks move 4096, or 4 px, a frame. The missile stands still, so it is put on the rock's
      // next place, not its present one.
      const int32_t nextX = r.X + 4096;
      // Slot i flies 26624 behind slot i - 1. When the lowest wanted rock has not yet entered the
      // field, the higher slots have not either, so the search can stop.
      if (nextX <= 0) return;
      // With a life of one frame the missile is spent in the next frame even if it misses, and
      // cannot meet a later rock.
      PlaceMissile(1, nextX, TEngine::BonusPathY(nextX, pass, FieldW, FieldH), 1);
      return;
    }
  }
  // Frames per pass: the first f with 4096 f - (n - 1) 26624 > W.
  static int32_t PassFrames(int32_t n) {
    // The last rock must be strictly past the right edge. With 8 rocks it trails by 7 * 26624 =
    // 186368; at f = 233 it stands at 954368 - 186368 = 768000, exactly on the edge, so the pass
    // takes 234 frames.
    int32_t f = 1;
    while (4096 * f - (n - 1) * 26624 <= FieldW) ++f;
    return f;
  }
  bool Shoot = false;
  int32_t Spare = 0;  // a slot never shot at
  bool OnlyFirst = false;
};

TEST_F(BonusTest, PassFramesMatchTheFieldSize) {
  EXPECT_EQ(PassFrames(8), 234);
  EXPECT_EQ(PassFrames(32), 390);
}

TEST_F(BonusTest, NoKillFliesTwoPassesAndAwardsNothing) {
  w.Score[1] = 57;
  engine.BonusRound();
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::warmup)], 50);
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::formation)], 2 * 234);
  EXPECT_EQ(w.Score[1], 57);
  EXPECT_TRUE(HasText("Player 1", "Bonus Round"));
  EXPECT_TRUE(HasText("Kill rate: 0 of 8", ""));
  EXPECT_EQ(Sounds(seBonus), 0);
  EXPECT_FALSE(w.InBonusRound);
  // The score was set directly, which writes nothing to the panel, so this text shows that the
  // round rewrites the score even without an award.
  EXPECT_EQ(LastScoreText(1), "57");
  bool captioned = false;
  for (const THostEvent& e : host.Events) {
    captioned |= e.Kind == THostEvent::Caption && e.Text1 == "Pebblon 2.11 - Bonus Round";
  }
  EXPECT_TRUE(captioned);
}

TEST_F(BonusTest, ReadiesTheShipWhichNeitherMovesNorDies) {
  host.HoldKeys({38, 32});  // thrust and hyperspace: both ignored
  Each = [&](TFramePhase phase) {
    EXPECT_TRUE(w.InBonusRound);
    EXPECT_EQ(ship().X, FieldW / 2);
    EXPECT_EQ(ship().Y, FieldH / 2);
    EXPECT_EQ(ship().DX, 0);
    EXPECT_EQ(ship().DY, 0);
    EXPECT_EQ(ship().HyperspaceCount, 0);
    if (phase == TFramePhase::formation) {
      for (TRock& r : w.Rocks[1]) {  // park the formation on the ship: no collision test
        if (r.Active && r.X > 0) r.Y = ship().Y;
      }
    }
  };
  engine.BonusRound();
  EXPECT_FALSE(w.ShipDestroyed);
  EXPECT_EQ(Sounds(seHyperspace), 0);
}

TEST_F(BonusTest, FullKillAfterRound3Awards1000AndShowsTheRate) {
  Shoot = true;
  engine.BonusRound();
  EXPECT_EQ(w.RocksLeft[1], 0);
  EXPECT_EQ(w.Score[1], 8 * 40 + 1000);
  EXPECT_LT(hook.PhaseCount[static_cast<int>(TFramePhase::formation)], 234);  // ended early
  const THostEvent* rate = FindText("Kill rate: 8 of 8", "Bonus: 1000 points");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(Sounds(seBonus), 1);
  // The award reaches the panel only after the 4-second display.
  const THostEvent* last = nullptr;
  for (const THostEvent& e : host.Events) {
    if (e.Kind == THostEvent::ScoreText) last = &e;
  }
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Text1, "1320");
  EXPECT_EQ(last->T, rate->T + 4001);
  int32_t panelWrites = 0;
  for (const THostEvent& e : host.Events) {
    panelWrites += e.Kind == THostEvent::ScoreText && e.T < rate->T ? 1 : 0;
  }
  EXPECT_EQ(panelWrites, 8);  // one per rock, each +40
}

TEST_F(BonusTest, FullKillAfterRound24Of32RocksAwards8000) {
  w.RoundNum[1] = 24;
  Shoot = true;
  sounds.BonusSounds = false;
  engine.BonusRound();
  // 1280 for the rocks plus 8000: the award goes on growing with the round, 1000 at 3 and 8000 at
  // 24, although the size is capped.
  EXPECT_EQ(w.Score[1], 32 * 40 + 8000);
  EXPECT_TRUE(HasText("Kill rate: 32 of 32", "Bonus: 8000 points"));
  EXPECT_EQ(Sounds(seBonus), 0);
}

TEST_F(BonusTest, MissingOneRockGivesNoBonus) {
  Shoot = true;
  Spare = 5;
  engine.BonusRound();
  EXPECT_EQ(w.Score[1], 7 * 40);
  EXPECT_TRUE(HasText("Kill rate: 7 of 8", ""));
  EXPECT_EQ(Sounds(seBonus), 0);
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::formation)], 2 * 234);
}

TEST_F(BonusTest, RockShotInPassOneIsMissingFromPassTwo) {
  Shoot = true;
  OnlyFirst = true;
  bool checked = false;
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::formation) return;
    // The last missile is placed after frame 233 and acts in frame 234, the end of pass 1, so none
    // is left over for pass 2.
    if (hook.PhaseFrame < 234) ShootNext();
    if (hook.PhaseFrame == 235) {  // first frame of pass 2
      checked = true;
      EXPECT_FALSE(rock(1).Active);
      EXPECT_EQ(rock(2).X, -26624 + 4096);
      EXPECT_EQ(rock(2).Y, -13312);  // still off the top, waiting
      EXPECT_EQ(rock(1).X, 4096);
      EXPECT_EQ(rock(1).Y, TEngine::BonusPathY(4096, 2, FieldW, FieldH));
    }
    if (hook.PhaseFrame == 235 + 100) {  // rock 2 near the middle of pass 2: low
      EXPECT_EQ(rock(2).X, -26624 + 101 * 4096);
      EXPECT_EQ(rock(2).Y, TEngine::BonusPathY(rock(2).X, 2, FieldW, FieldH));
      // At the middle, pass 2 lies 12.5 px above the bottom; rock 2 is at 387072, 3 px past the
      // middle, so 13 px is a close bound.
      EXPECT_GT(rock(2).Y, FieldH - 13 * 1024);
    }
  };
  engine.BonusRound();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(HasText("Kill rate: 1 of 8", ""));
}

TEST_F(BonusTest, MissilesFlyWithoutWrap) {
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::warmup) return;
    if (hook.PhaseFrame == 1) {
      TMissile& m = PlaceMissile(3, FieldW - 1000, 1000, 5);
      m.DX = 10240;
      m.DY = 10240;
    }
    if (hook.PhaseFrame == 2) {
      // With wrapping, X would come round to 9240 instead of 777240. A positive DY moves up, so Y
      // drops to -9240.
      EXPECT_EQ(w.Missiles[3].X, FieldW - 1000 + 10240);
      EXPECT_EQ(w.Missiles[3].Y, 1000 - 10240);
    }
  };
  engine.BonusRound();
}

TEST_F(BonusTest, PauseHoldsTheFormationButNotTheWarmUp) {
  std::vector<uint32_t> warmupTimes;
  uint32_t pausedAt = 0;
  uint32_t firstFormationAt = 0;
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::warmup) {
      warmupTimes.push_back(host.Now);
      if (hook.PhaseFrame == 5) {
        engine.Pause1Click();
        pausedAt = host.Now;
      }
    }
    if (phase == TFramePhase::formation && firstFormationAt == 0) firstFormationAt = host.Now;
  };
  OnPump = [&] {
    // Pause1Click is a toggle; the PauseChecked test keeps later pumps from pausing again.
    if (pausedAt != 0 && engine.MenuState().PauseChecked && host.Now >= pausedAt + 9000) {
      engine.Pause1Click();
    }
  };
  engine.BonusRound();
  ASSERT_EQ(warmupTimes.size(), 50u);
  EXPECT_EQ(warmupTimes.back() - warmupTimes.front(), 49u * 40u);  // never held
  // The 45 remaining warm-up frames take 1.8 s, so the pause still stands when the formation is
  // due and holds it.
  EXPECT_GE(firstFormationAt, pausedAt + 9000);
}

TEST_F(GameTest, BonusRoundFollowsRound3AndQuitWaitsForItsEnd) {
  Each = [&](TFramePhase phase) {
    if (phase == TFramePhase::play && hook.TurnFrame == 2) {
      w.RoundNum[1] = 3;
      w.RoundCleared = true;
    }
    if (phase == TFramePhase::warmup && hook.PhaseFrame == 3) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_EQ(hook.PhaseCount[static_cast<int>(TFramePhase::formation)], 2 * 234);
  EXPECT_TRUE(HasText("Kill rate: 0 of 8", ""));
  EXPECT_EQ(w.RoundNum[1], 4);   // the round still advanced
  EXPECT_EQ(host.Banners, 1);    // but no round 4 was played
  EXPECT_EQ(CountEvents(THostEvent::HighScores), 1);
}

TEST_F(GameTest, AfterTheBonusRoundTheNextRoundBegins) {
  Each = [&](TFramePhase phase) {
    if (phase != TFramePhase::play) return;
    if (host.Banners == 1 && hook.TurnFrame == 2) {
      w.RoundNum[1] = 6;
      w.RoundCleared = true;
    }
    if (host.Banners == 2 && hook.TurnFrame == 1) engine.Quitgame1Click();
  };
  engine.N1Playerstart1Click();
  EXPECT_TRUE(HasText("Kill rate: 0 of 12", ""));
  EXPECT_TRUE(HasText("Player 1", "Round 7"));
  // 4608 is 4096 + 512, a single step above the fixture's round 1 speed, although RoundNum was set
  // from 1 to 6 by hand.
  EXPECT_EQ(w.RockSpeed[1], 4608);
}

}  // namespace
}  // namespace pebblon::test
