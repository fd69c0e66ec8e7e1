// world_rules.h -- the world's fixed rules: direction tables, wraps, NewShip.
#pragma once

#include <array>
#include <cstdint>

#include "world.h"

namespace pebblon {

// Round(cos(i*pi/18)*1024) and Round(sin(i*pi/18)*1024), i = 0..35.
void MakeDirectionTables(std::array<int32_t, Headings>& cosTable,
                         std::array<int32_t, Headings>& sinTable);

// Ships and rocks: an axis that leaves the field lands exactly on the
// opposite edge, whatever it overshot by. X moves by dx, Y by -dy.
void EdgeWrap(int32_t& x, int32_t& y, int32_t dx, int32_t dy, int32_t fieldWidth,
              int32_t fieldHeight);

// Missiles: the overshoot is kept, so the path stays straight across the seam.
void ModuloWrap(int32_t& x, int32_t& y, int32_t dx, int32_t dy, int32_t fieldWidth,
                int32_t fieldHeight);

// Readies a ship for a new life: the field's centre, heading 9 (pointing
// up), at rest, in play (not in hyperspace), no flame, last drawn where it
// stands. Clearing the velocity matters: after a crash the record still
// holds the lost ship's velocity and a debris frame in Heading.
void NewShip(TShip& ship, int32_t fieldWidth, int32_t fieldHeight);

}  // namespace pebblon
