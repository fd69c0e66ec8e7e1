// world_check.cpp -- each invariant of the game's world, as one readable rule.
#include "world_check.h"

#include <algorithm>

#include "engine.h"

namespace pebblon::soak {

namespace {

constexpr int32_t StartLives = 3;
constexpr int32_t ShieldFrames = 250;
constexpr int32_t MissileLife = 20;
constexpr int32_t HyperspaceFrames = 50;
constexpr int32_t MaxShipSpeed = 9216;
constexpr int32_t AnimSteps = 48;
constexpr int32_t LastDebrisImage = 17;
constexpr int32_t MaxBigRocks = 8;
constexpr int32_t SlotsPerBigRock = 4;  // a big rock and its pieces, at most

const char* const PhaseNames[] = {"play", "crash", "warm-up", "formation"};

bool In(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

std::string Outside(const std::string& what, int64_t v, int64_t lo, int64_t hi) {
  return what + " " + std::to_string(v) + " outside " + std::to_string(lo) + ".." +
         std::to_string(hi);
}

std::string Num(int64_t v) { return std::to_string(v); }

// Field by field, written out: this runs every frame, also unoptimised.
bool Same(const TShip& a, const TShip& b) {
  return a.X == b.X && a.Y == b.Y && a.DX == b.DX && a.DY == b.DY && a.Heading == b.Heading &&
         a.PrevX == b.PrevX && a.PrevY == b.PrevY && a.HyperspaceCount == b.HyperspaceCount &&
         a.Thrusting == b.Thrusting;
}

bool Same(const TRock& a, const TRock& b) {
  return a.Active == b.Active && a.Golden == b.Golden && a.X == b.X && a.Y == b.Y &&
         a.DX == b.DX && a.DY == b.DY && a.PrevX == b.PrevX && a.PrevY == b.PrevY &&
         a.SizeClass == b.SizeClass && a.AnimCounter == b.AnimCounter && a.Spin == b.Spin;
}

}  // namespace

TWorldCheck::TPlayerState TWorldCheck::StateOf(const TWorld& w, int32_t p) {
  return {.Ship = w.Ships[p],
          .Rocks = w.Rocks[p],
          .RocksLeft = w.RocksLeft[p],
          .Score = w.Score[p],
          .RockSpeed = w.RockSpeed[p],
          .Lives = w.Lives[p],
          .RoundNum = w.RoundNum[p]};
}

std::string TWorldCheck::Changed(const TPlayerState& was, const TWorld& w, int32_t p) {
  if (!Same(was.Ship, w.Ships[p])) return "ship";
  for (int32_t i = 1; i <= RockSlots; ++i) {
    if (!Same(was.Rocks[i], w.Rocks[p][i])) return "rock slot " + Num(i);
  }
  if (was.RocksLeft != w.RocksLeft[p]) return "RocksLeft";
  if (was.Score != w.Score[p]) return "Score";
  if (was.RockSpeed != w.RockSpeed[p]) return "RockSpeed";
  if (was.Lives != w.Lives[p]) return "Lives";
  if (was.RoundNum != w.RoundNum[p]) return "RoundNum";
  return {};
}

std::string TWorldCheck::Frame(const TWorld& w, TFramePhase phase) {
  const bool bonus = phase == TFramePhase::warmup || phase == TFramePhase::formation;
  if (w.NumPlayers != Players) return "NumPlayers " + Num(w.NumPlayers) + " in a game of " + Num(Players);
  if (!In(w.CurPlayer, 1, Players)) return Outside("CurPlayer", w.CurPlayer, 1, Players);
  if (w.InBonusRound != bonus) {
    return std::string("InBonusRound ") + (w.InBonusRound ? "set" : "clear") + " in a " +
           PhaseNames[static_cast<int32_t>(phase)] + " frame";
  }
  if (!In(w.ShieldCount, 0, ShieldFrames)) return Outside("ShieldCount", w.ShieldCount, 0, ShieldFrames);
  for (int32_t p = 1; p <= Players; ++p) {
    std::string fault = OnePlayer(w, p, phase);
    if (!fault.empty()) return "player " + Num(p) + ": " + fault;
  }
  std::string fault = Missiles(w, phase);
  if (fault.empty()) fault = SincePrevious(w, phase);
  if (!fault.empty()) return fault;
  Remember(w);
  return {};
}

std::string TWorldCheck::OnePlayer(const TWorld& w, int32_t p, TFramePhase phase) const {
  const bool current = p == w.CurPlayer;
  // The player in play has the life in play; the lives only reach 0 when a
  // ship is lost, and then the turn passes or the game ends.
  if (!In(w.Lives[p], current ? 1 : 0, StartLives)) {
    return Outside("Lives", w.Lives[p], current ? 1 : 0, StartLives);
  }
  if (w.Score[p] < 0) return "Score " + Num(w.Score[p]) + " below 0";
  if (w.RoundNum[p] < 1) return "RoundNum " + Num(w.RoundNum[p]) + " below 1";

  const TShip& s = w.Ships[p];
  if (!In(s.X, 0, w.FieldWidth)) return Outside("ship X", s.X, 0, w.FieldWidth);
  if (!In(s.Y, 0, w.FieldHeight)) return Outside("ship Y", s.Y, 0, w.FieldHeight);
  // During the crash sequence Heading holds the debris image instead.
  const int32_t maxHeading = current && phase == TFramePhase::crash ? LastDebrisImage : Headings - 1;
  if (!In(s.Heading, 0, maxHeading)) return Outside("ship Heading", s.Heading, 0, maxHeading);
  if (!In(s.DX, -MaxShipSpeed, MaxShipSpeed)) return Outside("ship DX", s.DX, -MaxShipSpeed, MaxShipSpeed);
  if (!In(s.DY, -MaxShipSpeed, MaxShipSpeed)) return Outside("ship DY", s.DY, -MaxShipSpeed, MaxShipSpeed);
  if (!In(s.HyperspaceCount, 0, HyperspaceFrames)) {
    return Outside("ship HyperspaceCount", s.HyperspaceCount, 0, HyperspaceFrames);
  }

  // The bonus formation flies in from outside the field and leaves it again.
  const bool formation = current && phase == TFramePhase::formation;
  const bool inField = !(current && (phase == TFramePhase::warmup || formation));
  int32_t active = 0;
  int32_t counting = 0;
  int32_t highestActive = 0;
  for (int32_t i = 1; i <= RockSlots; ++i) {
    const TRock& r = w.Rocks[p][i];
    if (!r.Active) continue;
    const auto rock = [i] { return "rock slot " + Num(i); };
    ++active;
    highestActive = i;
    if (!r.Golden) ++counting;
    if (!In(r.SizeClass, rsBig, rsSmall)) return Outside(rock() + " SizeClass", r.SizeClass, rsBig, rsSmall);
    if (r.Golden && r.SizeClass != rsSmall) return rock() + " golden with SizeClass " + Num(r.SizeClass);
    if (!In(r.AnimCounter, 0, AnimSteps - 1)) return Outside(rock() + " AnimCounter", r.AnimCounter, 0, AnimSteps - 1);
    if (!In(r.Spin, -2, 2)) return Outside(rock() + " Spin", r.Spin, -2, 2);
    if (inField && !In(r.X, 0, w.FieldWidth)) return Outside(rock() + " X", r.X, 0, w.FieldWidth);
    if (inField && !In(r.Y, 0, w.FieldHeight)) return Outside(rock() + " Y", r.Y, 0, w.FieldHeight);
  }
  if (w.RocksLeft[p] != counting) {
    return "RocksLeft " + Num(w.RocksLeft[p]) + " but " + Num(counting) + " active non-golden rocks";
  }
  // Slot use: the warm-up has no rocks, the formation uses slots 1..n, and a
  // round's field at most 4 slots for each big rock it started with.
  if (current && phase == TFramePhase::warmup && active > 0) {
    return Num(active) + " active rocks in the bonus warm-up";
  }
  if (formation) {
    const int32_t n = TEngine::BonusFormationSize(w.RoundNum[p]);
    if (highestActive > n) return "rock slot " + Num(highestActive) + " active in a formation of " + Num(n);
  } else {
    const int32_t families = std::min(w.RoundNum[p] + 2, MaxBigRocks);
    if (active > families * SlotsPerBigRock) {
      return Num(active) + " active rocks from " + Num(families) + " big ones in round " +
             Num(w.RoundNum[p]);
    }
  }
  return {};
}

std::string TWorldCheck::Missiles(const TWorld& w, TFramePhase phase) const {
  // Missiles wrap in the game loop only; in the bonus round they fly off.
  const bool inField = phase == TFramePhase::play || phase == TFramePhase::crash;
  for (int32_t i = 1; i <= MissileSlots; ++i) {
    const TMissile& m = w.Missiles[i];
    const auto missile = [i] { return "missile slot " + Num(i); };
    if (!In(m.TimeToLive, 0, MissileLife)) return Outside(missile() + " TimeToLive", m.TimeToLive, 0, MissileLife);
    if (m.TimeToLive == 0 || !inField) continue;
    if (!In(m.X, 0, w.FieldWidth)) return Outside(missile() + " X", m.X, 0, w.FieldWidth);
    if (!In(m.Y, 0, w.FieldHeight)) return Outside(missile() + " Y", m.Y, 0, w.FieldHeight);
  }
  return {};
}

std::string TWorldCheck::SincePrevious(const TWorld& w, TFramePhase phase) const {
  if (First) {
    for (int32_t p = 1; p <= Players; ++p) {
      if (w.RoundNum[p] != 1 || w.Lives[p] != StartLives) {
        return "player " + Num(p) + " starts in round " + Num(w.RoundNum[p]) + " with " +
               Num(w.Lives[p]) + " lives";
      }
    }
    return {};
  }
  for (int32_t p = 1; p <= Players; ++p) {
    if (!In(w.RoundNum[p], PrevRound[p], PrevRound[p] + 1)) {
      return "player " + Num(p) + ": RoundNum went from " + Num(PrevRound[p]) + " to " +
             Num(w.RoundNum[p]);
    }
    if (w.Lives[p] > PrevLives[p]) {
      return "player " + Num(p) + ": Lives went up from " + Num(PrevLives[p]) + " to " +
             Num(w.Lives[p]);
    }
  }
  // A waiting player's ship, rocks and counters rest until their turn; in a
  // one-player game player 2's are never touched at all.
  if (w.CurPlayer == PrevCurPlayer) {
    for (int32_t p = 1; p <= MaxPlayers; ++p) {
      if (p == w.CurPlayer) continue;
      const std::string what = Changed(Waiting[p], w, p);
      if (!what.empty()) {
        return "player " + Num(p) + "'s " + what + " changed during player " +
               Num(w.CurPlayer) + "'s turn";
      }
    }
  }
  // A live missile counts down by one each frame that moves missiles and
  // stands still in the crash sequence; a slot may also be emptied (hit,
  // expired, new turn) or filled by a launch.
  for (int32_t i = 1; i <= MissileSlots; ++i) {
    const int32_t was = PrevTtl[i];
    const int32_t now = w.Missiles[i].TimeToLive;
    const bool ok = phase == TFramePhase::crash
                        ? now == was
                        : now == 0 || now == MissileLife || (was > 0 && now == was - 1);
    if (!ok) {
      return "missile slot " + Num(i) + ": TimeToLive went from " + Num(was) + " to " +
             Num(now) + " in a " + PhaseNames[static_cast<int32_t>(phase)] + " frame";
    }
  }
  return {};
}

void TWorldCheck::Remember(const TWorld& w) {
  if (First || w.CurPlayer != PrevCurPlayer) {
    for (int32_t p = 1; p <= MaxPlayers; ++p) {
      if (p != w.CurPlayer) Waiting[p] = StateOf(w, p);
    }
  }
  First = false;
  PrevCurPlayer = w.CurPlayer;
  for (int32_t p = 1; p <= MaxPlayers; ++p) {
    PrevRound[p] = w.RoundNum[p];
    PrevLives[p] = w.Lives[p];
  }
  for (int32_t i = 1; i <= MissileSlots; ++i) PrevTtl[i] = w.Missiles[i].TimeToLive;
}

}  // namespace pebblon::soak
