// status_bar.h -- the main window's status bar: the five panels below the playfield.
#pragma once

#include "status_panels.h"

class QFrame;
class QLabel;
class QWidget;

namespace pebblon {

// The bar and its panels, under their established names (tests drive them).
struct TStatusBar {
  QFrame* Panel1 = nullptr;
  QLabel* P1Panel = nullptr;
  QLabel* P1Score = nullptr;
  QLabel* ShipPanel = nullptr;
  QLabel* P2Score = nullptr;
  QLabel* P2Panel = nullptr;
};

// Builds the bar in parent, its panels showing `panels`: the outer four keep
// their widths, ShipPanel takes what is left.
void BuildStatusBar(QWidget* parent, const TStatusPanels& panels, TStatusBar& bar);

// One panel's caption and text colour.
void ShowStatusPanel(const TStatusBar& bar, TPanelId panel, const TPanelLook& look);

}  // namespace pebblon
