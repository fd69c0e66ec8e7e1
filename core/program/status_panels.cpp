// status_panels.cpp -- the status bar's five panels as data.
#include "status_panels.h"

#include <algorithm>

namespace pebblon {

std::array<TPanelSpan, PanelCount> PanelSpans(int32_t barWidth) {
  int32_t fixed = 0;
  for (const TPanelLayout& layout : PanelLayouts) fixed += layout.Width;
  // The 2 is the bevel, one pixel at each end. The fixed widths add up to 432, so a 750-pixel bar
  // leaves 750 - 2 - 432 = 316; the clamp keeps a narrow bar from giving a negative width.
  const int32_t rest = std::max(barWidth - 2 - fixed, 0);
  std::array<TPanelSpan, PanelCount> spans;
  // Starts just inside the left bevel. At 750 pixels the panels begin at 1, 105, 217, 533 and 645,
  // and the last ends at 749, before the right bevel.
  int32_t left = 1;
  for (size_t i = 0; i < PanelCount; ++i) {
    const int32_t width = PanelLayouts[i].Width > 0 ? PanelLayouts[i].Width : rest;
    spans[i] = {left, width};
    left += width;
  }
  return spans;
}

// The entries are matched to panels by position, so they must stay in TPanelId order.
TStatusPanels::TStatusPanels()
    : Looks{{{"Player 1", TPanelColour::Navy},
             {"0", TPanelColour::Purple},
             {"^^^", TPanelColour::Maroon},
             {"0", TPanelColour::Purple},
             {"Player 2", TPanelColour::Navy}}} {}

void TStatusPanels::SetScoreText(int32_t player, const std::string& text) {
  Look(player == 2 ? TPanelId::P2Score : TPanelId::P1Score).Text = text;
}

void TStatusPanels::ShowPlayerStatus(int32_t player, int32_t spareLives) {
  // The clamp must come before the cast: a negative count turned into size_t would be a huge
  // length and the string constructor would throw.
  Look(TPanelId::ShipPanel).Text = std::string(static_cast<size_t>(std::max(spareLives, 0)), '^');
  MarkPlayer(TPanelId::P1Panel, TPanelId::P1Score, player == 1);
  MarkPlayer(TPanelId::P2Panel, TPanelId::P2Score, player != 1);
}

void TStatusPanels::ShowPanelsNormal() {
  MarkPlayer(TPanelId::P1Panel, TPanelId::P1Score, true);
  MarkPlayer(TPanelId::P2Panel, TPanelId::P2Score, true);
}

// A player's name and score panels: navy and purple on that player's turn
// (and between games), gray on the other player's.
void TStatusPanels::MarkPlayer(TPanelId name, TPanelId score, bool current) {
  Look(name).Colour = current ? TPanelColour::Navy : TPanelColour::Gray;
  Look(score).Colour = current ? TPanelColour::Purple : TPanelColour::Gray;
}

}  // namespace pebblon
