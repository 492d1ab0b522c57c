#include <gtest/gtest.h>

#include "platform/ui/anchor.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "tests/ui/ui_fixture.h"

namespace {

bool IsRed(const SDL_Color& c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}
bool IsBlue(const SDL_Color& c) {
  return c.b > 200 && c.r < 60 && c.g < 60;
}

class Widgets : public UiFixture {
 protected:
  zv::Sprite* MakeSprite(zv::Node* parent, const std::string& sprite, zv::Vec2 at, float w,
                         float h) {
    auto* s = Add(parent, sprite, at)->AddComponent<zv::Sprite>();
    s->sprite_name = sprite;
    s->width = w;
    s->height = h;
    return s;
  }
  std::optional<SDL_Color> At(zv::Vec2 p) { return renderer->ProbePixel(p); }
};

TEST_F(Widgets, SlicedSpriteKeepsItsBorderAndStretchesTheMiddle) {
  // A 40×40 picture: 10-unit red border round a blue middle, drawn 300×200.
  auto* s = MakeSprite(root, "test_frame", {0, 0}, 300, 200);
  s->type = zv::SpriteType::Sliced;
  s->border[0] = s->border[1] = s->border[2] = s->border[3] = 10;
  Render();
  EXPECT_TRUE(IsRed(*At({-145, 0})));   // inside the 10-unit left border
  EXPECT_TRUE(IsBlue(*At({-135, 0})));  // just past it: middle, not a stretched border
  EXPECT_TRUE(IsBlue(*At({135, 90})));
  EXPECT_TRUE(IsRed(*At({0, 95})));
  // Simple: the border scales with the picture (7.5 × 10 units wide on the left).
  s->type = zv::SpriteType::Simple;
  Render();
  EXPECT_TRUE(IsRed(*At({-135, 0})));
}

TEST_F(Widgets, FilledSpriteShowsItsShareFromTheChosenEnd) {
  auto* s = MakeSprite(root, "test_frame", {0, 0}, 400, 40);
  s->type = zv::SpriteType::Filled;
  s->fill_amount = 0.5f;
  Render();
  EXPECT_TRUE(At({-150, 0})->r > 0 || At({-150, 0})->b > 0);
  EXPECT_EQ(At({150, 0})->r + At({150, 0})->b, 0);
  s->fill_invert = true;
  Render();
  EXPECT_EQ(At({-150, 0})->r + At({-150, 0})->b, 0);
  s->fill_amount = 0.0f;
  Render();
  EXPECT_EQ(At({150, 0})->r + At({150, 0})->b, 0);
}

TEST_F(Widgets, PanelsDrawByDepthAndTheSortingOrderSwitchPutsAPanelOnTop) {
  auto make_panel = [&](const char* name, int depth, const char* sprite) {
    zv::Node* n = Add(root, name);
    auto* r = n->AddComponent<zv::UiRoot>();
    r->depth = depth;
    MakeSprite(n, sprite, {0, 0}, 200, 200);
    return r;
  };
  auto* board = make_panel("Board", 1, "test_red");
  auto* popup = make_panel("Popup", 5, "test_blue");
  Render();
  EXPECT_TRUE(IsBlue(*At({0, 0})));
  board->use_sorting_order = true;  // the board draws above every panel without the switch
  Render();
  EXPECT_TRUE(IsRed(*At({0, 0})));
  popup->use_sorting_order = true;
  popup->sorting_order = 2;
  Render();
  EXPECT_TRUE(IsBlue(*At({0, 0})));
}

TEST_F(Widgets, NestedPanelFollowsItsNodeAndClipsDrawingAndPresses) {
  zv::Node* list = Add(root, "List", {100, 200});
  auto* clip = list->AddComponent<zv::UiRoot>();
  clip->clip = true;
  clip->clip_size = {200, 100};
  auto* inside = MakeSprite(list, "test_red", {0, 0}, 50, 50);
  auto* outside = MakeSprite(list, "test_red", {0, 150}, 50, 50);
  auto* press_in = inside->node()->AddComponent<zv::PressTarget>();
  auto* press_out = outside->node()->AddComponent<zv::PressTarget>();
  Render();
  EXPECT_TRUE(IsRed(*At({100, 200})));   // placed by its panel node
  EXPECT_FALSE(IsRed(*At({100, 350})));  // outside the clip region
  EXPECT_EQ(ui->HitTest({100, 200}), press_in);
  EXPECT_EQ(ui->HitTest({100, 350}), nullptr);
  // Moving the panel and its clip offset the other way keeps the region on screen.
  list->mutable_local_position().y -= 150;
  clip->clip_offset.y += 150;
  Render();
  EXPECT_TRUE(IsRed(*At({100, 200})));  // the upper sprite slid into view
  EXPECT_EQ(ui->HitTest({100, 200}), press_out);
}

TEST_F(Widgets, PressesGoToTheTopmostTargetAndAClickNeedsTheReleaseOnIt) {
  auto* low = MakeSprite(root, "test_red", {0, 0}, 200, 200)->node()->AddComponent<zv::Button>();
  auto* high = MakeSprite(root, "test_blue", {50, 0}, 100, 100)->node()->AddComponent<zv::Button>();
  // A bare collider on a node that draws nothing, larger than any widget.
  zv::Node* pad = Add(root, "Pad", {0, -400});
  auto* collider = pad->AddComponent<zv::PressCollider>();
  collider->width = 300;
  collider->height = 100;
  auto* pad_target = pad->AddComponent<zv::PressTarget>();
  std::vector<std::string> log;
  low->on_click.push_back([&] { log.push_back("low"); });
  high->on_click.push_back([&] { log.push_back("high"); });
  high->on_press.push_back([&](bool down) { log.push_back(down ? "high down" : "high up"); });
  pad_target->on_click.push_back([&] { log.push_back("pad"); });
  auto tap = [&](zv::Vec2 down, zv::Vec2 up) {
    engine->input().QueuePointer(zv::PointerPhase::Down, down);
    Step();
    engine->input().QueuePointer(zv::PointerPhase::Up, up);
    Step();
  };
  tap({60, 0}, {60, 0});
  tap({-80, 0}, {-80, 0});
  tap({60, 0}, {-80, 0});  // released over another target: no click
  tap({140, -400}, {140, -400});
  high->disabled = true;
  tap({60, 0}, {60, 0});  // disabled: takes the press, does nothing
  EXPECT_EQ(log, (std::vector<std::string>{"high down", "high up", "high", "low", "high down",
                                           "high up", "pad"}));
}

TEST_F(Widgets, ButtonShrinksWhileHeldAndComesBack) {
  auto* b = MakeSprite(root, "test_red", {0, 0}, 100, 100)->node()->AddComponent<zv::Button>();
  b->pressed_scale = 0.9f;
  engine->input().QueuePointer(zv::PointerPhase::Down, {0, 0});
  Step(20);
  EXPECT_NEAR(b->node()->local_scale().x, 0.9f, 1e-4f);
  engine->input().QueuePointer(zv::PointerPhase::Up, {0, 0});
  Step(20);
  EXPECT_NEAR(b->node()->local_scale().x, 1.0f, 1e-4f);
}

// A released button at full size leaves the frame walk; a later press must still shrink it.
TEST_F(Widgets, AnIdleButtonShrinksAgainOnTheNextPress) {
  auto* b = MakeSprite(root, "test_red", {0, 0}, 100, 100)->node()->AddComponent<zv::Button>();
  b->pressed_scale = 0.9f;
  for (int press = 0; press < 2; ++press) {
    Step(30);  // idle
    engine->input().QueuePointer(zv::PointerPhase::Down, {0, 0});
    Step(20);
    EXPECT_NEAR(b->node()->local_scale().x, 0.9f, 1e-4f) << press;
    engine->input().QueuePointer(zv::PointerPhase::Up, {0, 0});
    Step(20);
    EXPECT_NEAR(b->node()->local_scale().x, 1.0f, 1e-4f) << press;
  }
}

TEST_F(Widgets, TogglesFlipAndAGroupKeepsOneOn) {
  std::vector<zv::Toggle*> radio;
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    zv::Node* n = Add(root, "Toggle" + std::to_string(i), {float(i) * 150 - 150, 0});
    Add(n, "Check")->AddComponent<zv::Sprite>()->sprite_name = "test_blue";
    auto* sprite = n->AddComponent<zv::Sprite>();
    sprite->sprite_name = "test_red";
    auto* t = n->AddComponent<zv::Toggle>();
    t->group = 1;
    t->checkmark = "Check";
    t->value = i == 0;
    t->on_change.push_back([&changes, i](bool) { ++changes[i]; });
    radio.push_back(t);
  }
  Step();
  EXPECT_TRUE(radio[0]->node()->Find("Check")->active_self());
  EXPECT_FALSE(radio[1]->node()->Find("Check")->active_self());
  radio[2]->DeliverClick();
  EXPECT_FALSE(radio[0]->value);
  EXPECT_TRUE(radio[2]->value);
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
  radio[2]->DeliverClick();  // a group always keeps one on
  EXPECT_TRUE(radio[2]->value);
  radio[1]->Set(true, false);  // without notice
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
  EXPECT_FALSE(radio[2]->value);
  // A lone toggle flips both ways.
  radio[0]->group = 0;
  radio[0]->DeliverClick();
  radio[0]->DeliverClick();
  EXPECT_FALSE(radio[0]->value);
  EXPECT_EQ(changes[0], 3);
}

