// control_dialogs_test.cpp -- the Keyboard Settings, Joystick Settings and
// Sound Effects dialogs: what they show, what their buttons change, and
// which button the keyboard presses.
#include "joystick_dialog.h"
#include "key_code_table.h"
#include "keyboard_dialog.h"
#include "sound_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <set>

namespace pebblon::test {
namespace {

class DialogTest : public ::testing::Test {
 protected:
  template <typename T>
  static T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  static void ExpectCentredOnScreen(const QWidget& dialog) {
    const QPoint offset =
        dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();
  }

  static void PressEscape(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
  }

  // Gives `widget` the keyboard focus in its active dialog and types `key`
  // there, as a player would: the key goes to the focus widget and on to its
  // parents while none takes it.
  static void TypeInto(QWidget& widget, Qt::Key key) {
    QWidget* dialog = widget.window();
    dialog->activateWindow();
    QApplication::processEvents();
    widget.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &widget) << widget.objectName().toStdString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
  }
};

// ---- Keyboard Settings ----

class KeyboardDialogTest : public DialogTest {
 protected:
  QComboBox& List(int row) {
    static const char* const names[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4",
                                        "ComboBox5"};
    return *Child<QComboBox>(Form, names[row]);
  }
  void Choose(int row, const char* keyName) {
    const int index = List(row).findText(QString::fromLatin1(keyName));
    ASSERT_GE(index, 0) << keyName;
    List(row).setCurrentIndex(index);
  }
  void Click(const char* button) { Child<QPushButton>(Form, button)->click(); }
  // The five keys, in row order.
  std::vector<int> Keys() const {
    return {Controls.FireKey, Controls.ThrustKey, Controls.LeftKey, Controls.RightKey,
            Controls.HyperSpaceKey};
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (int row = 0; row < 5; ++row) shown.push_back(List(row).currentText().toStdString());
    return shown;
  }

  TControlSettings Controls;
  TKBForm Form{Controls};
};

TEST_F(KeyboardDialogTest, HasItsCaptionFrameFontAndPlaces) {
  EXPECT_EQ(Form.windowTitle(), "Keyboard Settings");
  EXPECT_EQ(Form.size(), QSize(358, 233));
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowContextHelpButtonHint));
  EXPECT_EQ(Form.font().family(), "MS Sans Serif");
  EXPECT_EQ(Form.font().pixelSize(), 13);

  const char* const labels[] = {"Fire:", "Thrust:", "Left turn:", "Right turn:", "Hyperspace:"};
  const char* const defaults[] = {"Button1", "Button2", "Button3", "Button4", "Button6"};
  std::map<QString, QPoint> labelPlaces;
  for (const QLabel* label : Form.findChildren<QLabel*>()) labelPlaces[label->text()] = label->pos();
  for (int row = 0; row < 5; ++row) {
    const int y = 16 + 32 * row;
    EXPECT_EQ(labelPlaces[labels[row]], QPoint(16, y + 8)) << labels[row];
    EXPECT_EQ(List(row).pos(), QPoint(112, y));
    EXPECT_EQ(List(row).width(), 145);
    EXPECT_FALSE(List(row).isEditable());
    const QPushButton* button = Child<QPushButton>(Form, defaults[row]);
    EXPECT_EQ(button->text(), "Default");
    EXPECT_EQ(button->geometry(), QRect(272, y, 75, 25));
  }
  const QPushButton* ok = Child<QPushButton>(Form, "Button5");
  EXPECT_EQ(ok->text(), "Ok");
  EXPECT_EQ(ok->geometry(), QRect(115, 192, 129, 25));
  EXPECT_EQ(Form.findChildren<QPushButton*>().size(), 6);  // five "Default" and "Ok": no Cancel
}

