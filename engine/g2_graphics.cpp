/*
 * Runs the graphics device from start to shutdown: it gathers what the device and displays offer,
 * verifies the requested parameters against that, sizes the window and applies default states. A
 * timer plug then compares the window's client size with the stored one on each tick. Size
 * changes, whether asked for or noticed, pass through the same lost, reset-target, reset sequence,
 * with m_DeviceLost set so that CanRender refuses drawing meanwhile. Viewport, render target and
 * material are remembered here, and ApplyShaderState passes the material and the emulated states
 * to a shader program.
 */
#include "engine/g2_graphics.h"

#include "engine/g2_texture_2d_rt.h"
#include "engine/g2_timer.h"
#include "platform/display.h"
#include "platform/window.h"

TG2Graphics::TG2Graphics() : RenderStates(this), SamplerStates(this) {}

TG2Graphics::~TG2Graphics() = default;

void TG2Graphics::SetDevice(platform::GpuDevice* device) {
  // Ignored once the engine runs, because states, framebuffer binding and uniform locations
  // already belong to the current device.
  if (!m_Initialized) m_Device = device;
}

void TG2Graphics::BuildOffer() {
  const platform::GpuCaps& caps = m_Device->Caps();
  // Starting from an empty offer keeps the lists from growing each time the engine is started
  // again.
  m_Offer = TG2GraphicsOffer{};
  // The window's buffer has the alpha the context was made with: without alpha, blending
  // against destination alpha adds, which the game's additive mode relies on.
  m_Offer.backBuffer.push_back(caps.alphaBits > 0 ? fmtA8R8G8B8 : fmtX8R8G8B8);
  m_Offer.renderTarget = {fmtA8R8G8B8};
  m_Offer.depthStencil = {fmtD24S8, fmtD24X8};
  // Textures are stored as 8-bit RGBA; no block compression.
  m_Offer.texture2D = {fmtA8R8G8B8};
  m_Offer.sampleCounts = caps.sampleCounts;
  for (const platform::DisplayMode& m : platform::ListDisplayModes()) {
    TG2DisplayMode d;
    d.width = m.width;
    d.height = m.height;
    d.format = m.bitsPerPixel >= 24 ? fmtX8R8G8B8 : m.bitsPerPixel == 16 ? fmtR5G6B5 : fmtX1R5G5B5;
    d.refreshRate = m.refreshRate;
    m_Offer.modes.push_back(d);
  }
  platform::DisplayMode desk = platform::DesktopDisplayMode();
  m_Offer.desktop = {desk.width, desk.height, desk.bitsPerPixel >= 24 ? fmtX8R8G8B8 : fmtR5G6B5, desk.refreshRate};
  m_Specs.Resolutions = m_Offer.modes;
  m_Specs.Antialias = m_Offer.sampleCounts;
  m_Specs.DesktopMode = m_Offer.desktop;
}

