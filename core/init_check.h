#pragma once
// The guard of a manager's calls that need its Initialize: a call made before it logs one
// error naming the manager and the call (once per manager, so a per-frame caller does not
// flood the log) and the caller answers safely.
#include <string_view>

class InitCheck {
 public:
  explicit InitCheck(std::string_view manager) : manager_(manager) {}
  // True when `initialized`; otherwise reports `call` (the first time) and answers false.
  bool Ready(bool initialized, std::string_view call) const;
  // A fresh manager reports again.
  void Reset() { reported_ = false; }

 private:
  std::string_view manager_;
  mutable bool reported_ = false;
};
