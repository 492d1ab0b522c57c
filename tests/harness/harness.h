#pragma once
// Drives the game headless: a temporary data dir, an offscreen software renderer, the
// engine with every game registration, fixed 1/60 s frames, and pointer input by node path.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/os/config.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace zv {
class PreferenceStore;
}
class AppContext;

struct HarnessOptions {
  std::vector<std::filesystem::path> extra_resource_roots;  // searched before the game's
  bool draw = true;                // false skips the renderer (logic-only tests)
  std::filesystem::path data_dir;  // empty: a fresh temporary folder, removed afterwards
  // A real window of this size (under SDL's offscreen video driver, or X under Xvfb) instead of
  // the bare offscreen surface; each step then delivers the SDL events queued for it as the game
  // does, and the pointer input below goes through it as SDL mouse events.
  int window_width = 0;
  int window_height = 0;
};

// A motion, or a press or release of the left button, at a window pixel of `window`, pushed into
// SDL's queue as the window system sends it (SDL's renderer maps it into its logical area on the
// way in); false, with SDL's reason in SDL_GetError, when the queue refuses it.
bool PushMouseEvent(SDL_Window* window, Uint32 type, SDL_Point p);

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  zv::Engine& engine() { return *engine_; }
  zv::Renderer* renderer() { return renderer_.get(); }
  zv::UiSystem& ui() { return *ui_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // Where a test's pictures go: ZV_SHOTS_DIR when set (to remake docs/), else the data dir's
  // "shots" folder; made if missing.
  std::filesystem::path ShotsDir() const;
  zv::Config& config() { return config_; }

  bool Start(const std::string& scene);
  // One logic frame each; a windowed harness first delivers the queued SDL events.
  void Step(int frames = 1);
  // Steps until `done` holds, at most max_frames; true when it held.
  bool WaitFor(const std::function<bool()>& done, int max_frames = 600);

  // A node by path: "Root/child/..." in the active scene, then in the persistent one.
  zv::Node* Find(const std::string& path) const;
  // Pointer input at a reference point: straight into the game's input, or in a windowed
  // harness as the SDL mouse event a real mouse makes at that window pixel (a press first
  // moves there).
  void Pointer(zv::PointerPhase phase, zv::Vec2 at);
  bool windowed() const { return renderer_ && renderer_->window() != nullptr; }
  // Presses and releases the centre of the widget at `path`; false when there is none or
  // another target is on top there.
  bool Press(const std::string& path);
  // Pointer down at `from`, moves in `steps` frames to `to`, then up (reference units).
  void Drag(zv::Vec2 from, zv::Vec2 to, int steps = 10);
  // Typing into the focused text field, one frame each: committed text, the input method's
  // uncommitted composition ("" ends it), an editing key.
  void TypeText(const std::string& utf8);
  void ComposeText(const std::string& utf8, int cursor = -1);
  void PressKey(zv::EditKey key);
  // The text of the label at `path`, or "" when there is none.
  std::string LabelText(const std::string& path) const;
  bool Screenshot(const std::filesystem::path& png);
  // Where the widget (or press area) at `path` has its centre, in reference units.
  std::optional<zv::Vec2> ReferenceCenter(const std::string& path) const;

 private:
  std::filesystem::path data_dir_;
  bool owns_data_dir_ = false;
  zv::Config config_;
  std::unique_ptr<zv::PreferenceStore> prefs_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<zv::Renderer> renderer_;
  std::unique_ptr<zv::Engine> engine_;
  std::unique_ptr<zv::UiSystem> ui_;
};
