#pragma once
// The purchase codes sent with each ranking request, as compact JSON: {"Paylist":[3,5]}.
#include <string>
#include <vector>

struct MyPayList {
  std::vector<int> Paylist;

  std::string ToJson() const;
};
