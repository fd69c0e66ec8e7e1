// world_check_test.cpp -- each invariant of the soak catches its broken world,
// and lets the legal extremes pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine.h"
#include "recording_screen.h"
#include "virtual_host.h"
#include "world_check.h"
#include "world_rules.h"

namespace pebblon::soak {
namespace {

using TChange = std::function<void(TWorld&)>;

// A two-player game at its start: both fields set up for round 1, player 1
// to play behind the full shield.
struct TGameStart {
  // The fixed seed gives every TGameStart the same rocks, so a case differs from the untouched
  // world only by its own change. The field is set up before the loop because NewShip is passed
  // its width and height.
  TGameStart() {
    engine.SeedRandom(5);
    engine.BuildDirectionTables();
    engine.SetUpField();
    w.NumPlayers = 2;
    for (int32_t p = 1; p <= 2; ++p) {
      // NewRound takes no player, so CurPlayer and that player's RoundNum have to be set before
      // the call.
      w.CurPlayer = p;
      w.Score[p] = 0;
      w.Lives[p] = 3;
      w.RoundNum[p] = 1;
      engine.NewRound();
      NewShip(w.Ships[p], w.FieldWidth, w.FieldHeight);
    }
    // The loop leaves CurPlayer at 2. Player 1 has to be on turn again, since the cases treat
    // player 2 as the one waiting.
    w.CurPlayer = 1;
    // 250 is the top of the legal range 0..250, so the case that sets 251 is wrong by exactly one.
    w.ShieldCount = 250;
  }

  // Checks a first frame as it is, then the frame after change (in phase).
  std::string SecondFrame(const TChange& change, TFramePhase phase) {
    // A new checker has no earlier frame to compare with. The first call gives it one, and the
    // second can then report both rules about a single frame and rules about what changed.
    TWorldCheck check(2);
    const std::string first = check.Frame(w, TFramePhase::play);
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void and this
    // one returns the text.
    EXPECT_EQ(first, "") << "the untouched fixture";
    change(w);
    return check.Frame(w, phase);
  }

