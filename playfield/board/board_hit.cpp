/*
 * Turns a raw cast hit into the board object behind it and decides when two hits are the same. The
 * tag, unit, position and name lookups all go through HitNode, so a hit without a collider,
 * component or node ends in null, empty or zero for the caller to test.
 */
#include "playfield/board/board_hit.h"

#include <cmath>

#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"

namespace {
// HitName returns a reference, so its empty answer must be an object that outlives the call.
const std::string kNoName;
}

std::vector<zv::Node*> ChildrenOf(const zv::Node* container) {
  std::vector<zv::Node*> out;
  if (container == nullptr) return out;
  out.reserve(container->child_count());
  for (const auto& c : container->children()) out.push_back(c.get());
  return out;
}

zv::Node* HitNode(const zv::CastHit& hit) {
  if (hit.collider == nullptr) return nullptr;
  zv::Collider2D* component = zv::Collider2D::Of(hit.collider);
  return component != nullptr ? component->node() : nullptr;
}

std::string_view HitTag(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? std::string_view(node->tag) : std::string_view();
}

Brick* HitBrick(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? node->GetComponent<Brick>() : nullptr;
}

Item* HitItem(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? node->GetComponent<Item>() : nullptr;
}

zv::Vec3 HitPosition(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? node->position() : zv::Vec3{};
}

const std::string& HitName(const zv::CastHit& hit) {
  const zv::Node* node = HitNode(hit);
  return node != nullptr ? node->name() : kNoName;
}

bool IsContactHit(const zv::CastHit& contact, const std::string& name, zv::Vec3 position,
                  const zv::CastHit& candidate, float same_place_sq) {
  if (contact.distance != candidate.distance) return false;
  const zv::Node* node = HitNode(candidate);
  if (node == nullptr || node->name() != name) return false;
  // The limit is a squared distance: the default 1e-10 means the two places must be less than
  // 0.00001 apart.
  return SqLength3(node->position() - position) < same_place_sq;
}

bool SameCastHit(const zv::CastHit& a, const zv::CastHit& b) {
  return a.collider == b.collider && a.centroid == b.centroid && a.point == b.point &&
         a.normal == b.normal && a.distance == b.distance && a.fraction == b.fraction;
}

zv::Vec3 NormalizeOrZero(zv::Vec3 v) {
  const float len = std::sqrt(SqLength3(v));
  // A tiny length would blow up rounding noise into a direction. FlyableDirection relies on
  // getting an exact zero here to move on to its next choice. For example (3, 4, 0) has length 5
  // and gives (0.6, 0.8, 0).
  if (len > 1e-5f) return {v.x / len, v.y / len, v.z / len};
  return {};
}
