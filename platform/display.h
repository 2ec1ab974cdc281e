#pragma once
#include <string>
#include <vector>

// The primary display: its modes, the desktop mode and full-screen switching of the
// window whose GL context is current.
namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // 24 or 32 for 8 bits per channel; 16 and 15 for the old modes
  int refreshRate = 0;
};

std::vector<DisplayMode> ListDisplayModes();
DisplayMode DesktopDisplayMode();
// "Display 0 (x11)" or similar; empty when the video system is down.
std::string DisplayName();
// Full screen at the display mode nearest to the size, or back to a window of that size.
bool SetCurrentWindowFullScreen(bool fullScreen, int width, int height);

}  // namespace platform
