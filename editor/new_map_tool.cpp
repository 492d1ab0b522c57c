/*
 * Runs the map tool's screen: it owns the edited grid, shows it as a tree of cell nodes and turns
 * clicks, drags, paging and zoom into changes of the grid or the view. Awake makes the grid and
 * then the nodes; Start loads the generator's parameters, fits the window and sets the first view,
 * so it relies on Awake having run. Click handlers change grid_ and modes_ and then call Redraw,
 * which copies that state to the nodes. Camera and zoom are kept as plain numbers, which Update
 * applies each frame.
 */
#include "editor/new_map_tool.h"

#include <SDL2/SDL.h>

#include <cmath>

#include <spdlog/spdlog.h>

#include "core/app_context.h"
#include "editor/cell_names.h"
#include "editor/map_text.h"
#include "editor/piece_sprite.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/os/config.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr float kGridCenterX = 334.0f;  // the container's x that centres 11 columns
// Distance of one page, just under two rows of 64.
constexpr float kPageStep = 125.0f;
// Height over width of a 9:16 portrait screen.
constexpr float kFixedRatio = 1.7777778f;
// The scroll camera's start: row 1 just above the bottom of the tall layout's viewport after two
// pages down (another layout keeps that bottom where it is).
constexpr float kCameraStart = -410.0f;

// Columns are 64 apart. Column 6, the middle one, gives 334, which is kGridCenterX, so the two
// have to change together.
float CellX(int column) {
  return 64.0f * static_cast<float>(column - 1) + 14.0f;
}
// Row 1 is the lowest at -470 and rows go up by 64; row 8 is at -22.
float CellY(int row) {
  return 64.0f * static_cast<float>(row - 1) - 470.0f;
}

std::string SpritePath(std::string_view name) {
  return "editor/" + std::string(name);
}

// The position is relative to the parent.
zv::Node* AddNode(zv::Node* parent, const std::string& name, zv::Vec2 at) {
  zv::Node* n = parent->CreateChild(name);
  n->set_local_position({at.x, at.y, 0});
  return n;
}

zv::Sprite* AddSprite(zv::Node* n, const std::string& sprite, float w, float h, int depth) {
  auto* s = n->AddComponent<zv::Sprite>();
  s->sprite_name = sprite;
  s->width = w;
  s->height = h;
  s->depth = depth;
  return s;
}

zv::Label* AddLabel(zv::Node* n, const std::string& text, int size, float w, float h, int depth) {
  auto* l = n->AddComponent<zv::Label>();
  l->text = text;
  l->font_size = size;
  l->width = w;
  l->height = h;
  l->depth = depth;
  l->markup = false;
  l->color = {0.96f, 0.94f, 0.9f, 1};
  return l;
}

// There is no default case, so a compiler can warn when a colour is added. White and a value
// outside the enum share the last return.
zv::Color LabelColorOf(LabelColor c) {
  switch (c) {
    case LabelColor::Green:
      return {0, 1, 0, 1};
    case LabelColor::Black:
      return {0, 0, 0, 1};
    case LabelColor::White:
      break;
  }
  return {1, 1, 1, 1};
}

}  // namespace

// The grid comes before BuildScreen, which reads its height to make the cells. Without an
// application context the folder gets empty settings, and the screen is still built.
void NewMapTool::Awake() {
  grid_ = std::make_unique<EditorGrid>(m_heightcnt);
  if (AppContext* app = AppContext::current()) {
    map_folder_ = std::make_unique<MapFolder>(MapFolder::FromConfig(app->config()));
  } else {
    map_folder_ = std::make_unique<MapFolder>(zv::FtpSettings{}, "");
  }
  BuildScreen();
}

