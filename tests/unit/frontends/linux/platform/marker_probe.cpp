// marker_probe.cpp -- the game's and clearscores' side of the presence
// marker in a process of their own, for the marker tests:
//   marker_probe game STORE    takes the game's marker; says "held" or "unheld: <why>"
//   marker_probe clear STORE   takes clearscores' hold; says what it saw
//   marker_probe look STORE    says whether a game runs, and ends
// "game" and "clear" then wait until killed or until their input closes.
#include "game_marker.h"

#include <cstdio>
#include <cstring>

namespace {

const char* Word(pebblon::TGamePresence presence) {
  switch (presence) {
    case pebblon::TGamePresence::NoGame:
      return "nogame";
    case pebblon::TGamePresence::Running:
      return "running";
    case pebblon::TGamePresence::Unknown:
      return "unknown";
  }
  return "?";
}

void Say(const pebblon::TGameLook& look) {
  std::printf("%s: %s\n", Word(look.Presence), qUtf8Printable(look.Problem));
}

void WaitForEndOfInput() {
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const QString store = QString::fromLocal8Bit(argv[2]);
  if (std::strcmp(argv[1], "look") == 0) {
    Say(pebblon::TGameMarker::LookForGame(store));
    return 0;
  }
  if (std::strcmp(argv[1], "clear") == 0) {
    const pebblon::TClearingHold hold(store);
    Say(hold.Look());
    WaitForEndOfInput();
    return 0;
  }
  if (std::strcmp(argv[1], "game") != 0) return 2;
  const pebblon::TGameMarker marker(store);
  if (marker.Held())
    std::puts("held");
  else
    std::printf("unheld: %s\n", qUtf8Printable(marker.Problem()));
  WaitForEndOfInput();
  return 0;
}
