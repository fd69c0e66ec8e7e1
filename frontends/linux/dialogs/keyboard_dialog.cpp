// keyboard_dialog.cpp -- the Keyboard Settings dialog's layout and rules.
#include "keyboard_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>

#include "control_dialog_rules.h"

namespace pebblon {

namespace {

// The Qt names of each row's list and "Default" button, in KeyboardRows' order.
struct TRowNames {
  const char* ListName;
  const char* ButtonName;
};

constexpr std::array<TRowNames, 5> Rows = {{
    {"ComboBox1", "Button1"},
    {"ComboBox2", "Button2"},
    {"ComboBox3", "Button3"},
    {"ComboBox4", "Button4"},
    {"ComboBox5", "Button6"},
}};
static_assert(Rows.size() == KeyboardRows.size());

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
    const TRowNames& layout = Rows[static_cast<size_t>(row)];
    const int32_t y = FirstRowY + row * RowStep;

    auto* label = new QLabel(QString::fromLatin1(KeyboardRows[static_cast<size_t>(row)].Label), this);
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

void TKBForm::SelectDefault(int32_t row) {
  Lists[static_cast<size_t>(row)]->setCurrentIndex(KeyboardRows[static_cast<size_t>(row)].DefaultRow);
}

void TKBForm::FormShow() {
  for (int32_t row = 0; row < RowCount; ++row) {
    if (const std::optional<int32_t> index =
            KeyCodeRow(Controls.*KeyboardRows[static_cast<size_t>(row)].Setting)) {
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
    TakeSelectedKey(Controls, KeyboardRows[static_cast<size_t>(row)],
                    Lists[static_cast<size_t>(row)]->currentIndex());
  }
  accept();
}

}  // namespace pebblon
