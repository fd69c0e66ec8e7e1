// keyboard_dialog.cpp -- the Keyboard Settings dialog's layout and rules.
#include "keyboard_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>

#include "key_code_table.h"

namespace pebblon {

namespace {

struct TRowLayout {
  const char* Label;
  const char* ListName;
  const char* ButtonName;
  int32_t DefaultRow;  // row of KeyCodeTable the "Default" button selects
};

constexpr std::array<TRowLayout, 5> Rows = {{
    {"Fire:", "ComboBox1", "Button1", 3},        // Ctrl
    {"Thrust:", "ComboBox2", "Button2", 10},     // Up Arrow
    {"Left turn:", "ComboBox3", "Button3", 9},   // Left Arrow
    {"Right turn:", "ComboBox4", "Button4", 11}, // Right Arrow
    {"Hyperspace:", "ComboBox5", "Button6", 4},  // Spacebar
}};

constexpr int32_t FirstRowY = 16;
constexpr int32_t RowStep = 32;
// Rows a key list shows when it drops down; the rest scroll.
constexpr int ListRows = 12;

// Fusion drops a list down as a menu as tall as all its 66 keys; a
// desktop's drop-down list is a short scrolling list below the box.
class TShortListLook : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

TKBForm::TKBForm(TControlSettings& controls, QWidget* parent)
    : TSettingsDialog(QStringLiteral("Keyboard Settings"), 358, 233, parent), Controls(controls) {

  for (int32_t row = 0; row < RowCount; ++row) {
    const TRowLayout& layout = Rows[static_cast<size_t>(row)];
    const int32_t y = FirstRowY + row * RowStep;

    auto* label = new QLabel(QString::fromLatin1(layout.Label), this);
    label->move(16, y + 8);
    label->adjustSize();

    auto* list = new QComboBox(this);
    list->setObjectName(QString::fromLatin1(layout.ListName));
    list->setEditable(false);
    for (const TKeyCode& key : KeyCodeTable) list->addItem(QString::fromLatin1(key.Name));
    list->setCurrentIndex(-1);  // nothing chosen until the first showing
    list->setGeometry(112, y, 145, 21);
    Lists[static_cast<size_t>(row)] = list;

    auto* button = new QPushButton(QStringLiteral("Default"), this);
    button->setObjectName(QString::fromLatin1(layout.ButtonName));
    button->setGeometry(272, y, 75, 25);
    // Enter belongs to "Ok": a "Default" button only answers a click or Space,
    // so Enter never throws a newly picked key back to its default.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, row] { SelectDefault(row); });
  }

  // Made after the lists, so that it outlives them.
  auto* listLook = new TShortListLook;
  listLook->setParent(this);
  for (QComboBox* list : Lists) {
    list->setStyle(listLook);
    list->setMaxVisibleItems(ListRows);
  }

  Button5 = new QPushButton(QStringLiteral("Ok"), this);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button5->setGeometry(115, 192, 129, 25);
  Button5->setDefault(true);
  connect(Button5, &QPushButton::clicked, this, &TKBForm::Button5Click);
}

uint16_t& TKBForm::Setting(int32_t row) {
  switch (row) {
    case 0: return Controls.FireKey;
    case 1: return Controls.ThrustKey;
    case 2: return Controls.LeftKey;
    case 3: return Controls.RightKey;
    default: return Controls.HyperSpaceKey;
  }
}

void TKBForm::SelectDefault(int32_t row) {
  Lists[static_cast<size_t>(row)]->setCurrentIndex(Rows[static_cast<size_t>(row)].DefaultRow);
}

void TKBForm::FormShow() {
  for (int32_t row = 0; row < RowCount; ++row) {
    if (const std::optional<int32_t> index = KeyCodeRow(Setting(row))) {
      Lists[static_cast<size_t>(row)]->setCurrentIndex(*index);
    }
  }
  Button5->setFocus();
}

void TKBForm::Button1Click() { SelectDefault(0); }
void TKBForm::Button2Click() { SelectDefault(1); }
void TKBForm::Button3Click() { SelectDefault(2); }
void TKBForm::Button4Click() { SelectDefault(3); }
void TKBForm::Button6Click() { SelectDefault(4); }

void TKBForm::Button5Click() {
  for (int32_t row = 0; row < RowCount; ++row) {
    const int index = Lists[static_cast<size_t>(row)]->currentIndex();
    // A key from an edited store that the table does not hold shows no
    // selection; keep it rather than store a made-up key.
    if (index >= 0 && index < KeyCodeCount) Setting(row) = KeyCodeTable[static_cast<size_t>(index)].Code;
  }
  accept();
}

}  // namespace pebblon