void NewMapTool::Start() {
  // Screen fit: the zoom limits follow the screen's shape.
  if (screen_w_ <= 0 || screen_h_ <= 0) {
    // The reference size stands in when there is no window to ask; a size that was already set is
    // left alone.
    screen_w_ = zv::Renderer::kReferenceWidth;
    screen_h_ = zv::Renderer::kReferenceHeight;
    zv::UiSystem* ui = zv::UiSystem::current();
    if (ui != nullptr && ui->renderer() != nullptr && ui->renderer()->window() != nullptr)
      SDL_GetWindowSize(ui->renderer()->window(), &screen_w_, &screen_h_);
  }
  const float ratio = static_cast<float>(screen_h_) / static_cast<float>(screen_w_);
  // An exact comparison: 1280 by 720 gives the same float as kFixedRatio and counts as fixed, and
  // a slightly different shape does not. The starting size is also the lower zoom limit in
  // ZoomStep.
  nofixedratio_ = ratio / kFixedRatio != 1.0f;
  ortho_size_ = nofixedratio_ ? 1.82f : 1.0f;

  modes_ = {};
  modes_.plusnum = 1;
  modes_.copynum = 1;
  m_tempsavemap.ClearData();

  const auto& resources = zv::Engine::current().resources();
  // A missing or faulty parameter file is logged and the tool still starts, with the records that
  // could be read.
  if (auto xml = resources.Find("maps/map.xml")) {
    const auto r = params_.XMLLoad(*xml);
    if (!r.ok) spdlog::error("generator parameters: {}", r.error);
  } else {
    spdlog::error("generator parameters: maps/map.xml not found");
  }
  // Made after the load and seeded from the running time, so the draws do not follow one fixed
  // sequence.
  generator_ = std::make_unique<StageGenerator>(params_, static_cast<uint64_t>(SDL_GetTicks64()));

  if (m_inputfield != nullptr) m_inputfield->SetText(fileName_, false);
  if (m_inputfield_percent != nullptr) m_inputfield_percent->SetText(fileName_percent_, false);
  grid_->currnetpluscnt = "0";
  grid_->alllinecnt = "0";
  // Set before FitWindow, which may shift the camera for another viewport height; setting it
  // afterwards would undo that shift.
  camera_y_ = kCameraStart;
  FitWindow();
  // Two pages move row 1 from -470 to -720. With the camera at -410 it shows 310 below the view's
  // centre in the tall layout.
  PageMove(true);
  PageMove(true);
  Redraw();
  // The text that OnBackKey compares with, so an untouched map counts as saved.
  saved_text_ = GridToMapText(*grid_);
}

void NewMapTool::Update() {
  FitWindow();
  // Handled before typing_ is refreshed, so OnBackKey sees the focus of the frame before. A Back
  // press that takes the focus from an input therefore does not quit the tool as well.
  if (zv::Engine::current().input().back_pressed()) OnBackKey();
  typing_ = (m_inputfield != nullptr && m_inputfield->focused()) ||
            (m_inputfield_percent != nullptr && m_inputfield_percent->focused());
  // The camera follower: the board shows what the scroll camera looks at.
  if (world_ != nullptr) world_->set_local_position({0, -camera_y_, 0});
  if (view_ != nullptr) {
    // Zoom is relative to the starting size: 1.82 / 1.82 shows the board at scale 1, and one step
    // out to 2.02 shows it at about 0.9.
    const float base = nofixedratio_ ? 1.82f : 1.0f;
    const float k = base / ortho_size_;
    view_->set_local_scale({k, k, 1});
  }
}

// With unsaved changes the first press only warns and arms quitting; the next one quits, unless a
// click on a cell comes between.
void NewMapTool::OnBackKey() {
  if (typing_) return;  // the field has let go of the text
  // Compares the map's text and keeps no changed flag, so edits that are taken back do not count
  // as unsaved.
  if (!quit_armed_ && GridToMapText(*grid_) != saved_text_) {
    quit_armed_ = true;
    ShowMode("Not saved");
    Redraw();
    return;
  }
  zv::Engine::current().Quit();
}

void NewMapTool::OnDestroy() {
  // The next scene gets the reference screen back.
  zv::UiSystem* ui = zv::UiSystem::current();
  zv::Renderer* r = ui != nullptr ? ui->renderer() : nullptr;
  // The logical size is put back only if FitWindow changed it.
  if (!set_logical_size_ || r == nullptr) return;
  SDL_RenderSetLogicalSize(r->sdl(), zv::Renderer::kReferenceWidth,
                           zv::Renderer::kReferenceHeight + r->top_band());
  r->Redraw();
}

