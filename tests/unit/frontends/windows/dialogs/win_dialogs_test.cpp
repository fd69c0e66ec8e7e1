// win_dialogs_test.cpp -- the Win32 dialogs: their frames, controls and
// places in pixels, what their buttons change (only "Ok"), the name prompt's
// answers, the message box, the help and the close of every open dialog.
// Each showing is modal; a thread timer acts inside its loop, as a player would.
#include "about_box.h"
#include "control_dialog_rules.h"
#include "high_scores_dialog.h"
#include "host.h"
#include "settings_dialogs.h"
#include "settings_store.h"
#include "sound_effects.h"
#include "win_dialogs.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pebblon::test {
namespace {

// A mixer that notes the channels played and the volume set.
class TNotingMixer final : public IMixer {
 public:
  // The mixer is handed over to TSoundEffects, so the list lives in the fixture, where a test can
  // read it, and must outlive the mixer.
  explicit TNotingMixer(std::vector<int32_t>& played) : Played(played) {}
  // Every wave gets the same handle; the tests tell effects apart by channel alone.
  TWaveHandle OpenWave(const void*, size_t, int32_t) override { return 0; }
  void FreeWave(TWaveHandle) override {}
  void Play(int32_t channel, TWaveHandle) override { Played.push_back(channel); }
  void SetActivated(bool active) override { IsActive = active; }
  bool Activated() const override { return IsActive; }
  // Reports a working output from the start, so the sound code meets no failed or pending device.
  TOutputState State() const override { return TOutputState::Open; }
  void SetVolume(uint16_t level) override { Level = level; }
  uint16_t Volume() const override { return Level; }

