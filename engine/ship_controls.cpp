// ship_controls.cpp -- ReadControls: keyboard and joystick, once per frame.
#include <string>

#include "engine.h"

namespace pebblon {

namespace {

// Counted in frames. A table entry is at most 1024, one pixel, so factor 10 gives 10 pixels a
// frame and 20 frames give a reach of about 200 pixels.
constexpr int32_t MissileLife = 20;
constexpr int32_t MissileSpeedFactor = 10;
// Nine pixels a frame, limited on each axis separately, so a diagonal course can be faster than a
// straight one.
constexpr int32_t MaxShipSpeed = 9216;
constexpr int32_t HyperspaceFrames = 50;
constexpr uint32_t JoyLeftBelow = 0x4000;
constexpr uint32_t JoyRightAbove = 0xC000;
constexpr uint32_t JoyThrustBelow = 0x199A;

struct TJoyInputs {
  bool Fire = false;
  bool Hyperspace = false;
  bool Left = false;
  bool Right = false;
  bool Thrust = false;
};

int32_t Clamp(int32_t v) {
  if (v > MaxShipSpeed) return MaxShipSpeed;
  if (v < -MaxShipSpeed) return -MaxShipSpeed;
  return v;
}

}  // namespace

void TEngine::ReadControls() {
  TShip& ship = W.Ships[W.CurPlayer];
  // Nothing is read during hyperspace, and FireReleased keeps its value from before the jump.
  if (ship.HyperspaceCount > 0) return;

  // A failed query (no such joystick) gives no input at all: an untouched
  // all-zero reading would mean "pushed left and forward".
  TJoyInputs joy;
  const int32_t choice = W.CurPlayer == 1 ? Controls.Joystick1 : Controls.Joystick2;
  if (choice == 1 || choice == 2) {
    TJoyReading reading;
    if (Host.ReadJoystick(choice - 1, reading)) {
      joy.Fire = (reading.Buttons & 1U) != 0;
      joy.Hyperspace = (reading.Buttons & 2U) != 0;
      joy.Left = reading.XPos < JoyLeftBelow;
      joy.Right = reading.XPos > JoyRightAbove;
      joy.Thrust = reading.YPos < JoyThrustBelow;
    }
  }

  const bool fire = joy.Fire || Host.KeyDown(Controls.FireKey);
  // One shot per press: fire must be seen up in one call before a later call can launch again.
  if (W.FireReleased && fire) {
    for (TMissile& m : W.Missiles) {
      if (m.TimeToLive != 0) continue;
      m.TimeToLive = MissileLife;
      m.PrevX = m.X = ship.X;
      m.PrevY = m.Y = ship.Y;
      m.DX = W.CosTable[static_cast<size_t>(ship.Heading)] * MissileSpeedFactor;
      m.DY = W.SinTable[static_cast<size_t>(ship.Heading)] * MissileSpeedFactor;
      // Firing drops the shield, which also opens the hyperspace test below in this same call.
      W.ShieldCount = 0;
      if (Sounds.PhaserSounds) Host.SoundEffect(sePhaser);
      if (!W.InBonusRound) {
        // Outside the bonus round a shot costs a point, but never takes the score below zero.
        if (W.Score[W.CurPlayer] > 0) W.Score[W.CurPlayer] -= 1;
        ShowScore(W.CurPlayer);
      }
      break;
    }
  }
  // Also when every slot was busy: that press is used up.
  W.FireReleased = !fire;

  if ((Host.KeyDown(Controls.HyperSpaceKey) || joy.Hyperspace) && W.ShieldCount == 0 &&
      !W.InBonusRound) {
    // One draw in ten destroys the ship. The draws must stay in this order, X before Y, or a seed
    // would no longer replay the same game. DX and DY are kept through the jump.
    if (RandomInt(10) == 0) {
      W.ShipDestroyed = true;
    } else {
      ship.X = RandomInt(W.FieldWidth);
      ship.Y = RandomInt(W.FieldHeight);
      ship.HyperspaceCount = HyperspaceFrames;
      if (Sounds.HyperSpaceSounds) Host.SoundEffect(seHyperspace);
    }
  }

  if ((Host.KeyDown(Controls.ThrustKey) || joy.Thrust) && !W.InBonusRound) {
    // Thrust uses the heading from before this frame's turn, since turning comes last.
    ship.DX = Clamp(ship.DX + W.CosTable[static_cast<size_t>(ship.Heading)]);
    ship.DY = Clamp(ship.DY + W.SinTable[static_cast<size_t>(ship.Heading)]);
    ship.Thrusting = true;
  }

  if (Host.KeyDown(Controls.LeftKey) || joy.Left) {
    // One step is 10 degrees. With left and right both held the steps cancel: 35 becomes 0, then
    // 35 again.
    ship.Heading += 1;
    if (ship.Heading == Headings) ship.Heading = 0;
  }
  if (Host.KeyDown(Controls.RightKey) || joy.Right) {
    ship.Heading -= 1;
    if (ship.Heading == -1) ship.Heading = Headings - 1;
  }
}

}  // namespace pebblon
