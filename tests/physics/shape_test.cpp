/*
 * Builds shapes from outlines, sizes and radii, places some of them in the world and checks the
 * geometry that comes out. Shape::Polygon reports a bad outline through an empty optional and an
 * error text, while boxes, triangles and circles of bad size come back as kEmpty shapes.
 * PlaceShape then applies scale, rotation in degrees and position, in that order, to give a
 * WorldShape.
 */
#include "platform/physics/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/physics/world_shape.h"

namespace zv {
namespace {

TEST(ShapeTest, PolygonRejectsBadOutlinesWithAReason) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Vec2> points;
  };
  // The nine-point outline is convex and counter-clockwise, so only its vertex count can get it
  // refused. The star turns the same way at each corner, which a corner-by-corner convexity test
  // would accept; its edges go round twice and cross.
  const std::vector<Case> cases = {
      {"two points", {{0, 0}, {1, 0}}},
      {"nine points",
       {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 3}, {0, 3}, {-1, 2}, {-1, 1}, {-.5f, .2f}}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
      {"repeated vertex", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}},
      {"concave", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}},
      {"not finite", {{0, 0}, {1, nan}, {0, 1}}},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}}},
      {"star",
       {{0, 1}, {0.588f, -0.809f}, {-0.951f, 0.309f}, {0.951f, 0.309f}, {-0.588f, -0.809f}}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Shape::Polygon(c.points, {}, &error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ShapeTest, PolygonAcceptsEitherWindingAndStoresCounterClockwise) {
  const std::vector<Vec2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  auto shape = Shape::Polygon(clockwise, {10, 20});
  ASSERT_TRUE(shape.has_value());
  ASSERT_EQ(shape->vertex_count(), 4);
  const auto v = shape->vertices();
  float area2 = 0;
  // The summed cross products are twice the signed area: +2 for this unit square stored
  // counter-clockwise, -2 in the order given.
  for (int i = 0; i < 4; ++i) area2 += Cross(v[i], v[(i + 1) % 4]);
  EXPECT_GT(area2, 0.0f);
  EXPECT_EQ(v[0], Vec2(11, 20));  // offset applied; reversed order
}

TEST(ShapeTest, TrianglesDropTheNamedCorner) {
  const Vec2 size{2, 2};
  struct Case {
    Shape shape;
    Vec2 missing;
  };
  const Case cases[] = {
      {Shape::TriangleRB(size), {-1, -1}},
      {Shape::TriangleLB(size), {-1, 1}},
      {Shape::TriangleLT(size), {1, 1}},
      {Shape::TriangleRT(size), {1, -1}},
  };
  const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.shape.vertex_count(), 3);
    for (Vec2 corner : corners) {
      bool present = false;
      for (Vec2 v : c.shape.vertices()) present |= v == corner;
      EXPECT_EQ(present, !(corner == c.missing)) << corner.x << "," << corner.y;
    }
    const auto v = c.shape.vertices();
    EXPECT_GT(Cross(v[1] - v[0], v[2] - v[1]), 0.0f);
  }
}

TEST(ShapeTest, BadDimensionsGiveEmptyShapes) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(Shape::Box({0, 1}).type(), Shape::Type::kEmpty);
  EXPECT_EQ(Shape::Box({-1, 1}).type(), Shape::Type::kEmpty);
  EXPECT_EQ(Shape::Box({inf, 1}).type(), Shape::Type::kEmpty);
  EXPECT_EQ(Shape::TriangleLT({1, 0}).type(), Shape::Type::kEmpty);
  EXPECT_EQ(Shape::Circle(-1).type(), Shape::Type::kEmpty);
  // A radius of 0 still makes a circle, while a box or triangle with a zero side is empty.
  EXPECT_EQ(Shape::Circle(0).type(), Shape::Type::kCircle);
}

TEST(PlaceShapeTest, ScaleRotationOffsetAndMirroring) {
  // Box 2x1 offset (1, 0), scaled (2, 3), turned 90 degrees, moved to (5, 5).
  WorldShape w = PlaceShape(Shape::Box({2, 1}, {1, 0}), {{5, 5}, 90.0f, {2, 3}});
  ASSERT_EQ(w.type, Shape::Type::kPolygon);
  EXPECT_EQ(w.bounds.min, Vec2(3.5f, 5.0f));
  EXPECT_EQ(w.bounds.max, Vec2(6.5f, 9.0f));

  // A mirroring scale keeps outward normals outward.
  WorldShape m = PlaceShape(Shape::Box({2, 2}), {{0, 0}, 0.0f, {-1, 1}});
  ASSERT_EQ(m.type, Shape::Type::kPolygon);
  for (int i = 0; i < m.count; ++i) {
    // The box is centred on the origin, so an edge's midpoint itself points outward and can be
    // compared with the normal.
    const Vec2 mid = (m.vertices[i] + m.vertices[(i + 1) % m.count]) * 0.5f;
    EXPECT_GT(Dot(mid, m.normals[i]), 0.0f);
  }

  // Scale 0 flattens the polygon away; a circle takes the larger scale.
  EXPECT_EQ(PlaceShape(Shape::Box({1, 1}), {{0, 0}, 0.0f, {0, 1}}).type, Shape::Type::kEmpty);
  // The radius is 1 * max(2, |-3|) = 3; the centre (1, 0) scales to (2, 0) and the half turn takes
  // it to (-2, 0).
  WorldShape c = PlaceShape(Shape::Circle(1, {1, 0}), {{0, 0}, 180.0f, {2, -3}});
  EXPECT_EQ(c.radius, 3.0f);
  EXPECT_EQ(c.center, Vec2(-2, 0));
}

}  // namespace
}  // namespace zv