 private:
  std::vector<int32_t>& Played;
  bool IsActive = true;
  uint16_t Level = 0;
};

// A longer class name would be cut at 63 characters. An invalid window gives an empty string.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Text past 511 characters is cut, which is more than the captions compared here need.
std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// A control's place in its dialog's client area.
RECT PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  // Treats the rectangle as two points and moves both from screen to client coordinates. With the
  // client area at (500, 300), a control at screen (615, 492) gets (115, 192), whatever the place
  // of the dialog.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void ExpectPlace(HWND control, int x, int y, int width, int height) {
  // Leaves just this helper when the control is missing; the calling test goes on with its next
  // check.
  ASSERT_NE(control, nullptr);
  const RECT place = PlaceOf(control);
  EXPECT_EQ(place.left, x) << TextOf(control).size();
  EXPECT_EQ(place.top, y);
  EXPECT_EQ(place.right - place.left, width);
  EXPECT_EQ(place.bottom - place.top, height);
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
  return {client.right, client.bottom};
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  // A control that was given no font answers with null. The structure then stays zeroed, and the
  // comparison of the face name fails.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

void Click(HWND dialog, int id) {
  // The same message a real button sends to its dialog. It is sent, not posted, so the handler has
  // finished when Click returns and its effect can be checked on the next line.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Types a key into the dialog's loop, to the control with the focus.
void PostKey(UINT key) {
  // The focus is read now, so a test must move it before calling this. The keys are posted because
  // Enter and Esc get their dialog meaning in the message loop, which a sent message would bypass.
  HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, key, 0);
  // The two top bits mark a key that was down and is being released, as in a real key-up.
  PostMessageW(focus, WM_KEYUP, key, 0xC0000000);
}

// A dialog window of this thread that is not `except` (the message boxes).
HWND OtherDialog(HWND except) {
  struct TSearch {
    HWND Except;
    HWND Found;
  } search{except, nullptr};
  // The callback can capture nothing, so the search travels through its LPARAM. It stops at the
  // first match; without one, the result is null.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<TSearch*>(data);
        // "#32770" is the window class Windows gives its dialogs, message boxes among them. Hidden
        // windows are passed over, so a box is found once it is on screen.
        if (window != s->Except && ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
          s->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// The text of any child of window, joined.
std::wstring ChildTexts(HWND window) {
  // Each text ends in "|", so a search for a text with its bar also proves that nothing follows it
  // in that control.
  std::wstring texts;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        *reinterpret_cast<std::wstring*>(data) += TextOf(child) + L"|";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

class WinDialogsTest : public ::testing::Test {
 protected:
  WinDialogsTest() {
    // Replaces the real opening of files and pages: the target is noted and OpenWorks decides the
    // answer, so no browser starts during a test.
    Dialogs.SetShellOpen([this](HWND, const std::wstring& target) {
      Opened.push_back(target);
      return OpenWorks;
    });
    // The mixer is there before the dialogs are made, so the sound dialog can set the volume and
    // play its tests on it.
    Sound.CreateMixer();
    Dialogs.CreateDialogs(Settings, Sound);
  }
  ~WinDialogsTest() override {
    // These timers belong to no window and would go on ticking into the next test, where Current
    // points to another fixture. Killing one that has already ended does no harm.
    for (UINT_PTR timer : Timers) KillTimer(nullptr, timer);
    DestroyWindow(Owner);
  }

  // Runs act inside the next modal loop, once the box it waits for is
  // shown: the innermost dialog of ours, or with `messageBox` the message
  // box. A box that never shows, or one still open 10 s later, is closed
  // and fails the test rather than hanging it.
  void WhileShown(std::function<void(HWND)> act, bool messageBox = false) {
    // There is one slot, so call this just before the showing that blocks, or from inside a
    // running act, whose own slot is already empty.
    Pending = std::move(act);
    WaitForMessageBox = messageBox;
    Ticks = 0;
    // A timer callback receives no pointer of ours, so it finds the fixture through this static.
    Current = this;
    Timers.push_back(SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) {
      WinDialogsTest& self = *Current;
      ++self.Ticks;
      HWND ours = self.Dialogs.ActiveDialog();
      // A message box is not among our dialogs, so it is looked for as a dialog window other than
      // the innermost one of ours.
      HWND box = self.WaitForMessageBox ? OtherDialog(ours) : ours;
      if (self.Pending && box != nullptr && IsWindowVisible(box)) {
        // The slot is emptied before act runs. The act may fill it again through WhileShown, or
        // open another modal loop in which this same timer ticks; a full slot would run the act
        // twice.
        auto act = std::move(self.Pending);
        self.Pending = nullptr;
        act(box);
      } else if (self.Ticks > 500) {
        ADD_FAILURE() << "the dialog was not shown or not closed";
        self.Pending = nullptr;
        // Ends the modal loop, so the blocked call returns and the test can report the failure.
        self.Dialogs.CloseAll();
        KillTimer(nullptr, timer);
      } else if (!self.Pending && box == nullptr) {
        // The act has run and its box is gone, so the timer has done its work.
        KillTimer(nullptr, timer);
      }
    }));
  }

  // Members are built in this order: the mixer writes to Played, and Dialogs takes Owner, so each
  // must come after what it uses.
  std::vector<int32_t> Played;
  TSettings Settings;
  // Holds just the recipe; the mixer is made when the constructor calls CreateMixer.
  TSoundEffects Sound{[this] { return std::make_unique<TNotingMixer>(Played); }};
  // The main window's stand-in, owner of every box.
  HWND Owner = CreateWindowExW(0, L"STATIC", L"Pebblon test owner", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                               300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  TWinDialogs Dialogs{GetModuleHandleW(nullptr), Owner, L"C:\\games\\pebblon\\pebblon.html"};
  std::vector<std::wstring> Opened;
  // Set to false to have the next opening of a file or page fail.
  bool OpenWorks = true;

  std::function<void(HWND)> Pending;
  std::vector<UINT_PTR> Timers;
  bool WaitForMessageBox = false;
  int Ticks = 0;
  static inline WinDialogsTest* Current = nullptr;
};

// A dialog: its caption, the client area as given, a fixed frame with or
// without a close box, the dialog font, centred on the screen.
void ExpectFrame(HWND dialog, const wchar_t* caption, int width, int height, bool closeBox) {
  EXPECT_EQ(TextOf(dialog), caption);
  const SIZE client = ClientSize(dialog);
  EXPECT_EQ(client.cx, width) << caption;
  EXPECT_EQ(client.cy, height) << caption;
  const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
  // No sizing border and no minimise or maximise button: the layout is fixed in pixels.
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ((style & WS_SYSMENU) != 0, closeBox) << caption;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The sums are twice the centres, so a difference of 2 allows one pixel. In a work area from 0
  // to 1920, a frame from 781 to 1141 gives 1922 against 1920 and still passes. The work area
  // leaves out the taskbar.
  EXPECT_LE(std::abs((frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right)), 2);
  EXPECT_LE(std::abs((frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)), 2);
}

void ExpectDialogFont(HWND control) {
  const LOGFONTW font = FontOf(control);
  EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
  // A positive height is that of the whole character cell; a negative one would mean the
  // characters without their leading.
  EXPECT_EQ(font.lfHeight, 13);
}

// ---- Keyboard Settings ----

using Kb = TKeyboardDialog;

std::wstring Selection(HWND dialog, int row) {
  HWND list = GetDlgItem(dialog, Kb::ListId + row);
  const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // Nothing is selected, which is what a key outside the table leads to.
  if (index == CB_ERR) return L"";
  wchar_t text[64] = {};
  SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

void Choose(HWND dialog, int row, int tableRow) {
  // Selecting by message sends the dialog no notice of a change, so the choice counts only when
  // the dialog reads its lists.
  SendMessageW(GetDlgItem(dialog, Kb::ListId + row), CB_SETCURSEL, static_cast<WPARAM>(tableRow), 0);
}

TEST_F(WinDialogsTest, KeyboardDialogHasItsFrameControlsAndPlaces) {
  WhileShown([](HWND dialog) {
    ExpectFrame(dialog, L"Keyboard Settings", 358, 233, false);
    const wchar_t* const labels[] = {L"Fire:", L"Thrust:", L"Left turn:", L"Right turn:", L"Hyperspace:"};
    for (int row = 0; row < 5; ++row) {
      // The rows lie 32 apart: 16, 48, 80, 112 and 144.
      const int y = 16 + 32 * row;
      HWND label = GetDlgItem(dialog, Kb::LabelId + row);
      EXPECT_EQ(TextOf(label), labels[row]);
      EXPECT_EQ(PlaceOf(label).left, 16);
      EXPECT_EQ(PlaceOf(label).top, y + 8);
      HWND list = GetDlgItem(dialog, Kb::ListId + row);
      // The closed box's height is the font's business (21 on Windows).
      const RECT listPlace = PlaceOf(list);
      EXPECT_EQ(listPlace.left, 112);
      EXPECT_EQ(listPlace.top, y);
      EXPECT_EQ(listPlace.right - listPlace.left, 145);
      // Dropped down it shows twelve keys, not all 66.
      COMBOBOXINFO info{};
      // Windows refuses the call unless the structure states its size.
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetComboBoxInfo(list, &info));
      RECT dropped{};
      SendMessageW(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      const auto item = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
      // The font sets the row height, so the bounds count in rows. At 13 pixels a row the list
      // must be between 130 and 203 high, while 66 rows would take 858.
      EXPECT_LT(dropped.bottom - dropped.top, 21 + 14 * item);
      EXPECT_GT(dropped.bottom - dropped.top, 10 * item);
      // The two lowest style bits hold the kind of combo box; a drop-down list has both set.
      EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);  // picked, not typed
      // The rows must follow KeyCodeTable one for one, because a selected row number is turned
      // into a key by its place in the table.
      ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), KeyCodeCount);
      for (int item = 0; item < KeyCodeCount; ++item) {
        wchar_t text[64] = {};
        SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        const char* name = KeyCodeTable[static_cast<size_t>(item)].Name;
        // Widens the name character by character, which is exact for plain ASCII.
        EXPECT_EQ(std::wstring(text), std::wstring(name, name + std::strlen(name)));
      }
      HWND button = GetDlgItem(dialog, Kb::DefaultId + row);
      EXPECT_EQ(TextOf(button), L"Default");
      ExpectPlace(button, 272, y, 75, 25);
      ExpectDialogFont(button);
    }
    HWND ok = GetDlgItem(dialog, Kb::OkId);
    EXPECT_EQ(TextOf(ok), L"Ok");
    ExpectPlace(ok, 115, 192, 129, 25);
    EXPECT_EQ(GetFocus(), ok);
    // Enter must reach "Ok", so it has to be the dialog's default button as well as the one with
    // the focus.
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), Kb::OkId);
    // With the default settings the lists show the default keys.
    const wchar_t* const shown[] = {L"Ctrl", L"Up Arrow", L"Left Arrow", L"Right Arrow", L"Spacebar"};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(Selection(dialog, row), shown[row]);
    // Ends the modal loop; without it ShowKeyboardSettings would not return.
    Click(dialog, Kb::OkId);
  });
  Dialogs.ShowKeyboardSettings();
  EXPECT_EQ(Dialogs.ActiveDialog(), nullptr);
}

