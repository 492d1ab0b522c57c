#pragma once
// Interim continue offer after a game over (template "Panel_GameResult"), made once per play
// scene, until the real one arrives: pay carat (Yes; the caller charges), watch a video (ADOk;
// none is ever ready yet) or decline (No).
#include "core/panel.h"
#include "play/play_screens.h"

class GameResultPanel : public Panel, public ContinueOfferScreen {
 public:
  using Panel::Open;
  void Awake() override;
  void Open(bool _result, int _continue_count, bool _continue_ad) override;
  void SetCallback(PanelCallback callback) override { callback_ = std::move(callback); }
  bool Close() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);
  void OnClickCarat();
  void OnClickVideo();
  int price() const { return price_; }

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::No;
  int count_ = 0;
  int price_ = 100;
};
