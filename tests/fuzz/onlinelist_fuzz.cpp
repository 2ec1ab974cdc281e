// The online list comes from whatever server the settings name: any text must read into
// at most 1000 entries with every text within its field, and the tips drawn from it end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/scores/online_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const OnlineListRead l = read_onlinelist(text, "Player 1", 46390.0);
  if (l.entries.size() != OnlineState::kEntries || l.count < 0 || l.count >= 1000 || l.place > 1000) std::abort();
  for (const THighscoreRec& e : l.entries)
    if (e.name.size() > 20 || e.statement.size() > 32 || e.rank.size() > 30 || e.version.size() > 30) std::abort();
  uint32_t k = 0;
  const OnlineTips t = online_tips(l, [&](int32_t n) { return n > 0 ? int32_t(k++ % uint32_t(n)) : 0; });
  if (t.lowest != l.entries.back().score) std::abort();
  return 0;
}
