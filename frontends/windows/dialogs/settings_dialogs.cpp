// settings_dialogs.cpp -- the keyboard, joystick and sound dialogs' layout
// and rules, in pixels as their Qt twins have them.
#include "settings_dialogs.h"

#include "control_dialog_rules.h"
#include "sound_dialog_rules.h"

#include <commctrl.h>

namespace pebblon {

namespace {

// Rows a key list shows when it drops down; the rest scroll.
constexpr int ListRows = 12;
// The closed key list's height, as designed.
constexpr int ListHeight = 21;

}  // namespace

bool TSettingsDialog::Command(int id, int code) {
  // No Cancel: Esc (and anything else asking for IDCANCEL) leaves the dialog open.
  if (id == IDCANCEL) return true;
  return Clicked(id, code);
}

// ---- Keyboard Settings ----

TKeyboardDialog::TKeyboardDialog(TControlSettings& controls)
    : TSettingsDialog(L"Keyboard Settings", 358, 233, false), Controls(controls) {
  Selected.fill(-1);  // nothing chosen until the first showing
}

void TKeyboardDialog::Build() {
  for (int row = 0; row < RowCount; ++row) {
    const int y = 16 + 32 * row;
    AddControl(L"STATIC", Widen(KeyboardRows[static_cast<size_t>(row)].Label), SS_LEFT | SS_NOPREFIX,
               {16, y + 8, 92, 16}, LabelId + row);

    HWND list = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                           {112, y, 145, ListHeight}, ListId + row);
    for (const TKeyCode& key : KeyCodeTable)
      SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(key.Name).c_str()));
    // A combo box's window height is its dropped-down height: the list
    // below the box ListRows items long. The closed box takes the height
    // its font gives it (21 pixels for the dialog font on Windows).
    const auto item = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(list, nullptr, 0, 0, 145, ListHeight + ListRows * item + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(Selected[static_cast<size_t>(row)]), 0);

    HWND button = AddControl(L"BUTTON", L"Default", BS_PUSHBUTTON | WS_TABSTOP, {272, y, 75, 25},
                             DefaultId + row);
    // Enter belongs to "Ok": it never throws a newly picked key back to its default.
    KeepOffDefault(button);
  }
  AddControl(L"BUTTON", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {115, 192, 129, 25}, OkId);
  SetDefaultButton(OkId);
}

void TKeyboardDialog::FormShow() {
  for (int row = 0; row < RowCount; ++row) {
    // A key the table does not hold leaves the list's selection as it was.
    if (const std::optional<int32_t> index =
            KeyCodeRow(Controls.*KeyboardRows[static_cast<size_t>(row)].Setting)) {
      SendMessageW(Control(ListId + row), CB_SETCURSEL, static_cast<WPARAM>(*index), 0);
    }
  }
  FocusControl(OkId);
}

bool TKeyboardDialog::Clicked(int id, int code) {
  if (code != BN_CLICKED) return false;
  if (id >= DefaultId && id < DefaultId + RowCount) {
    const int row = id - DefaultId;
    SendMessageW(Control(ListId + row), CB_SETCURSEL,
                 static_cast<WPARAM>(KeyboardRows[static_cast<size_t>(row)].DefaultRow), 0);
    return true;
  }
  if (id == OkId) {
    for (int row = 0; row < RowCount; ++row) {
      const auto selected = static_cast<int32_t>(SendMessageW(Control(ListId + row), CB_GETCURSEL, 0, 0));
      TakeSelectedKey(Controls, KeyboardRows[static_cast<size_t>(row)], selected);
    }
    End(IDOK);
    return true;
  }
  return false;
}

void TKeyboardDialog::Closing() {
  for (int row = 0; row < RowCount; ++row)
    Selected[static_cast<size_t>(row)] =
        static_cast<int32_t>(SendMessageW(Control(ListId + row), CB_GETCURSEL, 0, 0));
}

// ---- Joystick Settings ----

TJoystickDialog::TJoystickDialog(TControlSettings& controls)
    : TSettingsDialog(L"Joystick Settings", 232, 253, false), Controls(controls) {}

void TJoystickDialog::Build() {
  for (int player = 0; player < 2; ++player) {
    const int top = 16 + 96 * player;
    // The box starts a group of its own, so each player's items are one
    // group for the arrow keys.
    AddControl(L"BUTTON", player == 0 ? L"Player 1" : L"Player 2", BS_GROUPBOX | WS_GROUP,
               {16, top, 201, 89}, GroupId + player);
    // Three items spread evenly inside the frame, below its caption.
    for (int item = 0; item < JoystickItemCount; ++item) {
      const DWORD first = item == 0 ? WS_GROUP | WS_TABSTOP : 0;
      AddControl(L"BUTTON", Widen(JoystickItems[static_cast<size_t>(item)]),
                 BS_AUTORADIOBUTTON | first, {26, top + 18 + 22 * item, 181, 20},
                 ItemId + 3 * player + item);
    }
  }
  // Enter on an item takes the choices.
  AddControl(L"BUTTON", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {68, 216, 97, 25}, OkId);
  SetDefaultButton(OkId);
}

