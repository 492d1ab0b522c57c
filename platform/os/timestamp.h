#pragma once
#include <string>

namespace zv {

// The local date and time to the second as "YYYYMMDD-HHMMSS", for names of kept-aside files
// and records.
std::string LocalTimestamp();

}  // namespace zv
