// high_scores_dialog_test.cpp -- the High Scores dialog's cells as a player
// sees them, and the "High Score!" name prompt, offscreen.
#include "high_scores_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace pebblon {
namespace {

// Expected text colours. InkOf() relies on navy having far more blue than red.
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// A missing cell is recorded as a failure but does not stop the test, so the caller gets null and
// must check before using it where the cell may be absent.
QLabel* Cell(const QWidget& form, const QString& name) {
  auto* cell = form.findChild<QLabel*>(name);
  EXPECT_NE(cell, nullptr) << name.toStdString();
  return cell;
}

// Runs check on the modal window that shows next, while it is open; check
// must close it. One that stays open fails the test instead of hanging it.
void WhenModalShows(std::function<void(QWidget&)> check) {
  // A zero timer fires only once an event loop runs, so this must be called before exec(), whose
  // own loop then runs the check. The check is captured by copy because this function has returned
  // by then.
  QTimer::singleShot(0, [check] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    check(*modal);
    if (modal->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  });
}

// The event goes straight to the widget and is handled before this returns, so the widget needs no
// keyboard focus. No release follows.
void PressKey(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &press);
}

// Columns of a rendered cell that hold text pixels (far from the grey face).
struct TInk {
  // Both stay -1 when no ink is found, which callers must rule out before working out gaps.
  int Left = -1;   // first column with ink
  int Right = -1;  // last column with ink
};
// Scans the columns from left to right: the first with ink sets Left, and each later one moves
// Right along.
TInk InkOf(QLabel& cell) {
  const QImage image = cell.grab().toImage().convertToFormat(QImage::Format_RGB32);
  TInk ink;
  // Inside the 1-pixel sunken frame only.
  for (int x = 1; x < image.width() - 1; ++x) {
    for (int y = 1; y < image.height() - 1; ++y) {
      const QColor c = image.pixelColor(x, y);
      // Any grey has equal blue and red, a difference of 0, while pure navy gives 128. A smoothed
      // edge pixel, half navy and half grey, gives 64 and still counts.
      if (c.blue() - c.red() > 40) {
        if (ink.Left < 0) ink.Left = x;
        ink.Right = x;
        break;
      }
    }
  }
  return ink;
}

class HighScoresDialogTest : public ::testing::Test {
 protected:
  // Declared before Form, which is built on it and shows later changes to it, so the table is made
  // first and destroyed last.
  THighScoreTable Table;
  THSForm Form{Table};
};

TEST_F(HighScoresDialogTest, HasItsCaptionFrameFontAndGrid) {
  EXPECT_EQ(Form.windowTitle(), "High Scores");
  EXPECT_EQ(Form.size(), QSize(306, 289));
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                                     Qt::WindowContextHelpButtonHint));
  EXPECT_EQ(Form.font().family(), "MS Sans Serif");
  EXPECT_EQ(Form.font().pixelSize(), 13);

  const int lefts[] = {0, 49, 113, 177};
  const int widths[] = {49, 64, 64, 129};
  const char* const headers[] = {"Rank", "Score", "Round", "Name"};
  for (int line = 0; line <= 10; ++line) {
    for (int column = 0; column < 4; ++column) {
      const QString name = line == 0 ? QStringLiteral("Header%1").arg(column + 1)
                                     : QString::fromLatin1(headers[column]) + QString::number(line);
      SCOPED_TRACE(name.toStdString());
      QLabel* cell = Cell(Form, name);
      if (cell == nullptr) continue;
      EXPECT_EQ(cell->geometry(), QRect(lefts[column], line * 21, widths[column], 21));
      EXPECT_EQ(cell->frameShape(), QFrame::Panel);
      EXPECT_EQ(cell->frameShadow(), QFrame::Sunken);
      const QColor text = cell->palette().color(QPalette::WindowText);
      if (line == 0) {
        EXPECT_EQ(cell->text(), headers[column]);
        EXPECT_TRUE(cell->font().bold());
        EXPECT_EQ(text, Maroon);
        // The mask drops the vertical alignment bits, which this test leaves open.
        EXPECT_EQ(cell->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      } else if (column == 0) {
        EXPECT_EQ(cell->text(), QString::number(line));
        EXPECT_EQ(cell->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      } else {
        EXPECT_EQ(text, Navy);
        EXPECT_FALSE(cell->font().bold());
        EXPECT_EQ(cell->alignment() & Qt::AlignHorizontal_Mask,
                  column == 1 ? Qt::AlignRight : Qt::AlignHCenter);
      }
    }
  }
  auto* ok = Form.findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "Ok");
  EXPECT_EQ(ok->geometry(), QRect(96, 248, 113, 25));
  EXPECT_TRUE(ok->isDefault());
}

