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

// The 32 x 32 window icon in the classic 16 colours.
QImage MakeIcon();

// The same art in full colour on a size x size square, for the desktop's
// icon theme (hicolor).
QImage MakeDesktopIcon(int size);

// The sizes the desktop icon is drawn at.
inline constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace pebblon::assets
