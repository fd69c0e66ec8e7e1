// status_bar_test.cpp -- Panel1 painted: bevels, face colour, and each caption in its colour and place.
#include "gdi_canvas.h"
#include "status_bar.h"
#include "view.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

COLORREF Colour(TPanelColour colour) {
  const TRgb rgb = ColourRgb(colour);
  return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

RECT Inside(const RECT& r) { return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

TEST(WinStatusBarTest, PanelsLieInTheBarAsTheLayoutSays) {
  const RECT bar{0, 450, 750, 483};
  const RECT ship = TWinStatusBar::PanelRect(TPanelId::ShipPanel, bar);
  EXPECT_EQ(ship.left, 217);
  EXPECT_EQ(ship.right, 217 + 316);
  EXPECT_EQ(ship.top, 451);
  EXPECT_EQ(ship.bottom, 482);  // 31 pixels inside the 1-pixel bevel
  const RECT p2 = TWinStatusBar::PanelRect(TPanelId::P2Panel, bar);
  EXPECT_EQ(p2.right, 749);
}

TEST(WinStatusBarTest, PaintsBevelsFaceAndColouredCaptions) {
  TGdiCanvas canvas(750, 33);
  ASSERT_TRUE(canvas.Ok());
  TWinStatusBar bar{TStatusPanels{}};
  const RECT all{0, 0, 750, 33};
  bar.Paint(canvas.Handle(), all);

  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The bar's raised bevel: light above, shadow below.
  EXPECT_EQ(canvas.At(300, 0), light);
  EXPECT_EQ(canvas.At(300, 32), shadow);
  for (size_t i = 0; i < PanelCount; ++i) {
    const auto id = static_cast<TPanelId>(i);
    SCOPED_TRACE(PanelLayout(id).Name);
    const RECT panel = TWinStatusBar::PanelRect(id, all);
    // Lowered: shadow on the top and left edges, light on the bottom and right.
    EXPECT_EQ(canvas.At(panel.left + 5, panel.top), shadow);
    EXPECT_EQ(canvas.At(panel.left, panel.top + 5), shadow);
    EXPECT_EQ(canvas.At(panel.left + 5, panel.bottom - 1), light);
    EXPECT_EQ(canvas.At(panel.right - 1, panel.top + 5), light);
    EXPECT_EQ(canvas.At(panel.left + 2, panel.top + 2), face);
    // The caption in its colour, inside this panel only.
    const COLORREF ink = Colour(TStatusPanels{}[id].Colour);
    const int inked = canvas.Count(Inside(panel), ink);
    EXPECT_GT(inked, 10);
  }
  // Navy ink lies only in the two name panels.
  const RECT ship = TWinStatusBar::PanelRect(TPanelId::ShipPanel, all);
  EXPECT_EQ(canvas.Count(ship, Colour(TPanelColour::Navy)), 0);
  EXPECT_EQ(canvas.Count(ship, Colour(TPanelColour::Purple)), 0);
}

TEST(WinStatusBarTest, ShownLookReplacesTheCaption) {
  TGdiCanvas canvas(750, 33);
  TWinStatusBar bar{TStatusPanels{}};
  const RECT all{0, 0, 750, 33};
  bar.Show(TPanelId::P1Panel, {"Player 1", TPanelColour::Gray});
  bar.Show(TPanelId::ShipPanel, {"", TPanelColour::Maroon});
  bar.Paint(canvas.Handle(), all);
  const RECT p1 = Inside(TWinStatusBar::PanelRect(TPanelId::P1Panel, all));
  EXPECT_EQ(canvas.Count(p1, Colour(TPanelColour::Navy)), 0);
  EXPECT_GT(canvas.Count(p1, Colour(TPanelColour::Gray)), 10);
  const RECT ship = Inside(TWinStatusBar::PanelRect(TPanelId::ShipPanel, all));
  EXPECT_EQ(canvas.Count(ship, Colour(TPanelColour::Maroon)), 0);
  EXPECT_EQ(bar.Look(TPanelId::P1Panel).Colour, TPanelColour::Gray);
}

}  // namespace
}  // namespace pebblon