TEST_F(WinDialogsTest, KeyboardOkStoresTheChosenKeysAndDefaultSelectsTheRowsKey) {
  WhileShown([](HWND dialog) {
    // The rows are fire, thrust, left turn, right turn and hyperspace, counted from 0.
    Choose(dialog, 0, 56);                 // Keypad 5 for fire
    Choose(dialog, 2, 25);                 // A for left turn
    Choose(dialog, 3, 25);                 // and for right turn: two controls may share a key
    Choose(dialog, 1, 0);                  // Backspace for thrust...
    // Runs at once, so the next lines can see the row set back and the others untouched.
    Click(dialog, Kb::DefaultId + 1);      // ...and back to its default, Up Arrow
    EXPECT_EQ(Selection(dialog, 1), L"Up Arrow");
    EXPECT_EQ(Selection(dialog, 0), L"Keypad 5");  // the other rows keep their choice
    Click(dialog, Kb::OkId);
  });
  Dialogs.ShowKeyboardSettings();
  // The table turns the chosen rows into key codes: row 56 into 101 and row 25 into 65. Row 4 was
  // not touched and keeps 32.
  EXPECT_EQ(Settings.Controls.FireKey, 101);
  EXPECT_EQ(Settings.Controls.ThrustKey, 38);
  EXPECT_EQ(Settings.Controls.LeftKey, 65);
  EXPECT_EQ(Settings.Controls.RightKey, 65);
  EXPECT_EQ(Settings.Controls.HyperSpaceKey, 32);
}

