// status_panels.h -- the status bar's five panels as data: what each one says, in which colour.
//
// The program keeps these and hands every change to the view (IView::ShowPanel),
// which draws them; where each panel sits and in which font is the same on
// every platform (PanelLayouts, PanelSpans), the bevels are the view's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pebblon {

// The panels, left to right.
enum class TPanelId : int32_t { P1Panel, P1Score, ShipPanel, P2Score, P2Panel };
inline constexpr size_t PanelCount = 5;

// The panels' height inside the status bar, whose 1-pixel raised bevel
// surrounds them (StatusBarHeight = 33 in view.h).
inline constexpr int32_t PanelHeight = 31;

// The face of every panel's font; sizes are character heights in pixels.
inline constexpr const char* PanelFontFace = "OCR A Extended";

struct TPanelLayout {
  const char* Name;    // the panel's established name ("P1Panel" ...)
  int32_t FontPixels;  // character height of its font
  bool Bold;
  int32_t Width;  // 0: takes the width the others leave
};

// In TPanelId order: the name panels and score panels keep their widths,
// ShipPanel takes the rest.
inline constexpr std::array<TPanelLayout, PanelCount> PanelLayouts = {{
    {"P1Panel", 15, true, 104},
    {"P1Score", 23, false, 112},
    {"ShipPanel", 33, false, 0},
    {"P2Score", 23, false, 112},
    {"P2Panel", 15, true, 104},
}};

inline const TPanelLayout& PanelLayout(TPanelId id) { return PanelLayouts[static_cast<size_t>(id)]; }

// One panel's columns in the status bar: Left from the bar's left edge.
struct TPanelSpan {
  int32_t Left = 0;
  int32_t Width = 0;
  bool operator==(const TPanelSpan&) const = default;
};

// The panels of a status bar barWidth pixels wide, left to right inside its
// 1-pixel bevel: 316 pixels for ShipPanel in a 750-pixel bar. A bar too
// narrow for the fixed panels leaves ShipPanel 0 wide, and the right-hand
// panels run past the bar's edge (clipped there) rather than overlap.
std::array<TPanelSpan, PanelCount> PanelSpans(int32_t barWidth);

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
