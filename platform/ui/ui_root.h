#pragma once
// The root of a drawn tree (a panel in its own right): widgets below it draw in its order.
// Panels draw by their sorting order when the switch is on (above every panel without it),
// then by `depth`; widgets by their own depth, then in tree order.
// The outermost root defines the reference frame: its own transform does not move what it
// draws. A root nested inside another (a scroll list inside a screen) is placed by its node,
// and its clip region (centre + offset, size, in its local units) stays where the node puts it.
// `units_to_ui` maps the outermost root's local units to reference units (1 for UI trees;
// the play board uses world units and a larger factor).
#include "platform/engine/component.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_kinds.h"

namespace zv {

class UiRoot : public Component {
 public:
  static constexpr uint32_t kKind = kUiRootKind;
  using KindClass = UiRoot;
  UiRoot() { add_kind_bits(kKind); }
  int depth = 0;
  bool use_sorting_order = false;
  int sorting_order = 0;
  float units_to_ui = 1.0f;
  float alpha = 1.0f;  // multiplies every widget of the panel
  bool clip = false;   // clip children to the clip region
  Vec2 clip_center;
  Vec2 clip_size{720, 1280};
  Vec2 clip_offset;

  void Deserialize(FieldReader& f) override;

  UiRoot* parent_root() const;  // the nearest root above this one, or null
  const UiRoot& top_root() const;

  // World point → reference units.
  Vec2 ToReference(Vec3 world) const;
  // Reference units → world point at z 0 (where a pointer lands in this root's tree).
  Vec3 ToWorld(Vec2 reference) const;
  // Size factor from a node's local units to reference units.
  Vec2 ReferenceScaleOf(const Node& node) const;
  // The region drawn, in reference units, cut by every enclosing root's clip; false when no
  // root on the way clips.
  bool ClipRect(Rect& out) const;
  bool ClipContains(Vec2 reference_point) const;
  // The clip region's size in local units (the whole reference screen when not clipping).
  Vec2 view_size() const;
  // Centre of the visible region in this root's local units.
  Vec2 view_center() const { return clip_center + clip_offset; }
  float FinalAlpha() const;

  // Ordering key of panels: sorting-order panels last, then sorting order, then depth.
  bool DrawsBefore(const UiRoot& other) const;
};

}  // namespace zv
