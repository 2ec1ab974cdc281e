#pragma once
#include <cstdint>

// How large the 3D scene is drawn, as a share of the window's width and height; the
// picture is then stretched over the window, while menus, texts and the HUD are drawn at
// the window's own size. A fixed percentage holds; "auto" (0) picks the largest scale at
// which frames keep to 60 a second.
//
// Auto goes by the time each frame takes, averaged over a second. It steps down as soon as
// a second's frames ran slow (by how far the second missed, at most two steps), and up one
// step only after frames have been quick for a while: two seconds when they leave a quarter
// of their time unused, four when they merely keep to it. A step up that turns slow is
// taken back and the next one waits twice as long, so a scale on the edge does not flicker
// back and forth.
// Whether the frame being drawn has its 3D scene in the off-screen picture just now.
struct SceneTargetState {
  bool active = false;
  // The picture being drawn or shown again, and whether this frame draws into it.
  const char* target = nullptr;
  bool drawing = false;
  // The menu's kept picture: when it was drawn (seconds on the game's clock, -1: never) and
  // at which size.
  double menudrawn = -1;
  int menuwidth = 0, menuheight = 0;
  // The frame time the menu's scene drew with in place of the frame's own (< 0: none):
  // its animations move on by the time since the last picture, not by one frame.
  double sceneframetime = -1, ownframetime = 0;
  // What the last menu frame showed besides the tomb (render_frame's signature of it).
  uint64_t menusignature = 0;
};

class RenderScaleControl {
public:
  static constexpr float kMin = 0.5f, kMax = 1.0f, kStep = 0.05f;
  static constexpr double kBudget = 1.0 / 60.0;  // seconds a frame may take
  static constexpr double kWindow = 1.0;          // seconds averaged
  static constexpr double kFirstTry = 4.0, kLongestTry = 64.0;

  // 0: auto, else 50..100 percent.
  void SetFixed(int32_t percent);
  bool Auto() const { return m_Fixed == 0; }
  float Scale() const { return m_Scale; }

  // A drawn frame ended at `now` (seconds on any steady clock) after `seconds` of work.
  void OnFrame(double now, double seconds);

private:
  void Change(float to, double now);

  int32_t m_Fixed = 0;
  float m_Scale = kMax;
  double m_WindowStart = -1, m_Sum = 0;
  int m_Count = 0;
  double m_QuickSince = -1;        // start of the run of quick seconds, -1: none
  double m_TryWait = kFirstTry;    // quick seconds before the next try
  bool m_Trying = false;           // the last step up was a try, not yet proven
  float m_TriedFrom = kMax;
};