TEST_F(WinDialogsTest, KeyboardChoicesWithoutOkChangeNothing) {
  // Esc is no Cancel: the dialog stays open and nothing changes; only the
  // close of every dialog ends it without "Ok".
  WhileShown([this](HWND dialog) {
    Choose(dialog, 0, 56);
    PostKey(VK_ESCAPE);
    // Armed from inside the running act. Windows hands out posted keys before timer ticks, so Esc
    // has been through the dialog by the time this second act looks.
    WhileShown([this](HWND still) {
      EXPECT_NE(Dialogs.ActiveDialog(), nullptr);
      EXPECT_EQ(Selection(still, 0), L"Keypad 5");
      Dialogs.CloseAll();
    });
  });
  Dialogs.ShowKeyboardSettings();
  EXPECT_EQ(Settings.Controls.FireKey, 17);
}

TEST_F(WinDialogsTest, EnterOnADefaultButtonPressesOk) {
  WhileShown([](HWND dialog) {
    Choose(dialog, 4, 49);  // "Y" for hyperspace
    // This message moves the focus the way the dialog manager does, which also makes the focused
    // button the default one. Enter would then normally press "Default".
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, Kb::DefaultId + 4)), TRUE);
    PostKey(VK_RETURN);
  });
  Dialogs.ShowKeyboardSettings();
  // Row 49 stands for 89. Had Enter pressed "Default", the row would be back at Spacebar and the
  // key 32.
  EXPECT_EQ(Settings.Controls.HyperSpaceKey, 89);  // not thrown back to Spacebar
}

TEST_F(WinDialogsTest, AKeyOutsideTheTableIsKeptAndListsKeepTheirSelection) {
  WhileShown([](HWND dialog) {
    Choose(dialog, 0, 56);
    Click(dialog, Kb::OkId);
  });
  Dialogs.ShowKeyboardSettings();
  // Changed between two showings of the same dialog object, whose list still stands on the row
  // chosen before.
  Settings.Controls.FireKey = 108;  // an edited store: not in the table
  WhileShown([](HWND dialog) {
    EXPECT_EQ(Selection(dialog, 0), L"Keypad 5");  // the last showing's selection
    Click(dialog, Kb::OkId);
  });
  Dialogs.ShowKeyboardSettings();
  // "Ok" takes what the list shows, so the earlier choice, 101, replaces the 108.
  EXPECT_EQ(Settings.Controls.FireKey, 101);

  // At the first showing such a list has no selection, and "Ok" keeps the key.
  TKeyboardDialog fresh(Settings.Controls);
  // Set after the dialog object is made but before it is shown, so the showing must read the key
  // afresh.
  Settings.Controls.FireKey = 108;
  WhileShown([](HWND dialog) {
    EXPECT_EQ(Selection(dialog, 0), L"");
    Click(dialog, Kb::OkId);
  });
  fresh.Run(GetModuleHandleW(nullptr), Owner);
  // An empty selection is no choice: "Ok" leaves the 108 in place instead of storing some row.
  EXPECT_EQ(Settings.Controls.FireKey, 108);
}

// ---- Joystick Settings ----

using Js = TJoystickDialog;

int CheckedItem(HWND dialog, int player) {
  // The ids run on over both groups, three to a player: the last item of the second player is
  // ItemId + 3 + 2. Players count from 0 here, and -1 means no item is checked.
  for (int item = 0; item < 3; ++item)
    if (IsDlgButtonChecked(dialog, Js::ItemId + 3 * player + item) == BST_CHECKED) return item;
  return -1;
}

