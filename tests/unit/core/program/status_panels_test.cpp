// status_panels_test.cpp -- where the status bar's panels sit at a given bar width.
#include "status_panels.h"

#include "view.h"

#include <gtest/gtest.h>

namespace pebblon {
namespace {

struct TSpanCase {
  int32_t BarWidth;
  int32_t ShipWidth;
};

class PanelSpansTest : public ::testing::TestWithParam<TSpanCase> {};

TEST_P(PanelSpansTest, FixedPanelsKeepTheirWidthsAndShipPanelTakesTheRest) {
  const TSpanCase c = GetParam();
  const auto spans = PanelSpans(c.BarWidth);
  const auto at = [&](TPanelId id) { return spans[static_cast<size_t>(id)]; };
  EXPECT_EQ(at(TPanelId::P1Panel), (TPanelSpan{1, 104}));
  EXPECT_EQ(at(TPanelId::P1Score), (TPanelSpan{105, 112}));
  EXPECT_EQ(at(TPanelId::ShipPanel), (TPanelSpan{217, c.ShipWidth}));
  EXPECT_EQ(at(TPanelId::P2Score), (TPanelSpan{217 + c.ShipWidth, 112}));
  EXPECT_EQ(at(TPanelId::P2Panel), (TPanelSpan{329 + c.ShipWidth, 104}));
  // Side by side, no gap, no overlap.
  for (size_t i = 1; i < PanelCount; ++i) EXPECT_EQ(spans[i].Left, spans[i - 1].Left + spans[i - 1].Width);
  // Where the bar is wide enough, the last panel ends inside its right bevel.
  if (c.ShipWidth > 0) {
    EXPECT_EQ(at(TPanelId::P2Panel).Left + 104, c.BarWidth - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, PanelSpansTest,
                         ::testing::Values(TSpanCase{PlayfieldWidth, 316},  // the one-to-one window
                                           TSpanCase{1920, 1486},           // maximised on a wide screen
                                           TSpanCase{434, 0},               // exactly the fixed panels
                                           TSpanCase{435, 1},
                                           TSpanCase{300, 0},  // too narrow: ShipPanel vanishes
                                           TSpanCase{0, 0}));

}  // namespace
}  // namespace pebblon
