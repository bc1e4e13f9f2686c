// UTF-8 <-> UTF-16 for the W API: the program's texts are UTF-8, Windows takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace rt {

std::wstring Widen(std::string_view utf8);    // invalid sequences become U+FFFD
std::string Narrow(std::wstring_view utf16);  // unpaired surrogates become U+FFFD

}  // namespace rt