TEST_F(HighScoresDialogTest, RefilledAtEveryShowingAndClosedByOk) {
  // The name holds a tag, an entity and a two-byte UTF-8 letter, so reading it as markup or as
  // Latin-1 would alter it. Index 0 is shown as rank 1 and index 9 as rank 10.
  Table[0] = {1234, 5, "Zo\xC3\xAB <b>&amp;</b> & \"="};
  Table[9] = {-3, 0, ""};
  WhenModalShows([](QWidget& modal) {
    EXPECT_EQ(Cell(modal, "Score1")->text(), "1234 ");
    EXPECT_EQ(Cell(modal, "Round1")->text(), "5");
    EXPECT_EQ(Cell(modal, "Name1")->text(), QString::fromUtf8("Zo\xC3\xAB <b>&amp;</b> & \"="));
    // text() returns the string as set even when a label draws it as rich text, so the format
    // needs its own check.
    EXPECT_EQ(Cell(modal, "Name1")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Cell(modal, "Score2")->text(), "0 ");
    EXPECT_EQ(Cell(modal, "Round2")->text(), "0");
    EXPECT_EQ(Cell(modal, "Name2")->text(), "");
    EXPECT_EQ(Cell(modal, "Score10")->text(), "-3 ");
    modal.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  });
  EXPECT_EQ(Form.exec(), QDialog::Accepted);

  // The table changed between two showings: the second shows the new rows.
  Table[1] = Table[0];
  Table[0] = {99999, 12, "Ann"};
  WhenModalShows([](QWidget& modal) {
    EXPECT_EQ(Cell(modal, "Score1")->text(), "99999 ");
    EXPECT_EQ(Cell(modal, "Name1")->text(), "Ann");
    EXPECT_EQ(Cell(modal, "Score2")->text(), "1234 ");
    // Enter presses "Ok"; Escape does nothing (the dialog has no Cancel).
    PressKey(modal, Qt::Key_Escape);
    EXPECT_TRUE(modal.isVisible());
    // Sent to the dialog itself rather than the button, so it is the default button that answers.
    PressKey(modal, Qt::Key_Return);
  });
  EXPECT_EQ(Form.exec(), QDialog::Accepted);
}

TEST_F(HighScoresDialogTest, ScoreDigitsSitRightWithTheBlankBeforeTheEdge) {
  Table[0] = {1234, 1, "x"};
  Form.show();
  QLabel* score = Cell(Form, "Score1");
  ASSERT_NE(score, nullptr);
  const TInk shown = InkOf(*score);
  ASSERT_GE(shown.Left, 0) << "no navy digits in the score cell";
  // Without the blank the digits would touch the edge; the blank is the gap.
  score->setText("1234");
  const TInk bare = InkOf(*score);
  Form.hide();
  // Inside the frame lie columns 1 to 62 of the 64. Digits at 30 to 58 would leave 29 empty
  // columns on the left and 62 - 58 = 4 on the right, and 29 > 12 passes. Centred digits would
  // have nearly equal gaps and fail.
  const int leftGap = shown.Left - 1;
  const int rightGap = 64 - 2 - shown.Right;
  SCOPED_TRACE("digits at " + std::to_string(shown.Left) + ".." + std::to_string(shown.Right) +
               ", without the blank at " + std::to_string(bare.Left) + ".." +
               std::to_string(bare.Right));
  EXPECT_GT(leftGap, 3 * rightGap) << "not right-aligned";
  // Only the trailing blank differs between the two renderings, so the shift of the last ink
  // column is the room it makes.
  EXPECT_GE(bare.Right - shown.Right, 2) << "the trailing blank does not keep the digits off the edge";
}

