/*
 * Recycles a few row nodes over a long list by moving them in whole list lengths. Start places the
 * rows from entry 0, and each LateUpdate then shifts those that are too far from the centre of the
 * enclosing panel's view. No table links rows to entries: a row's local position decides its
 * entry, so PositionOf and IndexAt must stay inverses of each other.
 */
#include "platform/ui/wrap_list.h"

#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_root.h"

namespace zv {

void WrapList::Deserialize(FieldReader& f) {
  f.Read("item_size", item_size);
  f.Read("horizontal", horizontal);
  f.Read("count", count);
}

void WrapList::Start() {
  SortAndReposition();
  WrapContent();
}

void WrapList::LateUpdate() {
  WrapContent();
}

std::vector<Node*> WrapList::rows() const {
  std::vector<Node*> out;
  for (const auto& child : node()->children()) {
    if (!child->is_destroying()) out.push_back(child.get());
  }
  return out;
}

Vec3 WrapList::PositionOf(int index) const {
  const float d = static_cast<float>(index) * item_size;
  return horizontal ? Vec3{d, 0.0f, 0.0f} : Vec3{0.0f, -d, 0.0f};
}

int WrapList::IndexAt(Vec3 p) const {
  // Guards the division; with no item size every position counts as entry 0.
  if (item_size == 0.0f) return 0;
  return horizontal ? static_cast<int>(std::lround(p.x / item_size))
                    : static_cast<int>(std::lround(-p.y / item_size));
}

bool WrapList::VirtualBounds(Vec2& min, Vec2& max) const {
  if (count <= 0) return false;
  const float half = item_size / 2;
  // Centre of the last entry: 10 entries of 100 put it at 900, and half an item more reaches the
  // edge at 950.
  const float far = (static_cast<float>(count) - 1.0f) * item_size;
  if (horizontal) {
    min = {-half, -half};
    max = {far + half, half};
  } else {
    min = {-half, -far - half};
    max = {half, half};
  }
  return true;
}

ScrollView* WrapList::scroll_view() const {
  return node()->GetComponentInParent<ScrollView>();
}

void WrapList::UpdateItem(Node* row, int row_position, int index) {
  for (const auto& c : row->components()) {
    if (auto* r = dynamic_cast<ListRow*>(c.get()); r != nullptr && r->alive()) r->UpdateData(index);
  }
  // Iterates over a copy, so a handler may add or remove handlers without breaking the loop.
  auto handlers = on_update_item;
  for (auto& h : handlers) h(row, row_position, index);
}

void WrapList::SortAndReposition() {
  const auto list = rows();
  for (size_t i = 0; i < list.size(); ++i) {
    const int index = static_cast<int>(i);
    list[i]->set_local_position(PositionOf(index));
    // Surplus rows are switched off: with 5 rows and 3 entries, rows 3 and 4 go inactive.
    const bool used = count <= 0 || index < count;
    list[i]->SetActive(used);
    if (used) UpdateItem(list[i], index, index);
  }
}

bool WrapList::WrapContent() {
  const auto list = rows();
  // The span divides below, so an empty list or a size of zero or less must stop here.
  if (list.empty() || item_size <= 0.0f) return true;
  // The view's centre in this node's units.
  Vec3 center;
  const UiRoot* panel =
      node()->parent() != nullptr ? node()->parent()->GetComponentInParent<UiRoot>() : nullptr;
  if (panel != nullptr) {
    const Vec2 c = panel->view_center();
    center = node()->InverseTransformPoint(panel->node()->TransformPoint(Vec3(c)));
  }
  const float span = item_size * static_cast<float>(list.size());
  bool all_within = true;
  for (size_t i = 0; i < list.size(); ++i) {
    Node* row = list[i];
    // Rows switched off for lack of entries stay where they are and do not affect the result.
    if (!row->active_self() && count > 0 && static_cast<int>(i) >= count) continue;
    Vec3 p = row->local_position();
    float& axis = horizontal ? p.x : p.y;
    const float c = horizontal ? center.x : center.y;
    const float distance = axis - c;
    // With 5 rows of 100 the span is 500. If the centre is at y -300, the row at 0 is 300 away,
    // over the limit of 250, so it moves by one span to -500 and becomes entry 5.
    if (std::fabs(distance) <= span / 2) continue;
    // Jump whole list lengths so the row lands inside the view's window.
    axis -= std::round(distance / span) * span;
    if (axis - c > span / 2) axis -= span;
    if (axis - c < -span / 2) axis += span;
    const int index = IndexAt(p);
    // Past either end of the list the row keeps its old place and content, because only the copy p
    // was changed.
    if (count > 0 && (index < 0 || index >= count)) {
      all_within = false;
      continue;
    }
    row->set_local_position(p);
    UpdateItem(row, static_cast<int>(i), index);
  }
  return all_within;
}

}  // namespace zv
