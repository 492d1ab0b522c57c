/*
 * Registers the level editor's four FTP settings, each with a default and a help text, so they
 * must be defined before the editor reads them.
 */
#include "editor/editor_settings.h"

#include <string>

#include "platform/os/config.h"

void DefineEditorConfig(zv::Config& config) {
  using namespace editor_settings;
  config.DefineString(std::string(kFtpHost), "127.0.0.1:21",
                      "level editor: FTP server of the map folder (host or host:port)");
  config.DefineString(std::string(kFtpFolder), "00_SaveMap/04_ZENTROVALLE/",
                      "level editor: map folder below the FTP login folder");
  config.DefineString(std::string(kFtpUser), "anonymous", "level editor: FTP user name");
  // The last argument is given for the password alone, the one setting that must stay secret.
  config.DefineString(std::string(kFtpPassword), "", "level editor: FTP password", true);
}
