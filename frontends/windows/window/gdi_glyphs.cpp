// gdi_glyphs.cpp -- the playfield's banner letters drawn by GDI.
#include "gdi_glyphs.h"

#include "win_text.h"

#include <algorithm>

namespace pebblon {

namespace {

// Far wider than any banner (the field is 750 pixels).
constexpr int64_t MostMaskWidth = 1 << 16;

}  // namespace

TGdiGlyphs::TGdiGlyphs() {
  Dc = CreateCompatibleDC(nullptr);
  Font = CreateFontW(-PlayfieldFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                     Utf16(PlayfieldFontFace).c_str());
  if (Dc != nullptr && Font != nullptr) OriginalFont = SelectObject(Dc, Font);
}

TGdiGlyphs::~TGdiGlyphs() {
  if (Dc != nullptr) {
    if (OriginalFont != nullptr) SelectObject(Dc, OriginalFont);
    if (OriginalBitmap != nullptr) SelectObject(Dc, OriginalBitmap);
    DeleteDC(Dc);
  }
  if (Canvas != nullptr) DeleteObject(Canvas);
  if (Font != nullptr) DeleteObject(Font);
}

bool TGdiGlyphs::Reserve(int32_t width, int32_t height) {
  if (Canvas != nullptr && width <= CanvasWidth && height <= CanvasHeight) return true;
  width = std::max(width, CanvasWidth);
  height = std::max(height, CanvasHeight);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (canvas == nullptr) return false;
  const HGDIOBJ previous = SelectObject(Dc, canvas);
  if (OriginalBitmap == nullptr) OriginalBitmap = previous;
  if (Canvas != nullptr) DeleteObject(Canvas);
  Canvas = canvas;
  Pixels = static_cast<uint32_t*>(bits);
  CanvasWidth = width;
  CanvasHeight = height;
  return true;
}

void TGdiGlyphs::RasteriseLine(const std::string& utf8, TTextLine& line) {
  line.Advance = line.Height = line.MaskLeft = line.MaskWidth = 0;
  line.Coverage.clear();
  if (Dc == nullptr || Font == nullptr) return;
  const std::wstring text = Utf16(utf8);
  if (text.empty()) return;
  TEXTMETRICW metrics{};
  SIZE extent{};
  if (!GetTextMetricsW(Dc, &metrics) ||
      !GetTextExtentPoint32W(Dc, text.c_str(), static_cast<int>(text.size()), &extent))
    return;
  const int32_t height = metrics.tmHeight;
  if (height <= 0) return;
  // Room on both sides for letters that reach past the pen's start or the
  // advance (overhangs, a wide first or last letter).
  const int32_t margin = std::max<int32_t>(height, metrics.tmMaxCharWidth) + 2;
  const int64_t wide = int64_t{std::max<LONG>(extent.cx, 0)} + 2 * int64_t{margin};
  if (wide > MostMaskWidth) return;  // no banner is this long: no text rather than a huge mask
  const auto width = static_cast<int32_t>(wide);
  if (!Reserve(width, height)) return;  // no memory for the canvas: no text rather than a crash

  const RECT all{0, 0, CanvasWidth, CanvasHeight};
  FillRect(Dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(Dc, TRANSPARENT);
  SetTextColor(Dc, RGB(255, 255, 255));
  SetTextAlign(Dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  // The cell's top is at the font's ascent above the baseline: TA_TOP.
  TextOutW(Dc, margin, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();

  line.Advance = extent.cx;
  line.Height = height;
  line.MaskLeft = -margin;
  line.MaskWidth = width;
  line.Coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = Pixels + static_cast<size_t>(y) * static_cast<size_t>(CanvasWidth);
    uint8_t* out = line.Coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(row[x] >> 16);  // red
  }
}

}  // namespace pebblon
