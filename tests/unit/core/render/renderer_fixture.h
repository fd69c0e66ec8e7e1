// renderer_fixture.h -- a palette and strips for the playfield renderer's tests
#pragma once

#include "playfield_renderer.h"

#include <memory>

namespace pebblon::test {

constexpr uint8_t Yellow = 200;  // deliberately not where the game keeps it

inline std::shared_ptr<const TPalette> TestPalette() {
  auto palette = std::make_shared<TPalette>();
  for (size_t i = 0; i < 256; ++i) palette->at(i) = 0xFF000000u | static_cast<uint32_t>(i);  // shades of blue
  palette->at(Yellow) = 0xFFFFFF00u;
  return palette;
}

// Every strip gets its own pixel pattern, so a wrong strip, frame or
// offset shows as a wrong value.
inline TStrips Strips(const std::shared_ptr<const TPalette>& palette) {
  TStrips strips;
  for (int32_t i = 0; i < StripCount; ++i) {
    const TStripShape shape = StripShapes[i];
    Picture p(shape.FrameSize * shape.Frames, shape.FrameSize, palette);
    for (int32_t y = 0; y < p.Height(); ++y)
      for (int32_t x = 0; x < p.Width(); ++x) p.SetPixel(x, y, static_cast<uint8_t>(i * 29 + x * 3 + y * 11));
    strips[static_cast<size_t>(i)] = std::move(p);
  }
  return strips;
}

}  // namespace pebblon::test
