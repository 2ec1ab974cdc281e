#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <map>
#include <set>

#include "content_test_util.h"
#include "engine/g2_font_file.h"
#include "platform/image_io.h"
#include "tools/content/content_tree.h"
#include "tools/content/generate.h"

namespace fs = std::filesystem;
using namespace content_test;

namespace {

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(ContentTree, HasEveryFolderTheGameReads) {
  const char* folders[] = {"Ini",          "Data",         "Data/particles", "Data/Cutscenes", "Data/Welt1",
                           "Data/Welt2",   "Data/Welt3",   "Data/Welt4",     "Data/Welt5",     "Data/Welt6",
                           "Data/Welt7",   "Data/Welt8",   "Level",          "userlevel",      "SoundFX",
                           "Musix"};
  for (const char* f : folders) EXPECT_TRUE(fs::is_directory(BinDir() / f)) << f;
}

TEST(ContentTree, HoldsTheFilesOfThisDelivery) {
  const char* files[] = {
      "Data/editor.x", "Data/empty.png", "Data/box.png", "Data/box3.png", "Data/KRfont.g2f", "Data/KRfont2.g2f",
      "Data/viruzav.x", "Data/viruzavrak.x", "Data/backpack.x", "Data/rucksackrak.x", "Data/backpackbonus.x",
      "Data/pistole.x", "Data/raketenwerferrak.x", "Data/gewehrrak.x", "Data/viruzav.png", "Data/backpack.png",
      "Data/waffen.png", "Data/raketenwerfer.png", "Data/gewehrrak.png",
      "Data/Welt1/stein1.x", "Data/Welt1/stein1kaputt.png", "Data/Welt1/seil.png", "Data/Welt1/plane.x",
      "Data/Welt1/hwall01.png", "Data/Welt1/hwall08-bump.png", "Data/Welt1/back08.png", "Data/Welt1/backbig.png",
      "Data/Welt1/back-bump.png", "Data/Welt1/clouds.png", "Data/Welt1/obj19.x", "Data/Welt1/objvorne04.png",
      "Data/Welt1/tor-tunnel.png", "Data/Welt1/treppeol.png",
      // The common folder serves every world until it has its own set.
      "Data/stein1.x", "Data/hwall01.png",
      "Ini/Game.ini", "Ini/Monster.ini", "Ini/ObjWelt1.ini", "Ini/ObjWelt8.ini", "Ini/Volume.ini",
      "Ini/Language_En.ini", "Ini/Language_De.ini"};
  for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(BinDir() / f)) << f;
}

// Meshes address the whole allocated texture, which is the image rounded up to a power of
// two: any other size would show a transparent band. Only pictures drawn flat on the screen
// through their own rectangle may have any size.
TEST(ContentTree, EveryImageUnderDataHasPowerOfTwoSides) {
  const std::set<std::string> screenPictures = {
      "pelmora2.png", "button.png", "button_shadow.png", "upgradebutton.png", "upgradebutton_shadow.png",
      "infofeld.png", "infofeld_shadow.png", "bar_empty.png", "bar1_full.png", "mauszeiger.png", "pause.png",
      "gameover.png", "credits1.png", "credits2.png", "portrait1.png", "portrait2.png", "info.png",
      "cursorkeys.png", "wasdkeys.png", "altspacekeys.png", "joystick.png", "iconsmith.png",
      "heart_interface.png", "bullet_interface.png", "interfacerocket.png", "interfacekey.png",
      "interfacerune.png", "levelmap.png", "arrow.png"};
  auto pngs = FilesWithExtension(BinDir() / "Data", ".png");
  ASSERT_GT(pngs.size(), 150u);
  for (const auto& p : pngs) {
    std::string lower = p.filename().string();
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (p.parent_path() == BinDir() / "Data" && screenPictures.count(lower)) continue;
    auto bytes = ReadBytes(p);
    platform::ImageRGBA img;
    std::string err;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img, &err)) << p << ": " << err;
    EXPECT_TRUE(PowerOfTwo(img.width) && PowerOfTwo(img.height)) << p << " is " << img.width << "x" << img.height;
  }
}

// Normal maps are tangent space: mostly facing out of the surface (blue high, red and green
// around the middle), so a flat area lights like the unbumped surface.
TEST(ContentTree, NormalMapsFaceOutOfTheSurface) {
  for (const char* name : {"Data/Welt1/stein1-bump.png", "Data/Welt1/hwall03-bump.png", "Data/viruzav-bump.png"}) {
    auto bytes = ReadBytes(BinDir() / name);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img)) << name;
    double r = 0, g = 0, b = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
      r += img.pixels[i];
      g += img.pixels[i + 1];
      b += img.pixels[i + 2];
    }
    double n = double(img.pixels.size() / 4);
    EXPECT_NEAR(r / n, 128, 12) << name;
    EXPECT_NEAR(g / n, 128, 12) << name;
    EXPECT_GT(b / n, 220) << name;
  }
}

