// bonus_round.cpp -- BonusRound: a formation of small rocks on a parabola.
#include <string>

#include "engine.h"
#include "world_rules.h"

namespace pebblon {

namespace {

constexpr uint32_t TitleMs = 2000;
constexpr uint32_t ResultPauseMs = 2000;
constexpr uint32_t ResultShowMs = 4000;
constexpr int32_t WarmUpFrames = 50;
// Also caps the rock slots used: the formation fills slots 1 to n, so the rock array must reach at
// least index 32.
constexpr int32_t MaxFormation = 32;
constexpr int32_t RockSpacing = 26624;   // 26 px between formation rocks
constexpr int32_t OutOfSight = 13312;    // 13 px beyond the bottom or top edge
constexpr int32_t FormationStep = 4096;  // 4 px per frame
constexpr int64_t PathMargin = 12800;    // 12.5 px from the edge at the middle
constexpr int64_t PathExtra = 204800;    // 200 px added to the divisor's height
constexpr int32_t BonusPerThird = 1000;

}  // namespace

// The integer division makes the size grow by 4 every third round: round 3 gives 8, round 6 gives
// 12, round 21 gives 32, and later rounds stay at 32.
int32_t TEngine::BonusFormationSize(int32_t round) {
  const int32_t n = 4 * (round / 3) + 4;
  return n > MaxFormation ? MaxFormation : n;
}

// The divisor k is chosen so that the curve lies about 200 px plus the margin outside the field at
// both side edges. With a field 614400 wide and 409600 high, h is 307200 and k is 153600; at x =
// 0, q is 614400 and y is 627200, below the bottom. At x = h, q is 0 and y is 12800, near the top.
// Pass 2 mirrors this from top to bottom.
int32_t TEngine::BonusPathY(int32_t x, int32_t pass, int32_t fieldWidth, int32_t fieldHeight) {
  const int64_t h = fieldWidth / 2;
  const int64_t k = (h * h) / (static_cast<int64_t>(fieldHeight) + PathExtra);
  const int64_t d = static_cast<int64_t>(x) - h;
  const int64_t q = (d * d) / k;
  const int64_t y = pass == 1 ? q + PathMargin : fieldHeight - (q + PathMargin);
  return static_cast<int32_t>(y);
}

// Missiles that leave the field here do not come back at the other edge as in PlayFrame; they fly
// on until their time runs out. Y grows downwards while DY counts upwards, hence the minus.
void TEngine::MoveMissilesNoWrap() {
  for (TMissile& m : W.Missiles) {
    if (m.TimeToLive > 0) {
      m.X += m.DX;
      m.Y -= m.DY;
    }
  }
}

void TEngine::BonusRound() {
  const int32_t p = W.CurPlayer;
  const int32_t r = W.RoundNum[p];
  auto& rocks = W.Rocks[p];
  TShip& ship = W.Ships[p];

  // Title.
  W.InBonusRound = true;
  Screen.RestorePlayfield();
  Screen.ShowCenteredText("Player " + std::to_string(p), "Bonus Round");
  Host.SetCaption(W.BaseCaption + " - Bonus Round");
  WaitMs(TitleMs);
  Screen.RestorePlayfield();
  NewShip(ship, W.FieldWidth, W.FieldHeight);
  // Missiles and rocks left from the round just cleared must go, or they would be drawn and hit
  // during the warm-up.
  for (TMissile& m : W.Missiles) m.TimeToLive = 0;
  for (TRock& rock : rocks) rock.Active = false;
  ship.HyperspaceCount = 0;

  // Warm-up: the ship alone; the pause mark is not looked at yet.
  for (int32_t f = 0; f < WarmUpFrames && !CloseRequested; ++f) {
    const uint32_t t0 = Host.TimeMs();
    MoveMissilesNoWrap();
    EraseShip(false);
    MoveMissilesAndTest();
    DrawMissiles();
    DrawShip(false);
    Screen.Repaint();
    ReadControls();
    FrameDone(TFramePhase::warmup);
    WaitFrameEnd(t0);
  }

  // Formation.
  const int32_t n = BonusFormationSize(r);
  for (int32_t i = 1; i <= n; ++i) {
    TRock& rock = rocks[i];
    rock.Active = true;
    rock.Golden = false;
    rock.SizeClass = rsSmall;
    // The rocks queue up to the left of the field. At 4096 units a frame, each one enters 6.5
    // frames after the one before it.
    rock.X = -(i - 1) * RockSpacing;
    rock.Y = W.FieldHeight + OutOfSight;
    rock.DX = 0;
    rock.DY = 0;
    rock.PrevX = rock.X;
    rock.PrevY = rock.Y;
    rock.AnimCounter = 0;
    rock.Spin = 2;
  }
  // MissileHitTest counts this down for each small rock hit, so it ends the loop early and gives
  // the kill rate afterwards.
  W.RocksLeft[p] = n;
  int32_t pass = 1;
  while (pass < 3 && W.RocksLeft[p] > 0 && !CloseRequested) {
    HoldWhilePaused();
    if (CloseRequested) break;
    const uint32_t t0 = Host.TimeMs();
    for (int32_t i = 1; i <= n; ++i) {
      TRock& rock = rocks[i];
      rock.X += FormationStep;
      // A rock still queueing keeps its waiting Y out of sight and joins the curve once its X is
      // positive.
      if (rock.X > 0) rock.Y = BonusPathY(rock.X, pass, W.FieldWidth, W.FieldHeight);
    }
    MoveMissilesNoWrap();
    EraseShip(false);
    EraseRocks();
    // ShipCollisionTest is not called in either loop of the bonus round, so touching a rock costs
    // no life.
    MoveMissilesAndTest();
    DrawMissiles();
    DrawRocks();
    DrawShip(false);
    Screen.Repaint();
    ReadControls();
    FrameDone(TFramePhase::formation);
    WaitFrameEnd(t0);
    // The last rock is looked at even if it was shot, because inactive rocks are moved too;
    // otherwise the pass could not end.
    if (rocks[n].X > W.FieldWidth) {
      pass += 1;
      for (int32_t i = 1; i <= n; ++i) {
        rocks[i].X = -(i - 1) * RockSpacing;
        // Pass 2 starts at the top edge, so the rocks now wait above the field.
        rocks[i].Y = -OutOfSight;
      }
    }
  }

  // Result.
  if (!CloseRequested) {
    Screen.RestorePlayfield();
    WaitMs(ResultPauseMs);
  }
  if (!CloseRequested) {
    std::string line2;
    // Points are given only for a complete kill: 1000 after round 3, 2000 after round 6.
    if (W.RocksLeft[p] == 0) {
      const int32_t bonus = (r / 3) * BonusPerThird;
      W.Score[p] += bonus;
      line2 = "Bonus: " + std::to_string(bonus) + " points";
      if (Sounds.BonusSounds) Host.SoundEffect(seBonus);
    }
    Screen.ShowCenteredText(
        "Kill rate: " + std::to_string(n - W.RocksLeft[p]) + " of " + std::to_string(n), line2);
    WaitMs(ResultShowMs);
    ShowScore(p);
  }
  W.InBonusRound = false;
}

}  // namespace pebblon
