#pragma once
// The preference store of this run, or null (no context yet, or the store failed to open).
#include "core/app_context.h"

inline zv::PreferenceStore* CurrentPrefs() {
  AppContext* context = AppContext::current();
  return context != nullptr ? context->prefs() : nullptr;
}
