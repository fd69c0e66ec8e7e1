// main_window_test.cpp -- the main window's sizes, caption and closing without a program.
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
  Form.ShowNormal();
  EXPECT_FALSE(Form.Maximized());
  GetWindowRect(Form.Handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 400);
}

TEST_F(MainWindowTest, CloseWithoutProgramEndsTheLoopAndHides) {
  Form.ShowWindow(false);
  SendMessageW(Form.Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Ended, 1);
  EXPECT_FALSE(IsWindowVisible(Form.Handle()));
}

}  // namespace
}  // namespace pebblon
