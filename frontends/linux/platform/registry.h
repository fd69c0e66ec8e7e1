// registry.h -- the per-user settings store on Linux: the INI file
// $XDG_CONFIG_HOME/Quillfen/Pebblon.conf (default ~/.config), read and
// written by QSettings, with names matched without regard to case and every
// save one atomic replacement of the file.
//
// The game and the companion tool both use this class, so it knows nothing of
// the game's settings: it only moves strings by name.
#pragma once

#include "store.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace pebblon {

// In this store the states of TStoreStatus mean:
//   SetAside     the file did not parse: it was renamed to <file>.bad (or .bad.1 ... when that
//                name is taken; none is ever replaced) and the store starts empty
//   CopiedAside  some values cannot be kept as they are (too large for a save to write back
//                what a load accepts, or not UTF-8 text): the file as it was was copied aside
//                as above, those values are left out (or read with U+FFFD), and the store
//                holds all the rest
//   ReadFailed   something is in the file's place that is not a readable regular file (a
//                folder, a pipe, a device, no permission), or a damaged file could not be
//                moved or copied aside (every name up to .bad.99 taken, say): reads find
//                nothing stored, and nothing is written over it
//   WriteFailed  the last Flush could not write the file (see Problem)

// How long a save waits for another writer's lock before it gives up.
constexpr int SaveLockWaitMs = 400;

class TStore : public IStore {
 public:
  // Opens the store, reading what is there. A file that does not parse is
  // renamed aside first and never merged into what is written later. Values
  // that cannot be kept as they are cost only themselves: a copy of the file
  // is set aside, and the next Flush writes the store without them. Only a
  // regular file (or a link to one) is opened: anything else in its place
  // could block the open for ever.
  TStore();
  ~TStore() override;  // flushes pending writes
  TStore(const TStore&) = delete;
  TStore& operator=(const TStore&) = delete;

  // A value stored as something other than a string (only by hand) is read
  // as its text where it has one, else as missing.
  std::optional<std::string> Read(const std::string& name) const override;

  // Kept in memory until Flush (reads see it at once). Names containing '/'
  // or '\' (groups, not values) are refused.
  bool Write(const std::string& name, const std::string& value) override;

  // False (and WriteFailed) also when the writers' lock could not be taken
  // within SaveLockWaitMs.
  bool Flush() override;

  TStoreStatus Status() const override { return CurrentStatus; }
  std::string Problem() const override { return ProblemText.toStdString(); }

  // Where the store lives: the file's path.
  QString Location() const;

  // Where a store opened now would live, without opening one (a running
  // game's presence marker is keyed by it).
  static QString DefaultLocation();

 private:
  std::optional<QString> FindName(const QString& name) const;
  void Open();
  bool TakeLockBriefly();
  void SetAsideWhole();
  QStringList LeaveOutTooLarge();
  void Fail(TStoreStatus status, const QString& problem);

  std::unique_ptr<QSettings> Settings;  // none when the file could not be read
  // Writes not yet handed to QSettings, by name. QSettings would write what
  // it holds when destroyed, waiting for the lock for ever; so it is given
  // the writes only once the lock has been seen free.
  QMap<QString, QString> Pending;
  // Values read but not kept (too large): invisible to Read, and removed by
  // the next Flush.
  QSet<QString> Hidden;
  bool WrittenSinceFlush = false;
  QString Path;
  TStoreStatus CurrentStatus = TStoreStatus::Ok;
  QString ProblemText;
};

}  // namespace pebblon
