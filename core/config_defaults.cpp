/*
 * Declares the log level and full-screen settings, each with its default and help text.
 */
#include "core/config_defaults.h"

#include "platform/os/config.h"

void DefineGameConfig(zv::Config& config) {
  config.DefineString("log_level", "info", "trace, debug, info, warn, error or off");
  config.DefineBool("fullscreen", false, "start in a full-screen window");
}
