// memory_store.cpp -- the in-memory store: case-blind names, writes kept
// until Flush, troubles set by hand.
#include "memory_store.h"

#include <algorithm>

namespace pebblon {

namespace {

// Folds only A to Z, whatever the locale; other bytes, including those of UTF-8 letters, must
// match exactly.
bool SameName(const std::string& a, const std::string& b) {
  const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&lower](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// When names differ only in case, the one met last wins with its own spelling, so StoredValues
// starts with one entry per name.
TMemoryStore::TMemoryStore(const TValues& stored) {
  for (const auto& [name, value] : stored) {
    std::erase_if(StoredValues, [&name](const auto& held) { return SameName(held.first, name); });
    StoredValues[name] = value;
  }
}

std::optional<std::string> TMemoryStore::Read(const std::string& name) const {
  if (Unreadable) return std::nullopt;
  // Pending comes first so that a value just written is read back before any Flush.
  for (const auto& [pendingName, value] : Pending) {
    if (SameName(pendingName, name)) return value;
  }
  // The exact lookup spares the scan when the spelling matches.
  if (const auto exact = StoredValues.find(name); exact != StoredValues.end()) return exact->second;
  for (const auto& [storedName, value] : StoredValues) {
    if (SameName(storedName, name)) return value;
  }
  return std::nullopt;
}

bool TMemoryStore::Write(const std::string& name, const std::string& value) {
  // Refused writes are counted too.
  ++WriteCount;
  if (Unreadable || name.empty()) return false;
  // Removing the earlier entry keeps Pending to one value per name, the latest.
  std::erase_if(Pending, [&name](const auto& pending) { return SameName(pending.first, name); });
  Pending.emplace_back(name, value);
  return true;
}

bool TMemoryStore::Flush() {
  ++FlushCount;
  // A failed flush leaves Pending as it was, so Read still returns those values unless the store
  // is unreadable. A problem text already set by SetStatus is kept; the general one only fills an
  // empty text.
  if (Unreadable || FlushesFail) {
    if (FlushesFail) ProblemText = FlushProblem;
    if (ProblemText.empty()) ProblemText = "the settings were not saved";
    CurrentStatus = TStoreStatus::WriteFailed;
    return false;
  }
  for (const auto& [name, value] : Pending) {
    // Without this, a new spelling would be stored beside the old one.
    std::erase_if(StoredValues, [&name](const auto& held) { return SameName(held.first, name); });
    StoredValues[name] = value;
  }
  Pending.clear();
  return true;
}

// Carries over flushed values only: pending writes are left behind, as when a program ends without
// saving.
TMemoryStore TMemoryStore::Reopened() const {
  return TMemoryStore(TValues(StoredValues.begin(), StoredValues.end()));
}

void TMemoryStore::SetStatus(TStoreStatus status, std::string problem) {
  CurrentStatus = status;
  ProblemText = std::move(problem);
  // Any status but ReadFailed makes the store readable again, but writes dropped on entering
  // ReadFailed do not come back.
  Unreadable = status == TStoreStatus::ReadFailed;
  if (Unreadable) Pending.clear();
}

// Takes effect at the next Flush; until then Write goes on accepting values.
void TMemoryStore::FailFlushes(std::string problem) {
  FlushesFail = true;
  FlushProblem = std::move(problem);
}

}  // namespace pebblon
