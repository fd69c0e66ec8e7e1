// status_bar.h -- Panel1: the status bar's five panels, painted with GDI.
#pragma once

#include "status_panels.h"

#include <windows.h>

#include <array>

namespace pebblon {

// The bar below the playfield: a 1-pixel raised bevel around five panels,
// each with a lowered bevel, the button-face colour and its caption centred
// in its own font and colour. It keeps what each panel shows; the window
// says where the bar is and when to paint it.
class TWinStatusBar {
 public:
  explicit TWinStatusBar(const TStatusPanels& panels);
  ~TWinStatusBar();
  TWinStatusBar(const TWinStatusBar&) = delete;
  TWinStatusBar& operator=(const TWinStatusBar&) = delete;

  // A panel's new caption and colour; the window repaints PanelRect.
  void Show(TPanelId panel, const TPanelLook& look);
  const TPanelLook& Look(TPanelId panel) const { return Looks[static_cast<size_t>(panel)]; }

  // Where a panel lies in a bar occupying `bar`.
  static RECT PanelRect(TPanelId panel, const RECT& bar);

  // Paints the whole bar into `bar` of dc.
  void Paint(HDC dc, const RECT& bar) const;

 private:
  std::array<TPanelLook, PanelCount> Looks;
  std::array<HFONT, PanelCount> Fonts{};
};

}  // namespace pebblon
