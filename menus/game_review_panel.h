#pragma once
// The store review request ("Panel_review"), shown by the end-of-play screen when a review is
// due. The store button opens the game's store page and stops further requests for good; the
// close button answers Yes and leaves them on; the back key answers the preset No.
#include "core/panel.h"
#include "play/play_screens.h"

class GameReviewPanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_review";
  static constexpr const char* kStorePath = "Group_Content/Sprite_Background/Button_store";
  static constexpr const char* kExitPath = "Group_Content/Sprite_Background/Button_exit";

  void Awake() override;
  // Presets No and takes the pending request.
  bool Open() override;
  bool Close() override;
  void OnClickStore();
  void OnClickExit();
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::No;
};

// Builds a new review request from its template and opens it (the end-of-play screen shows one
// each time a review is due).
Panel* OpenGameReview(PanelCallback done);
