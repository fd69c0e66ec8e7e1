// screen.h -- the pixel work behind the engine's draw and erase operations.
//
// The engine decides what to draw where (strip, frame, rectangle); the
// playfield renderer does it on the 8-bit playfield picture. Rectangles are
// in playfield pixels, top-left and size, and are clipped at the field's
// edges (nothing wraps to the opposite edge).
#pragma once

#include <cstdint>
#include <string>

namespace pebblon {

// The 18 sprite strips: horizontal strips of square frames.
enum class TStrip : int32_t {
  iship, ishield, ishipmask, ishipfire, ishieldfire, ishipfiremask,
  irockbig, irockbigmask, irockmedium, irockmediummask,
  irocksmall, irocksmallmask, igrock, imissile,
  icrash1, icrashmask1, icrash2, icrashmask2,
};
constexpr int32_t StripCount = 18;

// Frame edge (px) and frame count of each strip, in TStrip order.
struct TStripShape {
  int32_t FrameSize;
  int32_t Frames;
};
constexpr TStripShape StripShapes[StripCount] = {
    {27, 36}, {27, 36}, {27, 36}, {27, 36}, {27, 36}, {27, 36},
    {29, 24}, {29, 24}, {21, 24}, {21, 24},
    {13, 24}, {13, 24}, {13, 24}, {3, 1},
    {27, 18}, {27, 18}, {27, 18}, {27, 18},
};
constexpr TStripShape ShapeOf(TStrip s) { return StripShapes[static_cast<int32_t>(s)]; }

class IScreen {
 public:
  virtual ~IScreen() = default;

  // Size of the playfield picture in pixels (750 x 450); read once at set-up.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;

  // Copies a rectangle of CleanBackGround back into the playfield (erase).
  virtual void RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) = 0;

  // Mask step: AND frame `frame` of `strip` into the playfield at (left, top).
  virtual void AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) = 0;

  // Image step: OR frame `frame` of `strip` into the playfield at (left, top).
  virtual void OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) = 0;

  // Plain copy of the 3 x 3 missile picture to (left, top).
  virtual void CopyMissile(int32_t left, int32_t top) = 0;

  // Copies all of CleanBackGround over the playfield and schedules a repaint.
  virtual void RestorePlayfield() = 0;

  // Writes line1 ending at the field's vertical middle and line2 starting
  // there, each centred, yellow, transparent; schedules a repaint. An empty
  // line writes nothing.
  virtual void ShowCenteredText(const std::string& line1, const std::string& line2) = 0;

  // Schedules one repaint of the playfield (once per frame, after drawing).
  virtual void Repaint() = 0;
};

}  // namespace pebblon
