/*
 * Fills a grid with the generator's model for several seeds and checks rules that must hold
 * whatever was drawn: mirrored columns, locked pieces in the lowest three row numbers, and known
 * piece codes only. A second test calls ChangeBlock on such grids and compares a count of each
 * code before and after. Fixed seeds make a failure repeatable.
 */
#include <gtest/gtest.h>

#include <map>

#include "editor/piece_catalogue.h"

#include "tests/editor/generator_fixture.h"

namespace {

// The turn expected in the mirrored column: 0 pairs with 270 and 90 with 180. Applying it twice
// gives the first value back, so the check works from either side of the centre.
int MirrorTurn(int t) {
  return t == 0 ? 270 : t == 270 ? 0 : t == 180 ? 90 : t == 90 ? 180 : t;
}

class ModelTest : public ::testing::Test {
 protected:
  // Starts over with a single record and a new generator. The previous generator is destroyed, so
  // a reference from an earlier call must not be used after this.
  StageGenerator& Generator(const MapXML_Schema& record, uint64_t seed) {
    params_ = MapXmlParams();
    params_.AddRecord(record);
    generator_ = std::make_unique<StageGenerator>(params_, seed);
    generator_->fileName = std::to_string(record.Stage);
    return *generator_;
  }
  MapXmlParams params_;
  std::unique_ptr<StageGenerator> generator_;
};

// The piece and blank counts add up to 198, which is 18 rows of 11 cells, so the budgets cover the
// whole grid.
const MapXML_Schema kRecord = Record(333, 18, 5, 60, 80, 24, 6, 6, 6, 8, 8, 198);

}  // namespace

TEST_F(ModelTest, MirroredAboutTheCentreColumn) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    EditorGrid grid(18);
    StageGenerator& g = Generator(kRecord, seed);
    g.createfile_xml_model(grid);
    std::map<int, int> codes;
    for (int row = 1; row <= 18; ++row) {
      EXPECT_NE(grid.cell(row, 6).BlockType, piece::kTriangle) << "seed " << seed;
      for (int column = 1; column <= 11; ++column) {
        const EditorCell& a = grid.cell(row, column);
        // Column 1 pairs with 11 and 5 with 7, while 6 pairs with itself.
        const EditorCell& b = grid.cell(row, 12 - column);
        ++codes[a.BlockType];
        ASSERT_EQ(a.BlockType, b.BlockType) << row << "," << column;
        EXPECT_EQ(a.piece_shown, b.piece_shown);
        if (column == 6) {
          // the centre column has no mirror
        } else if (a.BlockType == piece::kTriangle || a.BlockType == piece::kNMTriangle) {
          EXPECT_EQ(b.turn, MirrorTurn(a.turn)) << row << "," << column;
        } else {
          // Blast marks double squares on one side only, so compare what the map records.
          EXPECT_EQ(RecordForCell(a).type, RecordForCell(b).type) << row << "," << column;
        }
        if (a.BlockType == piece::kNMSquare || a.BlockType == piece::kNMTriangle) {
          EXPECT_LE(row, 3);
        }
        if (a.BlockType == piece::kBonusSquare) {
          EXPECT_GE(a.label, kRecord.StartHpBonus);
        }
      }
    }
    // Total equals every cell: the walk decides them all, so only the known codes appear.
    for (const auto& [code, count] : codes) {
      EXPECT_TRUE(code == 1 || code == 2 || code == 4 || code == 5 || code == 6 || code == 15 ||
                  code == 16 || code == 20)
          << code;
    }
    // With none in the centre column, triangles come in pairs, so the bound leaves room for an odd
    // budget to run over by one.
    EXPECT_LE(codes[piece::kTriangle], kRecord.Triangle + 1);
    EXPECT_EQ(grid.m_LineHp.size(), 18u);  // the model ends with the hit points
  }
}

TEST_F(ModelTest, ReplacementMovesOnlyItsKind) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    EditorGrid grid(18);
    StageGenerator& g = Generator(kRecord, seed);
    g.createfile_xml_model(grid);
    auto census = [&] {
      std::map<int, int> c;
      for (int row = 1; row <= 18; ++row) {
        for (int column = 1; column <= 11; ++column) ++c[grid.cell(row, column).BlockType];
      }
      return c;
    };
    const auto before = census();
    for (int kind : {4, 5, 6}) {
      // Each kind works on the grid the previous one left, and the count must still equal the
      // first.
      g.ChangeBlock(grid, kind);
      EXPECT_EQ(census(), before) << "kind " << kind;  // swaps only
    }
    // No draw gives 3 or 7: those buttons change nothing while T lasts.
    EditorGrid copy = grid;
    g.ChangeBlock(grid, 3);
    g.ChangeBlock(grid, 7);
    for (int row = 1; row <= 18; ++row) {
      for (int column = 1; column <= 11; ++column) {
        ASSERT_EQ(grid.cell(row, column), copy.cell(row, column));
      }
    }
  }
  // A stage without triangles: the triangle re-placement moves nothing.
  EditorGrid plain(10);
  FillSquares(plain, 10);
  StageGenerator& g = Generator(Record(334, 10, 2, 0, 100, 10, 0, 0, 0, 0, 0, 110), 2);
  EditorGrid copy = plain;
  g.ChangeBlock(plain, 4);
  for (int row = 1; row <= 10; ++row) {
    for (int column = 1; column <= 11; ++column) {
      ASSERT_EQ(plain.cell(row, column), copy.cell(row, column));
    }
  }
}