void TJoystickDialog::FormShow() {
  const int32_t choices[2] = {Controls.Joystick1, Controls.Joystick2};
  for (int player = 0; player < 2; ++player) {
    const int first = ItemId + 3 * player;
    CheckRadioButton(Handle(), first, first + JoystickItemCount - 1, first + JoystickItem(choices[player]));
  }
  FocusControl(OkId);
}

int32_t TJoystickDialog::Selected(int player, int32_t current) const {
  for (int item = 0; item < JoystickItemCount; ++item) {
    if (IsDlgButtonChecked(Handle(), ItemId + 3 * player + item) == BST_CHECKED) return item;
  }
  return current;
}

bool TJoystickDialog::Clicked(int id, int code) {
  if (id != OkId || code != BN_CLICKED) return false;
  Controls.Joystick1 = Selected(0, Controls.Joystick1);
  Controls.Joystick2 = Selected(1, Controls.Joystick2);
  End(IDOK);
  return true;
}

// ---- Sound Effects ----

TSoundDialog::TSoundDialog(TSoundSettings& sound, TSoundEffects& effects)
    : TSettingsDialog(L"Sound Effects", 238, 315, false), Sound(sound), Effects(effects) {}

void TSoundDialog::Build() {
  for (int row = 0; row < static_cast<int>(SoundRows.size()); ++row) {
    const TSoundRow& rules = SoundRows[static_cast<size_t>(row)];
    const int buttonY = 16 + 32 * row;  // the check box sits 8 pixels lower
    AddControl(L"BUTTON", Widen(rules.Caption), BS_AUTOCHECKBOX | WS_TABSTOP,
               {16, buttonY + 8, rules.CheckWidth, 17}, CheckId + row);
    HWND test = AddControl(L"BUTTON", L"Test", BS_PUSHBUTTON | WS_TABSTOP, {176, buttonY, 51, 25},
                           TestId + row);
    // Enter on a switch or the slider presses "Ok", never plays an effect.
    KeepOffDefault(test);
  }
  AddControl(L"STATIC", Widen(VolumeText(7)), SS_CENTER | SS_NOPREFIX, {26, 192, 185, 17}, VolumeTextId);
  HWND slider = AddControl(TRACKBAR_CLASSW, L"", WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM,
                           {18, 216, 201, 25}, SliderId);
  SendMessageW(slider, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageW(slider, TBM_SETRANGEMAX, TRUE, VolumeSliderMax);
  SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
  SendMessageW(slider, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
  AddControl(L"BUTTON", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, {71, 272, 97, 25}, OkId);
  SetDefaultButton(OkId);
}

void TSoundDialog::FormShow() {
  for (int row = 0; row < static_cast<int>(SoundRows.size()); ++row) {
    const bool on = Sound.Switches.*SoundRows[static_cast<size_t>(row)].Switch;
    CheckDlgButton(Handle(), CheckId + row, on ? BST_CHECKED : BST_UNCHECKED);
  }
  const int32_t position = VolumeSliderPosition(Sound.SoundVolume);
  SendMessageW(Control(SliderId), TBM_SETPOS, TRUE, position);
  // Once at every showing, whether or not the position changed: the volume
  // is rounded down to a multiple of 10 and applied.
  TrackBar1Change(position);
  FocusControl(OkId);
}

void TSoundDialog::TrackBar1Change(int32_t position) {
  ShownPosition = position;
  SetDlgItemTextW(Handle(), VolumeTextId, Widen(VolumeText(position)).c_str());
  Sound.SoundVolume = SliderVolume(position);
  Effects.ApplyVolume(Sound.SoundVolume);
}

bool TSoundDialog::Message(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) {
  if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != Control(SliderId)) return false;
  // Every move of the thumb, dragging included: the volume follows the hand.
  const auto position = static_cast<int32_t>(SendMessageW(Control(SliderId), TBM_GETPOS, 0, 0));
  if (position != ShownPosition) TrackBar1Change(position);
  result = 0;
  return true;
}

bool TSoundDialog::Clicked(int id, int code) {
  if (code != BN_CLICKED) return false;
  if (id >= TestId && id < TestId + static_cast<int>(SoundRows.size())) {
    // The test plays whatever the switch and its check box say.
    Effects.SoundEffect(static_cast<uint32_t>(SoundRows[static_cast<size_t>(id - TestId)].Effect));
    return true;
  }
  if (id == OkId) {
    for (int row = 0; row < static_cast<int>(SoundRows.size()); ++row) {
      Sound.Switches.*SoundRows[static_cast<size_t>(row)].Switch =
          IsDlgButtonChecked(Handle(), CheckId + row) == BST_CHECKED;
    }
    End(IDOK);
    return true;
  }
  return false;
}

}  // namespace pebblon
