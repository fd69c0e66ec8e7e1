// window_test.cpp -- TForm1 offscreen: menu, status bar, window size, closing, help, games run from the menu.
#include "engine.h"
#include "game_pictures.h"
#include "help_viewer.h"
#include "joysticks.h"
#include "key_state.h"
#include "main_window.h"
#include "message_pump.h"
#include "playfield_renderer.h"
#include "platform_services.h"
#include "qt_glyphs.h"
#include "sound_effects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace pebblon {
namespace {

// Exercises the main window and the help viewer without a user: menu actions are triggered in
// code, and timers queued beforehand act while a handler blocks. The fixture deletes the settings
// store and builds a new window before each of its tests, so they begin with default settings.
// Tests that need another store or a sound output drop the window, change the surroundings and
// build it again. Starting a game returns when the game is over, so the steps meant to happen
// during it must be scheduled before the start item is triggered. Results are read from widgets,
// from the program's settings and from the INI file on disk.
QString StoreFile() {
  // Qt takes this location from XDG_CONFIG_HOME, which the test environment points at a temporary
  // folder: with /tmp/x there, the result is /tmp/x/Quillfen/Pebblon.conf. Deleting or overwriting
  // the file therefore leaves the user's own settings alone.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Quillfen/Pebblon.conf";
}

class TForm1Test : public ::testing::Test {
 protected:
  // Some tests call this a second time to rebuild the window after changing Platform; they reset
  // Form first. The store goes before the window is made, so that the new window finds none. It is
  // no error if there was no file to remove.
  void SetUp() override {
    QFile::remove(StoreFile());
    MakeForm();
  }

  // The main window, created on whatever store there is now.
  void MakeForm() {
    std::string error;
    // A failed load leaves MakeForm at the assertion with Form unset. When that happens within
    // SetUp, GoogleTest skips the test body, so no test runs on a null Form.
    std::optional<TGamePictures> pictures = LoadGamePictures(&error);
    ASSERT_TRUE(pictures) << error;
    // The new window is complete before the assignment would destroy an old one. Callers that
    // rebuild it reset Form first, so that two windows never share Platform.
    Form = std::make_unique<TForm1>(
        Platform,
        std::make_unique<TPlayfieldRenderer>(std::move(pictures->Playfield),
                                             std::move(pictures->Strips), std::make_unique<TQtGlyphs>()),
        PEBBLON_HELP_SOURCE);
    // The connection ends with the window. The count belongs to the fixture and is not set back
    // when a window is rebuilt.
    QObject::connect(Form.get(), &TForm1::CloseQueried, [this] { ++CloseQueries; });
  }

  // Destroys the window while Platform and the counters its handler uses are still alive, rather
  // than leaving that to the order of member destruction.
  void TearDown() override { Form.reset(); }

  // Runs `step` `ms` milliseconds from now, from inside whatever loop is
  // running. Precise: coarse timers may swap steps 100 ms apart.
  void At(int ms, std::function<void()> step) {
    // Form is the timer's context, so a step still waiting when the window is destroyed is
    // dropped. Steps may capture the test's locals by reference, because the test function is
    // still on the stack while the game's loop runs them. The time counts from this call, not from
    // the start of the game.
    QTimer::singleShot(ms, Qt::PreciseTimer, Form.get(), std::move(step));
  }

  // Hands every modal window that opens from now on to answer (which must
  // close it) and notes its title in Modals.
  void AnswerModals(std::function<void(QWidget&)> answer) {
    // Owned by the window, so the watching stops when Form is reset.
    auto* watch = new QTimer(Form.get());
    QObject::connect(watch, &QTimer::timeout, [this, answer] {
      QWidget* modal = QApplication::activeModalWidget();
      // A modal window can be active before it is on screen; it is left for a later tick, so
      // answer meets a shown window.
      if (modal == nullptr || !modal->isVisible()) return;
      // Noted before answer runs, so answer can tell from Modals.size() which window it has: the
      // first one sees 1. A window that answer left open would be noted again 10 ms later.
      Modals.push_back(modal->windowTitle().toStdString());
      answer(*modal);
    });
    watch->start(10);
  }
  std::vector<std::string> Modals;

