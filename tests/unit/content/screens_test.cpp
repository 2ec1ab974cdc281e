#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "content_test_util.h"
#include "platform/image_io.h"

// The screen pictures: every one the screens draw exists at the size they draw it, the few
// whose transparency carries meaning have it, and a contact sheet of them all lands in
// test-output/content-sheets/screens.png for anyone to look at.
namespace fs = std::filesystem;
using namespace content_test;

namespace {

struct Picture {
  const char* path;  // under the binary folder; ".jpg" names are stored as ".png"
  int w, h;
};

const Picture kPictures[] = {
    {"viruzav.png", 150, 200},
    {"Data/pelmora2.png", 512, 128},
    {"Data/button.png", 256, 128},
    {"Data/button_shadow.png", 256, 128},
    {"Data/upgradebutton.png", 256, 128},
    {"Data/upgradebutton_shadow.png", 256, 128},
    {"Data/infofeld.png", 256, 64},
    {"Data/infofeld_shadow.png", 256, 64},
    {"Data/bar_empty.png", 256, 32},
    {"Data/bar1_full.png", 256, 32},
    {"Data/mauszeiger.png", 32, 32},
    {"Data/pause.png", 563, 256},
    {"Data/gameover.png", 563, 256},
    {"Data/credits1.png", 256, 256},
    {"Data/credits2.png", 256, 256},
    {"Data/portrait1.png", 128, 128},
    {"Data/portrait2.png", 128, 128},
    {"Data/info.png", 128, 128},
    {"Data/cursorkeys.png", 89, 62},
    {"Data/WASDkeys.png", 88, 55},
    {"Data/AltSpacekeys.png", 217, 31},
    {"Data/Joystick.png", 100, 106},
    {"Data/iconsmith.png", 64, 64},
    {"Data/heart_interface.png", 64, 64},
    {"Data/bullet_interface.png", 32, 32},
    {"Data/interfacerocket.png", 32, 32},
    {"Data/interfacekey.png", 48, 48},
    {"Data/interfacerune.png", 48, 48},
    {"Data/levelmap.png", 512, 256},
    {"Data/arrow.png", 32, 32},
    {"Data/empty.png", 4, 4},
    {"Data/box.png", 64, 64},
    {"Data/box3.png", 64, 64},
    {"Data/hwall01.png", 256, 256},
    {"Data/backbig.png", 256, 256},
    {"Data/Welt1/hwall01.png", 256, 256},
    {"Data/Welt1/backbig.png", 256, 256},
    // Each world's loading screen shows its own picture.
    {"Data/Welt2/backbig.png", 256, 256},
    {"Data/Welt3/backbig.png", 256, 256},
    {"Data/Welt4/backbig.png", 256, 256},
    {"Data/Welt5/backbig.png", 256, 256},
    {"Data/Welt6/backbig.png", 256, 256},
    {"Data/Welt7/backbig.png", 256, 256},
    {"Data/Welt8/backbig.png", 256, 256},
};

platform::ImageRGBA Load(const std::string& path) {
  platform::ImageRGBA img;
  auto bytes = ReadBytes(BinDir() / path);
  std::string err;
  EXPECT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), img, &err)) << path << ": " << err;
  return img;
}

int Alpha(const platform::ImageRGBA& img, int x, int y) { return img.at(x, y)[3]; }

}  // namespace

TEST(ScreenPictures, EveryOneExistsAtTheSizeTheScreensDrawIt) {
  for (const Picture& p : kPictures) {
    platform::ImageRGBA img = Load(p.path);
    EXPECT_EQ(img.width, p.w) << p.path;
    EXPECT_EQ(img.height, p.h) << p.path;
  }
}

// An empty heart slot is the heart tinted black, and the logo, buttons and icons lie over
// the menu background: all of them need a real outline in alpha, not a filled square.
TEST(ScreenPictures, ShapesLiveInTheAlphaChannel) {
  for (const char* path : {"Data/heart_interface.png", "Data/iconsmith.png", "Data/interfacekey.png",
                           "Data/interfacerune.png", "Data/button.png", "Data/arrow.png"}) {
    platform::ImageRGBA img = Load(path);
    ASSERT_FALSE(img.empty()) << path;
    EXPECT_EQ(Alpha(img, 0, 0), 0) << path;
    EXPECT_EQ(Alpha(img, img.width - 1, img.height - 1), 0) << path;
    EXPECT_EQ(Alpha(img, img.width / 2, img.height / 2), 255) << path;
  }
  // The cursor's hot spot is its top-left pixel, so the tip must be there.
  platform::ImageRGBA cursor = Load("Data/mauszeiger.png");
  ASSERT_FALSE(cursor.empty());
  EXPECT_GT(Alpha(cursor, 1, 1), 200);
  EXPECT_EQ(Alpha(cursor, 31, 0), 0);
  // The splash window is cut along black: black corners, no black inside the disc.
  platform::ImageRGBA splash = Load("viruzav.png");
  ASSERT_FALSE(splash.empty());
  const uint8_t* corner = splash.at(0, 0);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
  const uint8_t* middle = splash.at(75, 80);
  EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
}

TEST(ScreenPictures, ContactSheet) {
  // Pictures in rows over a mid grey, so both dark and transparent parts show.
  const int width = 1200, gap = 8;
  int x = gap, y = gap, rowH = 0;
  struct Placed {
    platform::ImageRGBA img;
    int x, y;
  };
  std::vector<Placed> placed;
  for (const Picture& p : kPictures) {
    platform::ImageRGBA img = Load(p.path);
    if (img.empty()) continue;
    if (x + img.width + gap > width) {
      x = gap;
      y += rowH + gap;
      rowH = 0;
    }
    placed.push_back({img, x, y});
    x += img.width + gap;
    rowH = std::max(rowH, img.height);
  }
  platform::ImageRGBA sheet;
  sheet.width = width;
  sheet.height = y + rowH + gap;
  sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
  for (size_t i = 0; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = 96;
  for (const Placed& p : placed)
    for (int py = 0; py < p.img.height; ++py)
      for (int px = 0; px < p.img.width; ++px) {
        const uint8_t* s = p.img.at(px, py);
        uint8_t* d = sheet.at(p.x + px, p.y + py);
        for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
      }
  fs::path dir = fs::path(PELMORA_TEST_OUTPUT) / "content-sheets";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::WritePNGFile((dir / "screens.png").string(), sheet));
  EXPECT_EQ(placed.size(), std::size(kPictures));
}
