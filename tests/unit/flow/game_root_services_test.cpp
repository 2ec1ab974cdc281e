/*
 * Checks the services the game object offers to the rest of the program: asset managers, key
 * queries, texts, object settings and fonts. Most tests put small files into the test folder,
 * often in another letter case than the game asks for, and then use the normal loaders. The
 * managers and fonts exist only between StartApp and Finalize, so the tests look at them before
 * and after those calls, and once after a failure has stopped the core.
 */
#include <filesystem>
#include <fstream>

#include <stdexcept>

#include "engine/g2_font.h"
#include "engine/g2_font_builder.h"
#include "engine/g2_font_file.h"
#include "engine/g2_mesh_mgr.h"
#include "engine/g2_timer.h"
#include "engine/g2_texture_mgr.h"
#include "flow_fixture.h"
#include "game/core/asset_loaders.h"
#include "game/core/game_input.h"
#include "game/core/game_text.h"
#include "game/core/world_settings.h"
#include "platform/file_system.h"
#include "platform/image_io.h"
#include "platform/window_event.h"

namespace {

class GameRootServices : public FlowTest {
protected:
  // A key as the window reports it (USB usage code), picked up at the next tick's poll.
  void Key(int hid, bool down) {
    // The event only reaches the window here. The key queries do not change until a tick has
    // polled it.
    platform::WindowEvent e;
    e.type = down ? platform::EventType::KeyDown : platform::EventType::KeyUp;
    e.scancode = hid;
    window.Emit(e);
  }
  static constexpr int kHidLeft = 80, kHidSpace = 44;
};

TEST_F(GameRootServices, TheApplicationHoldsTheFourManagersWhileItIsUp) {
  StartApp();
  ASSERT_NE(game->res.meshes, nullptr);
  ASSERT_NE(game->res.meshestemp, nullptr);
  ASSERT_NE(game->res.textures, nullptr);
  ASSERT_NE(game->res.texturestemp, nullptr);
  EXPECT_NE(game->res.meshes, game->res.meshestemp);
  EXPECT_NE(game->res.textures, game->res.texturestemp);

  // They resolve against the game's folder, whatever the letter case on disk.
  std::filesystem::create_directories(dir + "DATA");
  // A single triangle, stored in upper and mixed case but requested below as "plate.x".
  std::ofstream(dir + "DATA/Plate.X") << "xof 0303txt 0032\nFrame P { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; } }\n";
  // The file was written past the game's file layer, whose cached listing would otherwise not know
  // it.
  game->files.InvalidateCache();
  TG2Mesh* plate = load_meshtemp(*game, "plate.x");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->GeomCount(), 1u);

  app->Finalize();
  EXPECT_EQ(game->res.meshes, nullptr);
  EXPECT_EQ(game->res.texturestemp, nullptr);
  EXPECT_EQ(ErrorLogText().find("Error freeing engines"), std::string::npos);
}

TEST_F(GameRootServices, LoadersStopUsingTheManagersOnceAFailureStoppedTheEngine) {
  StartApp();
  ASSERT_NE(game->res.meshes, nullptr);
  // The helper asserts inside a function of its own, which would not end this test; the wrapper
  // makes a failure there stop it.
  ASSERT_NO_FATAL_FAILURE(StopTheEngineWithARoguePlug());
  // After the stop the managers are gone with the core, so both loaders must return null and
  // clear_GFX must do nothing harmful.
  EXPECT_EQ(load_mesh(*game, "hero.x"), nullptr);
  EXPECT_EQ(load_texture(*game, "hero.png"), nullptr);
  clear_GFX(*game);
  EXPECT_TRUE(ErrorLogged("Exception load_mesh hero.x"));
}

TEST_F(GameRootServices, KeyQueriesReadTheEnginesLastPoll) {
  EXPECT_FALSE(key_left(*game));  // no application yet: nothing is held
  StartApp();
  Key(kHidLeft, true);
  Key(kHidSpace, true);
  EXPECT_FALSE(key_left(*game));  // not polled yet
  TickAfter(20);
  EXPECT_TRUE(key_left(*game));
  EXPECT_FALSE(key_right(*game));
  EXPECT_TRUE(key_fire(*game));
  // The space key answers both fire queries.
  EXPECT_TRUE(key_fire2(*game));
  EXPECT_FALSE(key_up(*game));
  EXPECT_FALSE(key_down(*game));

  // The same key is still held, but the keyboard no longer speaks for this player.
  game->settings.InputPL1 = 1;  // the joystick's player, and the joystick is off
  EXPECT_FALSE(key_left(*game));
  EXPECT_FALSE(key_fire(*game));
  game->settings.InputPL1 = 0;

  Key(kHidLeft, false);
  TickAfter(20);
  EXPECT_FALSE(key_left(*game));
}

