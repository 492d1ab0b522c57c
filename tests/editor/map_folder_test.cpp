/*
 * Saves, loads, steps through and exports stage maps against an FTP server started by the test,
 * then looks at the files on the server's disk. Some tests call MapFolder directly with a grid;
 * others press the toolbar and read the mode label, map name, grid and undo store. The rule they
 * share is that a failed transfer changes neither the stored file nor the editor's state. Files
 * for loading are put straight into the server's folder, so loads do not depend on an earlier
 * save.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "app/config_defaults.h"
#include "editor/editor_settings.h"
#include "editor/map_folder.h"
#include "editor/map_text.h"
#include "platform/os/config.h"
#include "tests/editor/map_tool_fixture.h"
#include "tests/peers/ftp_test_server.h"

namespace {

constexpr const char* kFolder = "00_SaveMap/04_ZENTROVALLE/";
constexpr const char* kPassword = "9876";

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A map text of `rows` rows whose top row holds one square of `hp` in column 1.
std::string MapText(int rows, int hp = 5) {
  std::string kinds, hps;
  // Counts rows downward because the text lists the top row first; for rows = 10 the leading line
  // is row 10, the one that starts with the brick.
  for (int r = rows; r >= 1; --r) {
    for (int c = 1; c <= 11; ++c) {
      const bool brick = r == rows && c == 1;
      kinds += brick ? "1," : "0,";
      hps += brick ? std::to_string(hp) + "," : "0,";
    }
    kinds += "\r\n";
    hps += "\r\n";
  }
  return "[data]\r\n" + kinds + "[data]\r\n" + hps;
}

// Log lines of the run, for checks on what is never logged.
class LogCapture {
 public:
  LogCapture() {
    sink_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  // The sink writes into out_, which dies with this object, so it has to leave the shared default
  // logger first.
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

class MapFolderTest : public MapToolFixture {
 protected:
  // The server and its folder are ready before the scene starts, and set_map_folder has to come
  // last because tool is set by the base SetUp.
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.error();
    dir = server.root() / kFolder;
    std::filesystem::create_directories(dir);
    MapToolFixture::SetUp();
    tool->set_map_folder(Folder());
  }
  MapFolder Folder(const std::string& user = "anonymous") const {
    zv::FtpSettings s;
    s.host = server.host();
    s.user = user;
    s.password = kPassword;
    return MapFolder(s, kFolder);
  }
  // Binary mode keeps the CR LF pairs as given, and the temporary stream closes at the end of the
  // statement, so the file is on disk when Put returns.
  void Put(const std::string& file, const std::string& text) const {
    std::ofstream(dir / file, std::ios::binary) << text;
  }

  FtpTestServer server;
  std::filesystem::path dir;
};

TEST_F(MapFolderTest, AnEmptyTwelveRowGridSavesTwentyTwoCrLfLines) {
  EditorGrid grid(12);
  ASSERT_TRUE(Folder().Save(grid, "12"));
  const std::string text = ReadFile(dir / "12.txt");
  std::string expected = "[data]\r\n";
  for (int i = 0; i < 10; ++i) expected += "0,0,0,0,0,0,0,0,0,0,0,\r\n";
  expected += "[data]\r\n";
  for (int i = 0; i < 10; ++i) expected += "0,0,0,0,0,0,0,0,0,0,0,\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_FALSE(std::filesystem::exists(dir / ".12.txt.part"));
}

TEST_F(MapFolderTest, LoadingMatchesWholeNamesAndPlacesRowsFromTheTop) {
  Put("112.txt", MapText(10));
  EditorGrid grid(12);
  grid.cell(1, 1).piece_shown = true;
  // The name 112.txt ends in 12.txt, so a search for part of a name would find it by mistake.
  EXPECT_EQ(Folder().Load(grid, "12").outcome, MapLoad::NotListed);
  EXPECT_TRUE(grid.cell(1, 1).piece_shown);  // untouched

  Put("30.txt", MapText(14, 77));
  ASSERT_EQ(Folder().Load(grid, "30").outcome, MapLoad::Drawn);
  EXPECT_EQ(grid.m_heightcnt(), 14);
  EXPECT_TRUE(grid.cell(14, 1).piece_shown);  // the first type line is row 14
  EXPECT_EQ(grid.cell(14, 1).label, 77);
  EXPECT_FALSE(grid.cell(1, 1).piece_shown);
}

TEST_F(MapFolderTest, NamesOutsideTheWhitelistAndOversizedMapsAreRefused) {
  EditorGrid grid(12);
  // These cover leaving the folder, a subfolder, a CR LF that would begin a second FTP command, a
  // file extension, a space, one character over the limit of 64 and an empty name.
  const std::vector<std::string> bad = {
      "../12", "a/b", "12\r\nDELE 12.txt", "12.txt", " 12", std::string(65, '1'), ""};
  for (const std::string& name : bad) {
    EXPECT_FALSE(Folder().Save(grid, name)) << name;
    if (!name.empty()) {
      EXPECT_EQ(Folder().Load(grid, name).outcome, MapLoad::Failed) << name;
    }
  }
  EXPECT_TRUE(IsValidMapName(std::string(64, 'a')));
  EXPECT_TRUE(IsValidMapName("ball100_3-b"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 0);

  Put("big.txt", std::string(kMaxMapBytes + 1, '0'));
  EXPECT_EQ(Folder().Load(grid, "big").outcome, MapLoad::Failed);
  // One row over the limit fails although the text is well formed, and the height check below
  // shows the grid was not resized.
  Put("tall.txt", MapText(kMaxMapRows + 1));
  EXPECT_EQ(Folder().Load(grid, "tall").outcome, MapLoad::Failed);
  EXPECT_EQ(grid.m_heightcnt(), 12);
}

TEST_F(MapFolderTest, ASaveThatFailsLeavesTheOldFileWholeAndSaysSo) {
  Put("7.txt", MapText(10, 3));
  const std::string before = ReadFile(dir / "7.txt");
  // An upload goes to this temporary name first, so a directory in its place makes the save fail
  // before 7.txt is replaced.
  std::filesystem::create_directory(dir / ".7.txt.part");  // the upload cannot be written
  TypeMapName("7");
  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Click(1, 2));
  ASSERT_TRUE(Tool("BtnSave"));
  EXPECT_EQ(ModeLabel(), "Save failed");
  EXPECT_EQ(ReadFile(dir / "7.txt"), before);
  EXPECT_FALSE(tool->undo().GetUndoData().empty());  // the undo store is kept
  h.engine().input().QueueBackKey();
  h.Step();
  EXPECT_EQ(ModeLabel(), "Not saved");  // Esc asks again: nothing was written

  std::filesystem::remove(dir / ".7.txt.part");
  ASSERT_TRUE(Tool("BtnSave"));
  EXPECT_EQ(ModeLabel(), "Save");
  EXPECT_NE(ReadFile(dir / "7.txt"), before);
  EXPECT_TRUE(tool->undo().GetUndoData().empty());
  h.engine().input().QueueBackKey();
  h.Step();
  EXPECT_TRUE(h.engine().quit_requested());  // saved: Esc leaves at once
}

TEST_F(MapFolderTest, ARefusedLoginSkipsTheRestOfThePressAndThePasswordIsNeverLogged) {
  LogCapture log;
  Put("5.txt", MapText(10));
  tool->set_map_folder(Folder("bob"));
  TypeMapName("5");
  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));
  ASSERT_TRUE(Click(1, 2));
  // Btn_Right would step to 6, but with the login refused the name stays 5, and none of the three
  // buttons touches the undo store or the grid.
  for (const char* button : {"BtnLoad", "Btn_Right", "BtnSave"}) {
    ASSERT_TRUE(Tool(button));
    EXPECT_EQ(ModeLabel(), std::string(button) == "BtnSave" ? "Save failed" : "Load failed");
    EXPECT_EQ(tool->fileName(), "5") << button;
    EXPECT_FALSE(tool->undo().GetUndoData().empty()) << button;
    EXPECT_TRUE(At(1, 1).piece_shown) << button;
  }
  // Finding this entry proves the capture is working; without it, the missing password on the next
  // line would mean nothing.
  EXPECT_NE(log.text().find("createfile5"), std::string::npos);
  EXPECT_EQ(log.text().find(kPassword), std::string::npos);

  zv::Config config;
  DefineGameConfig(config);
  std::string error;
  ASSERT_TRUE(config.SetFromText(std::string(editor_settings::kFtpPassword), kPassword, error));
  for (const auto& line : config.Describe()) EXPECT_EQ(line.find(kPassword), std::string::npos);
}

TEST_F(MapFolderTest, SteppingLoadsTheNeighbourAndKeepsTheNameWhenItIsMissing) {
  Put("2.txt", MapText(10, 2));
  Put("3001.txt", MapText(10, 31));
  struct Case {
    const char* name;
    const char* button;
    const char* after;
    int top_hp;  // hp of row 10 column 1 after the press, 0: grid untouched (empty)
    const char* mode;
    bool undo_kept;
  };
  // Stepping below 1, above 3001 or from a name that is no number does nothing and shows no
  // message. When the target exists, as 3001 does from 3000, the name changes, the map is drawn
  // and the undo store is emptied.
  const Case cases[] = {
      {"1", "Btn_Left", "1", 0, "", true},
      {"MapID", "Btn_Left", "MapID", 0, "", true},
      {"MapID", "Btn_Right", "MapID", 0, "", true},
      {"3001", "Btn_Right", "3001", 0, "", true},
      // Map 4 does not exist: the name, the grid and its undo store stay, and it says so.
      {"5", "Btn_Left", "5", 0, "Load failed", true},
      {"3000", "Btn_Right", "3001", 31, "", false},
      {"3", "Btn_Left", "2", 2, "", false},
      // Loading a name the folder does not hold, or none, is no load either.
      {"999", "BtnLoad", "999", 0, "Load failed", true},
      {"", "BtnLoad", "", 0, "Load failed", true},
      {"2", "BtnLoad", "2", 2, "Load", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.button);
    tool->grid().ClearMap();
    // Two edits, so that the undo store has something to give back.
    ASSERT_TRUE(Tool("Btn_Brick0"));
    ASSERT_TRUE(Click(1, 1));
    ASSERT_TRUE(Click(1, 2));
    ASSERT_FALSE(tool->undo().GetUndoData().empty());
    TypeMapName(c.name);
    ASSERT_TRUE(Tool(c.button));
    EXPECT_EQ(tool->fileName(), c.after);
    EXPECT_EQ(h.LabelText("NewMapTool/Toolbar/MapID/Label"), c.after);
    // The stored maps have their brick in row 10, column 1, while the clicks fill row 1, so 0
    // means the old grid is still there.
    EXPECT_EQ(At(10, 1).piece_shown ? At(10, 1).label : 0, c.top_hp);
    EXPECT_EQ(ModeLabel(), c.mode);
    EXPECT_EQ(!tool->undo().GetUndoData().empty(), c.undo_kept);
    EXPECT_EQ(At(1, 2).piece_shown, c.undo_kept);  // a load replaces the grid
  }
}

TEST_F(MapFolderTest, TheExportCountsMapsInOrderAndAMalformedMapUploadsNothing) {
  Put("1.txt", MapText(10));
  Put("2.txt", MapText(10));
  Put("5.txt", MapText(10));
  ASSERT_TRUE(Tool("Btn_Brick0"));
  ASSERT_TRUE(Click(1, 1));
  TypeMapName("77");
  ASSERT_TRUE(Tool("XMLCreate_Score"));
  EXPECT_EQ(ModeLabel(), "ScoreSave");
  // The lines run 1, 2, 5 by map number, with nothing written for the gaps 3 and 4.
  EXPECT_EQ(ReadFile(dir / "Score.txt"), "1,9,8,1\r\n2,9,8,1\r\n5,9,8,1\r\n");
  EXPECT_EQ(tool->fileName(), "77");  // neither the name nor the grid is touched
  EXPECT_TRUE(At(1, 1).piece_shown);

  std::filesystem::remove(dir / "Score.txt");
  // The word wall is no number. Map 3 comes after two good maps, and still no partial list is
  // written.
  Put("3.txt", "[data]\r\nwall,\r\n[data]\r\n1,\r\n");
  ASSERT_TRUE(Tool("XMLCreate_Score"));
  EXPECT_EQ(ModeLabel(), "ScoreSave failed");
  EXPECT_FALSE(std::filesystem::exists(dir / "Score.txt"));
}

}  // namespace
