// main_menu.cpp -- the main window's menus and items.
#include "main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cstring>

namespace pebblon {

namespace {

// Where each menu and item is kept, by its established name.
struct TMenuMember {
  const char* Name;
  // A pointer to member names a field without an object, so the table is constant and works for
  // whichever TMainMenu is passed in.
  QMenu* TMainMenu::*Member;
};
constexpr TMenuMember MenuMembers[] = {
    {"Game1", &TMainMenu::Game1}, {"Options1", &TMainMenu::Options1}, {"Help1", &TMainMenu::Help1}};

struct TItemMember {
  const char* Name;
  QAction* TMainMenu::*Member;
};
constexpr TItemMember ItemMembers[] = {
    {"N1Playerstart1", &TMainMenu::N1Playerstart1}, {"N2Playerstart1", &TMainMenu::N2Playerstart1},
    {"Pause1", &TMainMenu::Pause1},                 {"Quitgame1", &TMainMenu::Quitgame1},
    {"Highscores1", &TMainMenu::Highscores1},       {"Exit1", &TMainMenu::Exit1},
    {"Keyboard1", &TMainMenu::Keyboard1},           {"Joystick1", &TMainMenu::Joystick1},
    {"Sound1", &TMainMenu::Sound1},                 {"Defaultwindowsize1", &TMainMenu::Defaultwindowsize1},
    {"Contents1", &TMainMenu::Contents1},           {"About1", &TMainMenu::About1},
};

// Serves both tables: the return type follows the table's Member field, and null means the name is
// not listed.
template <typename TMember, size_t N>
auto MemberOf(const TMember (&members)[N], const char* name) -> decltype(members[0].Member) {
  for (const TMember& member : members)
    if (std::strcmp(member.Name, name) == 0) return member.Member;
  return nullptr;
}

}  // namespace

void BuildMainMenu(QMenuBar& bar, TMainMenu& menu) {
  for (const TMenu& entry : MainMenuItems()) {
    QMenu* popup = bar.addMenu(QString::fromUtf8(entry.Caption));
    popup->setObjectName(entry.Name);
    // A menu whose name is not in the table still appears in the bar; it just has no field
    // pointing to it.
    if (auto member = MemberOf(MenuMembers, entry.Name)) menu.*member = popup;
    for (const TMenuItem& item : entry.Items) {
      // In the core's table an entry without a name stands for a separator.
      if (item.Name == nullptr) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(QString::fromUtf8(item.Caption));
      action->setObjectName(item.Name);
      // Zero means no shortcut. PortableText reads the key names the same way whatever the user's
      // language.
      if (item.ShortCut != 0)
        action->setShortcut(QKeySequence(QString::fromStdString(ShortCutText(item.ShortCut)), QKeySequence::PortableText));
      action->setCheckable(item.Checkable);
      if (auto member = MemberOf(ItemMembers, item.Name)) menu.*member = action;
    }
  }
}

// Walks the core's table again rather than the bar, and reads the actions from the fields
// BuildMainMenu filled; before that call f would be given null actions. Items missing from
// ItemMembers are passed over.
void ForEachMenuCommand(const TMainMenu& menu, const std::function<void(QAction*, TProgramCommand)>& f) {
  for (const TMenu& entry : MainMenuItems())
    for (const TMenuItem& item : entry.Items)
      if (item.Name != nullptr)
        if (auto member = MemberOf(ItemMembers, item.Name)) f(menu.*member, item.Command);
}

// BuildMainMenu must have run first, as the actions are used without a null check.
void ShowMenuState(const TMainMenu& menu, const TGameMenuState& state) {
  menu.N1Playerstart1->setEnabled(state.StartEnabled);
  menu.N2Playerstart1->setEnabled(state.StartEnabled);
  menu.Pause1->setEnabled(state.PauseEnabled);
  // setChecked emits toggled but not triggered, so a slot connected to triggered does not run its
  // command when the state is merely shown.
  menu.Pause1->setChecked(state.PauseChecked);
  menu.Quitgame1->setEnabled(state.QuitEnabled);
}

}  // namespace pebblon