  // Handling one event can post others, such as a layout request after a resize, so the queue is
  // worked through several times. It doesn't wait for timers to fall due; steps at a set time
  // belong in At.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // The height depends on style and font, so expected window heights add it to the fixed 483
  // pixels of playfield and status bar.
  int MenuBarHeight() const { return Form->menuBar()->height(); }

  // Members are built from here downwards and destroyed in reverse: Platform is made from the
  // three objects above it, and Form is made with Platform. Keep that order when adding members.
  TMessagePump Pump;
  TKeyState Keys;
  TJoysticks Joysticks;
  TPlatformServices Platform{Pump, Keys, Joysticks};
  std::unique_ptr<TForm1> Form;
  int CloseQueries = 0;
};

// Works for the menu bar as well as for a menu, since both are widgets with actions. The
// ampersands stay in the text and a separator becomes "-", so a comparison also covers the access
// keys and the place of the line.
std::vector<QString> Captions(const QWidget* menu) {
  std::vector<QString> captions;
  for (const QAction* action : menu->actions())
    captions.push_back(action->isSeparator() ? QString("-") : action->text());
  return captions;
}

// Whole lists are compared, so a missing, added or swapped item fails as well as a changed
// caption.
TEST_F(TForm1Test, MenusHoldEveryItemInOrder) {
  EXPECT_EQ(Captions(Form->menuBar()), (std::vector<QString>{"&Game", "&Options", "&Help"}));
  EXPECT_EQ(Captions(Form->Game1),
            (std::vector<QString>{"&1-Player start", "&2-Player start", "&Pause", "&Quit game",
                                  "&High scores...", "-", "E&xit"}));
  EXPECT_EQ(Captions(Form->Options1),
            (std::vector<QString>{"&Keyboard...", "&Joystick...", "&Sound...",
                                  "&Default window size"}));
  EXPECT_EQ(Captions(Form->Help1), (std::vector<QString>{"&Contents", "&About..."}));
}

TEST_F(TForm1Test, ItemsHaveTheirShortcutsAndStartUpStates) {
  struct TItem {
    const char* Name;
    QKeySequence Shortcut;
    bool Enabled;
    bool Checkable;
  };
  // The items are looked up by object name, so renaming an action breaks this table. An empty key
  // sequence stands for no shortcut.
  const TItem items[] = {
      {"N1Playerstart1", QKeySequence(Qt::Key_F2), true, false},
      {"N2Playerstart1", QKeySequence(Qt::Key_F3), true, false},
      {"Pause1", QKeySequence(Qt::Key_F4), false, true},
      {"Quitgame1", QKeySequence(Qt::CTRL | Qt::Key_Q), false, false},
      {"Highscores1", QKeySequence(), true, false},
      {"Exit1", QKeySequence(), true, false},
      {"Keyboard1", QKeySequence(), true, false},
      {"Joystick1", QKeySequence(), true, false},
      {"Sound1", QKeySequence(), true, false},
      {"Defaultwindowsize1", QKeySequence(), true, false},
      {"Contents1", QKeySequence(Qt::Key_F1), true, false},
      {"About1", QKeySequence(), true, false},
  };
  for (const TItem& item : items) {
    SCOPED_TRACE(item.Name);
    const QAction* action = Form->findChild<QAction*>(item.Name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), item.Shortcut);
    EXPECT_EQ(action->isEnabled(), item.Enabled);
    EXPECT_EQ(action->isCheckable(), item.Checkable);
    EXPECT_FALSE(action->isChecked());
  }
}