TEST_F(Widgets, AnchoredWidgetsFollowTheScreenAndOtherWidgets) {
  // A bar stretched across the screen, 20 units in from each side, its top 10 below the top.
  auto* bar = MakeSprite(root, "test_red", {0, 0}, 100, 80);
  auto* a = bar->node()->AddComponent<zv::WidgetAnchor>();
  a->left = {true, "", 0.0f, 20.0f};
  a->right = {true, "", 1.0f, -20.0f};
  a->top = {true, "", 1.0f, -10.0f};
  // A badge whose bottom sits on the bar's top edge, keeping its size.
  zv::Node* holder = Add(root, "Holder", {100, 0});
  auto* badge = MakeSprite(holder, "test_blue", {0, 0}, 60, 40);
  auto* b = badge->node()->AddComponent<zv::WidgetAnchor>();
  b->bottom = {true, "test_red", 1.0f, 0.0f};
  Step();
  EXPECT_FLOAT_EQ(bar->width, 680.0f);
  EXPECT_FLOAT_EQ(bar->node()->local_position().x, 0.0f);
  EXPECT_FLOAT_EQ(bar->node()->local_position().y, 640.0f - 10.0f - 40.0f);
  EXPECT_FLOAT_EQ(badge->height, 40.0f);
  const zv::Rect r = badge->ReferenceRect(*ui_root);
  EXPECT_NEAR(r.y, 630.0f, 1e-3f);
  EXPECT_NEAR(r.x + r.w / 2, 100.0f, 1e-3f);  // its x is its own
}

}  // namespace

TEST_F(Widgets, AnUnchangedFrameIsNotDrawnAgainAndAChangedOneIs) {
  auto* s = MakeSprite(root, "test_red", {0, 0}, 100, 100);
  Render();
  const uint64_t kept = renderer->frames_kept();
  Render();
  EXPECT_EQ(renderer->frames_kept(), kept + 1);
  EXPECT_TRUE(IsRed(*At({0, 0})));  // the output still holds the frame
  s->sprite_name = "test_blue";
  Render();
  EXPECT_EQ(renderer->frames_kept(), kept + 1);
  EXPECT_TRUE(IsBlue(*At({0, 0})));
  s->node()->mutable_local_position().x = 200;  // moved: the old place is cleared
  Render();
  EXPECT_EQ(At({0, 0})->b, 0);
  EXPECT_TRUE(IsBlue(*At({200, 0})));
  renderer->Redraw();  // e.g. the window was exposed
  Render();
  EXPECT_EQ(renderer->frames_kept(), kept + 1);
}