TEST_F(GameRootServices, TextsComeFromTheChosenLanguageFile) {
  std::filesystem::create_directories(dir + "ini");
  // The key in the file has no space, although the game asks for "Main Menu". The byte fc must
  // come back unchanged, not converted to UTF-8.
  std::ofstream(dir + "ini/language_de.ini") << "[De]\r\n#MainMenu=Hauptmen\xfc\r\n";
  game->settings.Lang = 1;
  EXPECT_EQ(get_text(*game, "Main Menu"), "Hauptmen\xfc");
  game->settings.Lang = 0;
  EXPECT_EQ(get_text(*game, "Main Menu"), "Main Menu");
  std::string en;
  // No English file was supplied: asking for a text returned the text itself and wrote the file
  // with that entry.
  ASSERT_TRUE(game->files.ReadText("Ini\\Language_En.ini", en));
  EXPECT_NE(en.find("#MainMenu=Main Menu"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir + "ini/Language_En.ini"));  // in the folder already there
}

TEST_F(GameRootServices, ObjectSettingsFollowTheWorldFolder) {
  std::filesystem::create_directories(dir + "INI");
  // The file sets a single value for object 7. Object 6 has no section and must keep its default,
  // and the missing keys are written back into the file.
  std::ofstream(dir + "INI/objwelt3.INI") << "[7]\r\nLayerBack=0\r\n";
  game->res.sWelt = "Welt3";
  ASSERT_TRUE(load_objsettings(*game));
  EXPECT_FALSE(game->settings.nobjflags[7].LayerBack);
  EXPECT_TRUE(game->settings.nobjflags[6].LayerBack);
  std::string text;
  ASSERT_TRUE(game->files.ReadText("Ini\\ObjWelt3.ini", text));
  EXPECT_NE(text.find("aboveTile=1"), std::string::npos);  // the missing keys were added
  EXPECT_FALSE(game->files.Exists("Ini\\ObjWelt1.ini"));
}

// A small font file of our own, under the face name the game's files carry.
std::vector<uint8_t> FontFile(const std::string& face) {
  TG2FontBuildOptions o;
  // The glyphs come from this face, but the file is labelled with the name passed in, so the test
  // can tell a loaded font from the built-in one.
  o.face = "DejaVu Sans";
  o.size = 10;
  TG2FontBuildResult built;
  EXPECT_EQ(G2BuildFontImage(o, built), grOk);
  TG2FontFileData f;
  f.face = face;
  f.size = 10;
  f.glyphSizes = built.glyphSizes;
  EXPECT_TRUE(platform::EncodePNG(built.image, f.image));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(G2WriteFontFile(f, bytes), grOk);
  return bytes;
}

// Start-up takes the two fonts from their files; when either is missing both become the
// engine's own face, so the game never draws with one font of each kind or with none.
TEST_F(GameRootServices, MissingFontFilesGiveBothTheBuiltInFace) {
  const std::vector<uint8_t> big = FontFile("KRFont"), small = FontFile("KRFont2");
  struct Row {
    bool first, second;
    const char* face1;
    const char* face2;
  };
  // The two middle rows matter most: one font file alone is not used, and both fonts fall back
  // together.
  for (const Row& r : {Row{false, false, "Latin", "Latin"}, Row{true, false, "Latin", "Latin"},
                       Row{false, true, "Latin", "Latin"}, Row{true, true, "KRFont", "KRFont2"}}) {
    SCOPED_TRACE(testing::Message() << "KRfont.g2f " << r.first << ", KRfont2.g2f " << r.second);
    std::filesystem::remove_all(dir + "DATA");
    std::filesystem::create_directories(dir + "DATA");
    if (r.first) platform::WriteFileAtomicNative(dir + "DATA/KRFONT.g2f", big.data(), big.size());
    if (r.second) platform::WriteFileAtomicNative(dir + "DATA/krfont2.G2F", small.data(), small.size());
    // Each row replaces the files on disk, so the listing from the row before must be dropped
    // ahead of start-up.
    game->files.InvalidateCache();
    StartApp();
    ASSERT_NE(game->res.font, nullptr);
    ASSERT_NE(game->res.font2, nullptr);
    EXPECT_EQ(game->res.font->FontFace(), r.face1);
    EXPECT_EQ(game->res.font2->FontFace(), r.face2);
    app->Finalize();
    // The next row needs a new application, because the fonts are chosen during start-up.
    app.reset();
  }
}

}  // namespace
