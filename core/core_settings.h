#pragma once
// Hands the core records their settings from the configuration: the achievement table key and
// the store links. The keys of config_keys.h must be defined in the configuration.
namespace zv {
class Config;
}

void ApplyCoreSettings(const zv::Config& config);
