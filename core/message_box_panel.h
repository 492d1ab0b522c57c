#pragma once
// The message box screen (template "Prefab/UI/Panel_MessageBox"): its text, the OK, Cancel,
// Yes and No buttons (shown by the button set), and the pause it holds while open.
#include <array>

#include "core/message_box.h"
#include "core/panel.h"

namespace zv {
class Grid;
class Label;
}  // namespace zv

class MessageBoxButton : public zv::Component {
 public:
  MessageBox::ResultType result = MessageBox::ResultType::None;
  zv::Label* label = nullptr;

  void Awake() override;
  // Shown: the caption in the interface language (OK, Cancel, Yes, No).
  void OnEnable() override;
  MessageBox::ResultType GetResult() const { return result; }
  void SetResult(MessageBox::ResultType value) { result = value; }
};

class MessageBoxPanel : public Panel {
 public:
  zv::Label* messageLabel = nullptr;
  zv::Grid* buttonGrid = nullptr;
  std::array<MessageBoxButton*, static_cast<size_t>(MessageBox::ResultType::Count)> buttons{};
  MessageBox::Callback callback;

  void Awake() override;
  bool Open(const std::string& message, MessageBox::ButtonType buttonType,
            MessageBox::Callback callback_);
  using Panel::Open;
  bool Close() override;
  void InternalClose() override;
  void OnClickButton(MessageBoxButton* button);
  bool SetResult(MessageBox::ResultType result);

 private:
  bool holds_pause_ = false;
};
