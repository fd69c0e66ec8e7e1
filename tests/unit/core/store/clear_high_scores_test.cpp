// clear_high_scores_test.cpp -- clearscores' rule on a store in memory:
// exactly the thirty high-score values in one flush, every other value kept,
// a store that could not be read left untouched, and no pretended success.
#include "clear_high_scores.h"

#include "cleared_rows.h"
#include "memory_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pebblon {
namespace {

using test::ClearedRows;
using TValues = std::map<std::string, std::string>;

// A store as the game leaves it, its rows in several spellings.
const TMemoryStore::TValues Played = {
    {"FormWidth", "900"}, {"SoundVolume", "33"}, {"JoyStick1", "2"}, {"score1", "5000"},
    {"ROUND1", "9"},      {"Name1", "Ann"},      {"Score2", "4000"}, {"name10", "Zo\xC3\xAB"},
    {"Extra", "keep me"}};

TEST(ClearHighScoresRuleTest, AnEmptyStoreGetsExactlyTheThirtyValuesInOneFlush) {
  TMemoryStore store;
  EXPECT_TRUE(ClearHighScores(store));
  EXPECT_EQ(store.Stored(), ClearedRows());
  EXPECT_EQ(store.Flushes(), 1);
}

TEST(ClearHighScoresRuleTest, KeepsEveryOtherValueAndReplacesAnySpelling) {
  TMemoryStore store(Played);
  EXPECT_TRUE(ClearHighScores(store));
  TValues expected = ClearedRows();
  expected.insert({{"FormWidth", "900"}, {"SoundVolume", "33"}, {"JoyStick1", "2"},
                   {"Extra", "keep me"}});
  EXPECT_EQ(store.Stored(), expected);
}

// What was set aside is the player's copy; the fresh store is cleared.
TEST(ClearHighScoresRuleTest, AStoreStartedAfreshIsCleared) {
  TMemoryStore store;
  store.SetStatus(TStoreStatus::SetAside, "the settings file was kept as Pebblon.conf.bad");
  EXPECT_TRUE(ClearHighScores(store));
  EXPECT_EQ(store.Stored(), ClearedRows());
}

TEST(ClearHighScoresRuleTest, AStoreThatCouldNotBeReadIsNotTouched) {
  TMemoryStore store(Played);
  store.SetStatus(TStoreStatus::ReadFailed, "cannot read the settings file");
  EXPECT_FALSE(ClearHighScores(store));
  EXPECT_EQ(store.Writes(), 0);
  EXPECT_EQ(store.Flushes(), 0);
  EXPECT_EQ(store.Status(), TStoreStatus::ReadFailed);
  EXPECT_EQ(store.Stored(), TMemoryStore(Played).Stored());
}

TEST(ClearHighScoresRuleTest, AFailedWriteIsReportedAndChangesNothing) {
  TMemoryStore store(Played);
  store.FailFlushes("the settings were not saved: the disk is full");
  EXPECT_FALSE(ClearHighScores(store));
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_EQ(store.Stored(), TMemoryStore(Played).Stored());
}

}  // namespace
}  // namespace pebblon