// Makes the renderer's logical size and the node layout follow the output size. The two are
// checked separately, because the renderer can be reset while the layout stays the same.
void NewMapTool::FitWindow() {
  zv::UiSystem* ui = zv::UiSystem::current();
  zv::Renderer* r = ui != nullptr ? ui->renderer() : nullptr;
  if (r == nullptr || r->window() == nullptr) return;  // offscreen: the reference screen
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(r->sdl(), &pw, &ph);
  const MapToolLayout l = LayoutForOutput(pw, ph, r->top_band());
  // Asked every frame: a screenshot or a banner resets the renderer to the reference screen.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(r->sdl(), &lw, &lh);
  // Set only when it differs, so an unchanged window does not cause a resize and extra redraws
  // each frame.
  if (lw != l.logical_width || lh != l.logical_height) {
    SDL_RenderSetLogicalSize(r->sdl(), l.logical_width, l.logical_height);
    set_logical_size_ = true;
    r->Redraw(zv::Renderer::kFramesAfterResize);
  }
  if (!(l == layout_)) ApplyLayout(l);
}

// Takes over a new layout: it moves and resizes the backdrop, board, well and toolbar made by
// BuildScreen, so that must have run.
void NewMapTool::ApplyLayout(const MapToolLayout& l) {
  // The row at the viewport's bottom stays there when the viewport changes height.
  const float k = view_ != nullptr && view_->local_scale().y != 0 ? view_->local_scale().y : 1.0f;
  // The bottom edge lies at camera_y_ minus half the height over the scale. When the viewport
  // grows by 200 at scale 1, the camera goes up by 100 and the edge stays. The old height is still
  // needed here, so layout_ is replaced only afterwards.
  camera_y_ += (l.view_size.y - layout_.view_size.y) / (2 * k);
  layout_ = l;
  backdrop_->node()->set_local_position({l.origin.x, l.origin.y, 0});
  backdrop_->width = l.canvas.x;
  backdrop_->height = l.canvas.y;
  const zv::Vec2 board = l.origin + l.view_center;
  board_->set_local_position({board.x, board.y, 0});
  board_->GetComponent<zv::UiRoot>()->clip_size = l.view_size;
  well_->width = l.view_size.x;
  well_->height = l.view_size.y;
  const zv::Vec2 tools = l.origin + l.toolbar;
  toolbar_->set_local_position({tools.x, tools.y, 0});
}

// The paging offset. PageMove shifts m_stage_img by the same amount, so this also says how far the
// cells have moved.
float NewMapTool::scroll_y() const {
  return m_Scroll != nullptr ? m_Scroll->local_position().y : 0.0f;
}

std::string NewMapTool::SelectedLabel() const {
  return modes_.SelectedLabel;
}

void NewMapTool::PageMove(bool down) {
  const float dy = down ? -kPageStep : kPageStep;
  // Both move together; otherwise the drag handles and the marker would no longer line up with the
  // cells.
  for (zv::Node* n : {m_Scroll, m_stage_img}) {
    if (n != nullptr) n->mutable_local_position().y += dy;
  }
}

float NewMapTool::ZoomStep(float size, bool out, bool nofixedratio) {
  // The size is compared before the step, so a step may end a little past a limit.
  const float high = nofixedratio ? 5.82f : 5.0f;
  const float low = nofixedratio ? 1.82f : 1.0f;
  // Rounded to 1/10000 so that repeated steps of 0.2 land on the limits instead of drifting
  // just below them and taking one step too many.
  auto snap = [](float v) { return std::round(v * 10000.0f) / 10000.0f; };
  if (out) return size < high ? snap(size + 0.2f) : size;
  return size > low ? snap(size - 0.2f) : size;
}

// Changes only the number; the board is rescaled at the next Update.
void NewMapTool::ScaleMove(bool out) {
  ortho_size_ = ZoomStep(ortho_size_, out, nofixedratio_);
}

// The leading :: picks the free function of the same name; without it the name would mean this
// member.
void NewMapTool::onBtnEvent(CellPos cell) {
  // A click on a cell withdraws a pending quit, so the next Back press warns again if the map is
  // unsaved.
  quit_armed_ = false;
  ::onBtnEvent(modes_, *grid_, m_tempsavemap, cell);
}

