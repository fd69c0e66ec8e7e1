// engine_bench.cpp -- one game-loop frame at full load, and pebblon-trace's frame rate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine.h"
#include "recording_screen.h"
#include "trace_run.h"
#include "trace_script.h"
#include "virtual_host.h"

namespace pebblon {
namespace {

// An engine mid-turn with all 32 rock slots and all 10 missiles in use, the
// shield down (so the ship is tested too) and nothing touching anything, so
// that every missile is tested against every rock: the frame's worst case.
struct TFullFrame {
  TFullFrame() {
    host.KeepEvents = false;
    engine.SeedRandom(1);
    engine.BuildDirectionTables();
    engine.SetUpField();
    TWorld& w = engine.World();
    w.NumPlayers = 1;
    w.CurPlayer = 1;
    w.RoundNum[1] = 7;
    w.Lives[1] = 3;
    w.Score[1] = 500;
    w.ShieldCount = 0;
    w.FireReleased = true;
    TShip& ship = w.Ships[1];
    ship.X = 700000;
    ship.Y = 400000;
    ship.DX = 300;
    ship.DY = 200;
    ship.Heading = 4;
    for (int32_t i = 1; i <= RockSlots; ++i) {
      TRock& r = w.Rocks[1][i];
      r.Active = true;
      r.SizeClass = 1 + (i % 3);
      r.X = r.PrevX = 20000 + ((i - 1) % 8) * 70000;
      r.Y = r.PrevY = 20000 + ((i - 1) / 8) * 70000;
      r.DX = 1000 - 60 * i;
      r.DY = 30 * i - 500;
      r.AnimCounter = i;
      r.Spin = (i % 5) - 2;
    }
    w.RocksLeft[1] = RockSlots;
    for (int32_t i = 1; i <= MissileSlots; ++i) {
      TMissile& m = w.Missiles[i];
      m.TimeToLive = 15;
      m.X = m.PrevX = 40000 + i * 60000;
      m.Y = m.PrevY = 440000;
      m.DX = 10240;
      m.DY = 0;
    }
    start = w;
  }
  TVirtualHost host;
  TRecordingScreen screen{nullptr};
  TControlSettings controls;
  TSoundSwitches sounds;
  TEngine engine{host, screen, controls, sounds};
  TWorld start;
};

void BM_GameLoopFrame(benchmark::State& state) {
  TFullFrame f;
  for (auto _ : state) {
    f.engine.World() = f.start;  // the same full frame every time
    f.engine.PlayFrame();
    benchmark::DoNotOptimize(f.engine.World().Missiles[1].X);
  }
  const TWorld& w = f.engine.World();
  if (w.ShipDestroyed || w.RocksLeft[1] != RockSlots) state.SkipWithError("the frame hit something");
}
BENCHMARK(BM_GameLoopFrame);

// What the reset alone costs, to subtract from the figure above.
void BM_WorldReset(benchmark::State& state) {
  TFullFrame f;
  for (auto _ : state) {
    f.engine.World() = f.start;
    benchmark::DoNotOptimize(f.engine.World().Missiles[1].X);
  }
}
BENCHMARK(BM_WorldReset);

// A whole one-player game of pebblon-trace (fire, turn and thrust for a
// minute), JSON Lines written to /dev/null; items are frames.
void BM_TraceFrames(benchmark::State& state) {
  std::string text = "0 name Ada\n";
  for (int i = 0; i < 750; ++i) {
    const int t = 2000 + i * 80;
    text += std::to_string(t) + " keys 17,37,38\n" + std::to_string(t + 40) + " keys 37\n";
  }
  text += "62000 keys -\n";
  std::vector<TScriptCommand> script;
  std::string error;
  if (!ParseScript(text, script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  TTraceOptions options;
  options.Seed = 7;
  uint64_t frames = 0;
  for (auto _ : state) frames += RunTrace(options, script, sink).Frames;
  std::fclose(sink);
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["frames_per_game"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TraceFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pebblon

BENCHMARK_MAIN();
