// engine_fixture.h -- an engine on the virtual-clock host, with helpers to set scenes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine.h"
#include "recording_screen.h"
#include "virtual_host.h"

namespace pebblon::test {

// Both are in 1/1024 px, so the field is 750 by 450 px.
constexpr int32_t FieldW = 768000;
constexpr int32_t FieldH = 460800;

// The virtual host, counting turn banners as they are shown.
class TTestHost : public TVirtualHost {
 public:
  void Report(THostEvent event) override {
    // rfind with position 0 tests for a prefix, so the second line "Bonus Round" is not counted as
    // a turn. The event has to be read here, before it is moved on below.
    if (event.Kind == THostEvent::Text && event.Text2.rfind("Round ", 0) == 0) ++Banners;
    TVirtualHost::Report(std::move(event));
  }
  int32_t Banners = 0;
};

// Calls Hook after every frame; counts frames per phase run and per turn.
class TFrameHook : public IEngineListener {
 public:
  explicit TFrameHook(const TTestHost& host) : Host(host) {}
  void FrameDone(TFramePhase phase) override {
    if (phase != LastPhase || Frames == 0) PhaseFrame = 0;
    // Turns are told apart by the banner count, since two turns can follow each other without
    // another phase between them, as after a cleared round. PhaseFrame runs on in that case.
    if (phase == TFramePhase::play && Host.Banners != BannersSeen) {
      BannersSeen = Host.Banners;
      TurnFrame = 0;
    }
    LastPhase = phase;
    ++PhaseFrame;
    ++Frames;
    ++PhaseCount[static_cast<int32_t>(phase)];
    if (phase == TFramePhase::play) ++TurnFrame;
    LastFrameT = Host.Now;
    // Called last, so that the hook sees all counters with the current frame included; the first
    // frame is number 1.
    if (Hook) Hook(phase);
  }
  void RunGameEnded() override {
    ++GameEnds;
    EndT = Host.Now;
  }
  std::function<void(TFramePhase)> Hook;
  TFramePhase LastPhase = TFramePhase::play;
  int32_t PhaseFrame = 0;  // frame number within the current run of one phase
  int32_t TurnFrame = 0;   // frame number within the current turn
  int32_t Frames = 0;
  int32_t PhaseCount[4] = {0, 0, 0, 0};
  int32_t GameEnds = 0;
  uint32_t LastFrameT = 0;
  uint32_t EndT = 0;

 private:
  const TTestHost& Host;
  int32_t BannersSeen = 0;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine.SetBaseCaption("Pebblon 2.11");
    // A fixed seed repeats the same random draws in each test.
    engine.SeedRandom(12345);
    engine.BuildDirectionTables();
    engine.SetUpField();
    engine.SetListener(&hook);
    w.NumPlayers = 1;
    w.CurPlayer = 1;
    w.RoundNum[1] = 1;
    w.RockSpeed[1] = 4096;
    ClearRocks(1);
    ship().X = FieldW / 2;
    ship().Y = FieldH / 2;
    ship().Heading = 9;
  }

  // Follows CurPlayer, so in a two-player game it means a different ship after the turn passes.
  TShip& ship() { return w.Ships[w.CurPlayer]; }
  TRock& rock(int32_t slot) { return w.Rocks[w.CurPlayer][slot]; }

  void ClearRocks(int32_t p) {
    for (TRock& r : w.Rocks[p]) r = TRock{};
    w.RocksLeft[p] = 0;
  }

  // A still rock in slot, counted in RocksLeft unless golden.
  TRock& PlaceRock(int32_t slot, int32_t size, int32_t x, int32_t y, bool golden = false) {
    TRock& r = rock(slot);
    r = TRock{};
    r.Active = true;
    r.Golden = golden;
    r.SizeClass = size;
    r.X = r.PrevX = x;
    r.Y = r.PrevY = y;
    // Added even if the slot already held a counted rock, so clear the field before reusing slots.
    if (!golden) w.RocksLeft[w.CurPlayer] += 1;
    return r;
  }

  TMissile& PlaceMissile(int32_t slot, int32_t x, int32_t y, int32_t ttl = 10) {
    TMissile& m = w.Missiles[slot];
    m = TMissile{};
    m.TimeToLive = ttl;
    m.X = m.PrevX = x;
    m.Y = m.PrevY = y;
    return m;
  }

  // A negative a accepts events with any A; otherwise A must match, for instance the sound id or
  // the player of a score text.
  int32_t CountEvents(THostEvent::TKind kind, int32_t a = -1) const {
    int32_t n = 0;
    for (const THostEvent& e : host.Events) {
      if (e.Kind == kind && (a < 0 || e.A == a)) ++n;
    }
    return n;
  }
  int32_t Sounds(TSoundEffectId id) const { return CountEvents(THostEvent::Sound, id); }

  // Texts shown with ShowCenteredText, in order.
  std::vector<std::pair<std::string, std::string>> Texts() const {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const THostEvent& e : host.Events) {
      if (e.Kind == THostEvent::Text) texts.emplace_back(e.Text1, e.Text2);
    }
    return texts;
  }
  // The pointer leads into host.Events: take it after the game has run, and drop it once that list
  // changes.
  const THostEvent* FindText(const std::string& line1, const std::string& line2) const {
    for (const THostEvent& e : host.Events) {
      if (e.Kind == THostEvent::Text && e.Text1 == line1 && e.Text2 == line2) return &e;
    }
    return nullptr;
  }
  std::string LastScoreText(int32_t player) const {
    for (auto it = host.Events.rbegin(); it != host.Events.rend(); ++it) {
      if (it->Kind == THostEvent::ScoreText && it->A == player) return it->Text1;
    }
    return "<none>";
  }

  // Declaration order matters: screen, engine and hook take host by reference, and w refers into
  // engine, so each must be built after what it uses.
  TTestHost host;
  TRecordingScreen screen{&host};
  TControlSettings controls;
  TSoundSwitches sounds;
  TEngine engine{host, screen, controls, sounds};
  TWorld& w = engine.World();
  TFrameHook hook{host};
};

}  // namespace pebblon::test
