// high_score_entry_test.cpp -- EnterHighScores after a game: who is asked,
// with which name, where the row goes, when the table is shown; every
// resulting table also goes through the store and back.
#include "high_score_entry.h"

#include "awkward_names.h"
#include "memory_store.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pebblon {
namespace {

using test::Awkward;
using test::ControlsA;
using test::ControlsB;
using test::Thirty;

// One answer of the prompt double. CloseWindow: the main window is closed
// while this prompt is open (the prompt still gives back Name, as an OK
// pressed at that very moment would).
struct TAnswer {
  std::optional<std::string> Name;
  bool CloseWindow = false;
};

// Answers the prompts from a script and logs every call: "ask <player>
// '<name shown>'" and "show".
class TEntryUiDouble : public IHighScoreEntryUi {
 public:
  TEntryUiDouble(std::vector<TAnswer> answers, bool closing, bool closeAtFirstShow)
      : Answers(std::move(answers)), ClosingNow(closing), CloseAtFirstShow(closeAtFirstShow) {}

  std::optional<std::string> AskName(int32_t player, const std::string& name) override {
    Log.push_back("ask " + std::to_string(player) + " '" + name + "'");
    if (Next >= Answers.size()) {
      ADD_FAILURE() << "more prompts than answers";
      return std::nullopt;
    }
    const TAnswer& answer = Answers[Next++];
    if (answer.CloseWindow) ClosingNow = true;
    return answer.Name;
  }
  void ShowHighScores() override {
    Log.push_back("show");
    if (CloseAtFirstShow) ClosingNow = true;
  }
  bool Closing() const override { return ClosingNow; }

  std::vector<std::string> Log;