TEST_F(KeyboardDialogTest, EveryListHoldsTheSixtySixKeysInTableOrder) {
  for (int row = 0; row < 5; ++row) {
    ASSERT_EQ(List(row).count(), 66);
    for (int item = 0; item < 66; ++item) {
      EXPECT_EQ(List(row).itemText(item), QString::fromLatin1(KeyCodeTable[item].Name));
    }
  }
  // Spot checks against the published key list, including its gaps.
  const std::map<std::string, int> codes = {
      {"Backspace", 8}, {"Shift", 16}, {"Ctrl", 17}, {"Spacebar", 32}, {"Ins", 45},
      {"Del", 46},      {"0", 48},     {"9", 57},    {"A", 65},        {"Z", 90},
      {"Keypad 0", 96}, {"Keypad 5", 101}, {"Multiply", 106}, {"Add", 107},
      {"Subtract", 109}, {"Decimal", 110}, {"Divide", 111}};
  std::set<int> seen;
  size_t checked = 0;
  for (const TKeyCode& key : KeyCodeTable) {
    EXPECT_TRUE(seen.insert(key.Code).second) << "code " << key.Code << " twice";
    if (codes.count(key.Name)) {
      EXPECT_EQ(key.Code, codes.at(key.Name)) << key.Name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, codes.size());
  EXPECT_EQ(seen.count(108), 0u);
  EXPECT_EQ(KeyCodeTable[0].Name, std::string("Backspace"));
  EXPECT_EQ(KeyCodeTable[65].Name, std::string("Divide"));
}

TEST_F(KeyboardDialogTest, ShowsTheDefaultKeysAndFocusesOk) {
  Form.show();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ctrl", "Up Arrow", "Left Arrow", "Right Arrow",
                                               "Spacebar"}));
  EXPECT_EQ(Form.focusWidget(), Child<QPushButton>(Form, "Button5"));
  ExpectCentredOnScreen(Form);
}

TEST_F(KeyboardDialogTest, Keypad5ForFireStores101) {
  Form.show();
  Choose(0, "Keypad 5");
  EXPECT_EQ(Controls.FireKey, 17);  // nothing changes before "Ok"
  Click("Button5");
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Controls.FireKey, 101);
  EXPECT_EQ(Controls.ThrustKey, 38);
  EXPECT_EQ(Controls.LeftKey, 37);
  EXPECT_EQ(Controls.RightKey, 39);
  EXPECT_EQ(Controls.HyperSpaceKey, 32);
}

TEST_F(KeyboardDialogTest, FireDefaultSelectsCtrlAndLeavesTheOtherRows) {
  Form.show();
  Choose(0, "A");
  Choose(1, "B");
  Click("Button1");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ctrl", "B", "Left Arrow", "Right Arrow",
                                               "Spacebar"}));
  EXPECT_EQ(Controls.ThrustKey, 38);  // "Default" changes no setting by itself
  Click("Button5");
  EXPECT_EQ(Controls.FireKey, 17);
  EXPECT_EQ(Controls.ThrustKey, 66);
}

TEST_F(KeyboardDialogTest, EachDefaultButtonSelectsItsRowsKey) {
  Form.show();
  for (int row = 0; row < 5; ++row) Choose(row, "Z");
  for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button6"}) {
    Click(button);
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ctrl", "Up Arrow", "Left Arrow", "Right Arrow",
                                               "Spacebar"}));
}

TEST_F(KeyboardDialogTest, TwoControlsMayShareAKey) {
  Form.show();
  Choose(2, "A");
  Choose(3, "A");
  Click("Button5");
  EXPECT_EQ(Controls.LeftKey, 65);
  EXPECT_EQ(Controls.RightKey, 65);
}

TEST_F(KeyboardDialogTest, AKeyOutsideTheTableIsKeptByOk) {
  Controls.FireKey = 108;  // only an edited store holds such a code
  Form.show();
  EXPECT_EQ(List(0).currentIndex(), -1);
  Click("Button5");
  EXPECT_EQ(Controls.FireKey, 108);
  EXPECT_EQ(Controls.ThrustKey, 38);
}

