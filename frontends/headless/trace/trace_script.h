// trace_script.h -- pebblon-trace's script: one timed command per line.
//
//   <ms> <command> [args]      times in virtual ms, never decreasing
//   # a comment (from '#' to the end of the line; blank lines are skipped)
//
// keys 17,38 | keys -          the virtual keys held from then on / none
// joy 0|1 <x> <y> <buttons>    the joystick's reading from then on
// joy 0|1 none                 its query fails from then on
// set <Name> <value>           FireKey ThrustKey LeftKey RightKey HyperSpaceKey
//                              (0..65535), Joystick1 Joystick2 (number),
//                              PhaserSounds CrashSounds ThrustSounds
//                              HyperSpaceSounds BonusSounds (0/1/true/false)
// pause quit close deactivate activate
// name <text> | cancel         the answer to the following name prompts
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host.h"

namespace pebblon {

struct TScriptCommand {
  enum TKind { Keys, Joy, Set, Pause, Quit, Close, Deactivate, Activate, Name, Cancel };
  uint32_t T = 0;
  int32_t Line = 0;
  TKind Kind = Keys;
  std::vector<uint16_t> KeyCodes;  // Keys
  int32_t Device = 0;              // Joy
  bool JoyFails = false;           // Joy: "none"
  TJoyReading Reading;             // Joy
  std::string Setting;             // Set: the canonical name
  int64_t Value = 0;               // Set
  std::string Text;                // Name
};

// Parses a whole script. On the first bad line returns false with error
// naming the line ("line 3: unknown command 'jump'") and commands unusable.
bool ParseScript(const std::string& text, std::vector<TScriptCommand>& commands,
                 std::string& error);

}  // namespace pebblon
