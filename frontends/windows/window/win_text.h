// win_text.h -- the core's UTF-8 text as the W functions of Windows take it.
#pragma once

#include "wide_text.h"

#include <string>

namespace pebblon {

// The window's texts all come from the program, always UTF-8; anything else
// shows as nothing rather than as garbage.
inline std::wstring Utf16(const std::string& utf8) { return Utf8ToWide(utf8).value_or(std::wstring()); }

}  // namespace pebblon
