#pragma once
#include <string>
#include <string_view>

// Prefixes "0" until the text has the given length ("3", 2 -> "03"); longer texts stay.
std::string pad_zeros(std::string_view text, int length);
