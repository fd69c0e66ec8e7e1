// alsa_quiet.h -- libasound's error messages kept off standard error
#pragma once

namespace pebblon {

// Gives libasound (when it is installed) an error handler that prints
// nothing. Without it, SDL's ALSA back end probing a machine that has no
// sound card makes libasound print eight "ALSA lib ..." lines about the
// "default" device, though SDL reports the failure itself and the game then
// plays silently. Called by main before the first sound output is probed.
// Links nothing: the library is opened by name, as SDL opens it, and stays
// loaded so the handler outlives SDL closing it. Safe to call again.
void QuietAlsaErrors();

}  // namespace pebblon
