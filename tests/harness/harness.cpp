/*
 * Runs the game inside a test without the usual main loop: it builds config, preferences, context,
 * engine and UI, then advances frames on request. Input helpers queue an event and step, so its
 * effects can be checked on return; Pointer alone only queues. With a window, pointer input
 * travels as SDL events that Step delivers before each frame, otherwise it goes straight to the
 * engine's input. The objects hold raw pointers to one another, so the order of construction and
 * teardown matters.
 */
#include "tests/harness/harness.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "app/config_defaults.h"
#include "app/game_setup.h"
#include "app/start_up.h"
#include "app/window_events.h"
#include "core/app_context.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace {
std::filesystem::path MakeTempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zentrovalle-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so afterwards `pattern` is the path of the
  // new folder.
  if (mkdtemp(pattern.data()) == nullptr)
    return std::filesystem::temp_directory_path() / "zentrovalle-test";
  return pattern;
}
}  // namespace

std::filesystem::path Harness::ShotsDir() const {
  const char* env = std::getenv("ZV_SHOTS_DIR");
  // Without ZV_SHOTS_DIR the shots land in the data folder, and vanish with it when the harness
  // made that folder itself.
  std::filesystem::path dir = env != nullptr ? std::filesystem::path(env) : data_dir_ / "shots";
  std::filesystem::create_directories(dir);
  return dir;
}

Harness::Harness(HarnessOptions options) {
  // The final 0 keeps a value that is already set, so a run can choose another driver from
  // outside. Both must be set before SDL_Init, which reads them.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  data_dir_ = options.data_dir;
  if (data_dir_.empty()) {
    data_dir_ = MakeTempDir();
    // Marks the folder for removal in the destructor; one passed in by the test is left in place.
    owns_data_dir_ = true;
  }
  // The settings have to be defined before SetFromText can give them values.
  DefineGameConfig(config_);
  // Tests ask for adverts and reminder timers themselves: none by default.
  std::string unused;
  config_.SetFromText("ads.empty_loads", "true", unused);
  config_.SetFromText("reminders.system_timers", "off", unused);
  // The advertising consent form is answered in advance; its own tests ask.
  config_.SetFromText("consent.preset", "accept", unused);
  prefs_ = zv::PreferenceStore::Open(data_dir_);
  // The context gets a plain pointer to the preferences, so they must outlive it.
  context_ = std::make_unique<AppContext>(data_dir_, config_, prefs_.get());
  if (options.draw) {
    // A window's software renderer draws straight into the video driver's framebuffer. SDL would
    // otherwise show it through a GL texture, loading the system's GL libraries for each window
    // and unloading them with it, and the allocations those libraries leave behind then show as
    // leaks that no suppression can name.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    IMG_Init(IMG_INIT_PNG);
    renderer_ = options.window_width > 0 && options.window_height > 0
                    ? zv::Renderer::CreateWindow("zentrovalle test", options.window_width,
                                                 options.window_height)
                    : zv::Renderer::CreateOffscreen();
  }
  zv::EngineOptions engine_options;
  engine_options.resource_roots = options.extra_resource_roots;
  // The defaults go after the test's own roots in the list.
  for (auto& root : DefaultResourceRoots()) engine_options.resource_roots.push_back(root);
  engine_ = std::make_unique<zv::Engine>(engine_options);
  RegisterGame(*engine_);
  StartUp();
  // The renderer is null when the test did not ask for drawing; the UI is still created, so hit
  // tests work without it.
  ui_ = std::make_unique<zv::UiSystem>(*engine_, renderer_.get());
  engine_->set_renderer(ui_.get());
}

Harness::~Harness() {
  // Users go before what they use. The engine lets go of the UI before that is deleted, and nodes
  // are destroyed while engine, UI and context still exist. Preferences are saved once the context
  // is gone, and the renderer outlasts the UI that points to it.
  engine_->set_renderer(nullptr);
  engine_->scenes().DestroyAll();
  ui_.reset();
  engine_.reset();
  context_.reset();
  if (prefs_) prefs_->Save();
  prefs_.reset();
  renderer_.reset();
  if (owns_data_dir_) {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(data_dir_, ec);
  }
}

bool Harness::Start(const std::string& scene) {
  return engine_->scenes().LoadNow(scene);
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (windowed()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) DeliverSdlEvent(e, *engine_, *renderer_);
    }
    engine_->Step(zv::Time::kLogicDelta);
  }
}

bool PushMouseEvent(SDL_Window* window, Uint32 type, SDL_Point p) {
  SDL_Event e{};
  const Uint32 id = SDL_GetWindowID(window);
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.windowID = id;
    e.motion.x = p.x;
    e.motion.y = p.y;
  } else {
    e.button.type = type;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
  }
  // SDL gives 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // error.
  return SDL_PushEvent(&e) == 1;
}

