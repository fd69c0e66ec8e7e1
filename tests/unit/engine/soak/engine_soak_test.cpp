// engine_soak_test.cpp -- random whole games against the world's invariants.
//
// A failure names the rule, the seed and the frame, and prints the
// pebblon-trace command that plays the same game; its script is written to
// the test's working folder. A longer soak, or other seeds:
//   PEBBLON_SOAK_FRAMES=20000000 PEBBLON_SOAK_SEED=1000 engine_soak_test --gtest_filter='EngineSoak.*Games'
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "soak.h"

namespace pebblon::soak {
namespace {

// PEBBLON_SOAK_FRAMES and PEBBLON_SOAK_SEED let a longer soak, or another
// seed range, run without a rebuild.
uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

constexpr uint64_t SoakFrames = 500000;  // each: a million frames for both

void Soak(int32_t players) {
  TSoakOptions options;
  options.Players = players;
  options.FirstSeed = FromEnvironment("PEBBLON_SOAK_SEED", 1);
  options.MinFrames = FromEnvironment("PEBBLON_SOAK_FRAMES", SoakFrames);
  const TSoakResult r = RunSoak(options);
  std::cout << players << " player(s), seeds " << options.FirstSeed << ".." << r.LastSeed << ": "
            << r.Summary() << "\n";
  ASSERT_FALSE(r.Failure) << r.Failure->Report;
  // The standard run must have reached every kind of frame and event it
  // checks: a player that never got there would soak nothing.
  if (options.FirstSeed != 1 || options.MinFrames != SoakFrames) return;
  for (int32_t phase = 0; phase < 4; ++phase) EXPECT_GT(r.PhaseFrames[phase], 0u) << phase;
  EXPECT_GT(r.GoldenFrames, 0u);
  EXPECT_GT(r.Pauses, 0u);
  EXPECT_GT(r.NamePrompts, 0u);
  EXPECT_GT(r.EndedByLives, 0u);
  EXPECT_GT(r.EndedByQuit, 0u);
  EXPECT_GT(r.EndedByClose, 0u);
  if (players == 2) {
    EXPECT_GT(r.HandOvers, 0u);
  }
}

TEST(EngineSoak, OnePlayerGames) { Soak(1); }

TEST(EngineSoak, TwoPlayerGames) { Soak(2); }

// What a shell command line prints on stdout.
std::string Output(const std::string& commandLine) {
  std::string out;
  std::FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The scores of a trace's frame line, by player.
std::vector<int32_t> Scores(const std::string& frameLine) {
  static const std::regex Score(R"("score":\[(\d+)(?:,(\d+))?\])");
  std::smatch m;
  std::vector<int32_t> scores;
  if (!std::regex_search(frameLine, m, Score)) return scores;
  for (size_t i = 1; i < m.size(); ++i) {
    if (m[i].matched) scores.push_back(std::stoi(m[i].str()));
  }
  return scores;
}

// A rule that real games break (a score of 300) stands in for a fault: the
// report must name the seed and the frame, and the printed pebblon-trace
// command must replay that very game up to that very frame.
TEST(EngineSoak, ABrokenRuleIsReportedWithACommandThatReplaysItsFrame) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pebblon-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  TSoakOptions options;
  options.Players = 2;
  options.MinFrames = 1000000;
  options.ScriptDir = dir.string();
  options.ExtraRule = [](const TWorld& w, TFramePhase) -> std::string {
    for (int32_t p = 1; p <= w.NumPlayers; ++p) {
      if (w.Score[p] >= 300) return "player " + std::to_string(p) + " reached " + std::to_string(w.Score[p]);
    }
    return {};
  };
  const TSoakResult result = RunSoak(options);
  ASSERT_TRUE(result.Failure) << "no game reached 300 points: " << result.Summary();
  const TSoakFailure& f = *result.Failure;
  std::cout << f.Report << "\n";
  EXPECT_NE(f.Report.find("seed " + std::to_string(f.Seed) + ";"), std::string::npos);
  EXPECT_NE(f.Report.find("frame " + std::to_string(f.Frame) + " "), std::string::npos);
  EXPECT_NE(f.Report.find(f.Replay), std::string::npos);
  EXPECT_NE(f.Replay.find("--players 2 --seed " + std::to_string(f.Seed) + " --script " + f.ScriptPath),
            std::string::npos);

  std::vector<std::string> frames;
  std::istringstream replay(Output(f.Replay));
  for (std::string line; std::getline(replay, line);) {
    if (line.find(R"("ev":"frame")") != std::string::npos) frames.push_back(line);
  }
  ASSERT_GE(frames.size(), f.Frame);
  const std::string& broken = frames[f.Frame - 1];
  EXPECT_EQ(broken.rfind("{\"t\":" + std::to_string(f.T) + ",", 0), 0u) << broken;
  const std::vector<int32_t> now = Scores(broken);
  const std::vector<int32_t> before = Scores(frames[f.Frame - 2]);
  ASSERT_EQ(now.size(), 2u) << broken;
  ASSERT_EQ(before.size(), 2u);
  const int32_t p = now[0] >= 300 ? 1 : 2;
  EXPECT_EQ(f.Rule, "player " + std::to_string(p) + " reached " + std::to_string(now[p - 1]));
  EXPECT_LT(std::max(before[0], before[1]), 300);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pebblon::soak
