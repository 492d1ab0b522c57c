/*
 * Finds the template's label, grid and buttons in Awake, then on each Open shows the requested
 * button set and pauses time. A click goes through OnClickButton to SetResult, which closes the
 * panel and then runs the callback with the button's result. Close releases the pause, and
 * InternalClose gives the node back to its pool. The buttons array is indexed by ResultType value,
 * so a result without a button is a null entry.
 */
#include "core/message_box_panel.h"

#include "core/object_pool_manager.h"
#include "core/string_manager.h"
#include "core/time_manager.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"

void MessageBoxButton::Awake() {
  if (zv::Node* child = node()->Find("Label")) label = child->GetComponent<zv::Label>();
}

namespace {

// The interface text of each caption: the string table holds only 14 of the 19 interface
// languages and follows none of them, so a box in Arabic or Hindi would answer in English.
const char* CaptionKey(MessageBox::ResultType result) {
  switch (result) {
    case MessageBox::ResultType::Ok:
      return "ok";
    case MessageBox::ResultType::Cancel:  // the template's Cancel is an icon today
      return "pause_cancel";
    case MessageBox::ResultType::Yes:
      return "yes";
    case MessageBox::ResultType::No:
      return "no";
    default:
      return nullptr;
  }
}

}  // namespace

void MessageBoxButton::OnEnable() {
  if (label == nullptr) return;
  if (const char* key = CaptionKey(result)) {
    label->text = zv::Localization::Get(key);
  } else {
    // The result's number doubles as the string table index, so ADOk reads entry 5.
    label->text = StringManager::Instance()->GetString(static_cast<StringIndex>(result));
  }
}

void MessageBoxPanel::Awake() {
  Panel::Awake();
  zv::Node* group = node()->Find("Group_Content");
  // Without the group the pointers and the button array stay null, which Open and SetResult both
  // check for.
  if (group == nullptr) return;
  if (zv::Node* n = group->Find("Label_Message")) messageLabel = n->GetComponent<zv::Label>();
  if (zv::Node* n = group->Find("Grid_Button")) buttonGrid = n->GetComponent<zv::Grid>();
  // Paths are relative to the group. Cancel sits directly in it, outside the grid that Open
  // repositions.
  const std::pair<MessageBox::ResultType, const char*> slots[] = {
      {MessageBox::ResultType::Ok, "Grid_Button/Button_OK"},
      {MessageBox::ResultType::Cancel, "Button_Cancel"},
      {MessageBox::ResultType::Yes, "Grid_Button/Button_Yes"},
      {MessageBox::ResultType::No, "Grid_Button/Button_No"},
  };
  for (const auto& [result, path] : slots) {
    zv::Node* n = group->Find(path);
    if (n == nullptr) continue;
    auto* button = n->GetComponent<MessageBoxButton>();
    if (button == nullptr) button = n->AddComponent<MessageBoxButton>();
    button->result = result;
    buttons[static_cast<size_t>(result)] = button;
    // The template's click events: each button answers with its result.
    if (auto* target = n->GetComponent<zv::PressTarget>()) {
      // The handler keeps a Ref in place of the raw pointer, so a click after the button is gone
      // does nothing.
      zv::Ref<MessageBoxButton> ref(button);
      target->on_click.push_back([this, ref] {
        if (MessageBoxButton* b = ref.get()) OnClickButton(b);
      });
    }
  }
}

bool MessageBoxPanel::Open(const std::string& message, MessageBox::ButtonType buttonType,
                           MessageBox::Callback callback_) {
  // The base goes first: if it refuses, the text, the callback and the pause stay as they were.
  if (!Panel::Open()) return false;
  if (messageLabel != nullptr) messageLabel->text = message;
  callback = std::move(callback_);
  // The copy is reused, so buttons left active by the previous box are hidden before the new set
  // is shown.
  for (MessageBoxButton* b : buttons) {
    if (b != nullptr) b->node()->SetActive(false);
  }
  auto show = [this](MessageBox::ResultType r) {
    if (MessageBoxButton* b = buttons[static_cast<size_t>(r)]) b->node()->SetActive(true);
  };
  using BT = MessageBox::ButtonType;
  using RT = MessageBox::ResultType;
  switch (buttonType) {
    case BT::Ok:
      show(RT::Ok);
      break;
    case BT::OkCancel:
      show(RT::Ok);
      show(RT::Cancel);
      break;
    case BT::YesNo:
      show(RT::Yes);
      show(RT::No);
      break;
    case BT::YesNoCancel:
      show(RT::Yes);
      show(RT::No);
      show(RT::Cancel);
      break;
    default:
      break;
  }
  // Runs after the switch so that the layout works from the buttons now active.
  if (buttonGrid != nullptr) buttonGrid->Reposition();
  TimeManager::Instance()->Pause();
  holds_pause_ = true;
  return true;
}

bool MessageBoxPanel::Close() {
  const bool closed = Panel::Close();
  // The flag matches one Resume to one Pause, so closing a panel that holds no pause cannot
  // release one held elsewhere.
  if (closed && holds_pause_) {
    holds_pause_ = false;
    TimeManager::Instance()->Resume();
  }
  return closed;
}

// Only a marked copy that is not being destroyed is given back; ReleaseObject would destroy a node
// without the mark.
void MessageBoxPanel::InternalClose() {
  Panel::InternalClose();
  // Back to the pool's keeping, so the copy outlives the scene it was shown in.
  if (!node()->is_destroying() && node()->GetComponent<PooledObject>() != nullptr)
    ObjectPoolManager::Instance()->ReleaseObject(node());
}

void MessageBoxPanel::OnClickButton(MessageBoxButton* button) {
  if (button != nullptr) SetResult(button->result);
}

bool MessageBoxPanel::SetResult(MessageBox::ResultType result) {
  const auto i = static_cast<size_t>(result);
  // Refuses values with no array entry, such as Count (13); a negative value becomes a huge size_t
  // and fails here too.
  if (i >= buttons.size()) return false;
  MessageBoxButton* button = buttons[i];
  // A result is accepted only while its button is shown: an OkCancel box refuses Yes.
  if (button == nullptr || !button->node()->active_self()) return false;
  // The callback is copied here and run after Close because it may show another box, which can
  // reuse this same panel and overwrite the member while the function is still running.
  auto cb = callback;
  Close();
  if (cb) cb(result);
  return true;
}
