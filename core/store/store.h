// store.h -- the per-user settings store as the game and clearscores see it:
// named string values, written back in one piece.
//
// Each front end implements it over its platform's store: the Linux one over
// an INI file (frontends/linux/platform/registry.h), the headless one in
// memory (frontends/headless/memory_store.h). The store knows nothing of the
// game's settings; it only moves strings by name (the names are in
// value_names.h). Its users open one when they start (the game in FormCreate,
// clearscores once the player has said OK), read and write it on their one
// thread, and flush it once: the game in FormCloseQuery, clearscores after
// its thirty writes.
#pragma once

#include <optional>
#include <string>

namespace pebblon {

// How the store has fared since it was opened. Every state but Ok comes with
// a Problem sentence.
enum class TStoreStatus {
  Ok,           // read (and, so far, written) without trouble
  SetAside,     // what was stored could not be read as a store at all: it was kept aside for
                // the player, never to be written over, and the store started empty
  CopiedAside,  // some values could not be kept as they were: a copy of the store as it was
                // was kept aside, those values are left out (or read with U+FFFD in place of
                // what was not text), and the store holds all the rest
  ReadFailed,   // the store could not be read, nor kept aside: reads find nothing, writes are
                // refused and nothing is ever written over it
  WriteFailed,  // the last Flush could not write the store (see Problem)
};

class IStore {
 public:
  virtual ~IStore() = default;

  // The value whose name equals name without regard to case (UTF-8 text, as
  // stored); nothing when there is none, and nothing at all while the store
  // could not be read. Sees every Write made since the last Flush.
  virtual std::optional<std::string> Read(const std::string& name) const = 0;

  // Sets the string value name (UTF-8), first removing every value whose
  // name differs from it only in case, so that no name exists twice. Kept
  // until Flush. False when the store refuses it: a store that could not be
  // read, or a name the store cannot hold.
  virtual bool Write(const std::string& name, const std::string& value) = 0;

  // Writes every change since the last Flush in one atomic replacement of
  // the stored values: a reader, or a process killed meanwhile, sees either
  // all the old values or all the new ones. False, with WriteFailed and a
  // Problem, when they could not be written; the writes are then lost, except
  // to this store's own reads.
  virtual bool Flush() = 0;

  virtual TStoreStatus Status() const = 0;

  // One sentence on the last trouble, for the player (what happened to the
  // store, what was kept), in UTF-8; empty while there was none.
  virtual std::string Problem() const = 0;
};

}  // namespace pebblon
