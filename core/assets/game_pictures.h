// game_pictures.h -- the game's built-in pictures: star field, 18 sprite strips, icon
#pragma once

#include "picture.h"
#include "playfield_renderer.h"
#include "screen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace pebblon {

struct TGamePictures {
  Picture Playfield;  // the star field, 750 x 450
  TStrips Strips;     // in TStrip order, sized as StripShapes says
  Picture Icon;       // the program icon, 32 x 32 in 16 colours, on a palette of its own
};

// The strip's name as the game knows it ("iship" ... "icrashmask2").
const char* StripName(TStrip strip);

// The bytes of a picture file by name ("playfield", "iship" ...
// "icrashmask2", "icon"): an 8-bit BMP; empty when there is none.
using TPictureFiles = std::function<std::span<const uint8_t>(const std::string& name)>;

// The built-in picture files (those under assets/pictures).
std::span<const uint8_t> GamePictureFile(const std::string& name);

// Reads the 19 pictures and the icon built into the program. All 19 share
// one palette object. Empty, with the reason in *error, if a picture is
// missing, not 8-bit with a 256-colour palette, has a different palette or
// a wrong size, or the palette's entry 0 is not black or 255 not white.
std::optional<TGamePictures> LoadGamePictures(std::string* error = nullptr);

// The same from other files, checked the same way.
std::optional<TGamePictures> LoadGamePicturesFrom(const TPictureFiles& files, std::string* error = nullptr);

}  // namespace pebblon
