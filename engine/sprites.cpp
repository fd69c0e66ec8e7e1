// sprites.cpp -- which strip, frame and rectangle each object is drawn with.
//
// The pixel work is the screen's; this file keeps the records' drawing
// bookkeeping: PrevX/PrevY, the rotation step, the thrust flag and sound.
#include "engine.h"

namespace pebblon {

namespace {

constexpr int32_t ShipSize = 27;
constexpr int32_t ShipHalf = 13;
constexpr int32_t MissileSize = 3;
constexpr int32_t AnimSteps = 48;
constexpr int32_t LastCrashFrame = 17;

struct TRockLook {
  TStrip Mask;
  TStrip Image;
  int32_t Size;
  int32_t Half;
};

// Half is the distance from the centre pixel to the edge: 29 = 14 + 1 + 14. Golden matters only
// for small rocks, and changes the image but not the mask.
TRockLook LookOf(const TRock& rock) {
  switch (rock.SizeClass) {
    case rsBig:
      return {TStrip::irockbigmask, TStrip::irockbig, 29, 14};
    case rsMedium:
      return {TStrip::irockmediummask, TStrip::irockmedium, 21, 10};
    default:
      return {TStrip::irocksmallmask, rock.Golden ? TStrip::igrock : TStrip::irocksmall, 13, 6};
  }
}

}  // namespace

// Works from PrevX and PrevY, so it must run before DrawShip overwrites them. A crash covers three
// squares along a diagonal, at offsets -26, -13 and 0 from the centre, each 27 pixels wide.
void TEngine::EraseShip(bool crash) {
  const TShip& ship = W.Ships[W.CurPlayer];
  const int32_t px = ship.PrevX / FixUnit;
  const int32_t py = ship.PrevY / FixUnit;
  Screen.RestoreRect(px - ShipHalf, py - ShipHalf, ShipSize, ShipSize);
  if (crash) {
    Screen.RestoreRect(px - 2 * ShipHalf, py - 2 * ShipHalf, ShipSize, ShipSize);
    Screen.RestoreRect(px, py, ShipSize, ShipSize);
  }
}

void TEngine::EraseRocks() {
  for (const TRock& rock : W.Rocks[W.CurPlayer]) {
    if (!rock.Active) continue;
    const TRockLook look = LookOf(rock);
    // The same division and offset as in DrawRocks, so the restored square matches the drawn one
    // exactly. SizeClass must not change between the draw and this erase.
    Screen.RestoreRect(rock.PrevX / FixUnit - look.Half, rock.PrevY / FixUnit - look.Half,
                       look.Size, look.Size);
  }
}

void TEngine::DrawRocks() {
  for (TRock& rock : W.Rocks[W.CurPlayer]) {
    if (!rock.Active) continue;
    const TRockLook look = LookOf(rock);
    const int32_t left = rock.X / FixUnit - look.Half;
    const int32_t top = rock.Y / FixUnit - look.Half;
    // 48 steps over 24 frames: a Spin of 1 holds each frame for two draws, a Spin of 2 shows a new
    // one each time.
    const int32_t frame = rock.AnimCounter / 2;
    // The mask must come first: the AND clears the rock's shape, then the OR fills it in. Swapped,
    // the AND would cut into the finished image.
    Screen.AndFrame(look.Mask, frame, left, top);
    Screen.OrFrame(look.Image, frame, left, top);
    rock.PrevX = rock.X;
    rock.PrevY = rock.Y;
    rock.AnimCounter += rock.Spin;
    // One correction is enough because Spin stays within -2..2: 47 + 2 = 49 becomes 1, and 0 - 2 =
    // -2 becomes 46.
    if (rock.AnimCounter >= AnimSteps) {
      rock.AnimCounter -= AnimSteps;
    } else if (rock.AnimCounter < 0) {
      rock.AnimCounter += AnimSteps;
    }
  }
}

void TEngine::EraseMissile(const TMissile& missile) {
  Screen.RestoreRect(missile.PrevX / FixUnit - 1, missile.PrevY / FixUnit - 1, MissileSize,
                     MissileSize);
}

void TEngine::DrawMissiles() {
  for (TMissile& m : W.Missiles) {
    // A free slot keeps its old PrevX and PrevY, the place where it was last drawn.
    if (m.TimeToLive <= 0) continue;
    Screen.CopyMissile(m.X / FixUnit - 1, m.Y / FixUnit - 1);
    m.PrevX = m.X;
    m.PrevY = m.Y;
  }
}

void TEngine::DrawShip(bool crash) {
  TShip& ship = W.Ships[W.CurPlayer];
  // Leaves PrevX and PrevY alone, so EraseShip still aims at the spot where the ship was last
  // seen.
  if (ship.HyperspaceCount != 0) return;
  const int32_t cx = ship.X / FixUnit;
  const int32_t cy = ship.Y / FixUnit;
  const int32_t h = ship.Heading;
  const int32_t left = cx - ShipHalf;
  const int32_t top = cy - ShipHalf;
  if (crash) {
    Screen.AndFrame(TStrip::icrashmask1, h, left, top);
    Screen.OrFrame(TStrip::icrash1, h, left, top);
    Screen.AndFrame(TStrip::icrashmask2, h, cx - 2 * ShipHalf, cy - 2 * ShipHalf);
    Screen.OrFrame(TStrip::icrash2, h, cx - 2 * ShipHalf, cy - 2 * ShipHalf);
    // The second debris piece plays the strip backwards: at h = 0 it shows frame 17, at h = 17
    // frame 0. Heading must be within 0..17 here.
    Screen.AndFrame(TStrip::icrashmask2, LastCrashFrame - h, cx, cy);
    Screen.OrFrame(TStrip::icrash2, LastCrashFrame - h, cx, cy);
  } else if (ship.Thrusting) {
    Screen.AndFrame(TStrip::ishipfiremask, h, left, top);
    if (Sounds.ThrustSounds) Host.SoundEffect(seThrust);
    Screen.OrFrame(W.ShieldCount > 0 ? TStrip::ishieldfire : TStrip::ishipfire, h, left, top);
    // The flame lasts for one draw; ReadControls has to set the flag again for the next.
    ship.Thrusting = false;
  } else {
    Screen.AndFrame(TStrip::ishipmask, h, left, top);
    Screen.OrFrame(W.ShieldCount > 0 ? TStrip::ishield : TStrip::iship, h, left, top);
  }
  ship.PrevX = ship.X;
  ship.PrevY = ship.Y;
}

}  // namespace pebblon
