#include "app/application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/config_defaults.h"
#include "app/frame_pass.h"
#include "app/game_setup.h"
#include "app/keyboard_events.h"
#include "app/start_up.h"
#include "app/window_events.h"
#include "core/app_context.h"
#include "core/player_notices.h"
#include "core/resource_manager.h"
#include "platform/engine/engine.h"
#include "platform/os/config.h"
#include "platform/os/exit_signals.h"
#include "platform/os/logging.h"
#include "platform/os/os_services.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_system.h"

namespace {

// At most this many logic frames are caught up per drawn frame, so a stall does not
// turn into a burst of fast motion.
constexpr int kMaxCatchUpFrames = 4;

// The window's contents are gone or its size changed: the next frame is drawn even if it
// equals the last one.
void NoteWindowChange(const SDL_WindowEvent& e, zv::Renderer& renderer) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      renderer.Redraw();
      break;
    default:
      break;
  }
}

// Without a display SDL settles for a video driver that shows nothing, and the game would run
// unseen for ever. A driver named in SDL_VIDEODRIVER is the user's own choice.
bool ShowsNothing(const char* driver) {
  if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked != nullptr && *asked != '\0')
    return false;
  const std::string_view name = driver != nullptr ? driver : "";
  return name.empty() || name == "offscreen" || name == "dummy";
}

constexpr const char* kNoDisplay =
    "no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY name none that "
    "answers): start the game from a desktop session, or use --headless";

}  // namespace

int RunApplication(const AppOptions& options) {
  zv::Config config;
  const auto errors = LoadGameConfig(config, options.config_file, options.config_required);
  if (!errors.empty()) {
    // Nothing runs and nothing is written with settings the player has to fix.
    for (const auto& e : errors) spdlog::error("setting: {}", e);
    spdlog::error("{}", kConfigErrorsEnd);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  zv::SetupLogging(config.GetString("log_level"), ec ? std::filesystem::path() : options.data_dir);
  zv::CatchExitSignals();
  if (options.headless && !options.frames)
    spdlog::info("headless without --frames: running in real time until stopped");

  std::string store_error;
  auto prefs = zv::PreferenceStore::Open(options.data_dir, &store_error);
  if (!prefs) spdlog::error("preferences unavailable, progress will not be saved: {}", store_error);
  AppContext context(options.data_dir, config, prefs.get());
  if (!prefs) {
    PostPlayerNotice(notice_keys::kSaveFailed);
  } else {
    if (!prefs->moved_aside().empty()) PostPlayerNotice(notice_keys::kStoreMovedAside);
    prefs->set_save_failure_handler([] { PostPlayerNotice(notice_keys::kSaveFailed); });
  }

  if (options.headless) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    spdlog::error("SDL failed to start: {}", SDL_GetError());
    if (!options.headless) spdlog::error("{}", kNoDisplay);
    return 1;
  }
  if (!options.headless && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    spdlog::error("{}", kNoDisplay);
    SDL_Quit();
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  SDL_StopTextInput();  // on only while a text field has focus
  int status = 0;
  {
    auto renderer = options.headless ? zv::Renderer::CreateOffscreen()
                                     : zv::Renderer::CreateWindow("zentrovalle");
    if (!renderer) {
      SDL_Quit();
      return 1;
    }
    if (!options.headless && config.GetBool("fullscreen"))
      SDL_SetWindowFullscreen(renderer->window(), SDL_WINDOW_FULLSCREEN_DESKTOP);

    zv::Engine engine({DefaultResourceRoots()});
    RegisterGame(engine);
    StartUp();
    zv::OsServices::Current().SetKeepAwake(true);  // the screen never sleeps while the game runs
    zv::UiSystem ui(engine, renderer.get());
    engine.set_renderer(&ui);
    if (ui.fonts() != nullptr &&
        (!ui.fonts()->available() || !ui.fonts()->missing_families().empty()))
      PostPlayerNotice(notice_keys::kFontsMissing);
    const std::string first = options.first_scene.empty() ? kFirstScene : options.first_scene;
    if (!engine.scenes().LoadNow(first)) {
      status = 1;
    }

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 last = started;
    double accumulator = 0.0;
    int logic_frames = 0;
    long loop_passes = 0;  // told at exit: a paced loop makes at most the target rate of them
    while (status == 0 && !engine.quit_requested()) {
      ++loop_passes;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        DeliverSdlEvent(e, engine, *renderer);
        if (e.type == SDL_WINDOWEVENT) NoteWindowChange(e.window, *renderer);
      }
      if (const int signal = zv::TakeExitSignal()) {
        spdlog::warn("stopping on signal {} ({})", signal, strsignal(signal));
        engine.Quit();
      }
      // Nothing is drawn while nobody can see it.
      const bool hidden = WindowShowsNothing(renderer->window());

      const Uint64 now = SDL_GetPerformanceCounter();
      accumulator += double(now - last) / double(frequency);
      last = now;
      // A headless run with a frame count runs flat out; one without runs in real time.
      const bool flat_out = options.headless && options.frames;
      if (flat_out) accumulator = zv::Time::kLogicDelta;
      accumulator = std::min(accumulator, kMaxCatchUpFrames * double(zv::Time::kLogicDelta));

      const int due = static_cast<int>(accumulator / zv::Time::kLogicDelta);
      const FramePass pass{due, options.headless, options.frames, hidden};
      for (int ran = RunFramePass(engine, pass, logic_frames); ran > 0; --ran)
        accumulator -= zv::Time::kLogicDelta;
      FollowTextInputWish(engine.input(), *renderer);
      if (!flat_out) {
        // Pace to the target rate (60 by default); the display refresh is not trusted.
        const int target = engine.frame_settings().target_frame_rate > 0
                               ? engine.frame_settings().target_frame_rate
                               : 60;
        const double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
        const double wait = 1.0 / target - spent;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
      }
    }
    if (options.headless && !options.frames && !options.screenshot.empty()) ui.RenderFrame();
    spdlog::info("main loop: {} passes in {:.2f} s", loop_passes,
                 double(SDL_GetPerformanceCounter() - started) / double(frequency));
    if (!options.screenshot.empty() && !renderer->SavePng(options.screenshot))
      status = status ? status : 1;
    engine.set_renderer(nullptr);
    engine.scenes().DestroyAll();
  }
  if (status == 0) status = context.notices().exit_status();
  if (prefs) prefs->Save();
  // The kept sounds go while the audio device they were made for is still open.
  ResourceManager::UnloadAll();
  zv::AudioClip::ReleaseShared();
  IMG_Quit();
  SDL_Quit();
  spdlog::info("bye");
  spdlog::default_logger()->flush();
  return status;
}