// Builds the node tree, with one job for each level of the board: the View node carries the zoom,
// World the camera offset, StageImg the paging, and GridContainer the shift that centres the
// columns. The containers must exist before BuildGrid fills them.
void NewMapTool::BuildScreen() {
  zv::Node* root = node();
  if (root->GetComponent<zv::UiRoot>() == nullptr) root->AddComponent<zv::UiRoot>();
  const MapToolLayout& l = layout_;  // the tall layout until the window says otherwise
  backdrop_ =
      AddSprite(AddNode(root, "Backdrop", l.origin), "ui_white", l.canvas.x, l.canvas.y, -10);
  backdrop_->color = {0.08f, 0.1f, 0.18f, 1};

  board_ = AddNode(root, "Board", l.origin + l.view_center);
  // The board has a root of its own so that clipping cuts off the cells at the viewport and leaves
  // the toolbar alone.
  auto* clip = board_->AddComponent<zv::UiRoot>();
  clip->depth = 1;
  clip->clip = true;
  clip->clip_size = l.view_size;
  well_ =
      AddSprite(AddNode(board_, "Well", {}), "play_board_well", l.view_size.x, l.view_size.y, -5);
  view_ = AddNode(board_, "View", {});
  world_ = AddNode(view_, "World", {});
  m_stage_img = AddNode(world_, "StageImg", {});
  GridContainer = AddNode(m_stage_img, "GridContainer", {-kGridCenterX, 0});
  m_Scroll = AddNode(world_, "Scroll", {});
  // x 1000 is the marker's parking place; Redraw sends it back there when no cell is marked.
  Select_ClickObj = AddNode(world_, "Select_ClickObj", {1000, 0});
  AddSprite(Select_ClickObj, SpritePath("select_marker"), 64, 64, 8);
  BuildGrid();
  // Switched off at the start because the handles lie over the cells.
  m_Scroll->SetActive(false);

  toolbar_ = AddNode(root, "Toolbar", l.origin + l.toolbar);
  BuildToolbar(toolbar_);
}

// Adds only the rows that have no nodes yet, so it can run again when the grid grows: with 220
// children and 11 columns, 20 rows exist and it starts at row 21. This count requires that
// GridContainer holds nothing but cells.
void NewMapTool::BuildGrid() {
  const int have = static_cast<int>(GridContainer->children().size()) / kGridColumns;
  for (int row = have + 1; row <= grid_->m_heightcnt(); ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      // The name is the link back to the cell: RedrawCell finds the node by it and Redraw reads
      // the row from it.
      zv::Node* cell = AddNode(GridContainer, CellName(row, column), {CellX(column), CellY(row)});
      auto* area = cell->AddComponent<zv::PressCollider>();
      area->width = area->height = 60;
      auto* button = cell->AddComponent<zv::Button>();
      // Row and column are captured by value, since the loop variables are gone when the click
      // comes.
      button->on_click.push_back([this, row, column] {
        onBtnEvent({row, column});
        Redraw();
      });
      // The faint background of a cell, with its own picture in row 8. RedrawCell does not touch
      // it, so it stays visible in an empty cell.
      auto* body = AddSprite(AddNode(cell, "Sprite_Body", {}),
                             SpritePath(row == 8 ? "brick_warning" : "brick_1"), 60, 60, 1);
      body->color.a = 0.3f;
      // The piece itself, drawn over the background and hidden until RedrawCell finds something to
      // show.
      AddSprite(AddNode(cell, "Sprite_BodyS", {}), SpritePath("brick_1"), 60, 60, 2)
          ->node()
          ->SetActive(false);
      zv::Node* text = AddNode(cell, "TextMesh", {0, -3});
      auto* label = AddLabel(text, "1", 30, 60, 40, 3);
      label->overflow = zv::LabelOverflow::ResizeFreely;
      label->effect = zv::LabelEffect::Outline;
      label->effect_distance = {0.5f, 0.5f};
      label->effect_color = {0, 0, 0, 1};
      label->color = {1, 1, 1, 1};
      text->SetActive(false);
    }
    // A drag handle per row: dragging it moves the scroll camera.
    zv::Node* handle = AddNode(m_Scroll, "Handle" + std::to_string(row), {0, CellY(row) + 0.0f});
    auto* area = handle->AddComponent<zv::PressCollider>();
    // 11 columns of 64, and one row high, so the press areas of neighbouring rows meet; the strip
    // drawn below is 2 lower and leaves a thin line between rows.
    area->width = 704;
    area->height = 64;
    area->depth = 20;
    AddSprite(handle, "ui_white", 704, 62, 6)->color = {0.5f, 0.7f, 1.0f, 0.08f};
    auto* drag = handle->AddComponent<zv::PressTarget>();
    drag->on_drag.push_back([this](zv::Vec2 delta) {
      const float k =
          view_ != nullptr && view_->local_scale().y != 0 ? view_->local_scale().y : 1.0f;
      // Update places the world at minus camera_y_, so subtracting makes the board follow the
      // drag. Dividing by the scale keeps it under the pointer when zoomed out: at 0.5, a drag of
      // 10 moves the camera by 20.
      camera_y_ -= delta.y / k;
    });
  }
}

