#pragma once
#include <string>
#include <vector>

// The settings and tuning files of "Ini\\": each returns the file's text.
namespace content {

class ContentTree;

struct IniKey {
  std::string key, value;
};
struct IniSection {
  std::string name;
  std::vector<IniKey> keys;
};

// Windows profile-file text: "[section]" lines and "key=value" lines, CRLF line ends.
std::string FormatIni(const std::vector<IniSection>& sections);

std::vector<IniSection> GameIni();            // "Ini\\Game.ini", first desktop run
std::vector<IniSection> MonsterIni();         // "Ini\\Monster.ini"
std::vector<IniSection> ObjWeltIni(int world);  // "Ini\\ObjWelt<n>.ini"
std::vector<IniSection> VolumeIni();          // "Ini\\Volume.ini"

void WriteIniFiles(ContentTree& tree);

}  // namespace content
