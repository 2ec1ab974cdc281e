#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/g2_core.h"
#include "engine/g2_graphics_params.h"
#include "engine/g2_lights.h"
#include "engine/g2_math.h"
#include "engine/g2_render_states.h"
#include "engine/g2_sampler_states.h"
#include "engine/g2_texture_stage_states.h"
#include "engine/g2_transforms.h"
#include "platform/gpu_device.h"

class TG2PlugTimer;
class TG2Texture2DRT;

// Device events. There is no device loss under OpenGL; lost/reset fire around changes of
// the back-buffer size and of full screen so that size-dependent resources (render-target
// textures above all) are rebuilt the way they would be after a real loss.
class TG2PlugGraphics : public TG2Plug {
public:
  std::function<void()> OnDeviceLost;
  std::function<void()> OnDeviceReset;
  std::function<void()> OnParamsChange;
};

struct TG2GraphicsSpecs {
  std::vector<TG2DisplayMode> Resolutions;
  std::vector<int> Antialias;  // supported sample counts 2..16, ascending
  TG2DisplayMode DesktopMode;
};

struct TG2Material {
  TG2Vec4 Diffuse{1, 1, 1, 1};
  TG2Vec4 Ambient{1, 1, 1, 1};
  TG2Vec4 Specular{0, 0, 0, 0};
  TG2Vec4 Emissive{0, 0, 0, 0};
  float Power = 0.0f;
};

// The graphics engine: the core's window, the GPU device over its GL context, the start
// parameters, the remembered states and the default target.
class TG2Graphics : public TG2EngineOf<TG2PlugGraphics> {
public:
  TG2Graphics();
  ~TG2Graphics() override;
  const char* SourceName() const override { return "Graphics"; }

  // Asked for by the client before Initialize; the verified copy and the values in force.
  TG2GraphicsInitParams InitParams;
  const TG2GraphicsInitParams& InitParamsActual() const { return m_InitParamsActual; }
  const TG2GraphicsRunTimeParams& Params() const { return m_Params; }
  const TG2GraphicsSpecs& Specs() const { return m_Specs; }
  const TG2GraphicsOffer& Offer() const { return m_Offer; }

  // Draw through this device instead of making one over the window's context (tests).
  // Only before Initialize; the caller keeps ownership.
  void SetDevice(platform::GpuDevice* device);
  platform::GpuDevice* Device() const { return m_Device; }

  platform::IWindow* Window() const { return m_Window; }
  // False while the engine is down, the device is lost, the window is minimised or the
  // context is gone.
  bool CanRender() const;
  bool DeviceLost() const { return m_DeviceLost; }

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Changes the back-buffer (client) size: lost, resize, reset, params change.
  TG2Result SetSize(int width, int height);

  void FireDeviceLost();
  void FireDeviceReset();
  void FireParamsChange();

  TG2RenderStates RenderStates;
  TG2SamplerStates SamplerStates;
  TG2TextureStageStates TextureStageStates;
  // The one set of matrices and lights of this device. Everything that draws reads these,
  // so a view set once reaches every renderer. Reset each time the engine starts.
  TG2Transforms Transforms;
  TG2Lights Lights;

  // Viewport in pixels of the current target, top-left origin.
  void SetViewPort(int x, int y, int width, int height);
  void SetViewPortDefault();
  const platform::GpuRect& ViewPort() const { return m_ViewPort; }
  void SetRenderTargetTexture2D(TG2Texture2DRT* texture);
  void SetRenderTargetDefault();
  TG2Texture2DRT* RenderTarget() const { return m_RenderTarget; }

  void SetMaterial(TG2Color diffuse, TG2Color ambient, TG2Color specular, TG2Color emissive, float specPower);
  void SetMaterialDefault();
  const TG2Material& Material() const { return m_Material; }

  // Hands the fixed-function values GL does not have (alpha test, lighting, ambient,
  // material) to a program as uniforms, for the ones it declares:
  //   float g2_AlphaRef (reference / 255, negative when the test is off), int g2_AlphaFunc,
  //   int g2_Lighting, vec4 g2_Ambient, vec4 g2_MatDiffuse, g2_MatAmbient, g2_MatSpecular,
  //   g2_MatEmissive, float g2_MatPower.
  // Call with the program in use, before drawing.
  void ApplyShaderState(platform::GpuProgram program);

protected:
  TG2Result DoInitialize() override;
  void DoFinalize() override;

private:
  friend class TG2RenderStates;
  // Runs first on every tick: notices a window resized from outside.
  void DeviceCheck();
  void BuildOffer();
  void LogStart();
  void ApplyDefaults();
  void ResetDefaultTarget();

  struct ShaderLocations {
    int alphaRef, alphaFunc, lighting, ambient, diffuse, matAmbient, specular, emissive, power;
  };

  platform::IWindow* m_Window = nullptr;
  platform::GpuDevice* m_Device = nullptr;
  std::unique_ptr<platform::GpuDevice> m_OwnDevice;
  TG2PlugTimer* m_PlugTimer = nullptr;
  TG2GraphicsInitParams m_InitParamsActual;
  TG2GraphicsRunTimeParams m_Params;
  TG2GraphicsSpecs m_Specs;
  TG2GraphicsOffer m_Offer;
  bool m_DeviceLost = false;
  int m_Width = 0;
  int m_Height = 0;
  platform::GpuRect m_ViewPort;
  TG2Texture2DRT* m_RenderTarget = nullptr;
  TG2Material m_Material;
  std::unordered_map<uint32_t, ShaderLocations> m_ShaderLocations;
};
