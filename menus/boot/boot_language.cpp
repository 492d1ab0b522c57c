/*
 * Moves the interface language between the player record and the localisation, falling back on
 * device detection when the record is incomplete. ApplyRecordLanguage has to run before
 * SettleBootLanguage, because the latter writes back whatever language is in use.
 */
#include "menus/boot/boot_language.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/account.h"
#include "core/app_context.h"
#include "online/device_language.h"
#include "platform/os/config.h"
#include "platform/os/os_services.h"
#include "platform/ui/localization.h"

namespace {

bool Offered(const std::string& key) {
  return zv::Localization::HasLanguage(key);
}

// The first boot of a profile: the language the device asks for.
void DetectLanguage(Account& account) {
  // Both values start as US, so there is a defined language before detection runs.
  zv::Localization::SetLanguage("US");
  account.m_Language_device = "US";
  const zv::OsServices& os = zv::OsServices::Current();
  const FirstRunLanguage chosen = DetectFirstRunLanguage(os.Locale(), Offered);
  // A key the localisation lacks leaves the interface in English.
  zv::Localization::SetLanguage(chosen.ui);
  account.m_Language_device = chosen.device;
  // Used when there is no app context; otherwise the configured name replaces it.
  std::string feature = "pc_emulation";
  if (AppContext* context = AppContext::current())
    feature = context->config().GetString("os.pc_play_feature");
  account.m_IsPCPlay = os.HasSystemFeature(feature);
  spdlog::info("boot: first-run language {} (device {})", zv::Localization::language(),
               account.m_Language_device);
}

}  // namespace

void ApplyRecordLanguage(const Account& account) {
  if (!account.m_LastLanguage.empty()) zv::Localization::SetLanguage(account.m_LastLanguage);
}

void SettleBootLanguage(Account& account) {
  if (account.m_LastLanguage.empty() || account.m_Language_device.empty()) DetectLanguage(account);
  // Read back from the localisation, so the record keeps the language really in use, not the one
  // requested.
  account.m_LastLanguage = zv::Localization::language();
  account.SaveGoogleData();
  zv::Localization::Reload();
}