TG2Result TG2Graphics::DoInitialize() {
  // They need no device, so they are ready even when the engine runs headless.
  Transforms.Initialize(m_Core);
  Lights.Initialize(m_Core);
  m_Window = m_Core->Handle();
  // A device is made only when none was supplied and a window has a live context. Without either,
  // start-up still succeeds with m_Device null, which is the headless case the later null checks
  // serve.
  if (!m_Device && m_Window && m_Window->ContextValid()) {
    std::string error;
    m_OwnDevice = platform::CreateGLGpuDevice(&error);
    if (!m_OwnDevice) {
      Log("(E) InitializeDevice Failed");
      if (!error.empty()) Log("(E) " + error);
      Log("Initialization Failed.");
      m_Window = nullptr;
      return grFail;
    }
    m_Device = m_OwnDevice.get();
  }
  if (m_Device) {
    BuildOffer();
    // Verification edits the copy, so InitParams keeps what the client asked for and a later start
    // begins from the same request.
    m_InitParamsActual = InitParams;
    if (G2ResFail(G2VerifyInitParams(m_InitParamsActual, m_Offer))) {
      Log("(E) Initialization Failed: Unacceptable InitParams.");
      // This destroys only a device made here; one supplied through SetDevice is merely forgotten,
      // as its caller owns it.
      m_OwnDevice.reset();
      m_Device = nullptr;
      m_Window = nullptr;
      return grFail;
    }
    LogStart();
    if (m_Window) {
      int w = m_InitParamsActual.m_Width, h = m_InitParamsActual.m_Height;
      if (m_InitParamsActual.m_FullScreen) {
        if (!platform::SetCurrentWindowFullScreen(true, w, h)) Log("(W) Full screen mode could not be set.");
      } else if (m_Window->ClientWidth() != w || m_Window->ClientHeight() != h) {
        m_Window->SetClientSize(w, h);
      }
      // The size is read back because the system may not grant exactly what was requested;
      // everything below uses the real client area.
      m_Width = m_Window->ClientWidth();
      m_Height = m_Window->ClientHeight();
    } else {
      m_Width = m_InitParamsActual.m_Width;
      m_Height = m_InitParamsActual.m_Height;
    }
    // Only the base-class part is assigned from the verified parameters. The size is then
    // overwritten with the one in force, so Params may differ from InitParamsActual.
    static_cast<TG2GraphicsInitParams&>(m_Params) = m_InitParamsActual;
    m_Params.m_Width = uint16_t(m_Width);
    m_Params.m_Height = uint16_t(m_Height);
    // The size must be known before ApplyDefaults, whose default viewport is taken from m_Width
    // and m_Height.
    m_Device->SetDefaultFramebufferSize(m_Width, m_Height);
    ApplyDefaults();
  } else if (m_Window) {
    m_Width = m_Window->ClientWidth();
    m_Height = m_Window->ClientHeight();
  }
  // The device check runs first in every tick, before input and the application.
  if (G2ResOk(m_Core->RequestPlug(m_PlugTimer))) m_PlugTimer->OnTimer = [this] { DeviceCheck(); };
  return grOk;
}

// Reports the verified parameters rather than the requested ones, so it has to run after
// BuildOffer and the verification.
void TG2Graphics::LogStart() {
  const platform::GpuCaps& c = m_Device->Caps();
  Log("Adapter: " + c.renderer);
  Log("Adapter Driver: " + c.vendor + " " + c.version);
  Log("System Display Mode: " + std::to_string(m_Offer.desktop.width) + "x" + std::to_string(m_Offer.desktop.height) +
      " " + G2FormatName(m_Offer.desktop.format) + " " + std::to_string(m_Offer.desktop.refreshRate) + "Hz");
  const TG2GraphicsInitParams& p = m_InitParamsActual;
  Log("Initialization Parameters:");
  Log(std::string(p.m_FullScreen ? "  Full Screen " : "  Windowed ") + std::to_string(p.m_Width) + "x" +
      std::to_string(p.m_Height));
  Log(p.m_Antialiasing ? "  Antialiasing: " + std::to_string(p.m_AntialiasingSampleCount) + "x"
                       : std::string("  Antialiasing: Off"));
  Log("  Back Buffer Format: " + G2FormatName(p.m_FormatBackBuffer));
  Log("  Render Target Surface Format: " + G2FormatName(p.m_FormatSurfaceRT));
  Log("  Depth-Stencil Surface Format: " + G2FormatName(p.m_FormatSurfaceDS));
  Log("  Texture2D Format: " + G2FormatName(p.m_FormatTexture2D));
  Log("  Texture2D Render Target Format: " + G2FormatName(p.m_FormatTexture2DRT));
  Log("  Texture2D Depth-Stencil Format: " + G2FormatName(p.m_FormatTexture2DDS));
  Log(std::string("  Vertex Processing: ") +
      (p.m_VertexProcessing == vpHardware ? "Hardware" : p.m_VertexProcessing == vpMixed ? "Mixed" : "Software"));
  std::string settings = "  Device Settings: ";
  if (p.m_MultiThreaded) settings += "[Multithreaded]";
  if (p.m_PureDevice) settings += "[Pure Device]";
  if (p.m_VSync) settings += "[VSync]";
  Log(settings);
  Log("Device Capabilities:");
  Log("  Max Texture Size: " + std::to_string(c.maxTextureSize));
  Log("  Simultaneous Textures: " + std::to_string(c.maxTextureUnits));
  Log("  Shading Language: " + c.glslVersion);
}

void TG2Graphics::ApplyDefaults() {
  RenderStates.SetDefaults();
  SamplerStates.SetDefaults();
  SetMaterialDefault();
  // Cleared before SetViewPortDefault, which would otherwise size the viewport to the old target
  // texture.
  m_RenderTarget = nullptr;
  m_Device->BindFramebuffer({});
  SetViewPortDefault();
}

