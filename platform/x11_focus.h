#pragma once

struct SDL_Window;

namespace platform {

// Hands an X keyboard focus the window holds back to the desktop (see the .cpp).
void ReleaseX11Focus(SDL_Window* window);

}  // namespace platform
