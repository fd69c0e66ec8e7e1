// program_window_test.cpp -- the main window with the program behind it: the
// stored size and state, resizing, "Default window size", menu commands and closing.
#include "main_menu.h"
#include "main_window.h"
#include "program.h"
#include "program_fakes.h"
#include "recording_screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace pebblon {
namespace {

using namespace test;

// Runs the real main window and the real program together, with fakes for dialogs, input and clock
// and a memory store for the settings. A test calls Start first, then resizes the window or sends
// it messages, and reads the outcome from the window, the program's settings, Log and Ended.
// Messages are sent, not posted, so their effects are in place when the call returns.
class ProgramWindowTest : public ::testing::Test {
 protected:
  // The program as WinMain builds it, with `stored` as the settings read.
  void Start(const TMemoryStore::TValues& stored = {}) {
    // The lambda keeps its own copy of stored, so the store can be made after the caller's values
    // are gone.
    Program = std::make_unique<TProgram>(TProgramParts{Form, Dialogs, Input, Clock, Screen,
                                                       [stored] { return std::make_unique<TMemoryStore>(stored); },
                                                       TMixerFactory()});
    // Attached before the two calls below, so messages caused by sizing and showing the window
    // already have a program to go to.
    Form.Attach(Program.get());
    Program->FormCreate();
    Program->ShowAsStored();
  }
  // Program is the last member and is destroyed first, while the window still exists. Detaching
  // beforehand keeps the window from holding a pointer to a destroyed program.
  ~ProgramWindowTest() override { Form.Attach(nullptr); }

  TWindowSize Outer() const {
    RECT r{};
    GetWindowRect(Form.Handle(), &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  TWindowSize Client() const {
    RECT r{};
    GetClientRect(Form.Handle(), &r);
    return {r.right, r.bottom};
  }
  // This is the message a menu pick sends. It does not pass through the menu, so Windows does not
  // hold back greyed items here.
  void Command(const char* item) { SendMessageW(Form.Handle(), WM_COMMAND, CommandId(item), 0); }

  TCallLog Log;
  TFakeDialogs Dialogs{Log};
  TFakeInput Input;
  TFakeClock Clock{Log};
  TRecordingScreen Screen;
  Picture Field{PlayfieldWidth, PlayfieldHeight, std::make_shared<TPalette>()};
  int Ended = 0;
  TMainWindow Form{GetModuleHandleW(nullptr), nullptr, nullptr, nullptr, Field, TStatusPanels{}, [this] { ++Ended; }};
  std::unique_ptr<TProgram> Program;
};

// The status bar takes its height from the client area, so it is added to the playfield's.
const TWindowSize OneToOneClient{PlayfieldWidth, PlayfieldHeight + StatusBarHeight};

TEST_F(ProgramWindowTest, FirstStartShowsThePlayfieldOneToOne) {
  Start();
  EXPECT_TRUE(IsWindowVisible(Form.Handle()));
  EXPECT_FALSE(Form.Maximized());
  EXPECT_EQ(Client(), OneToOneClient);
  // Saved sizes are outer ones, frame and caption included, not the client size.
  EXPECT_EQ(Program->Settings().Window.SavedWidth, Outer().Width);
  EXPECT_EQ(Program->Settings().Window.SavedHeight, Outer().Height);
}

TEST_F(ProgramWindowTest, StoredMaximisedOpensMaximisedAndRestoresToTheStoredSize) {
  Start({{"FormWidth", "600"}, {"FormHeight", "400"}, {"FormMaximized", "1"}});
  EXPECT_TRUE(Form.Maximized());
  // Leaving the maximised state brings out the stored 600 by 400, which must have been set beneath
  // it.
  Form.ShowNormal();
  EXPECT_FALSE(Form.Maximized());
  EXPECT_EQ(Outer(), (TWindowSize{600, 400}));
}

TEST_F(ProgramWindowTest, SizesWhileMaximisedAreNotRecorded) {
  Start();
  Form.ResizeWindow({900, 600});
  EXPECT_EQ(Program->Settings().Window.SavedWidth, 900);
  EXPECT_EQ(Program->Settings().Window.SavedHeight, 600);
  ::ShowWindow(Form.Handle(), SW_MAXIMIZE);
  ASSERT_TRUE(Form.Maximized());
  // Still the size from before maximising, so a later restore has something to return to.
  EXPECT_EQ(Program->Settings().Window.SavedWidth, 900);
  EXPECT_EQ(Program->Settings().Window.SavedHeight, 600);
}

TEST_F(ProgramWindowTest, DefaultWindowSizeLeavesMaximisedForTheOneToOneClient) {
  Start({{"FormWidth", "900"}, {"FormHeight", "700"}});
  ::ShowWindow(Form.Handle(), SW_MAXIMIZE);
  ASSERT_TRUE(Form.Maximized());
  Command("Defaultwindowsize1");
  EXPECT_FALSE(Form.Maximized());
  EXPECT_EQ(Client(), OneToOneClient);
  EXPECT_EQ(Program->Settings().Window.SavedWidth, Outer().Width);
}

TEST_F(ProgramWindowTest, MenuCommandsReachTheProgramUnlessGreyed) {
  Start();
  Command("About1");
  Command("Keyboard1");
  Command("Contents1");
  Command("Pause1");     // greyed: no game runs
  Command("Quitgame1");  // greyed
  // The whole log is compared, so a different order or an extra entry fails as well.
  EXPECT_EQ(Log, (TCallLog{"about", "keyboard settings", "help contents"}));
  EXPECT_EQ(Ended, 0);
}

TEST_F(ProgramWindowTest, ClosingSavesTheStateEndsTheLoopAndHides) {
  Start();
  ::ShowWindow(Form.Handle(), SW_MAXIMIZE);
  Command("Exit1");
  EXPECT_EQ(Ended, 1);
  EXPECT_FALSE(IsWindowVisible(Form.Handle()));
  // The flag must still tell of the maximised state after the window has been hidden.
  EXPECT_TRUE(Program->Settings().Window.FormMaximized);
  EXPECT_NE(std::find(Log.begin(), Log.end(), "close dialogs"), Log.end());
}

TEST_F(ProgramWindowTest, SessionEndRunsTheCloseStepsOnce) {
  Start();
  // FALSE means the session goes on, so no close step may run.
  SendMessageW(Form.Handle(), WM_ENDSESSION, FALSE, 0);  // the end was called off
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "close dialogs"), 0);
  // Windows may end the process once this message is handled, so the close steps cannot wait for a
  // later WM_CLOSE.
  SendMessageW(Form.Handle(), WM_ENDSESSION, TRUE, 0);
  SendMessageW(Form.Handle(), WM_CLOSE, 0, 0);  // and a close after it saves nothing twice
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "close dialogs"), 1);
  // Only the close steps are held to one run; the loop may be told to end more than once.
  EXPECT_GE(Ended, 1);
}

}  // namespace
}  // namespace pebblon
