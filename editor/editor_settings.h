#pragma once
// The editor's map folder on the developers' FTP server, as settings (config file or
// ZENTROVALLE_EDITOR_FTP_* variables). The password is secret: never logged, listed as "(set)".
#include <string_view>

namespace zv {
class Config;
}

namespace editor_settings {
constexpr std::string_view kFtpHost = "editor.ftp_host";
constexpr std::string_view kFtpFolder = "editor.ftp_folder";
constexpr std::string_view kFtpUser = "editor.ftp_user";
constexpr std::string_view kFtpPassword = "editor.ftp_password";
}  // namespace editor_settings

void DefineEditorConfig(zv::Config& config);
