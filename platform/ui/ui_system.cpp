#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace zv {

void RegisterUiComponents(ComponentTypes& types) {
  types.Register<UiRoot>("UiRoot");
  types.Register<Sprite>("Sprite");
  types.Register<Label>("Label");
  types.Register<Button>("Button");
  types.Register<PressTarget>("PressTarget");
}

UiSystem::UiSystem(Engine& engine, Renderer* renderer) : engine_(engine), renderer_(renderer) {
  if (renderer_ != nullptr) {
    sprites_ = std::make_unique<SpriteAtlas>(renderer_->sdl(), engine_.resources());
    fonts_ = std::make_unique<Fonts>(renderer_->sdl());
  }
  input_hook_ =
      engine_.AddFrameHook([this](float, float) { DeliverInput(); }, HookPhase::AfterInput);
}

UiSystem::~UiSystem() {
  engine_.RemoveFrameHook(input_hook_);
  if (engine_.current_or_null() == &engine_) engine_.set_renderer(nullptr);
}

namespace {
void CollectRoots(const Node& node, std::vector<UiRoot*>& roots) {
  if (!node.active_self() || node.is_destroying()) return;
  if (auto* root = node.GetComponent<UiRoot>(); root != nullptr && root->enabled())
    roots.push_back(root);
  for (const auto& child : node.children()) CollectRoots(*child, roots);
}

void CollectWidgets(const Node& node, UiRoot* root, std::vector<DrawItem>& out, bool top) {
  if (!node.active_self() || node.is_destroying()) return;
  if (!top && node.GetComponent<UiRoot>() != nullptr) return;  // a nested root draws on its own
  for (const auto& c : node.components()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (w != nullptr && w->alive() && w->enabled()) out.push_back({w, root});
  }
  for (const auto& child : node.children()) CollectWidgets(*child, root, out, false);
}
}  // namespace

void UiSystem::CollectDrawOrder(std::vector<DrawItem>& out) const {
  out.clear();
  std::vector<UiRoot*> roots;
  for (Scene* scene : {&engine_.scenes().persistent(), &engine_.scenes().active()}) {
    for (const auto& node : scene->roots()) CollectRoots(*node, roots);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](UiRoot* a, UiRoot* b) { return a->depth < b->depth; });
  for (UiRoot* root : roots) {
    const size_t first = out.size();
    CollectWidgets(*root->node(), root, out, true);
    std::stable_sort(out.begin() + first, out.end(), [](const DrawItem& a, const DrawItem& b) {
      return a.widget->depth < b.widget->depth;
    });
  }
}

void UiSystem::RenderFrame() {
  if (renderer_ == nullptr) return;
  renderer_->BeginFrame(clear_color);
  DrawContext ctx{*renderer_, *sprites_, *fonts_};
  std::vector<DrawItem> items;
  CollectDrawOrder(items);
  UiRoot* clipping = nullptr;
  for (const auto& item : items) {
    if (item.root != clipping) {
      if (clipping != nullptr) renderer_->PopClip();
      clipping = item.root->clip ? item.root : nullptr;
      if (clipping != nullptr) {
        const Vec2 s = item.root->clip_size;
        renderer_->PushClip({-s.x / 2, -s.y / 2, s.x, s.y});
      }
    }
    item.widget->Draw(ctx, *item.root);
  }
  if (clipping != nullptr) renderer_->PopClip();
  renderer_->Present();
}

PressTarget* UiSystem::HitTest(Vec2 p) const {
  std::vector<DrawItem> items;
  CollectDrawOrder(items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* target = it->widget->node()->GetComponent<PressTarget>();
    if (target == nullptr || !target->is_active_and_enabled()) continue;
    if (target->area() == it->widget && it->widget->Contains(*it->root, p)) return target;
  }
  return nullptr;
}

void UiSystem::DeliverInput() {
  for (const PointerEvent& e : engine_.input().frame_events()) {
    switch (e.phase) {
      case PointerPhase::Down:
        pressed_ = HitTest(e.position);
        last_position_ = e.position;
        if (auto* t = pressed_.get()) t->DeliverPress(true);
        break;
      case PointerPhase::Move:
        if (auto* t = pressed_.get()) t->DeliverDrag(e.position - last_position_);
        last_position_ = e.position;
        break;
      case PointerPhase::Up:
        if (auto* t = pressed_.get()) {
          t->DeliverPress(false);
          if (HitTest(e.position) == t) t->DeliverClick();
        }
        pressed_.reset();
        break;
    }
  }
}

}  // namespace zv