// The dialog is kept between showings: a list shows its earlier selection
// when the setting has no row, and the settings change only through "Ok".
TEST_F(KeyboardDialogTest, ListsKeepTheirSelectionBetweenShowings) {
  Form.show();
  Click("Button5");
  Controls.FireKey = 108;
  Form.show();
  EXPECT_EQ(List(0).currentText(), "Ctrl");
  Choose(1, "Q");
  PressEscape(Form);  // no Cancel: Escape does not close it
  EXPECT_TRUE(Form.isVisible());
  Form.hide();
  Form.show();
  EXPECT_EQ(List(1).currentText(), "Up Arrow");  // reselected from the unchanged setting
}

// Enter takes the keys picked so far, wherever the focus is; it never sends
// a list back to its default.
TEST_F(KeyboardDialogTest, EnterPressesOkNeverADefaultButton) {
  for (const char* focus : {"Button1", "Button2", "Button3", "Button4", "Button6", "ComboBox1",
                            "Button5"}) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(focus) + (key == Qt::Key_Return ? " Return" : " Enter"));
      Controls = TControlSettings{};
      Form.show();
      for (int row = 0; row < 5; ++row) Choose(row, "Keypad 5");
      TypeInto(*Child<QWidget>(Form, focus), key);
      EXPECT_EQ(Form.result(), QDialog::Accepted);
      EXPECT_FALSE(Form.isVisible());
      EXPECT_EQ(Keys(), (std::vector<int>(5, 101)));
    }
  }
}

TEST_F(KeyboardDialogTest, SpaceOnADefaultButtonPressesIt) {
  Form.show();
  Choose(1, "W");
  TypeInto(*Child<QPushButton>(Form, "Button2"), Qt::Key_Space);
  EXPECT_TRUE(Form.isVisible());
  EXPECT_EQ(List(1).currentText(), "Up Arrow");
  EXPECT_EQ(Controls.ThrustKey, 38);
}

// A key list drops down below its box as a short list that scrolls, not as
// a column of all 66 keys.
TEST_F(KeyboardDialogTest, AKeyListDropsDownAsAShortScrollingList) {
  Form.show();
  QComboBox& list = List(0);
  list.showPopup();
  QApplication::processEvents();
  const QAbstractItemView& view = *list.view();
  ASSERT_TRUE(view.isVisible());
  const int rows = view.viewport()->height() / view.sizeHintForRow(0);
  EXPECT_GE(rows, 8);
  EXPECT_LE(rows, 14);
  EXPECT_TRUE(view.verticalScrollBar()->isVisible());
  EXPECT_GE(view.window()->geometry().top(), list.mapToGlobal(QPoint(0, list.height())).y() - 1);
  list.hidePopup();
}

TEST_F(KeyboardDialogTest, OkEndsAModalShowing) {
  QTimer::singleShot(0, &Form, [this] {
    Choose(4, "Tab");
    Click("Button5");
  });
  EXPECT_EQ(Form.exec(), QDialog::Accepted);
  EXPECT_EQ(Controls.HyperSpaceKey, 9);
}

// The main window owns the dialogs; they still open in the screen's centre.
TEST_F(DialogTest, OpenCentredOnTheScreenNotOnTheirWindow) {
  QWidget window;
  window.setGeometry(10, 10, 200, 150);
  window.show();
  TControlSettings controls;
  TKBForm keyboard(controls, &window);
  keyboard.show();
  ExpectCentredOnScreen(keyboard);
  TJSForm joystick(controls, &window);
  joystick.show();
  ExpectCentredOnScreen(joystick);
}

// ---- Joystick Settings ----

class JoystickDialogTest : public DialogTest {
 protected:
  std::vector<QRadioButton*> Items(const char* group) {
    std::vector<QRadioButton*> items;
    for (QRadioButton* item : Child<QGroupBox>(Form, group)->findChildren<QRadioButton*>()) {
      items.push_back(item);
    }
    return items;
  }
  int Checked(const char* group) {
    const std::vector<QRadioButton*> items = Items(group);
    int checked = -1;
    for (size_t item = 0; item < items.size(); ++item) {
      if (items[item]->isChecked()) {
        EXPECT_EQ(checked, -1) << "two items checked in " << group;
        checked = static_cast<int>(item);
      }
    }
    return checked;
  }
  void Click(const char* button) { Child<QPushButton>(Form, button)->click(); }

