// A submission body is whatever a client sends: the parser and the check must refuse it or
// give an entry within the game's cuts whose list row reads back as one row.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/scores/online_list.h"
#include "server/score_logic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace scoreserver;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> form;
  if (!parse_form(body, Limits{}, form)) return 0;
  if (form.size() > Limits{}.maxFields) std::abort();
  // Both a wrong and (by taking the sent hash as right) a passing check.
  Entry e;
  const Verdict v = check_submission(form, "k3Y9z", e);
  if (v == Verdict::Stored && (e.name.size() > kNameMax || e.info.size() > kInfoMax)) std::abort();
  if (v == Verdict::BadHash) {
    std::string input;
    for (const char* k : {"Name", "Info", "Rank", "Score", "Skill", "Level", "Quest", "Vers", "Difficulty"})
      input += form[k];
    form["Hash"] = md5_hex(input + "k3Y9z");
    if (check_submission(form, "k3Y9z", e) != Verdict::Stored) std::abort();
    const OnlineListRead l = read_onlinelist(render_list({e}), "", 0);
    if (l.count != 0 || l.entries[0].name != e.name || l.entries[0].score != e.score || !l.entries[1].name.empty())
      std::abort();
  }
  return 0;
}
