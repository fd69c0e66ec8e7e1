// playfield_paint.cpp -- iBackGround: the 8-bit playfield picture shown stretched with StretchDIBits.
#include "playfield_paint.h"

#include <algorithm>
#include <cstring>

namespace pebblon {

void FillDibInfo(const Picture& picture, TDibInfo& info) {
  info = TDibInfo{};
  BITMAPINFOHEADER& h = info.Header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = picture.Width();
  h.biHeight = -picture.Height();  // negative: rows top to bottom, as the picture holds them
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(DibStride(picture.Width()) * picture.Height());
  h.biClrUsed = 256;
  if (!picture.Palette()) return;
  const TPalette& palette = *picture.Palette();
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t argb = palette[i];
    info.Colours[i] = {static_cast<BYTE>(argb), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb >> 16), 0};
  }
}

void TPlayfieldPainter::Paint(HDC dc, const RECT& area, const Picture& picture) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  if (picture.IsEmpty()) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return;
  }
  // The palette never changes, but the picture may be another one: refill
  // the header when its size is not the one it was made for.
  if (Info.Header.biWidth != picture.Width() || -Info.Header.biHeight != picture.Height() ||
      Info.Header.biSize == 0)
    FillDibInfo(picture, Info);
  const auto stride = static_cast<size_t>(DibStride(picture.Width()));
  Rows.resize(stride * static_cast<size_t>(picture.Height()));
  for (int32_t y = 0; y < picture.Height(); ++y)
    std::memcpy(Rows.data() + stride * static_cast<size_t>(y), picture.Row(y), static_cast<size_t>(picture.Width()));
  const int savedMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, area.left, area.top, width, height, 0, 0, picture.Width(), picture.Height(), Rows.data(),
                reinterpret_cast<const BITMAPINFO*>(&Info), DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, savedMode);
}

RECT TPlayfieldPainter::ShownArea(const TRect& changed, int32_t pictureWidth, int32_t pictureHeight,
                                  const RECT& area) {
  const int64_t width = area.right - area.left;
  const int64_t height = area.bottom - area.top;
  if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0) return {0, 0, 0, 0};
  // Scaled out: floor of the left and top edges, ceiling of the right and bottom ones.
  const auto down = [](int64_t value, int64_t size, int64_t source) { return value * size / source; };
  const auto up = [](int64_t value, int64_t size, int64_t source) { return (value * size + source - 1) / source; };
  RECT shown{
      static_cast<LONG>(area.left + down(changed.Left, width, pictureWidth) - 1),
      static_cast<LONG>(area.top + down(changed.Top, height, pictureHeight) - 1),
      static_cast<LONG>(area.left + up(int64_t{changed.Left} + changed.Width, width, pictureWidth) + 1),
      static_cast<LONG>(area.top + up(int64_t{changed.Top} + changed.Height, height, pictureHeight) + 1)};
  shown.left = std::max(shown.left, area.left);
  shown.top = std::max(shown.top, area.top);
  shown.right = std::min(shown.right, area.right);
  shown.bottom = std::min(shown.bottom, area.bottom);
  if (shown.right <= shown.left || shown.bottom <= shown.top) return {0, 0, 0, 0};
  return shown;
}

}  // namespace pebblon
