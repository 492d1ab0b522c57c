// What an in-play purchase owes and when it is paid, and the stock labels of the item bar.
//
// Flag rules of the items (all on Game):
// - isballplus, isthunder, islinedestroy: the item was taken in this turn; the turn start
//   clears them, so each item is taken at most once a turn.
// - isitem: a ball-plus or whole-board routine runs; islinedestroy_aniplay: the line-removal
//   routine runs; isadplayend_start_plusball: a video ball plus runs, from the press until its
//   routine ends (or the video gave nothing). While any of the three is set no other item
//   starts (ItemRoutineRunning).
// - spenditem: the running ball plus or whole-board attack is paid from the stock.
// - m_charge_*: the charge of an item that was shown on the carat label but not yet taken from
//   the record. It is set when the item starts and cleared exactly once: by the item's routine
//   when it books, by ItemReseting_Pause when the player leaves through the pause menu first,
//   or without a charge when a line removal loses the stage. So nothing is charged twice, and
//   while a charge is pending the shop stays shut and new purchases see the balance less it.
#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/ui/label.h"
#include "play/game.h"

int Game::AvailableCarat() const {
  int owed = 0;
  for (const ItemCharge* c : {&m_charge_ballplus, &m_charge_thunder, &m_charge_linedestroy})
    if (c->pending && !c->from_stock) owed += c->price;
  return Account::Instance()->m_myjewel - owed;
}

bool Game::AnyChargePending() const {
  return m_charge_ballplus.pending || m_charge_thunder.pending || m_charge_linedestroy.pending;
}

bool Game::ItemRoutineRunning() const {
  return isitem || islinedestroy_aniplay || isadplayend_start_plusball;
}

void Game::ShowCaratLabel() {
  if (m_my_carat != nullptr) m_my_carat->text = std::to_string(AvailableCarat());
}

bool Game::BookItemCharge(ItemCharge& charge) {
  if (!charge.pending) return false;
  charge.pending = false;
  Account& account = *Account::Instance();
  if (charge.from_stock) {
    const bool ballplus = &charge == &m_charge_ballplus;
    int& stock = ballplus ? account.m_myplusballcount : account.m_mythunderballcount;
    if (stock > 0) {
      --stock;
    } else {
      spdlog::warn("in-play item: the stock was used up before its use was booked");
    }
    ItemReseting(ballplus ? 2 : 1);
  } else {
    // The balance is checked again where it is taken: it never goes below 0.
    const int take = std::clamp(charge.price, 0, std::max(account.m_myjewel, 0));
    if (take < charge.price)
      spdlog::warn("in-play item: {} carat owed but only {} left; took {}", charge.price,
                   account.m_myjewel, take);
    account.m_myjewel -= take;
  }
  charge.price = 0;
  charge.from_stock = false;
  ShowCaratLabel();
  return true;
}

void Game::ItemReseting(int type) {
  const Account& account = *Account::Instance();
  auto show = [](zv::Label* label, zv::Node* carat_mark, int stock) {
    if (carat_mark != nullptr) carat_mark->SetActive(stock <= 0);
    if (label != nullptr) label->text = stock <= 0 ? "" : "X" + std::to_string(stock);
  };
  if (type == 2 || type == 7) show(ballplustext, ballplus_ruby, account.m_myplusballcount);
  if (type == 1 || type == 7) show(ballthundertext, ballthunder_ruby, account.m_mythunderballcount);
}

void Game::ItemReseting_temp(int type) {
  const Account& account = *Account::Instance();
  auto show = [](zv::Label* label, zv::Node* carat_mark, int stock) {
    if (carat_mark != nullptr) carat_mark->SetActive(stock <= 0);
    if (label != nullptr) label->text = stock <= 0 ? "" : "X" + std::to_string(stock);
  };
  if (type == 2 || type == 7) show(ballplustext, ballplus_ruby, account.m_myplusballcount - 1);
  if (type == 1 || type == 7)
    show(ballthundertext, ballthunder_ruby, account.m_mythunderballcount - 1);
}

void Game::ItemReseting_Pause() {
  // Only what is still pending is booked; a routine that already booked leaves nothing here.
  bool booked = BookItemCharge(m_charge_thunder);
  booked = BookItemCharge(m_charge_ballplus) || booked;
  booked = BookItemCharge(m_charge_linedestroy) || booked;
  if (booked) SaveDataUtility::Save();
}
