// clear_high_scores.h -- the companion tool's one write: the ten rows of the
// high-score table back to score 0, round 0 and no name.
#pragma once

#include "store.h"

namespace pebblon {

// Writes, for n = 1 to 10 in this order, "Score"n = "0", "Round"n = "0" and
// "Name"n = "" (replacing any spelling of those names), leaves every other
// value as it is, and flushes in one atomic write. A store that could not be
// read is not touched, since writing it would lose the values it holds.
// False when nothing was cleared; the store's Status() tells why.
bool ClearHighScores(IStore& store);

}  // namespace pebblon
