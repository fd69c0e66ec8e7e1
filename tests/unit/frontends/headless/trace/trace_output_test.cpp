// trace_output_test.cpp -- every event line pebblon-trace prints, field by field.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine.h"
#include "recording_screen.h"
#include "trace_output.h"

namespace pebblon {
namespace {

// The host turns calls from the engine or a test into JSON lines in a temporary file, and Lines
// reads them back. Tests compare whole lines, so the order of the keys counts as well as their
// values.
class TraceOutputTest : public ::testing::Test {
 protected:
  TraceOutputTest() {
    // The host is built before the engine, which needs it, so it can learn of the engine only
    // here, once both exist.
    host.Attach(engine);
    engine.SetUpField();
  }
  // The fixture owns the temporary file; closing it also removes it.
  ~TraceOutputTest() override { std::fclose(file); }

  // Returns everything written since the test began, so each test calls it once, at its end.
  std::vector<std::string> Lines() {
    json.Flush();
    // Writing leaves the position at the end of the file, and C requires a repositioning before a
    // stream that was written is read.
    std::rewind(file);
    std::vector<std::string> lines;
    std::string line;
    // c is an int so that EOF stays distinct from every byte value, including those above 127 in
    // UTF-8 text.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    // Text after the last newline would otherwise be lost without notice.
    EXPECT_TRUE(line.empty()) << "unterminated line: " << line;
    return lines;
  }

