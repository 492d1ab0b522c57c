/*
 * Chains contexts: a new one becomes current, and destroying the current one brings back the one
 * before it.
 */
#include "core/app_context.h"

AppContext* AppContext::current_ = nullptr;

AppContext::AppContext(std::filesystem::path data_dir, zv::Config& config,
                       zv::PreferenceStore* prefs)
    : previous_(current_), data_dir_(std::move(data_dir)), config_(config), prefs_(prefs) {
  current_ = this;
}

AppContext::~AppContext() {
  if (current_ == this) current_ = previous_;
}
