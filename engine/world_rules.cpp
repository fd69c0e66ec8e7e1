// world_rules.cpp -- direction tables, the two wraps and NewShip.
#include "world_rules.h"

#include <cmath>
#include <numbers>

namespace pebblon {

void MakeDirectionTables(std::array<int32_t, Headings>& cosTable,
                         std::array<int32_t, Headings>& sinTable) {
  for (int32_t i = 0; i < Headings; ++i) {
    const long double angle = static_cast<long double>(i) / 18.0L * std::numbers::pi_v<long double>;
    // The scale equals FixUnit, so an entry is one pixel's worth of movement. For i = 3 (30
    // degrees) the pair is 887 and 512.
    cosTable[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(std::cos(angle) * 1024.0L));
    sinTable[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(std::sin(angle) * 1024.0L));
  }
}

void EdgeWrap(int32_t& x, int32_t& y, int32_t dx, int32_t dy, int32_t fieldWidth,
              int32_t fieldHeight) {
  // Landing exactly on fieldWidth still counts as inside. In a field 768000 wide, 767900 + 500
  // gives 0.
  x += dx;
  if (x > fieldWidth) {
    x = 0;
  } else if (x < 0) {
    x = fieldWidth;
  }
  y -= dy;
  if (y > fieldHeight) {
    y = 0;
  } else if (y < 0) {
    y = fieldHeight;
  }
}

void ModuloWrap(int32_t& x, int32_t& y, int32_t dx, int32_t dy, int32_t fieldWidth,
                int32_t fieldHeight) {
  // The same step as in EdgeWrap's example, 767900 + 500, gives 400 here. A single correction is
  // made, so a step must be shorter than the field.
  x += dx;
  if (x > fieldWidth) {
    x -= fieldWidth;
  } else if (x < 0) {
    x += fieldWidth;
  }
  y -= dy;
  if (y > fieldHeight) {
    y -= fieldHeight;
  } else if (y < 0) {
    y += fieldHeight;
  }
}

void NewShip(TShip& ship, int32_t fieldWidth, int32_t fieldHeight) {
  ship.X = fieldWidth / 2;
  ship.Y = fieldHeight / 2;
  ship.DX = 0;
  ship.DY = 0;
  // Nine steps of 10 degrees: cosine 0, sine 1024.
  ship.Heading = 9;
  ship.PrevX = ship.X;
  ship.PrevY = ship.Y;
  ship.HyperspaceCount = 0;
  ship.Thrusting = false;
}

}  // namespace pebblon
