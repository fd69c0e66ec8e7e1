// clear_high_scores.cpp -- the thirty high-score values, written through the store.
#include "clear_high_scores.h"

#include "registry.h"

#include <QString>

namespace pebblon {

namespace {
constexpr int HighScoreRows = 10;
}  // namespace

bool ClearHighScores(TStore& store) {
  if (store.Status() == TStoreStatus::ReadFailed) return false;
  const QString zero = QStringLiteral("0");
  for (int row = 1; row <= HighScoreRows; ++row) {
    const QString n = QString::number(row);
    if (!store.Write(QStringLiteral("Score") + n, zero) ||
        !store.Write(QStringLiteral("Round") + n, zero) ||
        !store.Write(QStringLiteral("Name") + n, QString())) {
      return false;
    }
  }
  return store.Flush();
}

}  // namespace pebblon
