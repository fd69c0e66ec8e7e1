// status_bar.cpp -- Panel1: the status bar's five panels, painted with GDI.
#include "status_bar.h"

#include "view.h"
#include "win_text.h"

namespace pebblon {

// The fonts are made once here and kept until the destructor, so that a repaint only has to select
// them.
TWinStatusBar::TWinStatusBar(const TStatusPanels& panels) {
  for (size_t i = 0; i < PanelCount; ++i) {
    const auto id = static_cast<TPanelId>(i);
    Looks[i] = panels[id];
    const TPanelLayout& layout = PanelLayout(id);
    // A negative height asks for that character height (the em), as the
    // panels' sizes are given; Windows picks a stand-in where the face is missing.
    Fonts[i] = CreateFontW(-layout.FontPixels, 0, 0, 0, layout.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           FIXED_PITCH | FF_MODERN, Utf16(PanelFontFace).c_str());
  }
}

TWinStatusBar::~TWinStatusBar() {
  for (HFONT font : Fonts)
    if (font != nullptr) DeleteObject(font);
}

// Stores the look without drawing; the caller invalidates PanelRect so that the next paint shows
// it.
void TWinStatusBar::Show(TPanelId panel, const TPanelLook& look) { Looks[static_cast<size_t>(panel)] = look; }

// Spans are worked out from the bar's width alone and then shifted by bar.left, so a bar painted
// at 0,0 in an off-screen bitmap has the same layout as in the window. With bar.top 400 a panel
// starts at 401, below the raised edge.
RECT TWinStatusBar::PanelRect(TPanelId panel, const RECT& bar) {
  const TPanelSpan span = PanelSpans(bar.right - bar.left)[static_cast<size_t>(panel)];
  const LONG left = bar.left + span.Left;
  return {left, bar.top + 1, left + span.Width, bar.top + 1 + PanelHeight};
}

void TWinStatusBar::Paint(HDC dc, const RECT& bar) const {
  RECT outer = bar;
  FillRect(dc, &outer, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &outer, BDR_RAISEDINNER, BF_RECT);
  const int savedMode = SetBkMode(dc, TRANSPARENT);
  // Read without selecting anything, since a panel's font may be null; such a panel is drawn in
  // whichever font is selected at that point.
  const HGDIOBJ savedFont = GetCurrentObject(dc, OBJ_FONT);
  for (size_t i = 0; i < PanelCount; ++i) {
    RECT panel = PanelRect(static_cast<TPanelId>(i), bar);
    if (panel.right <= panel.left) continue;
    DrawEdge(dc, &panel, BDR_SUNKENOUTER, BF_RECT);
    // One pixel in on each side keeps the text off the sunken edge: a panel from 10 to 60 leaves
    // 11 to 59.
    RECT text = {panel.left + 1, panel.top + 1, panel.right - 1, panel.bottom - 1};
    const TRgb rgb = ColourRgb(Looks[i].Colour);
    SetTextColor(dc, RGB(rgb.Red, rgb.Green, rgb.Blue));
    if (Fonts[i] != nullptr) SelectObject(dc, Fonts[i]);
    const std::wstring caption = Utf16(Looks[i].Text);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Puts the caller's font back, so none of the Fonts stays selected in dc when the destructor
  // deletes them.
  SelectObject(dc, savedFont);
  SetBkMode(dc, savedMode);
}

}  // namespace pebblon
