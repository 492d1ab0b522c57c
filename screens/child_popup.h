#pragma once
// How a screen keeps one of its child popups: built from its template the first time it is
// needed, reopened after, with the opener's child-open flag. The flag is set only once the
// popup is up and cleared by the popup's answer, so a template that cannot be built leaves
// it clear (a set flag with no popup to answer would leave the back key dead).
#include <memory>
#include <string>
#include <utility>

#include "core/panel_utility.h"
#include "play/play_screens.h"

template <class T>
class ChildPopup {
 public:
  explicit ChildPopup(std::string template_name) : template_(std::move(template_name)) {}

  // Opens the popup with `args` and takes `done` as its callback; null when the template
  // could not be built (the flag stays as it was).
  template <class... Args>
  T* Open(PanelCallback done, Args&&... args) {
    if (!popup_) popup_ = zv::Ref<T>(PanelUtility::CreatePanel<T>(template_));
    T* popup = popup_.get();
    if (popup == nullptr) return nullptr;
    popup->Open(std::forward<Args>(args)...);
    *open_ = true;
    popup->SetCallback([flag = open_, done = std::move(done)](MessageBox::ResultType r) {
      *flag = false;
      if (done) done(r);
    });
    return popup;
  }

  bool is_open() const { return *open_; }
  T* popup() const { return popup_.get(); }

 private:
  std::string template_;
  zv::Ref<T> popup_;
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
};
