/*
 * Pads a copy of the text; a length of zero or less changes nothing.
 */
#include "game/core/text_helpers.h"

std::string pad_zeros(std::string_view text, int length) {
  std::string out(text);
  if (length > 0 && out.size() < size_t(length)) out.insert(0, size_t(length) - out.size(), '0');
  return out;
}