  // Members are built in the order declared: screen takes the host's address, engine takes the
  // four above it, and w refers to the engine's own world. Moving engine or w up would use objects
  // not yet built.
  TVirtualHost host;
  TRecordingScreen screen{&host};
  TControlSettings controls;
  TSoundSwitches sounds;
  TEngine engine{host, screen, controls, sounds};
  TWorld& w = engine.World();
};

// The previous place equals the current one, as for a missile that has not moved yet. A timeToLive
// of 0 means a free slot, 20 a missile just launched.
TMissile Missile(int32_t timeToLive, int32_t x, int32_t y) {
  TMissile m;
  m.TimeToLive = timeToLive;
  m.X = m.PrevX = x;
  m.Y = m.PrevY = y;
  return m;
}

TRock Rock(int32_t sizeClass, bool golden) {
  TRock r;
  r.Active = true;
  r.Golden = golden;
  // 9216 lies inside the field on both axes, so no position rule can answer in place of the rule a
  // case is after.
  r.X = r.PrevX = 9216;
  r.Y = r.PrevY = 9216;
  r.SizeClass = sizeClass;
  return r;
}

// A bonus-round world for player 1: no rocks but the formation's first n.
void Formation(TWorld& w, int32_t n) {
  // Only slots of player 1 change; player 2 keeps the round 1 rocks and so still counts as
  // resting.
  w.InBonusRound = true;
  for (int32_t i = 1; i <= RockSlots; ++i) {
    TRock& r = w.Rocks[1][i];
    // Resetting each slot first removes the three big rocks the start put there, along with any
    // golden mark or old speed.
    r = TRock{};
    if (i > n) continue;
    r.Active = true;
    r.SizeClass = rsSmall;
    // The rocks queue leftwards: slot 1 at X 0, slot 2 at -26624, slot 4 at -79872. With Y 13312
    // beyond FieldHeight they all lie outside the field, which is legal in a formation frame but
    // not in a play frame.
    r.X = -(i - 1) * 26624;
    r.Y = w.FieldHeight + 13312;
    r.Spin = 2;
  }
  // RocksLeft has to equal the number of active non-golden rocks, or the counter rule would answer
  // first.
  w.RocksLeft[1] = n;
}

// Frame returns just the first broken rule and the whole text is compared, so each change must
// break its own rule and no other that is checked earlier. Many rows come in pairs, the last legal
// value and the first illegal one, such as headings 35 and 36.
TEST(WorldCheck, EachBrokenRuleIsNamedAndTheLegalExtremesPass) {
  struct TCase {
    const char* What;
    TFramePhase Phase;
    TChange Change;
    std::string Expected;  // empty: the world is still sound
  };
  const TFramePhase play = TFramePhase::play;
  const TFramePhase crash = TFramePhase::crash;
  const TFramePhase formation = TFramePhase::formation;
  const TCase cases[] = {
      // Positions: both field edges belong to the field.
      {"ship on the right edge", play, [](TWorld& w) { w.Ships[1].X = w.FieldWidth; }, ""},
      {"ship past the right edge", play, [](TWorld& w) { w.Ships[1].X = w.FieldWidth + 1; },
       "player 1: ship X 768001 outside 0..768000"},
      {"ship above the top edge", play, [](TWorld& w) { w.Ships[1].Y = -1; },
       "player 1: ship Y -1 outside 0..460800"},
      {"rock past the bottom edge", play, [](TWorld& w) { w.Rocks[1][2].Y = w.FieldHeight + 1; },
       "player 1: rock slot 2 Y 460801 outside 0..460800"},
      // Round 1's formation (were it cleared) has 4 rocks.
      {"formation waiting left of the field", formation, [](TWorld& w) { Formation(w, 4); }, ""},
      {"live missile off the field in the game loop", play,
       [](TWorld& w) { w.Missiles[3] = Missile(20, -1, 100); },
       "missile slot 3 X -1 outside 0..768000"},
      {"live missile off the field in the bonus round", formation,
       [](TWorld& w) {
         // The missile is the same as in the row above, off the field at X -1. There it is an
         // error and here it passes, so the phase decides.
         Formation(w, 4);
         w.Missiles[3] = Missile(20, -1, 100);
       },
       ""},
      // Counters.
      {"RocksLeft one too many", play, [](TWorld& w) { w.RocksLeft[1] += 1; },
       "player 1: RocksLeft 4 but 3 active non-golden rocks"},
      {"a golden piece does not count", play,
       [](TWorld& w) {
         // Slot 4 is the first one free after the three big rocks. Four rocks are now active while
         // RocksLeft stays 3, and that is correct because golden ones are left out of the count.
         w.Rocks[1][4] = Rock(rsSmall, true);
       },
       ""},
      {"a golden big rock", play,
       [](TWorld& w) {
         // Golden is legal for a small rock, as the row above shows, but not for a big one.
         w.Rocks[1][4] = Rock(rsBig, true);
       },
       "player 1: rock slot 4 golden with SizeClass 1"},
      {"negative score", play, [](TWorld& w) { w.Score[1] = -1; }, "player 1: Score -1 below 0"},
      {"a fourth life", play, [](TWorld& w) { w.Lives[1] = 4; }, "player 1: Lives 4 outside 1..3"},
      {"no life in play", play, [](TWorld& w) { w.Lives[1] = 0; }, "player 1: Lives 0 outside 1..3"},
      {"the next round", play, [](TWorld& w) { w.RoundNum[1] = 2; }, ""},
      {"a round skipped", play, [](TWorld& w) { w.RoundNum[1] = 3; },
       "player 1: RoundNum went from 1 to 3"},
      {"shield too long", play, [](TWorld& w) { w.ShieldCount = 251; },
       "ShieldCount 251 outside 0..250"},
      {"no such player", play, [](TWorld& w) { w.CurPlayer = 3; }, "CurPlayer 3 outside 1..2"},
      // Rock and ship fields.
      {"AnimCounter wrapped late", play, [](TWorld& w) { w.Rocks[1][1].AnimCounter = 48; },
       "player 1: rock slot 1 AnimCounter 48 outside 0..47"},
      {"Spin too fast", play, [](TWorld& w) { w.Rocks[1][3].Spin = -3; },
       "player 1: rock slot 3 Spin -3 outside -2..2"},
      {"no such size", play, [](TWorld& w) { w.Rocks[1][3].SizeClass = 4; },
       "player 1: rock slot 3 SizeClass 4 outside 1..3"},
      {"heading 35", play, [](TWorld& w) { w.Ships[1].Heading = 35; }, ""},
      {"heading 36", play, [](TWorld& w) { w.Ships[1].Heading = 36; },
       "player 1: ship Heading 36 outside 0..35"},
      {"last debris image", crash, [](TWorld& w) { w.Ships[1].Heading = 17; }, ""},
      {"no such debris image", crash, [](TWorld& w) { w.Ships[1].Heading = 18; },
       "player 1: ship Heading 18 outside 0..17"},
      {"ship too fast", play, [](TWorld& w) { w.Ships[1].DY = -9217; },
       "player 1: ship DY -9217 outside -9216..9216"},
      {"hyperspace too long", play, [](TWorld& w) { w.Ships[1].HyperspaceCount = 51; },
       "player 1: ship HyperspaceCount 51 outside 0..50"},
      // Slots.
      {"more rocks than round 1 can split into", play,
       [](TWorld& w) {
         // All 32 slots are filled and RocksLeft is raised to match, so the counter rule holds and
         // the limit on what 3 big rocks can split into has to answer.
         for (TRock& r : w.Rocks[1]) r = Rock(rsSmall, false);
         w.RocksLeft[1] = 32;
       },
       "player 1: 32 active rocks from 3 big ones in round 1"},
      {"a rock in the warm-up", TFramePhase::warmup,
       [](TWorld& w) {
         // RocksLeft is 1 and agrees with the single active rock, so its mere presence during the
         // warm-up is what gets reported.
         Formation(w, 1);
         w.Rocks[1][1].X = 100;
       },
       "player 1: 1 active rocks in the bonus warm-up"},
      {"formation beyond its size", formation,
       [](TWorld& w) {
         // Slot 5 copies a valid rock and RocksLeft follows, which leaves the formation size of 4
         // for round 1 as the only rule broken.
         Formation(w, 4);
         w.Rocks[1][5] = w.Rocks[1][4];
         w.RocksLeft[1] = 5;
       },
       "player 1: rock slot 5 active in a formation of 4"},
      {"bonus flag in the game loop", play, [](TWorld& w) { w.InBonusRound = true; },
       "InBonusRound set in a play frame"},
      // Missiles.
      {"missile launched", play,
       [](TWorld& w) { w.Missiles[1] = Missile(20, 9, 9); }, ""},
      {"missile with too long a life", play,
       [](TWorld& w) { w.Missiles[1] = Missile(21, 9, 9); },
       "missile slot 1 TimeToLive 21 outside 0..20"},
      {"missile slot neither free nor live", play,
       [](TWorld& w) { w.Missiles[10].TimeToLive = -1; },
       "missile slot 10 TimeToLive -1 outside 0..20"},
      {"missile born half-spent", play,
       [](TWorld& w) { w.Missiles[2] = Missile(19, 9, 9); },
       "missile slot 2: TimeToLive went from 0 to 19 in a play frame"},
      // The waiting player rests.
      {"waiting player's score", play, [](TWorld& w) { w.Score[2] = 10; },
       "player 2's Score changed during player 1's turn"},
      {"waiting player's rock", play, [](TWorld& w) { w.Rocks[2][1].X += 1; },
       "player 2's rock slot 1 changed during player 1's turn"},
      {"the turn passes", play,
       [](TWorld& w) {
         // Player 1 loses a life and moves in the same frame that hands over the turn. This is
         // legal: player 1 was still on turn in the frame before, and player 2, who was waiting,
         // is unchanged.
         w.CurPlayer = 2;
         w.Lives[1] = 2;
         w.Ships[1].X += 5;
       },
       ""},
  };
  for (const TCase& c : cases) {
    // Puts the row's name into any failure message; the loop then goes on to the remaining rows.
    SCOPED_TRACE(c.What);
    TGameStart start;  // every case from the same untouched start
    EXPECT_EQ(start.SecondFrame(c.Change, c.Phase), c.Expected);
  }
}

// Every row starts from a missile with 20 frames left, so Next is compared with 20. In play it may
// fall by one, drop to 0 or be back at 20; in the crash it has to stay at 20.
TEST(WorldCheck, MissilesCountDownByOneAndStandStillInTheCrash) {
  struct TCase {
    TFramePhase Phase;
    int32_t Next;
    std::string Expected;
  };
  const TCase cases[] = {
      {TFramePhase::play, 19, ""},
      {TFramePhase::play, 0, ""},   // hit or spent
      {TFramePhase::play, 20, ""},  // hit, and the slot launched again
      {TFramePhase::play, 18, "missile slot 4: TimeToLive went from 20 to 18 in a play frame"},
      {TFramePhase::play, 20, ""},
      {TFramePhase::crash, 20, ""},
      {TFramePhase::crash, 19, "missile slot 4: TimeToLive went from 20 to 19 in a crash frame"},
  };
  for (const TCase& c : cases) {
    TGameStart start;
    TWorld& w = start.w;
    // A new checker for each row, so that the value it remembers is this row's 20 and not the Next
    // of the row before.
    TWorldCheck check(2);
    w.Missiles[4] = Missile(20, 9, 9);
    ASSERT_EQ(check.Frame(w, TFramePhase::play), "");
    // Nothing but the countdown changes between the two frames, so no position rule can interfere.
    w.Missiles[4].TimeToLive = c.Next;
    EXPECT_EQ(check.Frame(w, c.Phase), c.Expected) << static_cast<int>(c.Phase) << " " << c.Next;
  }
}

TEST(WorldCheck, AGameStartsInRoundOneWithThreeLives) {
  TGameStart start;
  // 2 lives are within 1..3, so the range rule is content. The report comes from the stricter rule
  // for a first frame, which covers player 2 although player 1 is on turn.
  start.w.Lives[2] = 2;
  TWorldCheck check(2);
  EXPECT_EQ(check.Frame(start.w, TFramePhase::play), "player 2 starts in round 1 with 2 lives");
}

TEST(WorldCheck, PlayerTwoOfAOnePlayerGameIsNeverTouched) {
  TGameStart start;
  TWorld& w = start.w;
  w.NumPlayers = 1;
  // The checker is told of one player, yet it still has to watch the state of player 2.
  TWorldCheck check(1);
  ASSERT_EQ(check.Frame(w, TFramePhase::play), "");
  // Heading 3 is legal in itself but differs from the 9 that NewShip gave, so only the comparison
  // with the earlier state can catch it.
  w.Ships[2].Heading = 3;
  EXPECT_EQ(check.Frame(w, TFramePhase::play), "player 2's ship changed during player 1's turn");
}

}  // namespace
}  // namespace pebblon::soak