// Copies one cell of the grid to its nodes. The nodes are reused for whatever piece comes next, so
// each property is written every time.
void NewMapTool::RedrawCell(int row, int column) {
  const EditorCell& c = grid_->cell(row, column);
  zv::Node* cell = GridContainer->Find(CellName(row, column));
  if (cell == nullptr) return;
  zv::Node* piece = cell->Find("Sprite_BodyS");
  zv::Node* text = cell->Find("TextMesh");
  piece->SetActive(c.piece_shown);
  auto* s = piece->GetComponent<zv::Sprite>();
  const std::string_view name = PieceSpriteName(c.sprite);
  s->sprite_name = SpritePath(name);
  s->width = static_cast<float>(c.width);
  s->height = static_cast<float>(c.height);
  // Only Huddle is stretched with a fixed border; the other pieces set the border back to 0 in
  // case the node showed a Huddle before.
  const bool sliced = c.sprite == PieceSprite::Huddle;
  s->type = sliced ? zv::SpriteType::Sliced : zv::SpriteType::Simple;
  for (float& b : s->border) b = sliced ? 12.0f : 0.0f;
  piece->set_local_position({0, static_cast<float>(c.raise), 0});
  piece->set_local_rotation(static_cast<float>(c.turn));
  text->SetActive(c.label_shown);
  auto* label = text->GetComponent<zv::Label>();
  label->text = std::to_string(c.label);
  label->color = LabelColorOf(c.label_color);
}

// Brings the screen in line with grid_ and modes_. Missing rows are built first, because
// RedrawCell skips a cell that has no node.
void NewMapTool::Redraw() {
  const int cells = static_cast<int>(GridContainer->children().size());
  if (cells < grid_->m_heightcnt() * kGridColumns) BuildGrid();  // the grid grew
  for (int row = 1; row <= grid_->m_heightcnt(); ++row) {
    for (int column = 1; column <= kGridColumns; ++column) RedrawCell(row, column);
  }
  // Rows the grid no longer has (it never shrinks today) would stay hidden.
  for (const auto& child : GridContainer->children()) {
    if (auto p = ParseCellName(child->name()); p && p->row > grid_->m_heightcnt())
      child->SetActive(false);
  }
  if (modes_.marker) {
    const CellPos m = *modes_.marker;
    // The marker is not inside GridContainer, so the centring shift and the paging offset are
    // added by hand. A cell in column 6 gives x = 0.
    Select_ClickObj->set_local_position(
        {CellX(m.column) - kGridCenterX, CellY(m.row) + scroll_y(), 0});
  } else {
    Select_ClickObj->set_local_position({1000, 0, 0});
  }
  if (SelectedItem != nullptr) {
    const std::string& chosen = modes_.SelectedItem;
    // With nothing chosen the icon is hidden, so the incomplete sprite path set next is not shown.
    SelectedItem->node()->SetActive(!chosen.empty());
    SelectedItem->sprite_name = SpritePath(chosen);
  }
  if (SelectedLabel_ != nullptr) SelectedLabel_->text = modes_.SelectedLabel;
  if (currnetpluscnt != nullptr)
    currnetpluscnt->text = "+1: " + std::to_string(grid_->currnetpluscnt_num);
  if (alllinecnt != nullptr) alllinecnt->text = "#" + grid_->alllinecnt;
}

// Makes the component known by name and gives the scene a builder that creates one root node with
// the tool on it. It has to run before the scene is opened.
void RegisterEditor(zv::Engine& engine) {
  engine.component_types().Register<NewMapTool>("NewMapTool");
  engine.scenes().Register(NewMapTool::kSceneName, [](zv::Scene& scene) {
    scene.CreateRoot("NewMapTool")->AddComponent<NewMapTool>();
  });
}