void TG2Graphics::DoFinalize() {
  // The timer plug goes first, so that no tick can reach DeviceCheck while the device and window
  // are being taken down.
  if (m_PlugTimer) {
    TG2Plug* p = m_PlugTimer;
    m_Core->Timer()->ReleasePlug(p);
    m_PlugTimer = nullptr;
  }
  m_RenderTarget = nullptr;
  // Locations are keyed by program id, and another device could hand out the same ids with
  // different locations.
  m_ShaderLocations.clear();
  // The default framebuffer is bound while the device still exists; after the reset below,
  // m_Device would dangle if it pointed at the owned one.
  if (m_Device) m_Device->BindFramebuffer({});
  m_OwnDevice.reset();
  m_Device = nullptr;
  m_Window = nullptr;
  m_DeviceLost = false;
  Lights.Finalize();
  Transforms.Finalize();
}

bool TG2Graphics::CanRender() const {
  if (!m_Initialized || !m_Device || m_DeviceLost) return false;
  // A device without a window may draw, which allows rendering to a supplied device with no window
  // at all.
  return !m_Window || (!m_Window->Minimized() && m_Window->ContextValid());
}

void TG2Graphics::FireDeviceLost() {
  ForEachPlug([](TG2PlugGraphics& p) {
    // Handlers are optional, and calling an empty std::function would throw, so each one is tested
    // first. The other two events do the same.
    if (p.OnDeviceLost) p.OnDeviceLost();
  });
}

void TG2Graphics::FireDeviceReset() {
  ForEachPlug([](TG2PlugGraphics& p) {
    if (p.OnDeviceReset) p.OnDeviceReset();
  });
}

void TG2Graphics::FireParamsChange() {
  ForEachPlug([](TG2PlugGraphics& p) {
    if (p.OnParamsChange) p.OnParamsChange();
  });
}

// Brings parameters, framebuffer, states and viewport in line with m_Width and m_Height, which the
// caller must set beforehand. A bound render target is dropped, so whoever was drawing to a
// texture has to select it again after a resize.
void TG2Graphics::ResetDefaultTarget() {
  m_Params.m_Width = uint16_t(m_Width);
  m_Params.m_Height = uint16_t(m_Height);
  if (!m_Device) return;
  m_Device->SetDefaultFramebufferSize(m_Width, m_Height);
  m_RenderTarget = nullptr;
  m_Device->BindFramebuffer({});
  RenderStates.ApplyAll();
  SamplerStates.ApplyAll();
  SetViewPortDefault();
}

TG2Result TG2Graphics::SetSize(int width, int height) {
  if (!m_Initialized) return grNotInitialized;
  if (width <= 0 || height <= 0) return grInvalidCall;
  // An unchanged size returns early, sparing the plugs a needless rebuild of their resources.
  if (width == m_Width && height == m_Height) return grOk;
  m_DeviceLost = true;
  // Lost handlers still see the old Width and Height, while reset handlers see the new ones. The
  // lost flag is cleared only after the reset handlers return, so CanRender stays false while they
  // rebuild.
  FireDeviceLost();
  Log("(W) Device Lost.");
  if (m_Window) m_Window->SetClientSize(width, height);
  // Storing the size here keeps the next DeviceCheck from repeating the reset. If the window
  // settled on another size, that check notices and adopts it.
  m_Width = width;
  m_Height = height;
  ResetDefaultTarget();
  FireDeviceReset();
  m_DeviceLost = false;
  Log("Device Reset.");
  FireParamsChange();
  return grOk;
}

void TG2Graphics::DeviceCheck() {
  if (!m_Window || m_Window->Minimized()) return;
  int w = m_Window->ClientWidth(), h = m_Window->ClientHeight();
  // A zero client size is skipped, so no target of zero width or height is set up. Dragging a
  // window from 800x600 to 1024x768 runs one reset, after which the sizes match again.
  if (w > 0 && h > 0 && (w != m_Width || h != m_Height)) {
    m_DeviceLost = true;
    FireDeviceLost();
    m_Width = w;
    m_Height = h;
    ResetDefaultTarget();
    FireDeviceReset();
    m_DeviceLost = false;
  }
}

void TG2Graphics::SetViewPort(int x, int y, int width, int height) {
  // The rectangle is remembered even without a device, so ViewPort() answers in headless use too.
  m_ViewPort = {x, y, width, height};
  if (m_Device) m_Device->SetViewport(m_ViewPort, 0.0f, 1.0f);
}

