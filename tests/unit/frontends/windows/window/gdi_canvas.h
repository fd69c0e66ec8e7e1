// gdi_canvas.h -- a 32-bit memory canvas to paint on and read pixels back from.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pebblon {

class TGdiCanvas {
 public:
  TGdiCanvas(int width, int height, COLORREF fill = RGB(1, 2, 3)) : Width(width), Height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Bits = static_cast<uint32_t*>(bits);
    Previous = SelectObject(Dc, Bitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    FillRect(Dc, &all, brush);
    DeleteObject(brush);
  }
  ~TGdiCanvas() {
    SelectObject(Dc, Previous);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
  }
  TGdiCanvas(const TGdiCanvas&) = delete;
  TGdiCanvas& operator=(const TGdiCanvas&) = delete;

  HDC Handle() const { return Dc; }
  bool Ok() const { return Bits != nullptr; }
  // The pixel as a COLORREF (red in the low byte).
  COLORREF At(int x, int y) const {
    GdiFlush();
    const uint32_t v = Bits[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // How many pixels of the rectangle have this colour.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour ? 1 : 0;
    return n;
  }

  const int Width;
  const int Height;

 private:
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ Previous = nullptr;
  uint32_t* Bits = nullptr;
};

}  // namespace pebblon
