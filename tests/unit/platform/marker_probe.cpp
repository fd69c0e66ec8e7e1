// marker_probe.cpp -- a game's share of the presence marker, for the marker
// tests: takes the marker of the store path given, says "held" (or
// "unheld"), then waits until killed or until its input closes.
#include "game_marker.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const pebblon::TGameMarker marker(QString::fromLocal8Bit(argv[1]));
  std::puts(marker.Held() ? "held" : "unheld");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
