// palette.cpp -- the one 256-colour table of the game's pictures, and snapping to it
#include "palette.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace pebblon::assets {

namespace {

// Keys must stand in strictly rising order of At: RampColour takes the first segment that reaches
// t and divides by the distance between its two ends.
struct TKey {
  double At;  // 0..1 along the ramp
  int R, G, B;
};

// Piecewise-linear ramp through the key colours.
QRgb RampColour(const std::array<TKey, 4>& keys, double t) {
  for (size_t i = 1; i < keys.size(); ++i) {
    // The last segment also takes any t beyond its end, where the clamp holds the final colour.
    if (t <= keys[i].At || i + 1 == keys.size()) {
      const TKey& a = keys[i - 1];
      const TKey& b = keys[i];
      // For the rock ramp at t = 0.5 the segment is 0.35 to 0.75, so f = 0.375 and red is 72 + 78
      // * 0.375, rounded to 101.
      const double f = std::clamp((t - a.At) / (b.At - a.At), 0.0, 1.0);
      auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
      return qRgb(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
    }
  }
  return qRgb(keys.back().R, keys.back().G, keys.back().B);
}

void FillRamp(QVector<QRgb>& palette, int first, const std::array<TKey, 4>& keys) {
  for (int i = 0; i < RampLength; ++i) {
    // t runs from 1/32 to 1, so the last entry is exactly the last key, while the first is already
    // one step past the first key.
    palette[first + i] = RampColour(keys, (i + 1) / static_cast<double>(RampLength));
  }
}

}  // namespace

QVector<QRgb> GamePalette() {
  QVector<QRgb> palette(256, qRgb(0, 0, 0));
  // Starts at 1 to leave entry 0 black. The greys run from 7 to 247; full white has its own entry.
  for (int i = 1; i < RampLength; ++i) {
    const int v = i * 255 / RampLength;
    palette[rmGrey + i] = qRgb(v, v, v);
  }
  FillRamp(palette, rmRock, {{{0.0, 10, 8, 7}, {0.35, 72, 60, 52}, {0.75, 150, 132, 114}, {1.0, 232, 220, 200}}});
  FillRamp(palette, rmGold, {{{0.0, 18, 10, 0}, {0.4, 150, 98, 8}, {0.75, 245, 200, 50}, {1.0, 255, 250, 205}}});
  FillRamp(palette, rmSteel, {{{0.0, 6, 10, 20}, {0.4, 62, 88, 130}, {0.75, 150, 182, 222}, {1.0, 242, 248, 255}}});
  FillRamp(palette, rmShield, {{{0.0, 0, 14, 22}, {0.4, 0, 120, 170}, {0.75, 70, 220, 255}, {1.0, 215, 255, 255}}});
  FillRamp(palette, rmFlame, {{{0.0, 30, 0, 0}, {0.35, 190, 36, 0}, {0.7, 255, 150, 10}, {1.0, 255, 240, 150}}});
  FillRamp(palette, rmRed, {{{0.0, 22, 0, 3}, {0.4, 160, 18, 28}, {0.75, 250, 85, 75}, {1.0, 255, 205, 195}}});
  // Star tints: blue-white, white, pale yellow, orange, red, violet.
  const std::array<std::array<int, 3>, StarTints> tints = {{
      {170, 200, 255}, {235, 235, 235}, {255, 240, 170}, {255, 190, 120}, {255, 130, 110}, {205, 160, 255},
  }};
  for (int t = 0; t < StarTints; ++t) {
    for (int level = 0; level < StarLevels; ++level) {
      // Brightness climbs from 0.3 to 1.0 in five even steps. Tint 2 at level 3 goes to entry 224
      // + 2 * 5 + 3 = 237.
      const double f = 0.3 + 0.7 * level / (StarLevels - 1);
      palette[StarTintFirst + t * StarLevels + level] =
          qRgb(static_cast<int>(tints[t][0] * f), static_cast<int>(tints[t][1] * f), static_cast<int>(tints[t][2] * f));
    }
  }
  // These two follow the last tint entry, 253, and complete the 256.
  palette[YellowIndex] = qRgb(255, 255, 0);
  palette[WhiteIndex] = qRgb(255, 255, 255);
  return palette;
}

QVector<QRgb> IconPalette() {
  // The position in this list is the index that Nearest returns for it, so the order matters.
  return {qRgb(0, 0, 0),     qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),   qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Scans the whole table, which may hold at most 256 entries for the index to fit the return type.
// An empty table gives 0.
uint8_t Nearest(const QVector<QRgb>& palette, QRgb colour) {
  const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < palette.size(); ++i) {
    const int dr = r - qRed(palette[i]), dg = g - qGreen(palette[i]), db = b - qBlue(palette[i]);
    // Green weighs most for the eye, blue least.
    const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // Strictly less, so among equally distant entries the lowest index wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace pebblon::assets
