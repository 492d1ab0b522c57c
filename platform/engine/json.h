#pragma once
#include <nlohmann/json.hpp>

namespace zv {
using Json = nlohmann::json;
}
