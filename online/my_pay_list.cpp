/*
 * Writes the codes in list order; an empty list gives {"Paylist":[]}.
 */
#include "online/my_pay_list.h"

#include <nlohmann/json.hpp>

std::string MyPayList::ToJson() const {
  nlohmann::json j;
  j["Paylist"] = nlohmann::json::array();
  for (int code : Paylist) j["Paylist"].push_back(code);
  return j.dump();  // compact: no spaces
}
