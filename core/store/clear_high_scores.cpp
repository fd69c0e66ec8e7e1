// clear_high_scores.cpp -- the thirty high-score values, written through the store.
#include "clear_high_scores.h"

#include "high_score_table.h"
#include "value_names.h"

namespace pebblon {

bool ClearHighScores(IStore& store) {
  if (store.Status() == TStoreStatus::ReadFailed) return false;
  for (int32_t row = 1; row <= HighScoreRows; ++row) {
    if (!store.Write(value_names::Score(row), "0") || !store.Write(value_names::Round(row), "0") ||
        !store.Write(value_names::Name(row), "")) {
      return false;
    }
  }
  return store.Flush();
}

}  // namespace pebblon
