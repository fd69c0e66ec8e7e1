// game_marker.h -- a running game's presence, as the companion tool sees it.
#pragma once

#include <QString>

namespace pebblon {

// The game holds a shared lock on a small marker file for its whole run; the
// kernel lets go of it when the process ends in any way (kill -9 included),
// so a marker can never go stale. clearscores only looks whether anybody
// holds it, without taking it itself.
//
// The marker is keyed by the user and by the store the game writes back at
// its close: a game with another store (another XDG_CONFIG_HOME) cannot undo
// a clearing, so it does not count.
//
//   TGameMarker marker(TStore::DefaultLocation());   // game: for its whole run
//   if (TGameMarker::GameRunning(TStore::DefaultLocation())) ...   // clearscores
class TGameMarker {
 public:
  // Takes the marker for storePath. Without a runtime folder to put it in,
  // the game runs unmarked (Held() is false); it plays all the same.
  explicit TGameMarker(const QString& storePath);
  ~TGameMarker();
  TGameMarker(const TGameMarker&) = delete;
  TGameMarker& operator=(const TGameMarker&) = delete;

  bool Held() const { return Fd >= 0; }

  // Whether a live process holds the marker of storePath now.
  static bool GameRunning(const QString& storePath);

  // The marker file of storePath: in the user's runtime folder, named after
  // the user id and a digest of the store's absolute path.
  static QString MarkerPath(const QString& storePath);

 private:
  int Fd = -1;
};

}  // namespace pebblon
