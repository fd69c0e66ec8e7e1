// qt_assets.h -- the built-in pictures in Qt's types
#pragma once

#include "picture.h"

#include <QIcon>
#include <QImage>

#include <memory>

namespace pebblon {

// An 8-bit indexed image as a Picture on `palette`; the image's own colour
// table is not looked at. Empty for any other format.
Picture PictureFromImage(const QImage& image, std::shared_ptr<const TPalette> palette);

// A Picture as an 8-bit indexed image with its palette.
QImage ImageFromPicture(const Picture& picture);

// The program icon (TGamePictures::Icon) for the application and its windows.
QIcon ProgramIcon(const Picture& icon);

}  // namespace pebblon
