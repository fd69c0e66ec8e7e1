// main.cpp -- clearscores: empties the game's high-score table after asking,
// and refuses while the game, which would write the old table back at its
// close, is running. Its boxes and calls are the ones the tool has always
// used (the 8-bit "A" calls), so scripts that answer them keep working.
#include "clear_high_scores.h"
#include "registry.h"
#include "wide_text.h"

#include <windows.h>

#include <optional>
#include <string>

namespace {

constexpr char Title[] = "Pebblon";

// The running game keeps a top-level window with this title.
bool GameRunning() { return FindWindowA(nullptr, Title) != nullptr; }

int Refuse() {
  MessageBoxA(nullptr, "You must exit game before clearing high score list", Title, MB_OK);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (GameRunning()) return Refuse();
  // Cancel, Escape and closing the box all leave the store alone.
  if (MessageBoxA(nullptr, "Select OK to clear the high scores list", Title, MB_OKCANCEL) != IDOK)
    return 0;
  // The question may have stood open while a game started: it has loaded the
  // old table and would write it back, so clearing now would come to nothing.
  if (GameRunning()) return Refuse();

  pebblon::TRegistryStore store(pebblon::SettingsKeyPath, pebblon::TRegistryCalls::Ansi);
  if (pebblon::ClearHighScores(store)) return 0;
  // The store's sentence is UTF-8; the key's path and the system's words
  // may not be ASCII, so this box is the wide one.
  const std::string text = "The high scores were not cleared: " + store.Problem() + ".";
  const std::optional<std::wstring> wide = pebblon::Utf8ToWide(text);
  MessageBoxW(nullptr, wide ? wide->c_str() : L"The high scores were not cleared.", L"Pebblon",
              MB_OK | MB_ICONERROR);
  return 2;
}
