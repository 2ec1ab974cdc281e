#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/core/ini_file.h"
#include "game/core/language.h"
#include "game/flow/action_hints.h"
#include "game/flow/levelup_shop.h"
#include "tools/content/language_texts.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The joined value of adjacent string literals ("a" "b" is "ab").
std::string JoinLiterals(const std::string& code) {
  static const std::regex lit(R"lit("((?:[^"\\]|\\.)*)")lit");
  std::string out;
  for (std::sregex_iterator m(code.begin(), code.end(), lit), end; m != end; ++m) out += (*m)[1].str();
  return out;
}

// Every text the game's code asks the language files for: literal arguments of get_text
// (and of the loading tips' text_or_empty),
// constants named as the argument (or the array a loop takes it from), defined anywhere
// in the code, and the texts handed out by the rule functions and tables.
std::set<std::string> TextsAskedFor() {
  std::map<std::string, std::string> sources;
  for (const char* folder : {"game", "engine", "sound"})
    for (const auto& e : fs::recursive_directory_iterator(fs::path(PELMORA_SOURCE_DIR) / folder))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h")
        sources[e.path().string()] = ReadAll(e.path());
  auto definition = [&](const std::string& name) -> std::vector<std::string> {
    // `const char* kName = "...";` or `const char* kName[N] = {"...", ...};`
    const std::regex def("^" + name + R"(\s*(?:\[\w*\])?\s*=)");
    std::vector<std::string> out;
    for (const auto& [path, code] : sources)
      for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        const size_t semi = code.find(';', at);
        const std::string decl = code.substr(at, semi - at);
        if (!std::regex_search(decl.substr(0, name.size() + 12), def)) continue;
        const std::string joined = decl.substr(decl.find('='));
        // One text per comma-separated item; adjacent literals join.
        std::string item;
        for (size_t i = 0; i < joined.size(); ++i) {
          const char c = joined[i];
          if (c == '"') {
            const size_t close = joined.find('"', i + 1);
            item += joined.substr(i, close - i + 1);
            i = close;
          } else if (c == ',') {
            if (!item.empty()) out.push_back(JoinLiterals(item));
            item.clear();
          }
        }
        if (!item.empty()) out.push_back(JoinLiterals(item));
        return out;
      }
    return out;
  };
  std::set<std::string> texts;
  const std::regex call(R"lit(^(?:get_text|text_or_empty)\(\s*[^,()"]+,\s*((?:"(?:[^"\\]|\\.)*"\s*)+|k\w+|\w+)\s*[,)\[])lit");
  for (const auto& [path, code] : sources) {
    std::vector<size_t> calls;
    for (const char* fn : {"get_text(", "text_or_empty("})
      for (size_t at = code.find(fn); at != std::string::npos; at = code.find(fn, at + 1)) calls.push_back(at);
    for (size_t at : calls) {
      const std::string window = code.substr(at, 400);
      std::smatch m;
      if (!std::regex_search(window, m, call)) continue;
      const std::string arg = m[1].str();
      if (arg[0] == '"') {
        texts.insert(JoinLiterals(arg));
        continue;
      }
      std::string name = arg;
      // for (const char* line : kHelpLines) ... get_text(game, line)
      const size_t loop = code.rfind("for (const char* " + arg + " : ", at);
      if (loop != std::string::npos && at - loop < 400) {
        const size_t from = loop + 20 + arg.size();
        name = code.substr(from, code.find(')', from) - from);
      }
      if (name.size() < 2 || name[0] != 'k' || name[1] < 'A' || name[1] > 'Z') continue;  // listed below
      const auto found = definition(name);
      EXPECT_FALSE(found.empty()) << path << ": no texts found for " << name;
      texts.insert(found.begin(), found.end());
    }
  }
  texts.erase("");
  for (int w = 1; w <= 8; ++w) texts.insert(world_name(w));
  for (int l = 1; l <= 5; ++l) texts.insert(exit_hint(l));
  for (int front = 0; front < 256; ++front)
    for (int middle = 0; middle < 256; ++middle)
      for (bool locked : {false, true})
        if (const char* h = door_hint(uint8_t(front), uint8_t(middle), locked)) texts.insert(h);
  for (const ShopChoice& c : kShopChoices) texts.insert(c.label);
  return texts;
}

// A text the shipped files lack is appended to the player's file the first time the game
// asks for it (the first refused level wrote "PressEscape" so): every one is shipped, in
// both languages.
TEST(LanguageFiles, ShipEveryTextTheGameAsksFor) {
  const std::set<std::string> texts = TextsAskedFor();
  ASSERT_GT(texts.size(), 60u) << "the scan found too little to be right";
  EXPECT_TRUE(texts.count("Press Escape"));
  EXPECT_TRUE(texts.count("Error loading level or level is manipulated"));
  for (const auto& [code, german] : {std::pair{"En", false}, std::pair{"De", true}}) {
    const IniFile file(content::LanguageFile(code, german));
    for (const std::string& t : texts)
      EXPECT_TRUE(file.KeyExists(code, Language::key_for(t))) << "Language_" << code << ".ini lacks " << t;
  }
}

}  // namespace