// As on a desktop, a checked "Pause" shows a check mark and an unchecked
// one nothing at all: its check column looks like that of a plain item.
TEST_F(TForm1Test, PauseShowsACheckMarkOnlyWhenChecked) {
  QMenu& menu = *Form->Game1;
  // Gives the menu its layout without opening it; the item rectangles are needed for the crop
  // below.
  menu.adjustSize();
  // Cuts a square from the item's left end, one pixel inside its edges: an item 24 high at (0, 0)
  // gives the 22 by 22 pixels from (1, 1).
  const auto checkColumn = [&menu](QAction* item) {
    const QRect place = menu.actionGeometry(item);
    return menu.grab().toImage().copy(QRect(place.left() + 1, place.top() + 1,
                                            place.height() - 2, place.height() - 2));
  };
  // Both items are greyed, so that a difference between the two squares cannot come from one being
  // enabled and the other not.
  Form->N1Playerstart1->setEnabled(false);
  Form->Pause1->setEnabled(false);
  const QImage plain = checkColumn(Form->N1Playerstart1);
  EXPECT_EQ(checkColumn(Form->Pause1), plain);
  Form->Pause1->setChecked(true);
  EXPECT_NE(checkColumn(Form->Pause1), plain);
}

TEST_F(TForm1Test, DesignedSizeShowsThePlayfieldOneToOne) {
  Form->show();
  Settle();
  EXPECT_EQ(Form->windowTitle(), "Pebblon " PEBBLON_VERSION);
  EXPECT_EQ(Form->iBackGround->size(), QSize(750, 450));
  // The status bar lies directly under the 450 pixel playfield and is 33 high, which makes the 483
  // in the window height below.
  EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 450, 750, 33));
  EXPECT_EQ(Form->size(), QSize(750, 483 + MenuBarHeight()));
}

