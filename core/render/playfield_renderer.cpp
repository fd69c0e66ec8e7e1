// playfield_renderer.cpp -- the engine's drawing done on the 8-bit playfield picture
#include "playfield_renderer.h"

#include <algorithm>

namespace pebblon {

namespace {

// A busy frame changes about 90 rectangles (rocks, missiles and the ship,
// each erased and drawn); past this many the whole field counts as changed.
constexpr size_t MostChangedAreas = 256;

// Coverage from which a text pixel is inked.
constexpr uint8_t InkCoverage = 128;

}  // namespace

TPlayfieldRenderer::TPlayfieldRenderer(Picture playfield, TStrips strips, std::unique_ptr<IGlyphs> glyphs,
                                       std::function<void()> repaint)
    : Field(std::move(playfield)),
      Clean(Field),
      Strips(std::move(strips)),
      Glyphs(std::move(glyphs)),
      RepaintHandler(std::move(repaint)),
      TextIndex(Field.Palette() ? FindColour(*Field.Palette(), 255, 255, 0) : -1) {
  // Allocated once: a frame's bookkeeping allocates nothing.
  ChangedAreas.reserve(MostChangedAreas);
}

void TPlayfieldRenderer::MarkChanged(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Clipped in 64 bits: the drawing steps take any 32-bit coordinates.
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{left} + width, Field.Width());
  const int64_t y1 = std::min<int64_t>(int64_t{top} + height, Field.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const TRect whole{0, 0, Field.Width(), Field.Height()};
  const TRect changed{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                      static_cast<int32_t>(y1 - y0)};
  if (ChangedAreas.size() == 1 && ChangedAreas.front() == whole) return;
  if (ChangedAreas.size() >= MostChangedAreas) {
    ChangedAreas.assign(1, whole);
    return;
  }
  ChangedAreas.push_back(changed);
}

void TPlayfieldRenderer::RestoreRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  Field.Blit(left, top, width, height, Clean, left, top, TRasterOp::Copy);
  MarkChanged(left, top, width, height);
}

void TPlayfieldRenderer::BlitFrame(TStrip strip, int32_t frame, int32_t left, int32_t top, TRasterOp op) {
  const TStripShape shape = ShapeOf(strip);
  // A frame outside the strip would read a neighbour's pixels or none;
  // the engine never asks for one, so draw nothing.
  if (frame < 0 || frame >= shape.Frames) return;
  Field.Blit(left, top, shape.FrameSize, shape.FrameSize, Strips[static_cast<size_t>(strip)],
             frame * shape.FrameSize, 0, op);
  MarkChanged(left, top, shape.FrameSize, shape.FrameSize);
}

void TPlayfieldRenderer::AndFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  BlitFrame(strip, frame, left, top, TRasterOp::And);
}

void TPlayfieldRenderer::OrFrame(TStrip strip, int32_t frame, int32_t left, int32_t top) {
  BlitFrame(strip, frame, left, top, TRasterOp::Or);
}

void TPlayfieldRenderer::CopyMissile(int32_t left, int32_t top) {
  BlitFrame(TStrip::imissile, 0, left, top, TRasterOp::Copy);
}

void TPlayfieldRenderer::RestorePlayfield() {
  Field.Blit(0, 0, Field.Width(), Field.Height(), Clean, 0, 0, TRasterOp::Copy);
  MarkChanged(0, 0, Field.Width(), Field.Height());
  Repaint();
}

void TPlayfieldRenderer::ShowCenteredText(const std::string& line1, const std::string& line2) {
  WriteLine(line1, true);
  WriteLine(line2, false);
  Repaint();
}

// Writes the yellow index wherever the line's mask is inked: the text is
// transparent (no box) and no colour outside the palette appears. The whole
// width of the line's cell counts as changed, as wide as the field.
void TPlayfieldRenderer::WriteLine(const std::string& text, bool aboveMiddle) {
  if (text.empty() || TextIndex < 0 || Field.IsEmpty() || !Glyphs) return;
  Glyphs->RasteriseLine(text, Line);
  const int32_t height = Line.Height;
  const int32_t maskWidth = Line.MaskWidth;
  if (height <= 0 || maskWidth <= 0) return;
  // A mask shorter than it says it is: draw nothing rather than read past it.
  if (Line.Coverage.size() < static_cast<size_t>(maskWidth) * static_cast<size_t>(height)) return;
  // Integer division truncates toward zero, so a line wider than the field
  // starts left of it and is clipped on both sides. In 64 bits: a source
  // may report any 32-bit sizes.
  const int64_t left = (int64_t{Field.Width()} - Line.Advance) / 2;
  const int32_t top = aboveMiddle ? Field.Height() / 2 - height : Field.Height() / 2;
  MarkChanged(0, top, Field.Width(), height);

  // The mask's columns that land on the field.
  const int64_t maskX = left + Line.MaskLeft;
  const int64_t first = std::max<int64_t>(0, -maskX);
  const int64_t last = std::min<int64_t>(maskWidth, int64_t{Field.Width()} - maskX);
  const auto yellow = static_cast<uint8_t>(TextIndex);
  for (int32_t y = 0; y < height; ++y) {
    const int64_t fieldY = int64_t{top} + y;
    if (fieldY < 0 || fieldY >= Field.Height()) continue;
    const uint8_t* mask = Line.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(maskWidth);
    uint8_t* row = Field.Row(static_cast<int32_t>(fieldY));
    for (int64_t x = first; x < last; ++x) {
      if (mask[x] >= InkCoverage) row[maskX + x] = yellow;
    }
  }
}

void TPlayfieldRenderer::Repaint() {
  if (RepaintHandler) RepaintHandler();
  ChangedAreas.clear();
}

}  // namespace pebblon