  TControlSettings Controls;
  TJSForm Form{Controls};
};

TEST_F(JoystickDialogTest, HasItsCaptionFrameFontAndPlaces) {
  EXPECT_EQ(Form.windowTitle(), "Joystick Settings");
  EXPECT_EQ(Form.size(), QSize(232, 253));
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
  EXPECT_EQ(Form.font().family(), "MS Sans Serif");
  EXPECT_EQ(Form.font().pixelSize(), 13);

  const std::pair<const char*, QRect> groups[] = {{"Player1", QRect(16, 16, 201, 89)},
                                                 {"Player2", QRect(16, 112, 201, 89)}};
  for (const auto& [name, place] : groups) {
    const QGroupBox* group = Child<QGroupBox>(Form, name);
    EXPECT_EQ(group->geometry(), place);
    std::vector<std::string> captions;
    for (const QRadioButton* item : Items(name)) {
      captions.push_back(item->text().toStdString());
      EXPECT_TRUE(group->rect().contains(item->geometry())) << item->text().toStdString();
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"None", "Joystick #1", "Joystick #2"}));
  }
  EXPECT_EQ(Child<QGroupBox>(Form, "Player1")->title(), "Player 1");
  EXPECT_EQ(Child<QGroupBox>(Form, "Player2")->title(), "Player 2");
  const QPushButton* ok = Child<QPushButton>(Form, "Button1");
  EXPECT_EQ(ok->text(), "Ok");
  EXPECT_EQ(ok->geometry(), QRect(68, 216, 97, 25));
  EXPECT_EQ(Form.findChildren<QPushButton*>().size(), 1);  // no Cancel
}

TEST_F(JoystickDialogTest, ShowsNoneForBothPlayersByDefault) {
  Form.show();
  EXPECT_EQ(Checked("Player1"), 0);
  EXPECT_EQ(Checked("Player2"), 0);
  EXPECT_EQ(Form.focusWidget(), Child<QPushButton>(Form, "Button1"));
  ExpectCentredOnScreen(Form);
}

TEST_F(JoystickDialogTest, BothPlayersMayChooseJoystick2) {
  Form.show();
  Items("Player1")[2]->click();
  Items("Player2")[2]->click();
  EXPECT_EQ(Controls.Joystick1, 0);  // nothing changes before "Ok"
  Click("Button1");
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  EXPECT_EQ(Controls.Joystick1, 2);
  EXPECT_EQ(Controls.Joystick2, 2);
}

TEST_F(JoystickDialogTest, ShowsTheStoredChoices) {
  Controls.Joystick1 = 1;
  Controls.Joystick2 = 2;
  Form.show();
  EXPECT_EQ(Checked("Player1"), 1);
  EXPECT_EQ(Checked("Player2"), 2);
}

TEST_F(JoystickDialogTest, AChoiceOutsideTheGroupShowsAsTheNearestItem) {
  Controls.Joystick1 = 7;
  Controls.Joystick2 = -3;
  Form.show();
  EXPECT_EQ(Checked("Player1"), 2);
  EXPECT_EQ(Checked("Player2"), 0);
  Click("Button1");
  EXPECT_EQ(Controls.Joystick1, 2);
  EXPECT_EQ(Controls.Joystick2, 0);
}

TEST_F(JoystickDialogTest, OnlyOkChangesTheChoices) {
  Form.show();
  Items("Player1")[1]->click();
  PressEscape(Form);
  EXPECT_TRUE(Form.isVisible());
  Form.hide();
  Form.show();
  EXPECT_EQ(Checked("Player1"), 0);
  EXPECT_EQ(Controls.Joystick1, 0);
}

