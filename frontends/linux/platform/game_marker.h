// game_marker.h -- a running game's presence, as the companion tool sees it.
#pragma once

#include <QString>

namespace pebblon {

// The game holds a shared lock on a small marker file for its whole run; the
// kernel lets go of it when the process ends in any way (kill -9 included),
// so a marker can never go stale.
//
// The marker lies beside the store the game writes back at its close, named
// after the store's real path ("Pebblon.conf.running"): every way of reaching
// that file (a folder behind a symbolic link, another XDG_CONFIG_HOME leading
// to it, another runtime folder) finds the same marker, and a game with
// another store, which cannot undo a clearing, does not count. A game that
// cannot make its marker there cannot write its store there either.
//
//   TGameMarker marker(TStore::DefaultLocation());   // game: for its whole run
//   TGameMarker::LookForGame(TStore::DefaultLocation())   // clearscores, before asking
//   TClearingHold hold(TStore::DefaultLocation());   // clearscores, around its write

enum class TGamePresence {
  NoGame,   // no game holds the marker, or no game could write this store back
  Running,  // a game holds it
  Unknown,  // something in the marker's place keeps anyone from telling
};

struct TGameLook {
  TGamePresence Presence = TGamePresence::NoGame;
  QString Problem;  // with Unknown: what is in the way, for the player
};

class TGameMarker {
 public:
  // Takes the game's share of the marker of storePath (making the store's
  // folder when it is missing). While clearscores writes, that waits up to
  // ClearingPatienceMs. When the marker cannot be had, the game plays
  // all the same (Held() is false) and Problem() says why.
  explicit TGameMarker(const QString& storePath);
  ~TGameMarker();
  TGameMarker(const TGameMarker&) = delete;
  TGameMarker& operator=(const TGameMarker&) = delete;

  bool Held() const { return Fd >= 0; }
  const QString& Problem() const { return ProblemText; }

  // Whether a live process holds the marker of storePath now. Never waits
  // and takes nothing.
  static TGameLook LookForGame(const QString& storePath);

  // The marker file of storePath: the store's real path plus ".running".
  static QString MarkerPath(const QString& storePath);

  // path with every symbolic link resolved, also where the file, or the
  // folders on its way, do not exist yet (a dangling link is followed to
  // where a write would land).
  static QString RealPath(const QString& path);

  // How long a starting game waits for clearscores to finish its write.
  static constexpr int ClearingPatienceMs = 3000;

 private:
  int Fd = -1;
  QString ProblemText;
};

// clearscores' hold around its write: an exclusive lock on the marker, so
// that no game can start (and load the old table) between the last look and
// the end of the write; a game starting meanwhile waits for it.
class TClearingHold {
 public:
  explicit TClearingHold(const QString& storePath);
  ~TClearingHold();
  TClearingHold(const TClearingHold&) = delete;
  TClearingHold& operator=(const TClearingHold&) = delete;

  // NoGame: no game runs and none can start while this lives (or none could
  // write the store at all). Running or Unknown: do not write.
  const TGameLook& Look() const { return Result; }

 private:
  int Fd = -1;
  TGameLook Result;
};

}  // namespace pebblon