TEST_F(WinDialogsTest, JoystickDialogHasItsFrameGroupsAndPlaces) {
  WhileShown([](HWND dialog) {
    ExpectFrame(dialog, L"Joystick Settings", 232, 253, false);
    const wchar_t* const groups[] = {L"Player 1", L"Player 2"};
    const wchar_t* const items[] = {L"None", L"Joystick #1", L"Joystick #2"};
    for (int player = 0; player < 2; ++player) {
      HWND group = GetDlgItem(dialog, Js::GroupId + player);
      EXPECT_EQ(TextOf(group), groups[player]);
      // The second group lies 96 lower, at 112, which leaves 7 pixels below the 89 of the first.
      ExpectPlace(group, 16, 16 + 96 * player, 201, 89);
      const RECT frame = PlaceOf(group);
      for (int item = 0; item < 3; ++item) {
        HWND radio = GetDlgItem(dialog, Js::ItemId + 3 * player + item);
        EXPECT_EQ(TextOf(radio), items[item]);
        const RECT place = PlaceOf(radio);
        // Inside the frame, below its caption.
        EXPECT_GT(place.left, frame.left);
        EXPECT_LT(place.right, frame.right);
        // The top 13 pixels of the frame belong to its caption.
        EXPECT_GE(place.top, frame.top + 13);
        EXPECT_LT(place.bottom, frame.bottom);
      }
      EXPECT_EQ(CheckedItem(dialog, player), 0);  // "None" by default
    }
    ExpectPlace(GetDlgItem(dialog, Js::OkId), 68, 216, 97, 25);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Js::OkId)), L"Ok");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Js::OkId));
    Click(dialog, Js::OkId);
  });
  Dialogs.ShowJoystickSettings();
}

TEST_F(WinDialogsTest, JoystickChoicesChangeOnlyThroughOk) {
  Settings.Controls.Joystick1 = 1;
  Settings.Controls.Joystick2 = 7;  // an edited store: shows as the nearest item
  WhileShown([this](HWND dialog) {
    EXPECT_EQ(CheckedItem(dialog, 0), 1);
    // 7 is beyond the last item, so it shows as item 2. The setting itself stays 7 until "Ok".
    EXPECT_EQ(CheckedItem(dialog, 1), 2);
    // Checks the third item of player 1 and clears the other two, without sending the dialog a
    // click.
    CheckRadioButton(dialog, Js::ItemId, Js::ItemId + 2, Js::ItemId + 2);
    // Ends the dialog without "Ok", so neither the new choice nor the corrected 7 may reach the
    // settings.
    Dialogs.CloseAll();
  });
  Dialogs.ShowJoystickSettings();
  EXPECT_EQ(Settings.Controls.Joystick1, 1);
  EXPECT_EQ(Settings.Controls.Joystick2, 7);

  WhileShown([](HWND dialog) {
    CheckRadioButton(dialog, Js::ItemId, Js::ItemId + 2, Js::ItemId + 2);
    // Enter on an item takes the choices: both players may share joystick #2.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, Js::ItemId + 2)), TRUE);
    PostKey(VK_RETURN);
  });
  Dialogs.ShowJoystickSettings();
  EXPECT_EQ(Settings.Controls.Joystick1, 2);
  // Nobody touched this group: "Ok" stores the item on show, so the 7 has now become 2.
  EXPECT_EQ(Settings.Controls.Joystick2, 2);
}

// ---- Sound Effects ----

using Sd = TSoundDialog;

TEST_F(WinDialogsTest, SoundDialogHasItsFrameControlsAndPlaces) {
  WhileShown([](HWND dialog) {
    ExpectFrame(dialog, L"Sound Effects", 238, 315, false);
    const wchar_t* const captions[] = {L"Phaser sounds", L"Crash sounds", L"Thrust sounds",
                                       L"Hyperspace sounds", L"Bonus sounds"};
    const int widths[] = {121, 105, 113, 153, 121};
    for (int row = 0; row < 5; ++row) {
      HWND check = GetDlgItem(dialog, Sd::CheckId + row);
      EXPECT_EQ(TextOf(check), captions[row]);
      // Each check box has its own width. It starts 8 pixels below its "Test" button, which is 25
      // high against 17.
      ExpectPlace(check, 16, 24 + 32 * row, widths[row], 17);
      EXPECT_EQ(IsDlgButtonChecked(dialog, Sd::CheckId + row), BST_CHECKED);
      HWND test = GetDlgItem(dialog, Sd::TestId + row);
      EXPECT_EQ(TextOf(test), L"Test");
      ExpectPlace(test, 176, 16 + 32 * row, 51, 25);
    }
    HWND text = GetDlgItem(dialog, Sd::VolumeTextId);
    ExpectPlace(text, 26, 192, 185, 17);
    EXPECT_EQ(TextOf(text), L"Volume: 70%");
    HWND slider = GetDlgItem(dialog, Sd::SliderId);
    EXPECT_EQ(ClassOf(slider), TRACKBAR_CLASSW);
    ExpectPlace(slider, 18, 216, 201, 25);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 10);
    // One position is ten percent, so the default volume of 70 stands at 7.
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(SendMessageW(slider, TBM_GETNUMTICS, 0, 0), 11);  // a tick at every position
    EXPECT_EQ(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0), 2);
    ExpectPlace(GetDlgItem(dialog, Sd::OkId), 71, 272, 97, 25);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, Sd::OkId));
    Click(dialog, Sd::OkId);
  });
  Dialogs.ShowSoundSettings();
}

