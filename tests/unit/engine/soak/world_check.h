// world_check.h -- the world's invariants, checked after every frame of a game.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine_listener.h"
#include "world.h"

namespace pebblon::soak {

// Follows one game from its first frame. Most rules look at one frame; some
// compare it with the frame before (rounds only rise, lives only fall, the
// waiting player's state stays as it was, missiles count down).
class TWorldCheck {
 public:
  explicit TWorldCheck(int32_t players) : Players(players) {}

  // The first rule the world breaks after this frame, or empty.
  std::string Frame(const TWorld& w, TFramePhase phase);

 private:
  struct TPlayerState {
    TShip Ship;
    TSlots<TRock, RockSlots> Rocks;
    int32_t RocksLeft = 0;
    int32_t Score = 0;
    int32_t RockSpeed = 0;
    int32_t Lives = 0;
    int32_t RoundNum = 0;
  };
  static TPlayerState StateOf(const TWorld& w, int32_t p);
  // What of player p's state differs from was: "ship", "rock slot 3", ...
  static std::string Changed(const TPlayerState& was, const TWorld& w, int32_t p);

  std::string OnePlayer(const TWorld& w, int32_t p, TFramePhase phase) const;
  std::string Missiles(const TWorld& w, TFramePhase phase) const;
  std::string SincePrevious(const TWorld& w, TFramePhase phase) const;
  void Remember(const TWorld& w);

  int32_t Players;
  bool First = true;
  int32_t PrevCurPlayer = 0;
  std::array<int32_t, MaxPlayers + 1> PrevRound{};
  std::array<int32_t, MaxPlayers + 1> PrevLives{};
  std::array<int32_t, MissileSlots + 1> PrevTtl{};
  // Each waiting player's state as it was when the current turn began.
  std::array<TPlayerState, MaxPlayers + 1> Waiting{};
};

}  // namespace pebblon::soak
