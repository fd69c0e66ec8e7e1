// main_window_test.cpp -- the main window's sizes, caption and closing without a program.
#include "app_window.h"
#include "main_window.h"
#include "program.h"
#include "win_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pebblon {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest()
      : Field(PlayfieldWidth, PlayfieldHeight, std::make_shared<TPalette>()),
        Form(GetModuleHandleW(nullptr), nullptr, nullptr, nullptr, Field, TStatusPanels{}, [this] { ++Ended; }) {}

  Picture Field;
  int Ended = 0;
  TMainWindow Form;
};

TEST_F(MainWindowTest, OuterSizeGivesTheClientAreaAsked) {
  ASSERT_NE(Form.Handle(), nullptr);
  const TWindowSize client{PlayfieldWidth, PlayfieldHeight + StatusBarHeight};
  const TWindowSize outer = Form.OuterSize(client);
  EXPECT_GT(outer.Width, client.Width);
  EXPECT_GT(outer.Height, client.Height + 10);  // a frame, a caption and a menu bar
  Form.ResizeWindow(outer);
  RECT inside{};
  GetClientRect(Form.Handle(), &inside);
  EXPECT_EQ(inside.right, client.Width);
  EXPECT_EQ(inside.bottom, client.Height);
  const RECT field = Form.PlayfieldArea();
  const RECT bar = Form.StatusBarArea();
  EXPECT_EQ(field.bottom, PlayfieldHeight);
  EXPECT_EQ(bar.top, PlayfieldHeight);
  EXPECT_EQ(bar.bottom - bar.top, StatusBarHeight);
}

TEST_F(MainWindowTest, CaptionStartsAsMainCaptionAndFollowsSetCaption) {
  wchar_t text[64] = {};
  GetWindowTextW(Form.Handle(), text, 64);
  EXPECT_EQ(std::wstring(text), Utf16(MainCaption));
  Form.SetCaption(std::string(MainCaption) + " - Round 3");
  GetWindowTextW(Form.Handle(), text, 64);
  EXPECT_EQ(std::wstring(text), Utf16(MainCaption) + L" - Round 3");
}

TEST_F(MainWindowTest, ScreenAreaIsThePrimaryWorkArea) {
  const TWindowSize area = Form.ScreenArea();
  EXPECT_GT(area.Width, 0);
  EXPECT_GT(area.Height, 0);
  EXPECT_LE(area.Width, GetSystemMetrics(SM_CXVIRTUALSCREEN));
}

TEST_F(MainWindowTest, ShowWindowCentresAndMaximises) {
  Form.ResizeWindow({400, 300});
  Form.ShowWindow(false);
  EXPECT_TRUE(IsWindowVisible(Form.Handle()));
  EXPECT_FALSE(Form.Maximized());
  RECT outer{};
  GetWindowRect(Form.Handle(), &outer);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(Form.Handle(), MONITOR_DEFAULTTONEAREST), &info);
  const RECT& work = info.rcWork;
  EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
  ::ShowWindow(Form.Handle(), SW_MAXIMIZE);
  EXPECT_TRUE(Form.Maximized());
  // Minimised from there it still counts as maximised: it comes back so.
  ::ShowWindow(Form.Handle(), SW_MINIMIZE);
  EXPECT_TRUE(Form.Maximized());
  ::ShowWindow(Form.Handle(), SW_RESTORE);
  EXPECT_TRUE(Form.Maximized());
  Form.ShowNormal();
  EXPECT_FALSE(Form.Maximized());
  GetWindowRect(Form.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 400);
}

TEST_F(MainWindowTest, ChangedRectanglesRepaintOnlyWhereTheyAreShown) {
  // One and a half times the size (it fits the test's screen).
  Form.ResizeWindow(Form.OuterSize({PlayfieldWidth * 3 / 2, PlayfieldHeight * 3 / 2 + StatusBarHeight}));
  Form.ShowWindow(false);
  RECT client{};
  GetClientRect(Form.Handle(), &client);
  ASSERT_EQ(client.right, PlayfieldWidth * 3 / 2);
  UpdateWindow(Form.Handle());
  const TRect changed[] = {{100, 50, 27, 27}, {700, 400, 13, 13}};
  Form.ShowChanged(changed);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(Form.Handle(), &update, FALSE));
  // Both rectangles scaled (150, 75 to 1070, 620), a pixel or so to spare.
  EXPECT_LE(update.left, 150);
  EXPECT_GE(update.left, 145);
  EXPECT_LE(update.top, 75);
  EXPECT_GE(update.top, 70);
  EXPECT_GE(update.right, 1070);
  EXPECT_GE(update.bottom, 620);
  EXPECT_LE(update.bottom, PlayfieldHeight * 3 / 2);  // the status bar is left alone
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(Form.Handle(), region, FALSE);
  EXPECT_TRUE(PtInRegion(region, 170, 95));
  EXPECT_FALSE(PtInRegion(region, 600, 400));  // between the two: not repainted
  DeleteObject(region);
}

TEST_F(MainWindowTest, CloseWithoutProgramEndsTheLoopAndHides) {
  Form.ShowWindow(false);
  SendMessageW(Form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Ended, 1);
  EXPECT_FALSE(IsWindowVisible(Form.Handle()));
}

}  // namespace
}  // namespace pebblon

namespace pebblon {
namespace {

// Handles what the thread has queued (the application window posts its raise).
void Pump() {
  MSG message;
  for (int round = 0; round < 5; ++round) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
}

class ApplicationWindowTest : public ::testing::Test {
 protected:
  ApplicationWindowTest()
      : Application(CreateApplicationWindow(GetModuleHandleW(nullptr), nullptr, nullptr)),
        Field(PlayfieldWidth, PlayfieldHeight, std::make_shared<TPalette>()),
        Form(GetModuleHandleW(nullptr), Application, nullptr, nullptr, Field, TStatusPanels{}, [] {}) {
    SetRaisedWindow(Application, Form.Handle());
  }
  ~ApplicationWindowTest() override { DestroyWindow(Application); }

  HWND Application;
  Picture Field;
  TMainWindow Form;
};

TEST_F(ApplicationWindowTest, FoundByItsTitleHiddenAndOwningTheMainWindow) {
  ASSERT_NE(Application, nullptr);
  // How clearscores and a second start find a running game.
  EXPECT_EQ(FindWindowA(nullptr, "Pebblon"), Application);
  EXPECT_FALSE(IsWindowVisible(Application));
  EXPECT_EQ(GetWindow(Form.Handle(), GW_OWNER), Application);
  // The main window has the task bar's button, the application window none.
  EXPECT_TRUE(GetWindowLongPtrW(Form.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(GetWindowLongPtrW(Application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(ApplicationWindowTest, RestoringItRestoresTheMainWindowAndItStaysHidden) {
  Form.ShowWindow(false);
  ::ShowWindow(Form.Handle(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(Form.Handle()));
  // What a second start does to the application window it finds.
  ::ShowWindow(Application, SW_RESTORE);
  Pump();
  EXPECT_FALSE(IsWindowVisible(Application));
  EXPECT_FALSE(IsIconic(Form.Handle()));
  EXPECT_TRUE(IsWindowVisible(Form.Handle()));
}

TEST_F(ApplicationWindowTest, ClosingItClosesTheMainWindow) {
  Form.ShowWindow(false);
  SendMessageW(Application, WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(Form.Handle()));
  EXPECT_TRUE(IsWindow(Application));
}

}  // namespace
}  // namespace pebblon