class NamePromptTest : public ::testing::Test {
 protected:
  THighScoreTable Table;
  THSForm Form{Table};
  QWidget Parent;
};

QInputDialog& Prompt(QWidget& modal) {
  auto* prompt = qobject_cast<QInputDialog*>(&modal);
  EXPECT_NE(prompt, nullptr);
  return *prompt;
}

TEST_F(NamePromptTest, AsksWithTheCarriedNameSelectedAndGivesBackTheTypedOne) {
  WhenModalShows([](QWidget& modal) {
    QInputDialog& prompt = Prompt(modal);
    EXPECT_EQ(prompt.windowTitle(), "High Score!");
    EXPECT_EQ(prompt.labelText(), "Player 2, enter your name:");
    auto* edit = prompt.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Ann");
    EXPECT_EQ(edit->selectedText(), "Ann");  // typing replaces it
    EXPECT_EQ(edit->maxLength(), 255);
    auto* buttons = prompt.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isDefault());
    EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    // Quotes, an equals sign and a non-ASCII letter must come back unchanged as UTF-8.
    edit->setText(QString::fromUtf8("Bj\xC3\xB6rk \"=\""));
    PressKey(*edit, Qt::Key_Return);
  });
  EXPECT_EQ(AskHighScoreName(&Parent, 2, "Ann"), std::optional<std::string>("Bj\xC3\xB6rk \"=\""));
}

TEST_F(NamePromptTest, EscapeCancels) {
  WhenModalShows([](QWidget& modal) {
    // Text is entered first, so the empty optional shows that cancelling discards it and is not
    // the same as an empty name.
    Prompt(modal).findChild<QLineEdit*>()->setText("Typed");
    PressKey(*Prompt(modal).findChild<QLineEdit*>(), Qt::Key_Escape);
  });
  EXPECT_EQ(AskHighScoreName(&Parent, 1, ""), std::nullopt);
}

TEST_F(NamePromptTest, TakesUpTo255Characters) {
  WhenModalShows([](QWidget& modal) {
    EXPECT_EQ(Prompt(modal).labelText(), "Player 1, enter your name:");
    auto* edit = Prompt(modal).findChild<QLineEdit*>();
    // The line edit cuts the 300 characters to its maximum length, so 255 come back.
    edit->setText(QString(300, u'n'));
    PressKey(*edit, Qt::Key_Return);
  });
  EXPECT_EQ(AskHighScoreName(&Parent, 1, ""), std::string(255, 'n'));
}

// Whether the window is closing is the program's to tell (the window tests
// close it at the prompt); the table after the prompt is the form, modal.
TEST_F(NamePromptTest, ShowsTheTableModally) {
  Table[0] = {10, 1, "Ann"};
  bool shown = false;
  WhenModalShows([&](QWidget& modal) {
    // Comparing addresses proves that the modal window is this very form. Capturing shown by
    // reference works because exec() runs the check before the test returns.
    shown = &modal == &Form;
    EXPECT_EQ(Cell(modal, "Name1")->text(), "Ann");
    Form.accept();
  });
  Form.exec();
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace pebblon

// Google Test takes its own flags out of argv before Qt sees the rest.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt picks its platform plugin while the application object is built, so the variable must be
  // set before that. A value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Text is drawn with the substitute, while family() still returns the requested name that the
  // font check expects.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  return RUN_ALL_TESTS();
}
