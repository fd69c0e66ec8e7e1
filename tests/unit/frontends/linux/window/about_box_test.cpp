// about_box_test.cpp -- TAboutForm's controls, texts and closing keys.
#include "about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace pebblon {
namespace {

// Checks the box without showing it, comparing its widgets with literal places, texts, fonts and
// colours, then opens a fresh one for each closing key and reads the result it leaves. The second
// test gets its input from timers armed before Execute, because the test body cannot act again
// until that call returns.
TEST(TAboutFormTest, ControlsHaveTheirPlacesTextsAndFonts) {
  TAboutForm about;
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.size(), QSize(344, 272));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());  // fixed border

  struct TControl {
    const QWidget* Control;
    QRect Place;
  };
  // Each place is x, y, width, height within the parent. Button1 spans 134 to 209 in a form 344
  // wide, leaving 135 on the right, so it sits centred.
  for (const TControl& c : {TControl{about.Panel1, {16, 16, 313, 49}},
                            TControl{about.Label1, {129, 80, 86, 16}},
                            TControl{about.Label4, {98, 144, 147, 16}},
                            TControl{about.Button1, {134, 232, 75, 25}}}) {
    SCOPED_TRACE(c.Control->objectName().toStdString());
    EXPECT_EQ(c.Control->geometry(), c.Place);
  }
  EXPECT_EQ(about.Panel1->text(), "Pebblon");
  EXPECT_EQ(about.Panel1->font().family(), "Comic Sans MS");
  EXPECT_EQ(about.Panel1->font().pixelSize(), 33);
  EXPECT_TRUE(about.Panel1->font().bold());
  EXPECT_EQ(about.Panel1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(about.Panel1->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(about.Label1->text(), "Version " PEBBLON_VERSION);
  EXPECT_EQ(about.Label1->font().family(), "MS Sans Serif");
  EXPECT_TRUE(about.Label1->font().bold());
  EXPECT_EQ(about.font().pixelSize(), 13);
  // The expected caption comes from the same function and constant, so this checks that the label
  // uses them, not what the address says.
  EXPECT_EQ(about.Label4->text(), QString::fromStdString(WebAddressCaption(MakerWebAddress)));
  EXPECT_TRUE(about.Label4->font().underline());
  EXPECT_EQ(about.Label4->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(about.Label4->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(about.Label4->toolTip(), "Click here to access web site");
  EXPECT_EQ(about.Button1->text(), "Ok");
  EXPECT_TRUE(about.Button1->isDefault());
}

// "Ok", Enter and Esc all close the box with result OK.
TEST(TAboutFormTest, EveryClosingKeyGivesOk) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    TAboutForm about;
    QTimer::singleShot(50, &about, [&about, key] {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      // With no focused widget the form itself gets the key. sendEvent delivers before it returns,
      // so the event can live on the stack.
      QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : static_cast<QWidget*>(&about),
                              &press);
    });
    // -1 is neither Accepted (1) nor Rejected (0), so a timeout cannot pass for a real close.
    QTimer::singleShot(3000, &about, [&about] { about.done(-1); });  // a stuck box fails, not hangs
    about.Execute();
    // A plain QDialog answers Esc with Rejected, so the Esc pass needs the form to turn it into
    // Accepted.
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
  }
}

}  // namespace
}  // namespace pebblon
