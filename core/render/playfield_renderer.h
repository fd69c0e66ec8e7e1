// playfield_renderer.h -- the engine's drawing done on the 8-bit playfield picture
#pragma once

#include "glyphs.h"
#include "picture.h"
#include "screen.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pebblon {

// The 18 sprite strips in TStrip order.
using TStrips = std::array<Picture, StripCount>;

// Implements IScreen over the playfield picture, in plain index arithmetic:
// the playfield, its clean copy and the strips all share one palette, so
// AND with a white (255) mask pixel keeps the field, AND with black (0)
// clears it, and OR puts the image in. The text's letters come from
// `glyphs`; where they go and their colour (the palette's yellow) are
// decided here.
class TPlayfieldRenderer final : public IScreen {
 public:
  // Takes the star field as the playfield and as CleanBackGround (copied
  // before anything is drawn). `glyphs` draws the banners' letters; without
  // it (null) no text is written. `repaint` is called whenever the window
  // should show the picture again; it may be empty.
  TPlayfieldRenderer(Picture playfield, TStrips strips, std::unique_ptr<IGlyphs> glyphs,
                     std::function<void()> repaint = {});
  // The view keeps a pointer to Playfield(): the renderer stays put.
  TPlayfieldRenderer(const TPlayfieldRenderer&) = delete;
  TPlayfieldRenderer& operator=(const TPlayfieldRenderer&) = delete;

  void SetRepaintHandler(std::function<void()> repaint) { RepaintHandler = std::move(repaint); }

  // What the window shows.
  const Picture& Playfield() const { return Field; }
  // The rectangles of the playfield changed since the last repaint (they
  // may overlap); the repaint handler shows just these.
  std::span<const TRect> Changed() const { return ChangedAreas; }
  const Picture& CleanBackGround() const { return Clean; }
  const Picture& Strip(TStrip strip) const { return Strips[static_cast<size_t>(strip)]; }

  int32_t Width() const override { return Field.Width(); }
  int32_t Height() const override { return Field.Height(); }
  void RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) override;
  void AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override;
  void OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) override;
  void CopyMissile(int32_t left, int32_t top) override;
  void RestorePlayfield() override;
  void ShowCenteredText(const std::string& line1, const std::string& line2) override;
  void Repaint() override;

 private:
  void BlitFrame(TStrip strip, int32_t frame, int32_t left, int32_t top, TRasterOp op);
  void WriteLine(const std::string& text, bool aboveMiddle);
  void MarkChanged(int32_t left, int32_t top, int32_t width, int32_t height);

  Picture Field;
  Picture Clean;
  TStrips Strips;
  std::unique_ptr<IGlyphs> Glyphs;
  std::function<void()> RepaintHandler;
  std::vector<TRect> ChangedAreas;
  int32_t TextIndex;  // palette index of yellow
  TTextLine Line;     // the line being written, its mask reused
};

}  // namespace pebblon