TEST_F(WinDialogsTest, SoundSliderSetsTheVolumeAsItMovesAndTheSwitchesWaitForOk) {
  Settings.Sound.SoundVolume = 75;  // an edited store
  WhileShown([this](HWND dialog) {
    HWND slider = GetDlgItem(dialog, Sd::SliderId);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 7);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Sd::VolumeTextId)), L"Volume: 70%");
    // Showing the dialog is enough to change the setting: 75 falls on position 7, and that
    // position means 70.
    EXPECT_EQ(Settings.Sound.SoundVolume, 70);  // rounded down at once
    EXPECT_EQ(Sound.AppliedVolume(), 70);

    // A drag to 3: the volume follows before any "Ok".
    SendMessageW(slider, TBM_SETPOS, TRUE, 3);
    // Setting the position by message does not tell the dialog, so the notice a dragged slider
    // would send is sent by hand.
    SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 3), reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Sd::VolumeTextId)), L"Volume: 30%");
    EXPECT_EQ(Settings.Sound.SoundVolume, 30);
    EXPECT_EQ(Sound.AppliedVolume(), 30);

    // Clearing the box this way changes the control alone; the setting must stay true until "Ok".
    CheckDlgButton(dialog, Sd::CheckId + 1, BST_UNCHECKED);  // crash off, not yet taken
    EXPECT_TRUE(Settings.Sound.Switches.CrashSounds);
    Dialogs.CloseAll();
  });
  Dialogs.ShowSoundSettings();
  EXPECT_TRUE(Settings.Sound.Switches.CrashSounds);
  // The volume was taken as the slider moved, so it outlasts an ending that drops the switches.
  EXPECT_EQ(Settings.Sound.SoundVolume, 30);

  WhileShown([](HWND dialog) {
    // Row 3 is the hyperspace box. The phaser switch checked below shows that the other rows keep
    // their state.
    CheckDlgButton(dialog, Sd::CheckId + 3, BST_UNCHECKED);
    Click(dialog, Sd::OkId);
  });
  Dialogs.ShowSoundSettings();
  EXPECT_FALSE(Settings.Sound.Switches.HyperSpaceSounds);
  EXPECT_TRUE(Settings.Sound.Switches.PhaserSounds);
}

TEST_F(WinDialogsTest, TestButtonsPlayTheirEffectWhateverTheSwitches) {
  // With each switch off, a sound in Played can come just from a "Test" button that ignores them.
  Settings.Sound.Switches = {false, false, false, false, false};
  WhileShown([](HWND dialog) {
    // The clicks are handled one after another, so the channels are noted in row order.
    for (int row = 0; row < 5; ++row) Click(dialog, Sd::TestId + row);
    // Enter on a focused "Test" button is "Ok", not a test.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, Sd::TestId)), TRUE);
    PostKey(VK_RETURN);
  });
  Dialogs.ShowSoundSettings();
  // Five entries and no sixth: Enter on the first "Test" button closed the dialog without playing
  // the phaser again.
  EXPECT_EQ(Played, (std::vector<int32_t>{sePhaser, seCrash, seThrust, seHyperspace, seBonus}));
  EXPECT_EQ(Dialogs.ActiveDialog(), nullptr);
}

// ---- High Scores and the name prompt ----

using Hs = THighScoresDialog;

