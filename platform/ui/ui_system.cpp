/*
 * Drives the UI for one engine: it draws the widgets of the live scenes and turns pointer, wheel
 * and text input into calls on press targets, scroll views and the focused field. Drawing and hit
 * tests both start from CollectRoots, which gives the panels from back to front; RenderFrame walks
 * that order forwards and HitTest backwards, so the topmost target gets the press. A press is
 * remembered from Down to Up in pressed_ and scroll_, and focus lasts across frames in focused_.
 * Input arrives through a frame hook, apart from rendering.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/ui/anchor.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/particle_system.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/wrap_list.h"

namespace zv {

UiSystem* UiSystem::current_ = nullptr;

void RegisterUiComponents(ComponentTypes& types) {
  types.Register<UiRoot>("UiRoot");
  types.Register<Sprite>("Sprite");
  types.Register<Label>("Label");
  types.Register<Button>("Button");
  types.Register<PressTarget>("PressTarget");
  types.Register<PressCollider>("PressCollider");
  types.Register<Toggle>("Toggle");
  types.Register<TextInput>("TextInput");
  types.Register<ScrollView>("ScrollView");
  types.Register<ScrollBar>("ScrollBar");
  types.Register<SpringPanel>("SpringPanel");
  types.Register<WrapList>("WrapList");
  types.Register<ListRow>("ListRow");
  types.Register<Grid>("Grid");
  types.Register<TweenAlpha>("TweenAlpha");
  types.Register<TweenScale>("TweenScale");
  types.Register<TweenPosition>("TweenPosition");
  types.Register<TweenColor>("TweenColor");
  types.Register<TweenRotation>("TweenRotation");
  types.Register<Animation>("Animation");
  types.Register<ParticleSystem>("ParticleSystem");
  types.Register<Localize>("Localize");
  types.Register<WidgetAnchor>("WidgetAnchor");
}

UiSystem::UiSystem(Engine& engine, Renderer* renderer) : engine_(engine), renderer_(renderer) {
  // Systems form a chain: the newest is current, and its destructor hands the place back to the
  // one before.
  previous_ = current_;
  current_ = this;
  // Without a renderer the atlas and the fonts stay null and RenderFrame returns at once, while
  // input is still delivered.
  if (renderer_ != nullptr) {
    sprites_ = std::make_unique<SpriteAtlas>(renderer_->sdl(), engine_.resources());
    fonts_ = std::make_unique<Fonts>(renderer_->sdl());
  }
  input_hook_ =
      engine_.AddFrameHook([this](float, float) { DeliverInput(); }, HookPhase::AfterInput);
}

UiSystem::~UiSystem() {
  if (current_ == this) current_ = previous_;
  engine_.RemoveFrameHook(input_hook_);
  if (engine_.current_or_null() == &engine_) engine_.set_renderer(nullptr);
}

namespace {

// An inactive node hides its whole subtree. A disabled root does not: roots below it are still
// found, and its widgets are collected by the nearest enabled root above.
void FindRoots(const Node& node, std::vector<UiRoot*>& roots) {
  if (!node.active_self() || node.is_destroying()) return;
  if (auto* root = FindUi<UiRoot>(node); root != nullptr && root->enabled()) roots.push_back(root);
  for (const auto& child : node.children()) FindRoots(*child, roots);
}

bool OwnsRoot(const Node& node) {
  auto* r = FindUi<UiRoot>(node);
  return r != nullptr && r->enabled();
}

// `top` is true for the root's own node alone; without it the nested-root check would stop the
// walk right there.
void CollectWidgets(const Node& node, UiRoot* root, std::vector<DrawItem>& out, bool top) {
  if (!node.active_self() || node.is_destroying()) return;
  if (!top && OwnsRoot(node)) return;  // a nested root draws on its own
  for (const auto& c : node.components()) {
    auto* w = AsUi<Widget>(c.get());
    if (w != nullptr && w->alive() && w->enabled()) out.push_back({w, root});
  }
  for (const auto& child : node.children()) CollectWidgets(*child, root, out, false);
}

void CollectTargets(const Node& node, std::vector<PressTarget*>& out, bool top) {
  if (!node.active_self() || node.is_destroying()) return;
  if (!top && OwnsRoot(node)) return;
  for (const auto& c : node.components()) {
    auto* t = AsUi<PressTarget>(c.get());
    if (t != nullptr && t->alive() && t->enabled()) out.push_back(t);
  }
  for (const auto& child : node.children()) CollectTargets(*child, out, false);
}

}  // namespace

void UiSystem::CollectRoots(std::vector<UiRoot*>& roots) const {
  roots.clear();
  // The persistent scene goes first, so on equal rank its panels are drawn below those of the
  // active scene.
  for (Scene* scene : {&engine_.scenes().persistent(), &engine_.scenes().active()}) {
    for (const auto& node : scene->roots()) FindRoots(*node, roots);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](UiRoot* a, UiRoot* b) { return a->DrawsBefore(*b); });
}

void UiSystem::CollectDrawOrder(std::vector<DrawItem>& out) const {
  out.clear();
  std::vector<UiRoot*> roots;
  CollectRoots(roots);
  for (UiRoot* root : roots) {
    // Only the widgets this root added are sorted. Depths never mix between panels: depth 100 in
    // one panel still lies under depth 0 in the next.
    const size_t first = out.size();
    CollectWidgets(*root->node(), root, out, true);
    std::stable_sort(
        out.begin() + static_cast<long>(first), out.end(),
        [](const DrawItem& a, const DrawItem& b) { return a.widget->depth < b.widget->depth; });
  }
}

void UiSystem::RenderFrame() {
  if (renderer_ == nullptr) return;
  fonts_->SetLanguage(Localization::language());
  fonts_->BeginFrame();
  sprites_->BeginFrame();
  // Read after both BeginFrame calls, so releases counted there already trigger the redraw in this
  // frame.
  const uint64_t releases = fonts_->releases() + sprites_->releases();
  if (releases != releases_seen_) renderer_->Redraw();
  releases_seen_ = releases;
  renderer_->BeginFrame(clear_color);
  DrawContext ctx{*renderer_, *sprites_, *fonts_};
  std::vector<DrawItem> items;
  CollectDrawOrder(items);
  UiRoot* current = nullptr;
  bool clipping = false;
  for (const auto& item : items) {
    // Items of one root are adjacent, so the clip changes only between roots. ClipRect already
    // includes the enclosing clips, so the old one is popped first and they are not stacked.
    if (item.root != current) {
      if (clipping) renderer_->PopClip();
      current = item.root;
      Rect r;
      clipping = current->ClipRect(r);
      if (clipping) renderer_->PushClip(r);
    }
    item.widget->Draw(ctx, *item.root);
  }
  if (clipping) renderer_->PopClip();
  renderer_->Present();
}

PressTarget* UiSystem::HitTest(Vec2 p) const {
  std::vector<UiRoot*> roots;
  CollectRoots(roots);
  // Last drawn is on top, so both loops run backwards; among targets of equal depth the later one
  // in the tree wins.
  for (auto r = roots.rbegin(); r != roots.rend(); ++r) {
    UiRoot* root = *r;
    if (!root->ClipContains(p)) continue;
    std::vector<PressTarget*> targets;
    CollectTargets(*root->node(), targets, true);
    std::stable_sort(targets.begin(), targets.end(), [](PressTarget* a, PressTarget* b) {
      return a->area_depth() < b->area_depth();
    });
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
      if ((*t)->is_active_and_enabled() && (*t)->Contains(*root, p)) return *t;
    }
  }
  return nullptr;
}

void UiSystem::DeliverInput() {
  for (const PointerEvent& e : engine_.input().frame_events()) {
    switch (e.phase) {
      case PointerPhase::Down: {
        press_cancelled_ = false;
        pressed_ = HitTest(e.position);
        last_position_ = e.position;
        PressTarget* t = pressed_.get();
        // The old field loses focus before the new target hears of the press. Pressing the focused
        // field itself keeps it.
        if (TextInput* f = focused_.get(); f != nullptr && f != t) f->Blur();
        // The scroll view around the target follows the same press, so a list can be dragged by
        // its rows.
        scroll_ = t != nullptr ? t->node()->GetComponentInParent<ScrollView>() : nullptr;
        if (ScrollView* s = scroll_.get()) s->Press(true);
        if (t != nullptr) t->DeliverPress(true);
        break;
      }
      case PointerPhase::Move: {
        const Vec2 delta = e.position - last_position_;
        last_position_ = e.position;
        if (ScrollView* s = scroll_.get()) {
          s->Drag(delta);
          PressTarget* t = pressed_.get();
          // Once the list moves, the row gets its release early, and the flag holds back its later
          // drags, release and click. A target that is the scroll view itself is not cancelled.
          if (s->is_dragging() && t != nullptr && t != s && !press_cancelled_) {
            press_cancelled_ = true;  // the row is being scrolled, not pressed
            t->DeliverPress(false);
          }
        }
        if (auto* t = pressed_.get(); t != nullptr && !press_cancelled_) t->DeliverDrag(delta);
        break;
      }
      case PointerPhase::Up: {
        // Read before Press(false), which may end the drag; otherwise a scroll could finish as a
        // click.
        const bool scrolled = scroll_ && scroll_->is_dragging();
        if (ScrollView* s = scroll_.get()) s->Press(false);
        if (auto* t = pressed_.get(); t != nullptr && !press_cancelled_) {
          // The release handler may destroy the target, so the Ref is checked before it is used
          // again. A click also needs the pointer to be over the same target still: press one
          // button, slide to another, and neither is clicked.
          Ref<PressTarget> keep(t);
          t->DeliverPress(false);
          if (keep && !scrolled && HitTest(e.position) == t) t->DeliverClick();
        }
        pressed_.reset();
        scroll_.reset();
        press_cancelled_ = false;
        break;
      }
    }
  }
  // The wheel goes to the scroll view around the target under the pointer, whatever is pressed;
  // where no target is hit nothing scrolls.
  for (const WheelEvent& e : engine_.input().frame_wheel()) {
    PressTarget* t = HitTest(e.position);
    if (ScrollView* s = t != nullptr ? t->node()->GetComponentInParent<ScrollView>() : nullptr)
      s->Scroll(e.lines);
  }
  DeliverTyping();
}

void UiSystem::SetFocus(TextInput* input) {
  TextInput* old = focused_.get();
  // The new field is stored before the old one is blurred, so a ReleaseFocus made by the old one
  // no longer matches and cannot clear the new focus.
  focused_ = input;
  if (old != nullptr && old != input) old->Blur();
}

void UiSystem::ReleaseFocus(TextInput* input) {
  if (focused_.get() == input) focused_.reset();
}

void UiSystem::DeliverTyping() {
  Input& input = engine_.input();
  TextInput* f = focused_.get();
  // A field that was hidden or disabled since the last frame gives up focus here, before any text
  // reaches it.
  if (f != nullptr && (!f->is_active_and_enabled() || f->disabled || input.back_pressed())) {
    f->Blur();  // the back key still goes to the screen: it leaves the field and goes back
    f = nullptr;
  }
  for (const TextEvent& e : input.text_events()) {
    // Applying an event may end the focus, so it is checked again before each one; the rest of
    // this frame's text is then dropped.
    if (!focused_) break;
    focused_->Apply(e);
  }
  // Read again, as the loop above may have changed the focus.
  f = focused_.get();
  Vec2 spot;
  if (f != nullptr) {
    // The caret is looked up under the label's node if the field has a label, else under the
    // field; if there is none, `spot` keeps its default.
    Node* host = f->text_label() != nullptr ? f->text_label()->node() : f->node();
    if (Node* c = host->Find("Caret")) {
      if (auto* caret = c->GetComponent<TextCaret>()) spot = caret->spot();
    }
  }
  input.set_text_input_wanted(f != nullptr, spot);
}

}  // namespace zv