TEST_F(TForm1Test, StatusPanelsHaveTheirPlacesFontsColoursAndCaptions) {
  Form->show();
  Settle();
  struct TPanel {
    const QLabel* Panel;
    int Left;
    int Width;
    int PixelSize;
    bool Bold;
    QColor Colour;
    const char* Caption;
  };
  const QColor navy(0, 0, 128), purple(128, 0, 128), maroon(128, 0, 0);
  // The places join without gaps: 1 + 104 = 105, + 112 = 217, + 316 = 533, + 112 = 645, + 104 =
  // 749, which leaves one pixel at each end of the 750. A changed width therefore moves the panels
  // to its right.
  const TPanel panels[] = {
      {Form->P1Panel, 1, 104, 15, true, navy, "Player 1"},
      {Form->P1Score, 105, 112, 23, false, purple, "0"},
      {Form->ShipPanel, 217, 316, 33, false, maroon, "^^^"},
      {Form->P2Score, 533, 112, 23, false, purple, "0"},
      {Form->P2Panel, 645, 104, 15, true, navy, "Player 2"},
  };
  for (const TPanel& p : panels) {
    SCOPED_TRACE(p.Caption);
    EXPECT_EQ(p.Panel->geometry(), QRect(p.Left, 1, p.Width, 31));
    EXPECT_EQ(p.Panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(p.Panel->alignment(), Qt::AlignCenter);
    // The face actually drawn: OCR-A's bold is a family of its own.
    const QFontInfo face(p.Panel->font());
    EXPECT_EQ(face.family(), p.Bold ? "OCRABold" : "OCRA");
    EXPECT_EQ(face.pixelSize(), p.PixelSize);
    EXPECT_EQ(face.bold(), p.Bold);
    EXPECT_EQ(p.Panel->palette().color(QPalette::WindowText), p.Colour);
    EXPECT_EQ(p.Panel->text(), p.Caption);
  }
  // The outer panels keep their widths; the ship panel takes what is left.
  Form->resize(1000, Form->height());
  Settle();
  EXPECT_EQ(Form->P1Panel->width(), 104);
  EXPECT_EQ(Form->P2Score->width(), 112);
  // The border takes 2 pixels and the four outer panels 2 * 216 = 432, so 566 of the 1000 remain.
  EXPECT_EQ(Form->ShipPanel->width(), 1000 - 2 - 2 * (104 + 112));
  EXPECT_EQ(Form->Panel1->height(), 33);
}

TEST_F(TForm1Test, ShowPlayerStatusMarksTheCurrentPlayer) {
  const QColor navy(0, 0, 128), purple(128, 0, 128), gray(128, 128, 128);
  struct TCase {
    int32_t Player;
    int32_t SpareLives;
    const char* Ships;
  };
  // Each spare life is one "^". The two cases with 0 show that an empty ship panel still marks the
  // right player.
  for (const TCase& c : {TCase{1, 2, "^^"}, TCase{2, 1, "^"}, TCase{1, 0, ""}, TCase{2, 0, ""}}) {
    // Puts both values in one number for the failure message: player 2 with 1 spare life reads 21.
    SCOPED_TRACE(c.Player * 10 + c.SpareLives);
    Form->Program().ShowPlayerStatus(c.Player, c.SpareLives);
    const bool first = c.Player == 1;
    EXPECT_EQ(Form->ShipPanel->text(), c.Ships);
    EXPECT_EQ(Form->P1Panel->palette().color(QPalette::WindowText), first ? navy : gray);
    EXPECT_EQ(Form->P1Score->palette().color(QPalette::WindowText), first ? purple : gray);
    EXPECT_EQ(Form->P2Panel->palette().color(QPalette::WindowText), first ? gray : navy);
    EXPECT_EQ(Form->P2Score->palette().color(QPalette::WindowText), first ? gray : purple);
  }
  // Gives both players their colours back. The case before it left player 1 grey, so navy here
  // must come from this call.
  Form->Program().ShowPanelsNormal();
  EXPECT_EQ(Form->P1Panel->palette().color(QPalette::WindowText), navy);
  EXPECT_EQ(Form->P2Score->palette().color(QPalette::WindowText), purple);
  EXPECT_EQ(Form->ShipPanel->text(), "");  // keeps its last caption
}

TEST_F(TForm1Test, DefaultWindowSizeGoesBackToOneToOne) {
  Form->show();
  Form->resize(900, 700);
  Settle();
  // The resize is recorded in the settings once its event has been handled, without waiting for
  // the window to close.
  EXPECT_EQ(Form->Program().Settings().Window.SavedWidth, 900);
  EXPECT_EQ(Form->Program().Settings().Window.SavedHeight, 700);
  Form->Defaultwindowsize1->trigger();
  Settle();
  EXPECT_EQ(Form->iBackGround->size(), QSize(750, 450));
  EXPECT_EQ(Form->Program().Settings().Window.SavedWidth, 750);
  // The recorded height is that of the whole window, so the menu bar counts: 450 + 33 plus its own
  // height.
  EXPECT_EQ(Form->Program().Settings().Window.SavedHeight, 483 + MenuBarHeight());
}

TEST_F(TForm1Test, MaximisedSizesAreNotRecordedAndTheStateIsStored) {
  Form->show();
  // Sets a normal size to be remembered. After maximising, the record must still say 800 by 600,
  // so that a later start can return to it.
  Form->resize(800, 600);
  Settle();
  Form->showMaximized();
  Settle();
  ASSERT_TRUE(Form->isMaximized());
  // Makes sure maximising really changed the size; otherwise the two checks below would pass even
  // if maximised sizes were recorded.
  ASSERT_NE(Form->size(), QSize(800, 600));
  EXPECT_EQ(Form->Program().Settings().Window.SavedWidth, 800);
  EXPECT_EQ(Form->Program().Settings().Window.SavedHeight, 600);
  Form->close();
  const QSettings stored(StoreFile(), QSettings::IniFormat);
  EXPECT_EQ(stored.value("FormWidth").toString(), "800");
  EXPECT_EQ(stored.value("FormHeight").toString(), "600");
  EXPECT_EQ(stored.value("FormMaximized").toString(), "1");
}

TEST_F(TForm1Test, ClosingRunsTheCloseQueryOnceAndSavesTheSettings) {
  Form->show();
  // Opens the help first, so that the check after closing shows the help window going away
  // together with the main window.
  Form->Contents1->trigger();
  ASSERT_TRUE(Form->HelpViewer().isVisible());
  Form->close();
  // The second close must not ask again: the count stays at 1.
  Form->close();
  EXPECT_EQ(CloseQueries, 1);
  EXPECT_TRUE(Form->Program().Engine().Closing());
  EXPECT_FALSE(Form->HelpViewer().isVisible());
  const QSettings stored(StoreFile(), QSettings::IniFormat);
  // The fire key was never touched here, so finding its default in the file shows that closing
  // writes more than the window's size.
  EXPECT_EQ(stored.value("FireKey").toString(), "17");
  EXPECT_EQ(stored.value("FormWidth").toString(), QString::number(Form->width()));
}

TEST_F(TForm1Test, ContentsOpensTheHelpAtItsTableOfContents) {
  Form->Contents1->trigger();
  const THelpViewer& help = Form->HelpViewer();
  EXPECT_TRUE(help.isVisible());
  // The fragment is the part of the address after "#", so this checks the place in the help, not
  // just the file.
  EXPECT_EQ(help.source().fragment(), "contents");
  const QString text = help.document()->toPlainText();
  for (const char* topic : {"How to play", "Controls", "Scoring", "Rounds and golden rocks",
                            "The bonus round", "Menus", "Settings"})
    EXPECT_TRUE(text.contains(topic)) << topic;
}

// The help is found beside the program (build folder) or in the installed
// layout's share/pebblon; a missing one names both places.
TEST(THelpViewerTest, HelpIsFoundBesideTheProgramThenInShare) {
  struct TCase {
    const char* Name;
    bool Beside;
    bool Installed;
    const char* Expected;  // folder the help is read from; empty: not found
  };
  const TCase cases[] = {
      {"build folder", true, false, "bin"},
      {"installed", false, true, "share/pebblon"},
      {"both: beside wins", true, true, "bin"},
      {"neither", false, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case, removed at the end of the pass, so that a help file from one
    // case cannot satisfy the next.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath("bin") && root.mkpath("share/pebblon"));
    // The heading names the folder it was written to, so the text on show tells which of two files
    // was read: "Help from bin" when both exist. The assertion inside leaves just this lambda.
    auto writeHelp = [&](const QString& folder) {
      QFile file(root.filePath(folder + "/pebblon.hlp"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QString("<h1 id=\"contents\">Help from %1</h1>").arg(folder).toUtf8());
    };
    if (c.Beside) writeHelp("bin");
    if (c.Installed) writeHelp("share/pebblon");
    // A folder of the help's name beside the program is not a help file.
    if (!c.Beside) {
      ASSERT_TRUE(root.mkpath("bin/pebblon.hlp"));
    }

    THelpViewer help(root.filePath("bin/pebblon.hlp"));
    help.ShowContents();
    const QString text = help.toPlainText();
    if (*c.Expected != '\0') {
      EXPECT_EQ(text.trimmed(), QString("Help from %1").arg(c.Expected));
      EXPECT_EQ(help.source().fragment(), "contents");
    } else {
      EXPECT_TRUE(text.contains("was not found")) << text.toStdString();
      // The notice has to name both places searched, in full.
      EXPECT_TRUE(text.contains(root.filePath("bin/pebblon.hlp"))) << text.toStdString();
      EXPECT_TRUE(text.contains(root.filePath("share/pebblon/pebblon.hlp"))) << text.toStdString();
    }
    help.close();
  }
}

// A whole game runs inside the start item's handler; these steps happen in
// its frame waits. The turn banner takes the first 2 s.
TEST_F(TForm1Test, PauseAndQuitFromTheMenuDuringAGame) {
  Form->show();
  bool pausedSeen = false;
  bool startDisabledSeen = false;
  // Scheduled past the 2 s banner, so the game proper is running. The steps note what they see and
  // the checks follow after the game, when the items have changed back.
  At(2300, [&] {
    startDisabledSeen = !Form->N1Playerstart1->isEnabled() && !Form->N2Playerstart1->isEnabled();
    Form->Pause1->trigger();
  });
  At(2500, [&] {
    // The item and the engine must agree that the game is paused; 200 ms give the engine frames in
    // which to take up the change.
    pausedSeen = Form->Pause1->isChecked() && Form->Program().Engine().MenuState().PauseChecked;
    // Also shows that a paused game can be quit. Without this step the start item's handler would
    // not return.
    Form->Quitgame1->trigger();
  });
  Form->N1Playerstart1->trigger();  // returns when the game is over
  EXPECT_TRUE(startDisabledSeen);
  EXPECT_TRUE(pausedSeen);
  EXPECT_TRUE(Form->N1Playerstart1->isEnabled());
  EXPECT_FALSE(Form->Pause1->isEnabled());
  EXPECT_FALSE(Form->Pause1->isChecked());
  EXPECT_FALSE(Form->Quitgame1->isEnabled());
  EXPECT_EQ(Form->windowTitle(), "Pebblon " PEBBLON_VERSION);
  EXPECT_EQ(CloseQueries, 0);
}

TEST_F(TForm1Test, LosingTheFocusPausesAndRegainingItDoesNotResume) {
  Form->show();
  bool pausedByDeactivation = false;
  bool stillPaused = false;
  // Emitting the signal stands in for a real change of focus, so the test needs no second program
  // or window manager.
  At(2300, [&] { emit qApp->applicationStateChanged(Qt::ApplicationInactive); });
  At(2400, [&] {
    pausedByDeactivation = Form->Pause1->isChecked();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
  });
  // Another 100 ms with the application active again: the pause must outlast them, and ends here
  // with the game.
  At(2500, [&] {
    stillPaused = Form->Pause1->isChecked();
    Form->Quitgame1->trigger();
  });
  Form->N1Playerstart1->trigger();
  EXPECT_TRUE(pausedByDeactivation);
  EXPECT_TRUE(stillPaused);
}

// The help is a window of its own: opening it during a game takes the focus
// and holds the game as losing the focus to another program does.
TEST_F(TForm1Test, OpeningTheHelpDuringAGamePausesIt) {
  Form->show();
  // The main window must hold the focus beforehand, or opening the help would take nothing away
  // from it.
  Form->activateWindow();
  Settle();
  bool pausedByHelp = false;
  At(2300, [&] { Form->Contents1->trigger(); });
  At(2600, [&] {
    // Both parts are needed: a pause while the help is not the active window would have some other
    // cause.
    pausedByHelp = Form->HelpViewer().isActiveWindow() && Form->Pause1->isChecked();
    Form->Quitgame1->trigger();
  });
  Form->N1Playerstart1->trigger();
  EXPECT_TRUE(pausedByHelp);
  Form->HelpViewer().close();
}

// A modal dialog holds the game by itself; the game goes on when it closes.
TEST_F(TForm1Test, AModalDialogDuringAGameDoesNotPauseIt) {
  Form->show();
  Form->activateWindow();
  Settle();
  // Starts as true so that the test also fails if the dialog's step never runs.
  bool pausedUnderDialog = true;
  At(2300, [&] {
    QDialog dialog(Form.get());
    QTimer::singleShot(300, Qt::PreciseTimer, &dialog, [&] {
      // False needs both an active dialog, which proves the focus did move, and an unchecked
      // "Pause".
      pausedUnderDialog = !dialog.isActiveWindow() || Form->Pause1->isChecked();
      dialog.accept();
    });
    // This loop runs inside the game's own wait, so the game stands still until the dialog closes
    // at about 2600 ms. The quit at 2800 ms then reaches a game that goes on.
    dialog.exec();
  });
  At(2800, [&] { Form->Quitgame1->trigger(); });
  Form->N1Playerstart1->trigger();
  EXPECT_FALSE(pausedUnderDialog);
}

// What "&Sound..." shows, in order: each modal window's title (and a
// message box's text), closed as soon as it is seen.
std::vector<QString> ModalsOfSoundCommand(TForm1& form) {
  std::vector<QString> seen;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // A QMessageBox is a QDialog too, so it must be tried first; the other way round it would be
    // listed as a dialog without its text.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back("box: " + box->text());
      box->accept();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      seen.push_back("dialog: " + dialog->windowTitle());
      dialog->accept();
    }
  });
  // The timer is local and ends with the function, but sound1's handler blocks in its modal loops,
  // so it ticks throughout.
  watch.start(20);
  QTimer::singleShot(5000, [] {  // a stuck window fails the test, not hangs it
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  form.Sound1->trigger();
  return seen;
}

TEST_F(TForm1Test, SoundCommandWithoutOutputShowsTheNoticeFirst) {
  EXPECT_EQ(ModalsOfSoundCommand(*Form),
            (std::vector<QString>{"box: No wave output devices available",
                                  "dialog: Sound Effects"}));
}

TEST_F(TForm1Test, SoundCommandWithAnOutputShowsTheDialogOnly) {
  // Must be set before the sound output is opened, as SDL reads it then. The dummy driver needs no
  // audio hardware.
  qputenv("SDL_AUDIODRIVER", "dummy");
  // SetUp has already built a window without sound. It goes before Platform changes, so that the
  // new one sees the flag from its construction on.
  Form.reset();
  Platform.SoundAvailable = true;
  SetUp();
  EXPECT_EQ(ModalsOfSoundCommand(*Form), (std::vector<QString>{"dialog: Sound Effects"}));
}

TEST_F(TForm1Test, TheMixerPlaysOnlyWhileTheApplicationIsActive) {
  qputenv("SDL_AUDIODRIVER", "dummy");
  Form.reset();
  Platform.SoundAvailable = true;
  SetUp();
  EXPECT_FALSE(Form->Program().SoundEffects().Activated());  // created deactivated
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(Form->Program().SoundEffects().Activated());
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(Form->Program().SoundEffects().Activated());
}

// What the first frame need not wait for starts once it is painted: the
// joysticks, and the sound output (here one that cannot open, which the
// sound rules then see).
TEST_F(TForm1Test, JoysticksAndSoundOutputStartOnceTheWindowIsPainted) {
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  Form.reset();
  Platform.SoundAvailable = true;
  SetUp();
  // Handles pending events with the window still hidden: that alone must not start the joysticks
  // or settle the sound output.
  Settle();
  EXPECT_FALSE(Platform.Joysticks.Available());
  EXPECT_TRUE(Form->Program().SoundEffects().SoundAvailable());  // as while it opens
  Form->show();
  QElapsedTimer waited;
  waited.start();
  // Both start at their own pace, so this ends as soon as both are seen and gives up after 10 s.
  // The checks after the loop then tell which one was missing.
  while (waited.elapsed() < 10000 &&
         !(Platform.Joysticks.Available() && !Form->Program().SoundEffects().SoundAvailable()))
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(Platform.Joysticks.Available());
  EXPECT_FALSE(Form->Program().SoundEffects().SoundAvailable());
}

TEST_F(TForm1Test, LosingTheFocusWithoutAGamePausesNothing) {
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(Form->Pause1->isChecked());
  EXPECT_FALSE(Form->Pause1->isEnabled());
}

TEST_F(TForm1Test, ClosingDuringAGameSavesAtOnceAndUnwindsTheGame) {
  Form->show();
  QElapsedTimer sinceClose;
  bool savedBeforeUnwind = false;
  At(2400, [&] {
    Form->close();
    // Started after close() has returned, so the limit of 200 ms below covers the unwinding of the
    // game and not the saving.
    sinceClose.start();
    // SetUp deleted the store, so a file here comes from this close. The engine still reports a
    // running game, which shows the save did not wait for its end.
    savedBeforeUnwind = QFile::exists(StoreFile()) && Form->Program().Engine().GameRunning();
  });
  Form->N1Playerstart1->trigger();
  EXPECT_LT(sinceClose.elapsed(), 200);
  EXPECT_TRUE(savedBeforeUnwind);
  EXPECT_EQ(CloseQueries, 1);
  EXPECT_TRUE(Form->Program().Engine().Closing());
  EXPECT_FALSE(Form->Program().Engine().GameRunning());
}

TEST_F(TForm1Test, AGameEndedWithPointsAsksTheNameThenShowsTheTable) {
  Form->show();
  At(2300, [&] {
    // Scores are indexed by player number, from 1. Quitting right away keeps the game in round 1,
    // as the entry below expects.
    Form->Program().Engine().World().Score[1] = 50;
    Form->Quitgame1->trigger();
  });
  QString nameShown;
  // Two windows come one after the other: the name prompt, which gets "Ann", then the table, whose
  // first name cell is read before it is closed.
  AnswerModals([&](QWidget& modal) {
    if (auto* prompt = qobject_cast<QInputDialog*>(&modal)) {
      prompt->setTextValue("Ann");
      prompt->accept();
    } else {
      if (auto* cell = modal.findChild<QLabel*>("Name1")) nameShown = cell->text();
      static_cast<QDialog&>(modal).accept();
    }
  });
  Form->N1Playerstart1->trigger();
  EXPECT_EQ(Modals, (std::vector<std::string>{"High Score!", "High Scores"}));
  EXPECT_EQ(nameShown, "Ann");
  EXPECT_EQ(Form->Program().Settings().HighScores[0], (THighScoreEntry{50, 1, "Ann"}));
  EXPECT_TRUE(Form->N1Playerstart1->isEnabled());
}

TEST_F(TForm1Test, ClosingAtTheNamePromptStoresNothingAndAsksNoMore) {
  Form->show();
  // Two players who would both place: the close at player 1's prompt must
  // leave out player 2's prompt and every table.
  At(2300, [&] {
    Form->Program().Engine().World().Score[1] = 50;
    Form->Program().Engine().World().Score[2] = 40;
    Form->Quitgame1->trigger();
  });
  // The close rejects the prompt; anything shown after it is noted and sent away.
  AnswerModals([&](QWidget& modal) {
    // The title is noted before this runs, so size 1 means player 1's prompt is the one open.
    if (Modals.size() == 1)
      Form->close();
    else
      static_cast<QDialog&>(modal).reject();
  });
  QElapsedTimer game;
  game.start();
  Form->N2Playerstart1->trigger();
  // The quit comes after 2300 ms, which leaves 1.7 s for the prompt and the unwinding.
  EXPECT_LT(game.elapsed(), 4000);
  EXPECT_EQ(Modals, (std::vector<std::string>{"High Score!"}));
  EXPECT_EQ(Form->Program().Settings().HighScores, THighScoreTable{});
  EXPECT_EQ(CloseQueries, 1);
  QSettings stored(StoreFile(), QSettings::IniFormat);
  // The file must hold the empty table as well, not just the settings in memory.
  EXPECT_EQ(stored.value("Score1").toString(), "0");
  EXPECT_EQ(stored.value("Name1").toString(), "");
}

TEST_F(TForm1Test, ExitDuringAGameClosesTheWindowOnce) {
  Form->show();
  At(2300, [&] { Form->Exit1->trigger(); });
  Form->N1Playerstart1->trigger();
  EXPECT_EQ(CloseQueries, 1);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(Form->Program().Engine().GameRunning());
}

// The volume the store holds (held to 0..100) is the game's from the start;
// a first start has 70. The stored texts differ in length: the store's file
// reader keeps what it read of a file whose time and size are the same.
TEST_F(TForm1Test, TheStoredVolumeIsAppliedAtTheStart) {
  EXPECT_EQ(Form->Program().SoundEffects().AppliedVolume(), 70);
  // One value within the range and one beyond each end: 150 is held to 100 and -3 to 0.
  for (const auto& [stored, applied] : {std::pair{"5", 5}, {"150", 100}, {"-3", 0}}) {
    Form.reset();
    // SetUp removes the file but makes no folder, so it may not exist yet; mkpath also succeeds if
    // it does.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(StoreFile()).absolutePath()));
    {
      // The inner scope closes the file, so its text is on disk before the window reads it.
      QFile file(StoreFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray("[General]\nSoundVolume=") + stored + "\n");
    }
    // Not SetUp, which would delete the file just written.
    MakeForm();
    EXPECT_EQ(Form->Program().Settings().Sound.SoundVolume, applied) << stored;
    EXPECT_EQ(Form->Program().SoundEffects().AppliedVolume(), applied) << stored;
  }
}

}  // namespace
}  // namespace pebblon