void TG2Graphics::SetViewPortDefault() {
  if (m_RenderTarget) SetViewPort(0, 0, m_RenderTarget->RealWidth(), m_RenderTarget->RealHeight());
  else SetViewPort(0, 0, m_Width, m_Height);
}

void TG2Graphics::SetRenderTargetTexture2D(TG2Texture2DRT* texture) {
  // A null texture, or one without a framebuffer, selects the back buffer instead of leaving the
  // previous target bound.
  if (!texture || !texture->Framebuffer() || !m_Device) {
    SetRenderTargetDefault();
    return;
  }
  m_RenderTarget = texture;
  m_Device->BindFramebuffer(texture->Framebuffer());
  // As with the original device, a new target starts with a viewport covering all of it.
  SetViewPort(0, 0, texture->RealWidth(), texture->RealHeight());
}

void TG2Graphics::SetRenderTargetDefault() {
  m_RenderTarget = nullptr;
  if (m_Device) m_Device->BindFramebuffer({});
  SetViewPort(0, 0, m_Width, m_Height);
}

namespace {
TG2Vec4 ColorVec(TG2Color c) {
  // Maps each byte to 0..1 in the red, green, blue, alpha order of a shader vec4: 255 becomes 1.0
  // and 128 about 0.502.
  return {float(c.r()) / 255.0f, float(c.g()) / 255.0f, float(c.b()) / 255.0f, float(c.a()) / 255.0f};
}
}  // namespace

// Only stores the values; a program sees them at its next ApplyShaderState call.
void TG2Graphics::SetMaterial(TG2Color diffuse, TG2Color ambient, TG2Color specular, TG2Color emissive,
                              float specPower) {
  m_Material.Diffuse = ColorVec(diffuse);
  m_Material.Ambient = ColorVec(ambient);
  m_Material.Specular = ColorVec(specular);
  m_Material.Emissive = ColorVec(emissive);
  m_Material.Power = specPower;
}

void TG2Graphics::SetMaterialDefault() { m_Material = TG2Material{}; }

void TG2Graphics::ApplyShaderState(platform::GpuProgram program) {
  if (!m_Device || !program) return;
  // Names are looked up once per program and cached until DoFinalize, because this may run before
  // every draw.
  auto it = m_ShaderLocations.find(program.id);
  if (it == m_ShaderLocations.end()) {
    auto loc = [&](const char* n) { return m_Device->UniformLocation(program, n); };
    // Aggregate initialisation goes by position, so these names must stay in the field order of
    // ShaderLocations.
    ShaderLocations l{loc("g2_AlphaRef"),  loc("g2_AlphaFunc"),  loc("g2_Lighting"),
                      loc("g2_Ambient"),   loc("g2_MatDiffuse"), loc("g2_MatAmbient"),
                      loc("g2_MatSpecular"), loc("g2_MatEmissive"), loc("g2_MatPower")};
    it = m_ShaderLocations.emplace(program.id, l).first;
  }
  const ShaderLocations& l = it->second;
  platform::GpuDevice& d = *m_Device;
  // The mask keeps the reference within 0..255, so an enabled test sends 0..1 (128 gives about
  // 0.502) and -1 can only mean that the test is off.
  d.SetUniformFloat(l.alphaRef,
                    RenderStates.AlphaTestEnable() ? float(RenderStates.AlphaRef() & 0xFF) / 255.0f : -1.0f);
  d.SetUniformInt(l.alphaFunc, int(RenderStates.AlphaFunc()));
  d.SetUniformInt(l.lighting, RenderStates.Lighting() ? 1 : 0);
  TG2Vec4 amb = ColorVec(RenderStates.Ambient());
  // Passing the address of x relies on the four floats of TG2Vec4 lying next to each other in the
  // order x, y, z, w.
  d.SetUniformVec4(l.ambient, &amb.x);
  d.SetUniformVec4(l.diffuse, &m_Material.Diffuse.x);
  d.SetUniformVec4(l.matAmbient, &m_Material.Ambient.x);
  d.SetUniformVec4(l.specular, &m_Material.Specular.x);
  d.SetUniformVec4(l.emissive, &m_Material.Emissive.x);
  d.SetUniformFloat(l.power, m_Material.Power);
}