 private:
  std::vector<TAnswer> Answers;
  size_t Next = 0;
  bool ClosingNow;
  bool CloseAtFirstShow;
};

// 1000, 900, ... 100 with names A..J, rounds 10..1.
THighScoreTable Descending() {
  THighScoreTable t;
  for (int32_t i = 0; i < HighScoreRows; ++i) {
    t[static_cast<size_t>(i)] = {1000 - 100 * i, 10 - i, std::string(1, static_cast<char>('A' + i))};
  }
  return t;
}

// A table of these rows from row 1 on, the rest empty.
THighScoreTable Rows(std::vector<THighScoreEntry> rows) {
  THighScoreTable t;
  for (size_t i = 0; i < rows.size() && i < t.size(); ++i) t[i] = rows[i];
  return t;
}

THighScoreEntry Row(const THighScoreTable& t, int32_t row) {
  return t[static_cast<size_t>(row - 1)];
}

TEST(EnterHighScoresTest, CasesOfOneAndTwoPlayers) {
  const THighScoreTable d = Descending();
  struct Case {
    const char* What;
    THighScoreTable Start;
    int32_t Players;
    int32_t Scores[2];
    int32_t Rounds[2];
    std::vector<TAnswer> Answers;
    std::vector<std::string> Log;
    THighScoreTable End;
    bool Closing = false;
    bool CloseAtFirstShow = false;
  } cases[] = {
      {"empty table: any score above 0 takes row 1", {}, 1, {50, 0}, {2, 0}, {{"Ann"}},
       {"ask 1 ''", "show"}, Rows({{50, 2, "Ann"}})},
      {"a score of 0 gets no prompt", {}, 1, {0, 0}, {1, 0}, {}, {}, {}},
      {"equal to row 4: goes below it, rows 5-9 move down", d, 1, {700, 0}, {7, 0}, {{"Eve"}},
       {"ask 1 ''", "show"},
       Rows({Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), {700, 7, "Eve"}, Row(d, 5), Row(d, 6),
             Row(d, 7), Row(d, 8), Row(d, 9)})},
      {"beats only row 10: replaces it, nothing moves", d, 1, {150, 0}, {3, 0}, {{"Ten"}},
       {"ask 1 ''", "show"},
       Rows({Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), Row(d, 5), Row(d, 6), Row(d, 7),
             Row(d, 8), Row(d, 9), {150, 3, "Ten"}})},
      {"equal to row 10 only: no place", d, 1, {100, 0}, {3, 0}, {}, {}, d},
      {"beats row 1: all move down, old row 10 gone", d, 1, {5000, 0}, {12, 0}, {{"Top"}},
       {"ask 1 ''", "show"},
       Rows({{5000, 12, "Top"}, Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), Row(d, 5), Row(d, 6),
             Row(d, 7), Row(d, 8), Row(d, 9)})},
      {"Cancel: no row, no dialog, player 2 still asked", d, 2, {950, 850}, {9, 8},
       {{std::nullopt}, {"Bob"}}, {"ask 1 ''", "ask 2 ''", "show"},
       Rows({Row(d, 1), Row(d, 2), {850, 8, "Bob"}, Row(d, 3), Row(d, 4), Row(d, 5), Row(d, 6),
             Row(d, 7), Row(d, 8), Row(d, 9)})},
      {"two players: player 2 meets player 1's row and is offered the name", d, 2, {650, 650},
       {6, 5}, {{"Ann"}, {"Bob"}}, {"ask 1 ''", "show", "ask 2 'Ann'", "show"},
       Rows({Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), {650, 6, "Ann"}, {650, 5, "Bob"},
             Row(d, 5), Row(d, 6), Row(d, 7), Row(d, 8)})},
      {"two players: only player 2 places", d, 2, {10, 120}, {1, 2}, {{"Kim"}}, {"ask 2 ''", "show"},
       Rows({Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), Row(d, 5), Row(d, 6), Row(d, 7),
             Row(d, 8), Row(d, 9), {120, 2, "Kim"}})},
      {"one player: player 2's old score is not looked at", {}, 1, {0, 999}, {1, 9}, {}, {}, {}},
      {"a 30-character name keeps its first 20", {}, 1, {10, 0}, {1, 0}, {{Thirty}},
       {"ask 1 ''", "show"}, Rows({{10, 1, Thirty.substr(0, 20)}})},
      {"the full typed name is offered to player 2", {}, 2, {10, 5}, {1, 1}, {{Thirty}, {""}},
       {"ask 1 ''", "show", "ask 2 '" + Thirty + "'", "show"},
       Rows({{10, 1, Thirty.substr(0, 20)}, {5, 1, ""}})},
      {"an empty name is kept empty", d, 1, {2000, 0}, {4, 0}, {{""}}, {"ask 1 ''", "show"},
       Rows({{2000, 4, ""}, Row(d, 1), Row(d, 2), Row(d, 3), Row(d, 4), Row(d, 5), Row(d, 6),
             Row(d, 7), Row(d, 8), Row(d, 9)})},
      {"non-ASCII, quotes and '=' survive", {}, 1, {77, 0}, {3, 0}, {{Awkward}},
       {"ask 1 ''", "show"}, Rows({{77, 3, Awkward}})},
      // A DEL pasted into the name made the next start set the whole store aside.
      {"control characters and a pasted DEL survive", {}, 2, {50, 40}, {1, 2},
       {{ControlsA}, {ControlsB}}, {"ask 1 ''", "show", "ask 2 '" + ControlsA + "'", "show"},
       Rows({{50, 1, ControlsA}, {40, 2, ControlsB}})},
      {"window closing: nobody is asked", {}, 2, {50, 40}, {1, 1}, {}, {}, {}, true},
      {"window closed at player 1's prompt: no row, no dialog, no second prompt", {}, 2,
       {50, 40}, {1, 1}, {{"Ann", true}}, {"ask 1 ''"}, {}},
      {"window closed while the table shows: no second prompt", {}, 2, {50, 40}, {1, 1},
       {{"Ann"}, {"Bob"}}, {"ask 1 ''", "show"}, Rows({{50, 1, "Ann"}}), false, true},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TSettings settings;
    settings.HighScores = c.Start;
    TEntryUiDouble ui(c.Answers, c.Closing, c.CloseAtFirstShow);
    EnterHighScores(settings.HighScores, c.Players, c.Scores, c.Rounds, ui);
    EXPECT_EQ(ui.Log, c.Log);
    EXPECT_EQ(settings.HighScores, c.End);

    // What the next start finds: the same rows, byte for byte (through the
    // settings file: settings_file_test).
    TMemoryStore closed;
    ASSERT_TRUE(SaveSettings(settings, closed));
    TSettings loaded;
    TMemoryStore next = closed.Reopened();
    LoadSettings(loaded, next, 758, 529);
    EXPECT_EQ(loaded.HighScores, c.End);
  }
}

}  // namespace
}  // namespace pebblon
