// registry.h -- the per-user settings store on Windows: string values
// (REG_SZ) of the key HKEY_CURRENT_USER\Software\Quillfen\Pebblon.
//
// The game and clearscores both use this class, so it knows nothing of the
// game's settings: it only moves strings by name. The registry matches value
// names without regard to case itself.
//
// In this store the states of TStoreStatus mean:
//   ReadFailed   the key (or its parent) exists but cannot be opened, or the
//                parent cannot be created: reads find nothing, writes are refused
//   WriteFailed  the last Flush could not write a value (see Problem); the
//                values it had already written were put back as they were
// A value of another type than REG_SZ (only ever made by hand) reads as
// missing, so the game takes its default; the next save writes it as text.
#pragma once

#include "store.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct HKEY__;

namespace pebblon {

// The game's key under HKEY_CURRENT_USER.
inline constexpr wchar_t SettingsKeyPath[] = L"Software\\Quillfen\\Pebblon";

// Which of the registry's calls Flush writes through. clearscores writes
// through the 8-bit ("A") calls, as the tool always has: it opens the parent
// key, and before each value creates (or opens) the key itself. Such a store
// takes only ASCII names and values: nothing else means the same in every
// code page.
enum class TRegistryCalls { Wide, Ansi };

class TRegistryStore final : public IStore {
 public:
  // Opens keyPath (below HKEY_CURRENT_USER: the game's key, or a test's),
  // creating its parent as the game always has; the key itself is created
  // by the first Flush.
  explicit TRegistryStore(std::wstring keyPath = SettingsKeyPath,
                          TRegistryCalls calls = TRegistryCalls::Wide);
  ~TRegistryStore() override;
  TRegistryStore(const TRegistryStore&) = delete;
  TRegistryStore& operator=(const TRegistryStore&) = delete;

  std::optional<std::string> Read(const std::string& name) const override;
  // Refused: an empty name (the key's unnamed default value), text that is
  // not UTF-8 (or not ASCII for an Ansi store), a NUL inside, a name longer
  // than the registry takes.
  bool Write(const std::string& name, const std::string& value) override;
  // Writes the values in the order they were last written. The registry has
  // no transactions here, so a failure puts back what this Flush had already
  // written; a process killed halfway leaves the values written so far.
  bool Flush() override;
  TStoreStatus Status() const override { return CurrentStatus; }
  std::string Problem() const override { return ProblemText; }

  // "HKEY_CURRENT_USER\<key path>", for messages.
  std::string Location() const;

  // For tests: called before each value a Flush writes, with its name (what
  // the registry holds then can be looked at); false makes that write fail
  // as a registry refusing it would.
  using TFlushProbe = std::function<bool(const std::string& name)>;
  void SetFlushProbe(TFlushProbe probe) { Probe = std::move(probe); }

 private:
  struct TOldValue;
  void Fail(TStoreStatus status, std::string problem);
  HKEY__* ValuesKey() const;
  bool WriteAll(HKEY__* parent, std::vector<TOldValue>& written);

  std::wstring Path;
  std::wstring ParentPath;
  std::wstring Leaf;
  TRegistryCalls Calls;
  mutable HKEY__* Values = nullptr;  // opened when first read, once it exists
  std::vector<std::pair<std::wstring, std::wstring>> Pending;  // in the order last written
  TFlushProbe Probe;
  bool Unreadable = false;  // ReadFailed at the open: so for good
  TStoreStatus CurrentStatus = TStoreStatus::Ok;
  std::string ProblemText;
};

// The game's store (SettingsKeyPath, wide calls).
std::unique_ptr<IStore> OpenRegistryStore();

}  // namespace pebblon
