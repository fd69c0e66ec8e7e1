// memory_store.h -- a store that lives in memory only: for the headless
// build, which keeps nothing between runs, and for tests, which set its
// values and its troubles and look at what was flushed.
#pragma once

#include "store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pebblon {

class TMemoryStore : public IStore {
 public:
  // The values as they are before the first read, in this order (a later
  // spelling of a name replaces an earlier one).
  using TValues = std::vector<std::pair<std::string, std::string>>;

  TMemoryStore() = default;
  explicit TMemoryStore(const TValues& stored);

  // Names are matched without regard to ASCII case (all the game's names are
  // ASCII); the exact spelling is found first.
  std::optional<std::string> Read(const std::string& name) const override;
  // Refuses empty names, and every write while the store could not be read.
  bool Write(const std::string& name, const std::string& value) override;
  bool Flush() override;
  TStoreStatus Status() const override { return CurrentStatus; }
  std::string Problem() const override { return ProblemText; }

  // What the store holds as flushed, by exact spelling: what a next run
  // would find.
  const std::map<std::string, std::string>& Stored() const { return StoredValues; }
  // The store a next run opens: what this one flushed, nothing pending.
  TMemoryStore Reopened() const;
  int32_t Writes() const { return WriteCount; }   // every Write asked for, refused or not
  int32_t Flushes() const { return FlushCount; }  // every Flush asked for, failed or not

  // As if the store had opened with this trouble. After ReadFailed the store
  // shows nothing of what it holds, takes no write and never flushes, as a
  // store that could not be read is never written over.
  void SetStatus(TStoreStatus status, std::string problem);
  // From now on every Flush fails with WriteFailed and this problem.
  void FailFlushes(std::string problem);

 private:
  TStoreStatus CurrentStatus = TStoreStatus::Ok;
  std::string ProblemText;
  std::map<std::string, std::string> StoredValues;
  TValues Pending;  // writes since the last Flush, each name once
  bool Unreadable = false;
  bool FlushesFail = false;
  std::string FlushProblem;
  int32_t WriteCount = 0;
  int32_t FlushCount = 0;
};

}  // namespace pebblon
