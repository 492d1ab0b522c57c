/*
 * Mirrors the panel's open state in the account's m_isloadpanelon, changing it only when the base
 * call succeeds.
 */
#include "core/loading_panel.h"

#include "core/account.h"

bool LoadingPanel::Open() {
  const bool opened = Panel::Open();
  if (opened) Account::Instance()->m_isloadpanelon = true;
  return opened;
}

bool LoadingPanel::Close() {
  const bool closed = Panel::Close();
  if (closed) Account::Instance()->m_isloadpanelon = false;
  return closed;
}
