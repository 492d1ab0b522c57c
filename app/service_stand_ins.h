#pragma once
// The service stand-ins of the run: the operating-system services take their settings, and
// the advertisement, games-service, analytics and reminder managers start on the local
// stand-ins of platform/services with their traces in the data folder. The hook registries
// connect the lower folders to them (app/hook_registries.h).
namespace zv {
class Config;
}
class AppContext;

// Declares the settings of the stand-ins (part of the game's configuration).
void DefineServiceConfig(zv::Config& config);
void StartServiceStandIns(const AppContext& context);
