/*
 * Builds a page address from the configured web address, or the default without an app context,
 * stripping trailing slashes before joining.
 */
#include "online/maker_pages.h"

#include "core/app_context.h"
#include "platform/os/config.h"

namespace maker_pages {

std::string Page(std::string_view query) {
  std::string web(kWebDefault);
  if (AppContext* context = AppContext::current())
    web = context->config().GetString(std::string(kWebKey));
  while (!web.empty() && web.back() == '/') web.pop_back();
  return web + "/" + std::string(query);
}

}  // namespace maker_pages