  // The order matters: json needs the file, host needs json, screen and engine need the host, and
  // w refers to the engine's world.
  std::FILE* file = std::tmpfile();
  TJsonOut json{file};
  TTraceHost host{json};
  TRecordingScreen screen{&host};
  TControlSettings controls;
  TSoundSwitches sounds;
  TEngine engine{host, screen, controls, sounds};
  TWorld& w = engine.World();
};

// Round, score, lives and rocksLeft list one entry per player in the game, while ship and rocks
// come from the current player alone.
TEST_F(TraceOutputTest, FrameHoldsTheCurrentPlayersWorld) {
  w.NumPlayers = 2;
  w.CurPlayer = 2;
  w.RoundNum[1] = 4;
  w.RoundNum[2] = 7;
  w.Score[1] = 120;
  w.Score[2] = 35;
  w.Lives[1] = 1;
  w.Lives[2] = 3;
  w.RocksLeft[1] = 0;
  w.RocksLeft[2] = 1;
  w.ShieldCount = 17;
  // PrevX, PrevY and Thrusting get values here but have no key in the expected line.
  w.Ships[2] = TShip{.X = 1000, .Y = 2000, .DX = -30, .DY = 40, .Heading = 35, .PrevX = 1,
                     .PrevY = 2, .HyperspaceCount = 12, .Thrusting = true};
  w.Rocks[1][1].Active = true;  // the other player's: not shown
  w.Rocks[2][3] = TRock{.Active = true, .Golden = false, .X = 5, .Y = 6, .DX = -7, .DY = 8,
                        .PrevX = 0, .PrevY = 0, .SizeClass = rsBig, .AnimCounter = 47, .Spin = -2};
  w.Rocks[2][9] = TRock{.Active = true, .Golden = true, .X = 9, .Y = 10, .DX = 0, .DY = 0,
                        .PrevX = 0, .PrevY = 0, .SizeClass = rsSmall, .AnimCounter = 0, .Spin = 2};
  w.Rocks[2][12].SizeClass = rsMedium;  // inactive: not shown
  w.Missiles[2].X = 99;                 // free: not shown
  w.Missiles[10] = TMissile{.TimeToLive = 5, .X = 11, .Y = 12, .DX = 10240, .DY = -178,
                            .PrevX = 0, .PrevY = 0};
  host.Now = 4321;
  host.FrameDone(TFramePhase::formation);
  // With one player the four lists shrink to a single entry, though the values of player 2 are
  // still in the world.
  w.NumPlayers = 1;
  w.CurPlayer = 1;
  // Player 1 is now the current one, so this rock, hidden in the first line, would appear in the
  // second.
  w.Rocks[1][1].Active = false;
  // A countdown of 0 frees the slot, so the list of missiles is empty although the old place is
  // still stored.
  w.Missiles[10].TimeToLive = 0;
  host.FrameDone(TFramePhase::crash);
  const std::vector<std::string> expected = {
      R"({"t":4321,"ev":"frame","phase":"formation","player":2,"round":[4,7],"score":[120,35],)"
      R"("lives":[1,3],"rocksLeft":[0,1],"shield":17,)"
      R"("ship":{"x":1000,"y":2000,"dx":-30,"dy":40,"heading":35,"hyper":12},)"
      R"("rocks":[{"slot":3,"x":5,"y":6,"dx":-7,"dy":8,"size":1,"golden":false,"anim":47,"spin":-2},)"
      R"({"slot":9,"x":9,"y":10,"dx":0,"dy":0,"size":3,"golden":true,"anim":0,"spin":2}],)"
      R"("missiles":[{"slot":10,"ttl":5,"x":11,"y":12,"dx":10240,"dy":-178}]})",
      R"({"t":4321,"ev":"frame","phase":"crash","player":1,"round":[4],"score":[120],)"
      R"("lives":[1],"rocksLeft":[0],"shield":17,)"
      R"("ship":{"x":0,"y":0,"dx":0,"dy":0,"heading":0,"hyper":0},"rocks":[],"missiles":[]})"};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(host.Frames, 2u);
}

TEST_F(TraceOutputTest, EveryOtherEventWithItsFields) {
  // Set once, so every line below carries t 77.
  host.Now = 77;
  host.SoundEffect(seBonus);
  host.SoundEffect(seCrash);
  host.SetCaption("Pebblon 2.11 - Round 3");
  host.SetScoreText(2, "40");
  host.ShowPlayerStatus(1, 2);
  screen.RestorePlayfield();
  screen.ShowCenteredText("Kill rate: 8 of 8", "Bonus: 1000 points");
  // The empty second line is still written, as an empty line2.
  screen.ShowCenteredText("Pause", "");
  // Only the states that changed since the last menu line.
  host.SetMenuState({.StartEnabled = false, .PauseEnabled = true, .PauseChecked = false,
                     .QuitEnabled = true});
  // Only PauseChecked differs from the call before, so the second menu line holds that one key.
  host.SetMenuState({.StartEnabled = false, .PauseEnabled = true, .PauseChecked = true,
                     .QuitEnabled = true});
  // A name is asked only for a score that places: 0 beats no row of an empty table.
  const int32_t scores[2] = {120, 0};
  // Both players are passed in, but just player 1 with 120 points gets a prompt.
  const int32_t rounds[2] = {4, 1};
  host.EnterHighScores(2, scores, rounds);
  // Not part of the trace.
  host.SetSoundActive(false);
  // These calls stand between the prompt and the end, so a line from any of them would show up
  // between those two.
  host.ShowPanelsNormal();
  host.RequestClose();
  screen.Repaint();
  screen.RestoreRect(0, 0, 3, 3);
  host.RunGameEnded();
  const std::vector<std::string> expected = {
      R"({"t":77,"ev":"sound","id":"seBonus"})",
      R"({"t":77,"ev":"sound","id":"seCrash"})",
      R"({"t":77,"ev":"caption","text":"Pebblon 2.11 - Round 3"})",
      R"({"t":77,"ev":"score","player":2,"text":"40"})",
      R"({"t":77,"ev":"status","player":1,"ships":2})",
      R"({"t":77,"ev":"restore"})",
      R"({"t":77,"ev":"text","line1":"Kill rate: 8 of 8","line2":"Bonus: 1000 points"})",
      R"({"t":77,"ev":"text","line1":"Pause","line2":""})",
      R"({"t":77,"ev":"menu","startEnabled":false,"pauseEnabled":true,"quitEnabled":true})",
      R"({"t":77,"ev":"menu","pauseChecked":true})",
      R"({"t":77,"ev":"prompt","player":1,"score":120,"round":4})",
      R"({"t":77,"ev":"end"})"};
  EXPECT_EQ(Lines(), expected);
}

TEST_F(TraceOutputTest, TextsAreEscaped) {
  host.SetCaption("a\"b\\c\td\x01 \xC3\xA9");
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "{\"t\":0,\"ev\":\"caption\",\"text\":\"a\\\"b\\\\c\\u0009d\\u0001 \xC3\xA9\"}"});
}

TEST_F(TraceOutputTest, AnsweredNamesFillTheTableSoLowerScoresStopPlacing) {
  // With an answer ready, each prompt also enters a row in the table, which the test above did not
  // do.
  host.AnswerName = true;
  host.Answer = "Ada";
  const int32_t rounds[2] = {1, 1};
  // Equal scores of 500 keep placing as long as the table has empty rows, so ten calls fill it.
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t scores[2] = {500, 0};
    host.EnterHighScores(1, scores, rounds);
  }
  const int32_t low[2] = {400, 0};
  host.EnterHighScores(1, low, rounds);  // ten rows of 500: no place
  // One prompt line for each of the ten calls that placed, and none for the 400.
  EXPECT_EQ(Lines().size(), 10u);
  // Index 9 is the last of the ten rows, so the table is full.
  EXPECT_EQ(host.Table[9].Name, "Ada");
}

}  // namespace
}  // namespace pebblon
