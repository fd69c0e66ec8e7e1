// main_menu.cpp -- MainMenu1 on Win32, built from the core's table.
#include "main_menu.h"

#include "win_text.h"

#include <cstring>
#include <vector>

namespace pebblon {

namespace {

// Items are numbered in the table's order from here.
constexpr UINT FirstCommandId = 101;

// Calls f(item, id) for every item that is not a separator.
template <typename F>
void ForEachItem(F f) {
  // The id moves on only when f is called, so a separator takes no number: in a menu of item,
  // separator, item the two items get 101 and 102, and the count runs on into the next menu.
  UINT id = FirstCommandId;
  for (const TMenu& menu : MainMenuItems())
    for (const TMenuItem& item : menu.Items)
      if (item.Name != nullptr) f(item, id++);
}

}  // namespace

UINT CommandId(const char* itemName) {
  UINT found = 0;
  ForEachItem([&](const TMenuItem& item, UINT id) {
    if (std::strcmp(item.Name, itemName) == 0) found = id;
  });
  return found;
}

HMENU BuildMainMenu() {
  HMENU bar = CreateMenu();
  // This count has to stay in step with ForEachItem: same start, same order, separators skipped.
  // Otherwise CommandOf would return another item's handler than the one chosen.
  UINT id = FirstCommandId;
  for (const TMenu& menu : MainMenuItems()) {
    HMENU popup = CreatePopupMenu();
    for (const TMenuItem& item : menu.Items) {
      if (item.Name == nullptr) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      // The shortcut's name after a tab: Windows shows it right-aligned.
      std::string caption = item.Caption;
      if (item.ShortCut != 0) caption += "\t" + ShortCutText(item.ShortCut);
      AppendMenuW(popup, MF_STRING, id++, Utf16(caption).c_str());
    }
    // A popup appended with MF_POPUP belongs to the bar and is destroyed along with it.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Utf16(menu.Caption).c_str());
  }
  // Comes after the items are appended, because the states are set on existing items, found by
  // their identifiers.
  ShowMenuState(bar, TGameMenuState{});
  return bar;
}

HACCEL BuildAccelerators() {
  std::vector<ACCEL> keys;
  ForEachItem([&](const TMenuItem& item, UINT id) {
    if (item.ShortCut == 0) return;
    // FVIRTKEY makes the key a virtual-key code instead of a character; Ctrl is the one modifier
    // carried over.
    const BYTE flags = FVIRTKEY | (ShortCutHasCtrl(item.ShortCut) ? FCONTROL : 0);
    keys.push_back({flags, ShortCutKey(item.ShortCut), static_cast<WORD>(id)});
  });
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void ShowMenuState(HMENU menu, const TGameMenuState& state) {
  const auto enable = [menu](const char* name, bool on) {
    EnableMenuItem(menu, CommandId(name), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  enable("N1Playerstart1", state.StartEnabled);
  enable("N2Playerstart1", state.StartEnabled);
  enable("Pause1", state.PauseEnabled);
  enable("Quitgame1", state.QuitEnabled);
  CheckMenuItem(menu, CommandId("Pause1"), MF_BYCOMMAND | (state.PauseChecked ? MF_CHECKED : MF_UNCHECKED));
}

// Searches the table, not a menu handle, so it says nothing about whether the item is greyed;
// TMainWindow::Command asks ItemEnabled for that.
TProgramCommand CommandOf(UINT id) {
  TProgramCommand found = nullptr;
  ForEachItem([&](const TMenuItem& item, UINT itemId) {
    if (itemId == id) found = item.Command;
  });
  return found;
}

bool ItemEnabled(HMENU menu, UINT id) {
  const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  // GetMenuState answers -1 for an identifier the menu does not have, which counts as not enabled.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

}  // namespace pebblon
