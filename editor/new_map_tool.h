#pragma once
// The level editor's scene controller: an 11-column grid of clickable cells over the grid data,
// a toolbar of named buttons, the map-name and percentage inputs, paging, zoom and a draggable
// camera. Clicks on cells go to the editing modes, toolbar presses to onBtnEvent_Make; the
// cells' sprites and labels are redrawn from the grid data after every event.
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_grid.h"
#include "editor/map_folder.h"
#include "editor/map_tool_layout.h"
#include "editor/map_tool_modes.h"
#include "editor/map_xml.h"
#include "editor/stage_generator.h"
#include "editor/temp_save_map.h"
#include "platform/engine/component.h"

namespace zv {
class Label;
class Sprite;
class TextInput;
class Engine;
}  // namespace zv

class NewMapTool : public zv::Component {
 public:
  static constexpr const char* kSceneName = "MapTool";
  static constexpr int kDefaultRows = 40;

  int m_heightcnt = kDefaultRows;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // A toolbar press by button name, and a click on the cell of a grid position.
  void onBtnEvent_Make(const std::string& name);
  void onBtnEvent(CellPos cell);
  void PageMove(bool down);
  void ScaleMove(bool out);

  // The map folder the editor saves to (tests point it at their server).
  void set_map_folder(MapFolder folder) { map_folder_ = std::make_unique<MapFolder>(folder); }

  EditorGrid& grid() { return *grid_; }
  const MapToolModes& modes() const { return modes_; }
  const TempSaveMap& undo() const { return m_tempsavemap; }
  const std::string& fileName() const { return fileName_; }
  const std::string& fileName_percent() const { return fileName_percent_; }
  float ortho_size() const { return ortho_size_; }
  const MapToolLayout& layout() const { return layout_; }
  bool nofixedratio() const { return nofixedratio_; }
  float scroll_y() const;
  std::string SelectedLabel() const;
  // Sets the screen shape the zoom limits follow (normally read from the renderer).
  void set_screen_size(int width, int height) { screen_w_ = width, screen_h_ = height; }

  // One zoom step from an orthographic size, within the limits of the screen shape.
  static float ZoomStep(float size, bool out, bool nofixedratio);
  // Toolbar button names in their layout order (for the screen and the tests).
  static const std::vector<std::string>& ToolbarButtons();

 private:
  void BuildScreen();
  // Follows the window's shape: the renderer's logical size and where the parts sit.
  void FitWindow();
  void ApplyLayout(const MapToolLayout& layout);
  void BuildGrid();
  void BuildToolbar(zv::Node* parent);
  void Redraw();
  void RedrawCell(int row, int column);
  void RunGenerator(const std::string& name);
  void OnMapStep(int delta);
  bool LoadNamed(const std::string& name, bool* listed = nullptr);
  void ShowMode(const std::string& text);
  // Esc: out of a text field first, then out of the editor; a grid that differs from what was
  // last saved or loaded asks for a second Esc.
  void OnBackKey();

  std::unique_ptr<EditorGrid> grid_;
  MapToolModes modes_;
  TempSaveMap m_tempsavemap;
  MapXmlParams params_;
  std::unique_ptr<StageGenerator> generator_;
  std::unique_ptr<MapFolder> map_folder_;
  std::string fileName_ = "MapID";
  std::string fileName_percent_ = "1.0";
  std::string m_stagescoredata;
  std::string saved_text_;  // the map text of the last save or load
  bool typing_ = false;     // a text field had the focus at the end of the last frame
  bool quit_armed_ = false;

  float ortho_size_ = 1.0f;
  bool nofixedratio_ = false;
  int screen_w_ = 0, screen_h_ = 0;
  float camera_y_ = 0.0f;  // the scroll camera
  MapToolLayout layout_;
  bool set_logical_size_ = false;  // the renderer's logical size is ours to give back

  zv::Sprite* backdrop_ = nullptr;
  zv::Node* board_ = nullptr;  // the clipped viewport
  zv::Sprite* well_ = nullptr;
  zv::Node* toolbar_ = nullptr;
  zv::Node* view_ = nullptr;        // zoomed
  zv::Node* world_ = nullptr;       // follows the scroll camera
  zv::Node* m_Scroll = nullptr;     // the drag handles
  zv::Node* m_stage_img = nullptr;  // carries the grid container
  zv::Node* GridContainer = nullptr;
  zv::Node* Select_ClickObj = nullptr;
  zv::Sprite* SelectedItem = nullptr;
  zv::Label* SelectedLabel_ = nullptr;
  zv::Label* currnetpluscnt = nullptr;
  zv::Label* alllinecnt = nullptr;
  zv::Label* scroll_text = nullptr;
  zv::TextInput* m_inputfield = nullptr;
  zv::TextInput* m_inputfield_percent = nullptr;
};

// Registers the editor's scene ("MapTool") and its component.
void RegisterEditor(zv::Engine& engine);