void Harness::Pointer(zv::PointerPhase phase, zv::Vec2 at) {
  if (!windowed()) return engine_->input().QueuePointer(phase, at);
  const SDL_Point p = renderer_->ReferenceToPixel(at);
  auto push = [&](Uint32 type) {
    if (!PushMouseEvent(renderer_->window(), type, p))
      spdlog::error("harness: the mouse event was not queued: {}", SDL_GetError());
  };
  // A Down is sent as a motion and then a button press, so the pointer is already in place when
  // the button goes down. A Move is only the motion, an Up only the release.
  if (phase != zv::PointerPhase::Up) push(SDL_MOUSEMOTION);
  if (phase == zv::PointerPhase::Down) push(SDL_MOUSEBUTTONDOWN);
  if (phase == zv::PointerPhase::Up) push(SDL_MOUSEBUTTONUP);
}

// Checks before each frame and once more after the last: max_frames of 3 steps at most 3 times but
// checks up to 4 times, and 0 checks once without stepping.
bool Harness::WaitFor(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

zv::Node* Harness::Find(const std::string& path) const {
  // The active scene is searched first, so its node hides a persistent one at the same path.
  if (zv::Node* n = engine_->scenes().active().Find(path)) return n;
  return engine_->scenes().persistent().Find(path);
}

std::optional<zv::Vec2> Harness::ReferenceCenter(const std::string& path) const {
  zv::Node* node = Find(path);
  if (node == nullptr) return std::nullopt;
  auto* root = node->GetComponentInParent<zv::UiRoot>();
  if (root == nullptr) return std::nullopt;
  // A widget takes precedence over a press area on the same node.
  if (auto* widget = node->GetComponent<zv::Widget>()) return widget->ReferenceCenter(*root);
  if (auto* area = node->GetComponent<zv::PressCollider>()) {  // a press area that draws nothing
    const zv::Rect r = area->ReferenceRect(*root);
    return zv::Vec2{r.x + r.w / 2, r.y + r.h / 2};
  }
  return std::nullopt;
}

bool Harness::Press(const std::string& path) {
  auto center = ReferenceCenter(path);
  if (!center) {
    spdlog::error("harness: nothing to press at \"{}\"", path);
    return false;
  }
  auto* target = Find(path)->GetComponent<zv::PressTarget>();
  // The hit test must give this very target, so a press fails here when something else lies over
  // its center, as it would for a player.
  if (target == nullptr || ui_->HitTest(*center) != target) {
    spdlog::error("harness: \"{}\" is covered or takes no presses", path);
    return false;
  }
  Pointer(zv::PointerPhase::Down, *center);
  Step();
  // Press and release fall in separate frames, so the game sees the button held for one step.
  Pointer(zv::PointerPhase::Up, *center);
  Step();
  return true;
}

void Harness::Drag(zv::Vec2 from, zv::Vec2 to, int steps) {
  // At least one move is made, which also avoids dividing by zero. From x 0 to 100 in 4 steps, the
  // moves go to 25, 50, 75 and 100; with Down and Up that takes 6 frames.
  steps = std::max(1, steps);
  Pointer(zv::PointerPhase::Down, from);
  Step();
  for (int i = 1; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    Pointer(zv::PointerPhase::Move, from + (to - from) * t);
    Step();
  }
  Pointer(zv::PointerPhase::Up, to);
  Step();
}

void Harness::TypeText(const std::string& utf8) {
  engine_->input().QueueText(utf8);
  Step();
}

void Harness::ComposeText(const std::string& utf8, int cursor) {
  int end = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two
  // bytes but adds 1. A negative cursor means the end of the text.
  for (char c : utf8) end += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  engine_->input().QueueComposition(utf8, cursor < 0 ? end : cursor);
  Step();
}

void Harness::PressKey(zv::EditKey key) {
  engine_->input().QueueKey(key);
  Step();
}

std::string Harness::LabelText(const std::string& path) const {
  zv::Node* node = Find(path);
  auto* label = node != nullptr ? node->GetComponent<zv::Label>() : nullptr;
  // A missing node, a node without a label and an empty label all give the same empty string.
  return label != nullptr ? label->text : std::string();
}

bool Harness::Screenshot(const std::filesystem::path& png) {
  if (!renderer_) return false;
  // Draws the current state without stepping, so taking a shot does not advance the game.
  ui_->RenderFrame();
  std::error_code ec;  // shots go to folders a test names
  if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
  return renderer_->SavePng(png);
}