// Particles blend additively and pass the alpha test only at 16 and above: wherever a
// sprite shows colour its alpha must pass, or the colour silently vanishes.
TEST(ContentTree, ParticleSpritesAreVisibleWhereTheyHaveColour) {
  const char* names[] = {"feuer", "smoke", "glitter", "50", "100", "250", "500", "dirt", "heart", "acid",
                         "hurt", "water", "magic", "blend", "water2", "skull", "shield", "brettsplitter",
                         "steinsplitter"};
  for (const char* n : names) {
    fs::path p = BinDir() / "Data/particles" / (std::string(n) + ".png");
    ASSERT_TRUE(fs::exists(p)) << p;
    auto bytes = ReadBytes(p);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img)) << n;
    size_t shown = 0, hidden = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
      bool colour = img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2] > 24;
      if (!colour) continue;
      (img.pixels[i + 3] >= 16 ? shown : hidden)++;
    }
    EXPECT_GT(shown, size_t(img.width * img.height / 50)) << n << " is nearly empty";
    EXPECT_EQ(hidden, 0u) << n;
    // The border stays dark so the quad's edge never shows.
    const uint8_t* corner = img.at(0, 0);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 30) << n;
  }
}

struct FontCase {
  const char* file;
  const char* face;
  int imageSide;
};

TEST(ContentTree, FontsReadThroughTheEnginesReader) {
  const FontCase cases[] = {{"Data/KRfont.g2f", "KRFont", 1024}, {"Data/KRfont2.g2f", "KRFont2", 512}};
  for (const FontCase& c : cases) {
    auto bytes = ReadBytes(BinDir() / c.file);
    TG2FontFileData font;
    std::string err;
    ASSERT_TRUE(G2ResOk(G2ReadFontFile(bytes.data(), bytes.size(), font, &err))) << c.file << ": " << err;
    EXPECT_EQ(font.face, c.face);
    platform::ImageRGBA img;
    ASSERT_TRUE(platform::DecodeImage(font.image.data(), font.image.size(), img)) << c.file;
    EXPECT_EQ(img.width, c.imageSide) << c.file;
    EXPECT_EQ(img.height, c.imageSide) << c.file;
    auto width = [&](unsigned ch) { return int(font.glyphSizes[2 * ch]); };
    auto height = [&](unsigned ch) { return int(font.glyphSizes[2 * ch + 1]); };
    // A space must advance the pen; the line height is the height of "A"; translated texts
    // need the Latin-1 letters.
    EXPECT_GT(width(' '), 0) << c.file;
    EXPECT_GT(height('A'), 0) << c.file;
    for (unsigned ch : {unsigned('A'), unsigned('z'), 0xE4u, 0xF6u, 0xFCu, 0xDFu, 0xC4u, 0xE9u})
      EXPECT_GT(width(ch), 0) << c.file << " char " << ch;
    EXPECT_LE(width('W'), img.width / 16) << c.file;
  }
}

// A second run of the generator, into a fresh folder, must give the same bytes as the run
// the build made: nothing in the output may depend on time, addresses or hash order.
// "Ini" is left out of the comparison: the game itself writes there (settings, texts it
// finds missing), and other tests may run the game from the same folder.
TEST(ContentTree, ASecondRunGivesIdenticalBytes) {
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "content-rerun";
  fs::remove_all(dir);
  content::ContentTree tree(dir.string());
  content::GenerateAll(tree);
  ASSERT_TRUE(tree.Errors().empty()) << tree.Errors().front();
  size_t compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), dir);
    ++compared;
    if (*rel.begin() == "Ini") continue;
    ASSERT_TRUE(fs::exists(BinDir() / rel)) << rel;
    EXPECT_TRUE(ReadBytes(e.path()) == ReadBytes(BinDir() / rel)) << rel << " differs between runs";
  }
  EXPECT_EQ(compared, tree.FilesWritten());
  fs::remove_all(dir);
}

TEST(ContentTree, RefusesTwoFilesWhoseNamesDifferOnlyInCase) {
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "content-case";
  fs::remove_all(dir);
  content::ContentTree tree(dir.string());
  EXPECT_TRUE(tree.WriteText("Data\\Goblin.x", "a"));
  EXPECT_FALSE(tree.WriteText("Data/goblin.X", "b"));
  EXPECT_EQ(tree.Errors().size(), 1u);
  EXPECT_EQ(ReadString(dir / "Data/Goblin.x"), "a");
  fs::remove_all(dir);
}

}  // namespace
