// clear_high_scores_test.cpp -- the companion tool's write: exactly the thirty
// high-score values, every other value kept, and no pretended success.
#include "clear_high_scores.h"

#include "cleared_rows.h"
#include "registry.h"
#include "store_fixture.h"

#include <QFileInfo>

namespace pebblon::test {
namespace {

using TValues = std::map<std::string, std::string>;

// Map insert leaves a key that is already there alone, so where both maps hold a key the entry in
// values wins and more only adds to it.
TValues With(TValues values, const TValues& more) {
  values.insert(more.begin(), more.end());
  return values;
}

class ClearHighScoresTest : public StoreFixture {};

TEST_F(ClearHighScoresTest, NoStoreYetGetsExactlyTheThirtyValues) {
  TStore store;
  EXPECT_TRUE(ClearHighScores(store));
  EXPECT_EQ(RawValues(), ClearedRows());
}

TEST_F(ClearHighScoresTest, KeepsEveryOtherValueAndReplacesAnySpelling) {
  // The old rows mix spellings such as score1, ROUND1 and Score2. Whole maps are compared below,
  // so a row that kept its old value fails the test, as does a lost setting.
  WriteFile("[General]\nFormWidth=900\nFormMaximized=1\nSoundVolume=33\nFireKey=65\n"
            "JoyStick1=2\nscore1=5000\nROUND1=9\nName1=Ann\nName2=\"Bob, \\\"B\\\"\"\n"
            "Score2=4000\nScore10=7\nround10=1\nname10=Zo\xC3\xAB\nExtra=keep me\n");
  ForgetCachedCopy();
  TStore store;
  EXPECT_TRUE(ClearHighScores(store));
  EXPECT_EQ(RawValues(), With(ClearedRows(), {{"FormWidth", "900"},
                                              {"FormMaximized", "1"},
                                              {"SoundVolume", "33"},
                                              {"FireKey", "65"},
                                              {"JoyStick1", "2"},
                                              {"Extra", "keep me"}}));
}

TEST_F(ClearHighScoresTest, GarbageIsSetAsideAsTheGameDoes) {
  // The first byte is zero, so the length must be given: built from the pointer alone, the byte
  // array would end there and be empty. The minus one drops the literal's closing zero.
  static const char bytes[] = "\x00\x01\x02 not a store \xff\xfe";
  const QByteArray garbage(bytes, sizeof bytes - 1);
  WriteFile(garbage);
  TStore store;
  // The status is already SetAside before anything is cleared, and clearing still succeeds
  // afterwards.
  EXPECT_EQ(store.Status(), TStoreStatus::SetAside);
  EXPECT_TRUE(ClearHighScores(store));
  EXPECT_EQ(ReadFile(BadPath()), garbage);
  EXPECT_EQ(RawValues(), ClearedRows());
}

TEST_F(ClearHighScoresTest, AStoreThatCannotBeWrittenIsReportedAndLeftAlone) {
  // The store's folder is a file: nothing can be written under it.
  ASSERT_TRUE(QDir(Home.path()).exists());
  {
    // The inner block closes the file, which flushes its text to disk before the store is opened.
    QFile blocker(FolderPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
  }
  {
    // The store is gone before the checks below, so they also cover whatever its destructor does.
    TStore store;
    EXPECT_FALSE(ClearHighScores(store));
    EXPECT_EQ(store.Status(), TStoreStatus::WriteFailed);
  }
  EXPECT_EQ(ReadFile(FolderPath()), "in the way");
  EXPECT_TRUE(QFileInfo(FolderPath()).isFile());
}

TEST_F(ClearHighScoresTest, AStoreThatCannotBeReadIsNotWrittenOver) {
  // A folder where the file should be: whatever it holds stays.
  ASSERT_TRUE(QDir().mkpath(FilePath()));
  {
    TStore store;
    EXPECT_FALSE(ClearHighScores(store));
    EXPECT_EQ(store.Status(), TStoreStatus::ReadFailed);
  }
  EXPECT_TRUE(QFileInfo(FilePath()).isDir());
  // An empty folder shows that nothing was written inside it either.
  EXPECT_TRUE(QDir(FilePath()).isEmpty());
}

}  // namespace
}  // namespace pebblon::test
