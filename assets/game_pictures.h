// game_pictures.h -- the game's embedded pictures: star field, 18 sprite strips, icon
#pragma once

#include "picture.h"
#include "playfield_renderer.h"
#include "screen.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace pebblon {

struct TGamePictures {
  Picture Playfield;  // the star field, 750 x 450
  TStrips Strips;     // in TStrip order, sized as StripShapes says
  QImage Icon;        // 32 x 32, 16 colours
};

// The strip's name as the game knows it ("iship" ... "icrashmask2").
const char* StripName(TStrip strip);

// Reads the 19 pictures and the icon from the program's resources. All 19
// share one palette object. Empty, with the reason in *error, if a picture
// is missing, not 8-bit indexed, has a different palette or a wrong size.
std::optional<TGamePictures> LoadGamePictures(std::string* error = nullptr);

// The same from the folder holding playfield.png, iship.png ... icon.png.
std::optional<TGamePictures> LoadGamePicturesFrom(const QString& folder, std::string* error = nullptr);

// The program icon for the application and the main window.
QIcon ProgramIcon();

// An 8-bit indexed image as a Picture on `palette`; the image's own colour
// table is not looked at. Empty for any other format.
Picture PictureFromImage(const QImage& image, std::shared_ptr<const TPalette> palette);

// A Picture as an 8-bit indexed image with its palette (for checks and tools).
QImage ImageFromPicture(const Picture& picture);

}  // namespace pebblon
