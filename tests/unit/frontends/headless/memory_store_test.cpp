// memory_store_test.cpp -- the store in memory keeps the promises of IStore
// that the settings' tests lean on: case-blind names, one spelling per name,
// nothing stored before Flush, and the troubles a test sets.
#include "memory_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pebblon {
namespace {

using TValues = std::map<std::string, std::string>;

TEST(MemoryStoreTest, ReadsFindANameInAnyCaseTheExactSpellingFirst) {
  const TMemoryStore store({{"JoyStick1", "1"}, {"Name1", "Ann"}, {"nAME1", "Bob"}});
  EXPECT_EQ(store.Read("joystick1"), "1");
  EXPECT_EQ(store.Read("JOYSTICK1"), "1");
  EXPECT_EQ(store.Read("Joystick2"), std::nullopt);
  // Of two spellings handed in, the later one is what the store holds.
  EXPECT_EQ(store.Read("Name1"), "Bob");
  EXPECT_EQ(store.Stored(), (TValues{{"JoyStick1", "1"}, {"nAME1", "Bob"}}));
}

TEST(MemoryStoreTest, AWriteReplacesEverySpellingAndIsStoredOnlyByFlush) {
  TMemoryStore store({{"JoyStick1", "1"}, {"FireKey", "65"}});
  ASSERT_TRUE(store.Write("joystick1", "0"));
  ASSERT_TRUE(store.Write("Joystick1", "2"));
  EXPECT_EQ(store.Read("JOYSTICK1"), "2");
  EXPECT_EQ(store.Stored(), (TValues{{"FireKey", "65"}, {"JoyStick1", "1"}}));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(store.Stored(), (TValues{{"FireKey", "65"}, {"Joystick1", "2"}}));
  EXPECT_EQ(store.Reopened().Read("joystick1"), "2");
  EXPECT_FALSE(store.Write("", "1"));
}

TEST(MemoryStoreTest, AStoreThatCouldNotBeReadShowsNothingAndKeepsWhatItHolds) {
  TMemoryStore store(TMemoryStore::TValues{{"FireKey", "65"}});
  store.SetStatus(TStoreStatus::ReadFailed, "cannot read");
  EXPECT_EQ(store.Read("FireKey"), std::nullopt);
  EXPECT_FALSE(store.Write("FireKey", "17"));
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_EQ(store.Problem(), "cannot read");
  // Still not written once its state says the write failed.
  EXPECT_FALSE(store.Write("FireKey", "17"));
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Stored(), (TValues{{"FireKey", "65"}}));
}

TEST(MemoryStoreTest, AFailingFlushKeepsTheWritesForReadsOnly) {
  TMemoryStore store(TMemoryStore::TValues{{"FireKey", "65"}});
  store.FailFlushes("the disk is full");
  ASSERT_TRUE(store.Write("FireKey", "17"));
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  EXPECT_EQ(store.Problem(), "the disk is full");
  EXPECT_EQ(store.Read("FireKey"), "17");
  EXPECT_EQ(store.Stored(), (TValues{{"FireKey", "65"}}));
  EXPECT_EQ(store.Flushes(), 1);
}

}  // namespace
}  // namespace pebblon
