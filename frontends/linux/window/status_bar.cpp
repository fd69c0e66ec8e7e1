// status_bar.cpp -- the status bar's panels: places, fonts, colours.
#include "status_bar.h"

#include "view.h"
#include "widget_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>

#include <array>

namespace pebblon {

namespace {

// Where each panel is kept, in TPanelId order.
constexpr std::array<QLabel* TStatusBar::*, PanelCount> Members = {
    &TStatusBar::P1Panel, &TStatusBar::P1Score, &TStatusBar::ShipPanel, &TStatusBar::P2Score,
    &TStatusBar::P2Panel};

}  // namespace

// Makes the labels in TPanelId order, which is also their order from left to right. Qt's parent
// links own the frame, its layout and the labels; bar only points at them.
void BuildStatusBar(QWidget* parent, const TStatusPanels& panels, TStatusBar& bar) {
  bar.Panel1 = new QFrame(parent);
  bar.Panel1->setObjectName("Panel1");
  bar.Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  bar.Panel1->setLineWidth(1);
  bar.Panel1->setFixedHeight(StatusBarHeight);
  auto* row = new QHBoxLayout(bar.Panel1);
  row->setContentsMargins(0, 0, 0, 0);  // inside the 1-pixel bevel
  row->setSpacing(0);
  for (size_t i = 0; i < PanelCount; ++i) {
    const auto id = static_cast<TPanelId>(i);
    const TPanelLayout& layout = PanelLayout(id);
    auto* panel = new QLabel(bar.Panel1);
    // Stored before ShowStatusPanel runs below, since that finds the label through the same table.
    bar.*Members[i] = panel;
    panel->setObjectName(layout.Name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFixedHeight(PanelHeight);
    panel->setAutoFillBackground(true);
    panel->setFont(PixelFont(PanelFontFace, layout.FontPixels, layout.Bold));
    // A width of 0 or less marks an elastic panel. The Ignored policy keeps a long caption from
    // widening the bar.
    if (layout.Width > 0) {
      panel->setFixedWidth(layout.Width);
    } else {
      panel->setMinimumWidth(0);
      panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    // With 400 pixels inside the bar and fixed panels adding up to 300, a single elastic panel
    // gets the other 100.
    row->addWidget(panel, layout.Width > 0 ? 0 : 1);
    ShowStatusPanel(bar, id, panels[id]);
  }
}

// The bar is const, but the labels it points at are changed. The id indexes the table unchecked,
// so it must be below PanelCount.
void ShowStatusPanel(const TStatusBar& bar, TPanelId panel, const TPanelLook& look) {
  QLabel* label = bar.*Members[static_cast<size_t>(panel)];
  label->setText(QString::fromStdString(look.Text));
  const TRgb rgb = ColourRgb(look.Colour);
  SetTextColour(*label, QColor(rgb.Red, rgb.Green, rgb.Blue));
}

}  // namespace pebblon
