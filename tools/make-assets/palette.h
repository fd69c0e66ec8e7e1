// palette.h -- the one 256-colour table of the game's pictures, and snapping to it
#pragma once

#include <QImage>
#include <QVector>

#include <cstdint>

namespace pebblon::assets {

// Ramps of the table; each runs dark to light over RampLength entries.
constexpr int RampLength = 32;
enum TRamp : int {
  rmGrey = 0,     // 1..31 (entry 0 is black)
  rmRock = 32,    // warm grey-brown
  rmGold = 64,
  rmSteel = 96,   // the ship's hull
  rmShield = 128, // cyan
  rmFlame = 160,  // dark red through orange to pale yellow
  rmRed = 192,    // cockpit, wing tips, embers
};
constexpr int StarTintFirst = 224;  // 6 tints x 5 brightnesses, 224..253
constexpr int StarTints = 6;
constexpr int StarLevels = 5;
constexpr int YellowIndex = 254;    // (255, 255, 0): missile and text
constexpr int WhiteIndex = 255;

QVector<QRgb> GamePalette();

// The 16 colours of the program icon (the classic 16-colour set).
QVector<QRgb> IconPalette();

// Index of the palette colour nearest to `colour` (weighted RGB distance).
// Entry 0 (black) is only chosen for black and near-black colours.
uint8_t Nearest(const QVector<QRgb>& palette, QRgb colour);

}  // namespace pebblon::assets
