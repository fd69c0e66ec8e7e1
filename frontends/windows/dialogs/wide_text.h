// wide_text.h -- UTF-8 (the core's text) to and from the W API's UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace pebblon {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace pebblon