TEST_F(WinDialogsTest, HighScoresShowTheTableInItsGrid) {
  Settings.HighScores[0] = {1234, 7, "Ann & Bob"};
  // The name is stored in UTF-8, where these two bytes are one letter; the cell must show it as
  // the single character checked below.
  Settings.HighScores[9] = {5, 1, "Zo\xc3\xab"};
  WhileShown([](HWND dialog) {
    ExpectFrame(dialog, L"High Scores", 306, 289, false);
    const wchar_t* const headers[] = {L"Rank", L"Score", L"Round", L"Name"};
    const int xs[] = {0, 49, 113, 177};
    for (int line = 0; line <= 10; ++line) {
      for (int column = 0; column < 4; ++column) {
        HWND cell = GetDlgItem(dialog, Hs::CellId + 4 * line + column);
        ExpectPlace(cell, xs[column], 21 * line, Hs::CellWidths[static_cast<size_t>(column)], 21);
        EXPECT_TRUE(GetWindowLongPtrW(cell, GWL_STYLE) & SS_SUNKEN);
        const LONG_PTR align = GetWindowLongPtrW(cell, GWL_STYLE) & SS_TYPEMASK;
        // Scores are aligned to the right, but their heading is centred like the other cells.
        EXPECT_EQ(align, line > 0 && column == 1 ? SS_RIGHT : SS_CENTER);
        if (line == 0) {
          EXPECT_EQ(TextOf(cell), headers[column]);
          EXPECT_EQ(FontOf(cell).lfWeight, FW_BOLD);
        }
      }
      if (line > 0) {
        EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 4 * line)), std::to_wstring(line));
      }
    }
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 5)), L"1234 ");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 6)), L"7");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 7)), L"Ann & Bob");
    // Without this style Windows would draw the "&" as an underline. The cell's text reads the
    // same either way, so the style itself is checked.
    EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(dialog, Hs::CellId + 7), GWL_STYLE) & SS_NOPREFIX);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 43)), L"Zo\u00eb");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 41)), L"5 ");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 9)), L"0 ");  // a row never filled
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 11)), L"");
    ExpectPlace(GetDlgItem(dialog, Hs::OkId), 96, 248, 113, 25);
    Click(dialog, Hs::OkId);
  });
  Dialogs.ShowHighScores();
  // Refilled at the next showing.
  Settings.HighScores[0].Name = "Cy";
  WhileShown([](HWND dialog) {
    EXPECT_EQ(TextOf(GetDlgItem(dialog, Hs::CellId + 7)), L"Cy");
    Click(dialog, Hs::OkId);
  });
  Dialogs.ShowHighScores();
}

TEST_F(WinDialogsTest, NamePromptAsksWithTheNameSelectedAndGivesBackWhatWasTyped) {
  WhileShown([](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), L"High Score!");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, TNamePrompt::PromptId)), L"Player 2, enter your name:");
    HWND edit = GetDlgItem(dialog, TNamePrompt::EditId);
    EXPECT_EQ(TextOf(edit), L"Ann");
    EXPECT_EQ(GetFocus(), edit);
    // Begin at 9, so an edit box that did not answer would fail both checks.
    DWORD from = 9, to = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    // From 0 to 3 covers the whole of "Ann", so typing replaces the offered name.
    EXPECT_EQ(to, 3u);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 255);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDOK)), L"OK");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDCANCEL)), L"Cancel");
    SetWindowTextW(edit, L"Zo\u00eb");
    PostKey(VK_RETURN);  // OK is the default button
  });
  // The edit box holds UTF-16 and the answer is UTF-8, so the last letter comes back as two bytes.
  EXPECT_EQ(Dialogs.AskName(2, "Ann"), std::optional<std::string>("Zo\xc3\xab"));
}

TEST_F(WinDialogsTest, NamePromptGivesNothingOnCancelEscapeOrTheClose) {
  const std::vector<std::function<void(TWinDialogs&, HWND)>> endings = {
      [](TWinDialogs&, HWND dialog) { Click(dialog, IDCANCEL); },
      [](TWinDialogs&, HWND) { PostKey(VK_ESCAPE); },
      [](TWinDialogs& dialogs, HWND) { dialogs.CloseAll(); },
  };
  // Each pass shows a new prompt, so the three ways out are tried separately.
  for (size_t i = 0; i < endings.size(); ++i) {
    WhileShown([this, &ending = endings[i]](HWND dialog) {
      // Text is typed first, so an empty result cannot be explained by an empty box.
      SetWindowTextW(GetDlgItem(dialog, TNamePrompt::EditId), L"typed");
      ending(Dialogs, dialog);
    });
    // No value is a different answer from an empty name: it tells the caller that the question was
    // not answered.
    EXPECT_EQ(Dialogs.AskName(1, ""), std::nullopt) << "ending " << i;
  }
}

// ---- About, message box, help ----

