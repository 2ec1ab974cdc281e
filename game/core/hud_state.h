#pragma once
#include <cstdint>

class TG2Texture2DBase;
class TG2Texture2DRT;

// The pictures the HUD, the data boxes and the loading bar draw with, looked up once by
// the HUD's loader (game/render/hud_textures.cpp names them). A null picture is drawn as a
// plain box of the same size, so a missing file shows where it would be.
struct HudTextures {
  // The texture manager they were found in; another one (a new start) looks them up again.
  const void* owner = nullptr;
  TG2Texture2DBase* portrait = nullptr;  // "iconsmith.png"
  TG2Texture2DBase* heart = nullptr;     // "heart_interface.png"
  TG2Texture2DBase* bullet = nullptr;    // "bullet_interface.png"
  TG2Texture2DBase* rocket = nullptr;    // "interfacerocket.png"
  TG2Texture2DBase* key = nullptr;       // "interfacekey.png"
  TG2Texture2DBase* rune = nullptr;      // "interfacerune.png"
  TG2Texture2DBase* cursorkeys = nullptr;
  TG2Texture2DBase* wasdkeys = nullptr;
  TG2Texture2DBase* altspacekeys = nullptr;
  TG2Texture2DBase* joystick = nullptr;
  TG2Texture2DBase* infofeld = nullptr;
  TG2Texture2DBase* barempty = nullptr;
  TG2Texture2DBase* barfull = nullptr;
  TG2Texture2DBase* worldmap = nullptr;  // "levelmap.png": the five places of a world
  TG2Texture2DBase* maparrow = nullptr;  // "arrow.png": the marker on it
};

// The map view of the whole tomb (state 24) and the editor's minimap.
struct MapState {
  // The point it looks at is ViewRange::nmapfocusx / nmapfocusy.
  bool camset = false;                   // the map camera has its own z (from the 2nd frame)
  float camz = 0;
  TG2Texture2DRT* minimap = nullptr;     // the render target "Map", made on first use
  const void* minimapowner = nullptr;    // the texture manager holding it
};

struct HudState {
  HudTextures tex;
  MapState map;
};