TEST_F(JoystickDialogTest, EnterOnAnItemTakesTheChoices) {
  Form.show();
  Items("Player1")[2]->click();
  Items("Player2")[1]->click();
  TypeInto(*Items("Player2")[1], Qt::Key_Return);
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Controls.Joystick1, 2);
  EXPECT_EQ(Controls.Joystick2, 1);
}

// A group's caption sits in the top line of its frame, and its items lie
// inside the frame, clear of its lines and below the caption.
TEST_F(JoystickDialogTest, CaptionsSitInTheFrameLineAndItemsInsideTheFrame) {
  Form.show();
  for (const char* name : {"Player1", "Player2"}) {
    SCOPED_TRACE(name);
    const QGroupBox& group = *Child<QGroupBox>(Form, name);
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame =
        group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &group);
    const QRect caption =
        group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    EXPECT_LT(caption.top(), frame.top());
    EXPECT_GT(caption.bottom(), frame.top());
    for (const QRadioButton* item : Items(name)) {
      SCOPED_TRACE(item->text().toStdString());
      EXPECT_TRUE(frame.adjusted(2, 2, -2, -2).contains(item->geometry()));
      EXPECT_GT(item->geometry().top(), caption.bottom());
    }
  }
}

TEST_F(JoystickDialogTest, OkEndsAModalShowing) {
  QTimer::singleShot(0, &Form, [this] {
    Items("Player2")[1]->click();
    Click("Button1");
  });
  EXPECT_EQ(Form.exec(), QDialog::Accepted);
  EXPECT_EQ(Controls.Joystick2, 1);
}

// ---- Sound Effects (its layout and rules are tested with the mixer) ----

class SoundFormKeysTest : public DialogTest {
 protected:
  TSoundSettings Sound;
  TSoundEffects Effects{TMixerFactory{}};  // no output: a Test button plays nothing
  TSoundForm Form{Sound, Effects};
};

// Return and Enter press "Ok" from wherever the focus is, as in the other
// dialogs: never a "Test" button, which would play its effect and leave the
// dialog open.
TEST_F(SoundFormKeysTest, EnterPressesOkFromEveryControl) {
  for (const char* focus : {"PhaserSounds", "Button2", "CrashSounds", "Button3", "ThrustSounds",
                            "Button4", "HyperSounds", "Button5", "BonusSounds", "Button6",
                            "TrackBar1", "Button1"}) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(focus) + (key == Qt::Key_Return ? " Return" : " Enter"));
      Sound = TSoundSettings{};
      Form.show();
      Child<QCheckBox>(Form, "CrashSounds")->setChecked(false);
      TypeInto(*Child<QWidget>(Form, focus), key);
      EXPECT_EQ(Form.result(), QDialog::Accepted);
      EXPECT_FALSE(Form.isVisible());
      EXPECT_FALSE(Sound.Switches.CrashSounds) << "the check boxes were not taken";
      EXPECT_TRUE(Sound.Switches.PhaserSounds);
    }
  }
}

// Space still presses the focused "Test" button (and toggles a focused check
// box); neither closes the dialog.
TEST_F(SoundFormKeysTest, SpacePressesTheFocusedTestButtonOnly) {
  Form.show();
  int pressed = 0;
  QObject::connect(Child<QPushButton>(Form, "Button4"), &QPushButton::clicked, [&pressed] { ++pressed; });
  TypeInto(*Child<QPushButton>(Form, "Button4"), Qt::Key_Space);
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Form.isVisible());
  TypeInto(*Child<QCheckBox>(Form, "ThrustSounds"), Qt::Key_Space);
  EXPECT_FALSE(Child<QCheckBox>(Form, "ThrustSounds")->isChecked());
  EXPECT_TRUE(Form.isVisible());
  EXPECT_TRUE(Sound.Switches.ThrustSounds);  // only "Ok" takes it
}

}  // namespace
}  // namespace pebblon::test

// The application must outlive every dialog and go before the program's
// static objects, so it lives here rather than in a static.
int main(int argc, char** argv) {
  // Headless unless told otherwise, also when CTest lists the tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The main window registers the same substitution at start-up.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