TEST_F(WinDialogsTest, AboutBoxHasItsControlsAndTheLinkOpensThePage) {
  WhileShown([this](HWND dialog) {
    // Of the dialogs checked with ExpectFrame, this is the one with a close box.
    ExpectFrame(dialog, L"About", 344, 272, true);
    HWND name = GetDlgItem(dialog, TAboutBox::NameId);
    EXPECT_EQ(TextOf(name), L"Pebblon");
    ExpectPlace(name, 16, 16, 313, 49);
    EXPECT_TRUE(GetWindowLongPtrW(name, GWL_STYLE) & SS_SUNKEN);
    EXPECT_STREQ(FontOf(name).lfFaceName, L"Comic Sans MS");
    EXPECT_EQ(FontOf(name).lfHeight, 33);
    EXPECT_EQ(FontOf(name).lfWeight, FW_BOLD);
    HWND version = GetDlgItem(dialog, TAboutBox::VersionId);
    EXPECT_EQ(TextOf(version), L"Version " PEBBLON_VERSION);
    ExpectPlace(version, 129, 80, 86, 16);
    EXPECT_EQ(FontOf(version).lfWeight, FW_BOLD);
    HWND link = GetDlgItem(dialog, TAboutBox::LinkId);
    EXPECT_EQ(TextOf(link), L"www.quillfen.example");
    ExpectPlace(link, 98, 144, 147, 16);
    EXPECT_TRUE(FontOf(link).lfUnderline);
    HWND ok = GetDlgItem(dialog, TAboutBox::OkId);
    ExpectPlace(ok, 134, 232, 75, 25);
    EXPECT_EQ(GetFocus(), ok);

    // Sent as the link's static control would report a click.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(TAboutBox::LinkId, STN_CLICKED), reinterpret_cast<LPARAM>(link));
    // Asserted because the next line reads the first entry; a failure leaves this act, and
    // WhileShown closes the dialog later.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], L"https://www.quillfen.example/");
    PostKey(VK_ESCAPE);  // Esc closes it as "Ok" does
  });
  Dialogs.ShowAbout();
  EXPECT_EQ(Dialogs.ActiveDialog(), nullptr);
}

TEST_F(WinDialogsTest, MessageBoxHasTheProgramsTitleAndTextAndCloseAllEndsIt) {
  WhileShown(
      [this](HWND box) {
        EXPECT_EQ(TextOf(box), L"Pebblon");
        // The search with the closing bar demands that the text ends there, with nothing added.
        EXPECT_NE(ChildTexts(box).find(L"No wave output devices available|"), std::wstring::npos)
            << ChildTexts(box);
        Dialogs.CloseAll();
      },
      true);
  Dialogs.ShowMessage("No wave output devices available");
}

TEST_F(WinDialogsTest, HelpOpensTheFileBesideTheProgramOrSaysItCannot) {
  // No box is expected when the opening works, so nothing has to be armed to close one.
  Dialogs.ShowHelpContents();
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], L"C:\\games\\pebblon\\pebblon.html");

  // From here on the opening fails, and the program must say so in a message box that blocks until
  // it is closed.
  OpenWorks = false;
  WhileShown(
      [this](HWND box) {
        EXPECT_NE(ChildTexts(box).find(L"Cannot open C:\\games\\pebblon\\pebblon.html.|"),
                  std::wstring::npos)
            << ChildTexts(box);
        Dialogs.CloseAll();
      },
      true);
  Dialogs.ShowHelpContents();
  // The failed attempt is noted too, so the file was tried before the message appeared.
  EXPECT_EQ(Opened.size(), 2u);

  const std::wstring beside = HelpFileBesideProgram();
  // 13 characters are the backslash and the 12 of the file name, so the file must lie directly in
  // a folder.
  EXPECT_EQ(beside.substr(beside.size() - 13), L"\\pebblon.html");
}

TEST_F(WinDialogsTest, CloseAllEndsEveryOpenDialogAndMessageBoxAtOnce) {
  // The keyboard dialog, over it a message box: one CloseAll ends both,
  // and nothing the dialog showed is taken.
  bool messageReturned = false;
  WhileShown([&](HWND dialog) {
    Choose(dialog, 0, 56);
    // Armed before ShowMessage, which blocks inside this act. The act then runs in the box's loop,
    // two modal loops deep.
    WhileShown([this](HWND) { Dialogs.CloseAll(); }, true);
    Dialogs.ShowMessage("over the dialog");
    // Reached once the box has returned, which proves that its loop ended and not just the
    // dialog's.
    messageReturned = true;
  });
  Dialogs.ShowKeyboardSettings();
  EXPECT_TRUE(messageReturned);
  EXPECT_EQ(Dialogs.ActiveDialog(), nullptr);
  // Row 56 was chosen but never confirmed, so the default key remains.
  EXPECT_EQ(Settings.Controls.FireKey, 17);
}

}  // namespace
}  // namespace pebblon::test
