#pragma once
// What the ranking requests say about this build.
#include <string_view>

// The version text the server judges (too low, accepted).
inline constexpr std::string_view kAppVersion = "1.0.0";
// The platform name sent as the requests' OS.
inline constexpr std::string_view kPlatformName = "Linux";
