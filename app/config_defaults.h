#pragma once
namespace zv {
class Config;
}

// Every setting of the game with its default, defined in one place.
void DefineGameConfig(zv::Config& config);
