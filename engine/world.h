// world.h -- the game's state: records, slot tables, counters and flags.
//
// Everything is fixed in size and lives as long as the engine; nothing is
// allocated while a game runs. Positions and velocities are in playfield
// units (FixUnit per pixel); DY is subtracted from Y, so positive DY is up.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pebblon {

constexpr int32_t FixUnit = 1024;
constexpr int32_t MaxPlayers = 2;
constexpr int32_t RockSlots = 32;
constexpr int32_t MissileSlots = 10;
constexpr int32_t Headings = 36;

enum TRockSize : int32_t { rsBig = 1, rsMedium = 2, rsSmall = 3 };

// A table numbered from 1, as players, rock slots and missile slots are.
template <typename T, int32_t N>
struct TSlots {
  std::array<T, N> Items{};
  T& operator[](int32_t i) { return Items[static_cast<size_t>(i - 1)]; }
  const T& operator[](int32_t i) const { return Items[static_cast<size_t>(i - 1)]; }
  auto begin() { return Items.begin(); }
  auto end() { return Items.end(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }
  static constexpr int32_t Count = N;
};

struct TShip {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t DX = 0;
  int32_t DY = 0;
  int32_t Heading = 0;  // 0..35; during the crash sequence the debris frame 0..17
  int32_t PrevX = 0;
  int32_t PrevY = 0;
  int32_t HyperspaceCount = 0;  // frames left in hyperspace; 0 = in play
  bool Thrusting = false;       // thrust applied since the ship was last drawn
};

struct TRock {
  bool Active = false;
  bool Golden = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t DX = 0;
  int32_t DY = 0;
  int32_t PrevX = 0;
  int32_t PrevY = 0;
  int32_t SizeClass = 0;    // TRockSize
  int32_t AnimCounter = 0;  // 0..47; frame shown is AnimCounter / 2
  int32_t Spin = 0;         // -2..2, added to AnimCounter at each draw
};

struct TMissile {
  int32_t TimeToLive = 0;  // frames left; 0 = free slot
  int32_t X = 0;
  int32_t Y = 0;
  int32_t DX = 0;
  int32_t DY = 0;
  int32_t PrevX = 0;
  int32_t PrevY = 0;
};

struct TWorld {
  int32_t FieldWidth = 0;   // playfield width in units
  int32_t FieldHeight = 0;  // playfield height in units
  std::array<int32_t, Headings> CosTable{};
  std::array<int32_t, Headings> SinTable{};

  TSlots<TShip, MaxPlayers> Ships;
  TSlots<TSlots<TRock, RockSlots>, MaxPlayers> Rocks;
  TSlots<TMissile, MissileSlots> Missiles;

  TSlots<int32_t, MaxPlayers> RocksLeft;
  TSlots<int32_t, MaxPlayers> Score;
  TSlots<int32_t, MaxPlayers> RockSpeed;
  TSlots<int32_t, MaxPlayers> Lives;
  TSlots<int32_t, MaxPlayers> RoundNum;

  int32_t NumPlayers = 0;
  int32_t CurPlayer = 0;
  int32_t ShieldCount = 0;
  bool StopGame = false;
  bool RoundCleared = false;
  bool ShipDestroyed = false;
  bool FireReleased = false;
  bool InBonusRound = false;
  std::string BaseCaption;
};

}  // namespace pebblon
