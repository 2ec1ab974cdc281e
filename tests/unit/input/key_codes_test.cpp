/*
 * Pins down the key tables that lead from SDL scancodes to DirectInput scan codes and to Windows
 * virtual keys, and the conversion between UTF-8 and Windows-1252. Sample tables fix single
 * values, while sweeps over whole ranges check that converting there and back returns the start
 * value.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/key_codes.h"
#include "platform/text_encoding.h"

// SDL scancodes are USB HID usage ids; the numbers below are those ids.
TEST(KeyCodes, SdlScancodesMapToDirectInputScanCodes) {
  struct Case {
    int hid;
    int dik;
    const char* key;
  };
  // Many keys that share a base code with another are 128 above it: LCtrl is 29 and RCtrl 157,
  // Enter is 28 and KP Enter 156.
  const Case cases[] = {
      {41, 1, "Escape"},     {30, 2, "1"},          {39, 11, "0"},         {40, 28, "Enter"},
      {44, 57, "Space"},     {4, 30, "A"},          {20, 16, "Q"},         {29, 44, "Z"},
      {224, 29, "LCtrl"},    {225, 42, "LShift"},   {226, 56, "LAlt"},     {229, 54, "RShift"},
      {228, 157, "RCtrl"},   {230, 184, "RAlt"},    {82, 200, "Up"},       {80, 203, "Left"},
      {79, 205, "Right"},    {81, 208, "Down"},     {74, 199, "Home"},     {77, 207, "End"},
      {75, 201, "PageUp"},   {78, 209, "PageDown"}, {73, 210, "Insert"},   {76, 211, "Delete"},
      {88, 156, "KP Enter"}, {84, 181, "KP /"},     {85, 55, "KP *"},      {98, 82, "KP 0"},
      {58, 59, "F1"},        {67, 68, "F10"},       {68, 87, "F11"},       {69, 88, "F12"},
      {72, 197, "Pause"},    {70, 183, "PrintScr"}, {227, 219, "LWin"},    {101, 221, "Menu"},
      {53, 41, "Grave"},     {100, 86, "ISO \\"},   {83, 69, "NumLock"},   {57, 58, "CapsLock"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SdlScancodeToDik(c.hid), c.dik) << c.key;
    EXPECT_EQ(platform::DikToSdlScancode(uint8_t(c.dik)), c.hid) << c.key;
  }
  // 0 means no key. An id far outside the table must give it too instead of reading past the end.
  EXPECT_EQ(platform::SdlScancodeToDik(0), 0);
  EXPECT_EQ(platform::SdlScancodeToDik(9999), 0);
}

TEST(KeyCodes, EveryScanCodeHasOneKey) {
  std::set<int> diks;
  int mapped = 0;
  // 512 is the size of SDL's scancode range, so this visits each possible id.
  for (int hid = 0; hid < 512; ++hid) {
    int dik = platform::SdlScancodeToDik(hid);
    // Unmapped ids all give 0 and would otherwise count as duplicates.
    if (!dik) continue;
    ++mapped;
    // insert() reports false for a code already in the set, which would leave the way back from
    // that code ambiguous.
    EXPECT_TRUE(diks.insert(dik).second) << "scan code " << dik << " twice";
    EXPECT_EQ(platform::DikToSdlScancode(uint8_t(dik)), hid);
  }
  // Without this an empty table would pass, since the loop would have skipped every id.
  EXPECT_GT(mapped, 100);
}

TEST(KeyCodes, VirtualKeysForWindowKeyEvents) {
  struct Case {
    int hid, keycode, vk;
    const char* key;
  };
  const int kScan = 1 << 30;  // SDL marks keycodes without a character this way
  // The position decides on the keypad: keycode '1' gives 0x61 from id 89 but '1' from id 30. Left
  // and right Shift share 0x10, and both Enter keys share 0x0D.
  const Case cases[] = {
      {4, 'a', 'A', "A"},
      {29, 'y', 'Y', "Z position on a German layout"},  // layout decides for letters
      {30, '1', '1', "1"},
      {98, kScan | 98, 0x60, "KP 0"},
      {89, '1', 0x61, "KP 1 with num lock"},
      {80, kScan | 80, 0x25, "Left"},
      {82, kScan | 82, 0x26, "Up"},
      {41, 27, 0x1B, "Escape"},
      {40, 13, 0x0D, "Enter"},
      {88, kScan | 88, 0x0D, "KP Enter"},
      {44, ' ', 0x20, "Space"},
      {42, 8, 0x08, "Backspace"},
      {225, kScan | 225, 0x10, "LShift"},
      {229, kScan | 229, 0x10, "RShift"},
      {228, kScan | 228, 0x11, "RCtrl"},
      {230, kScan | 230, 0x12, "RAlt"},
      {58, kScan | 58, 0x70, "F1"},
      {69, kScan | 69, 0x7B, "F12"},
      {45, '-', 0xBD, "Minus"},
      {76, 127, 0x2E, "Delete"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SdlKeyToVirtualKey(c.hid, c.keycode), c.vk) << c.key;
  // KeyToChar's table: the US layout's virtual key of a scan code.
  EXPECT_EQ(platform::DikToVirtualKey(30), 'A');
  // The argument is a scan code, not a digit: 2 is the key labelled 1.
  EXPECT_EQ(platform::DikToVirtualKey(2), '1');
  EXPECT_EQ(platform::DikToVirtualKey(57), ' ');
  EXPECT_EQ(platform::DikToVirtualKey(203), 0x25);
  EXPECT_EQ(platform::DikToVirtualKey(0), 0);
}

TEST(TextEncoding, Utf8AndWindows1252) {
  EXPECT_EQ(platform::Utf8ToCp1252("abc"), "abc");
  EXPECT_EQ(platform::Utf8ToCp1252("\xC3\xA4\xC3\x9F"), "\xE4\xDF");         // ä ß
  EXPECT_EQ(platform::Utf8ToCp1252("\xE2\x82\xAC"), "\x80");                 // €
  EXPECT_EQ(platform::Utf8ToCp1252("\xC5\x93\xE2\x80\x9C"), "\x9C\x93");     // œ “
  EXPECT_EQ(platform::Utf8ToCp1252("a\xE4\xB8\xAD" "b"), "ab");              // CJK dropped
  EXPECT_EQ(platform::Utf8ToCp1252("\xF0\x9F\x98\x80" "x"), "x");            // emoji dropped
  EXPECT_EQ(platform::Utf8ToCp1252("\xFF\xC3" "z"), "z");                    // broken bytes skipped
  // A lead byte with nothing after it gives no character, and the conversion must stop at the end
  // of the text.
  EXPECT_EQ(platform::Utf8ToCp1252("\xC3"), "");
  // Collects the 250 byte values that stand for a character: 1 to 255 without the five that
  // Windows-1252 leaves undefined, which have no character to return from.
  std::string all;
  for (int c = 1; c < 256; ++c)
    if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) all += char(c);
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
  // From 0x80 to 0x9F a byte is not its own Unicode number, so a plain cast would give U+0080
  // instead of the euro sign.
  EXPECT_EQ(platform::Cp1252ToUnicode('\x80'), u'\u20AC');
}
