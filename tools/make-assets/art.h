// art.h -- the procedural pictures of the game: star field, sprite strips, icon
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace pebblon::assets {

// One picture to be written: its resource name (without ".png") and pixels
// (Format_Indexed8 on the game palette, or the icon's 16 colours).
struct TNamedPicture {
  QString Name;
  QImage Image;
};

QImage MakeStarField();

// The 18 strips in the engine's strip order, named as the image controls.
std::vector<TNamedPicture> MakeStrips();

QImage MakeIcon();

}  // namespace pebblon::assets
