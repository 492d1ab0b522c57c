/*
 * Builds the game's configuration in two steps: DefineGameConfig lists the settings with default
 * and description, then LoadGameConfig reads the settings file and after it the environment.
 * Problems from both sources gather in one list, and an empty list means the settings can be used.
 * RunApplication and the --list-settings branch of main both load through here, so they work from
 * the same definitions.
 */
#include "app/config_defaults.h"

#include "app/service_stand_ins.h"

#include <string>

#include "core/config_keys.h"
#include "editor/editor_settings.h"
#include "online/cs_settings.h"
#include "online/maker_pages.h"
#include "online/ranking_defaults.h"
#include "platform/os/config.h"

std::vector<std::string> LoadGameConfig(zv::Config& config, const std::filesystem::path& file,
                                        bool file_required) {
  DefineGameConfig(config);
  std::vector<std::string> errors;
  // Errors in the file do not end the load: the environment is still read, so one start reports
  // the problems of both sources together.
  config.LoadFile(file, errors, file_required);
  config.LoadEnvironment(errors);
  return errors;
}

// Reads neither file nor environment; a caller that wants the player's own values goes through
// LoadGameConfig.
void DefineGameConfig(zv::Config& config) {
  config.DefineString("log_level", "info", "trace, debug, info, warn, error or off");
  config.DefineBool("fullscreen", false, "start in a full-screen window");

  config.DefineString(std::string(ranking_defaults::kHostKey), std::string(ranking_defaults::kHost),
                      "ranking server host");
  // The last two arguments bound the value: 65535 is the highest UDP port, and 0 is left out
  // because it names no port to send to.
  config.DefineInt(std::string(ranking_defaults::kPortKey), ranking_defaults::kPort,
                   "ranking server UDP port", 1, 65535);
  config.DefineString(std::string(ranking_defaults::kKeyKey), std::string(ranking_defaults::kKey),
                      "ranking connection key", true);

  config.DefineString(std::string(config_keys::kAchievementTableKey),
                      std::string(config_keys::kAchievementTableKeyDefault),
                      "achievement table key", true);
  config.DefineString(std::string(config_keys::kAppStoreUrl),
                      std::string(config_keys::kAppStoreUrlDefault), "the game's store page");
  config.DefineString(std::string(config_keys::kAppStoreDevelopUrl),
                      std::string(config_keys::kAppStoreDevelopUrlDefault),
                      "the developer's store page");

  config.DefineString(std::string(cs_defaults::kServerKey), std::string(cs_defaults::kServer),
                      "customer-service server: http(s)://host[:port]");
  config.DefineString(std::string(cs_defaults::kPackageNameKey),
                      std::string(cs_defaults::kPackageName),
                      "the app's package name in customer-service requests");
  config.DefineString(std::string(cs_defaults::kSupportAddressKey),
                      std::string(cs_defaults::kSupportAddress), "the support mail's address");
  config.DefineString(std::string(maker_pages::kWebKey), std::string(maker_pages::kWebDefault),
                      "the maker's web site (terms and privacy pages)");

  // These two groups are defined on the same config, so whoever calls DefineGameConfig gets them
  // as well.
  DefineServiceConfig(config);
  DefineEditorConfig(config);
}
