// status_panels.h -- the status bar's five panels as data: what each one says, in which colour.
//
// The program keeps these and hands every change to the view (IView::ShowPanel),
// which only draws them: fonts, widths and bevels are the view's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pebblon {

// The panels, left to right.
enum class TPanelId : int32_t { P1Panel, P1Score, ShipPanel, P2Score, P2Panel };
inline constexpr size_t PanelCount = 5;

// The four colours of the panels' text.
enum class TPanelColour : int32_t { Navy, Purple, Gray, Maroon };

struct TRgb {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  bool operator==(const TRgb&) const = default;
};

// Navy (0, 0, 128), purple (128, 0, 128), gray (128, 128, 128), maroon (128, 0, 0).
constexpr TRgb ColourRgb(TPanelColour colour) {
  switch (colour) {
    case TPanelColour::Navy: return {0, 0, 128};
    case TPanelColour::Purple: return {128, 0, 128};
    case TPanelColour::Gray: return {128, 128, 128};
    case TPanelColour::Maroon: return {128, 0, 0};
  }
  return {};
}

// One panel: its caption (UTF-8) and its text colour.
struct TPanelLook {
  std::string Text;
  TPanelColour Colour = TPanelColour::Navy;
  bool operator==(const TPanelLook&) const = default;
};

// The five panels. A new one shows what the window shows at start-up:
// "Player 1" and "Player 2" navy, both scores "0" purple, "^^^" maroon.
class TStatusPanels {
 public:
  TStatusPanels();

  const TPanelLook& operator[](TPanelId id) const { return Looks[static_cast<size_t>(id)]; }
  bool operator==(const TStatusPanels&) const = default;

  // Player 1's score goes to P1Score, any other player's to P2Score.
  void SetScoreText(int32_t player, const std::string& text);
  // One "^" per spare life (none for 0 or fewer) in ShipPanel; player's
  // name and score panels navy and purple, the other player's gray.
  void ShowPlayerStatus(int32_t player, int32_t spareLives);
  // End of a game: both name panels navy, both score panels purple;
  // ShipPanel keeps its caption.
  void ShowPanelsNormal();

 private:
  TPanelLook& Look(TPanelId id) { return Looks[static_cast<size_t>(id)]; }
  void MarkPlayer(TPanelId name, TPanelId score, bool current);

  std::array<TPanelLook, PanelCount> Looks;
};

}  // namespace pebblon
