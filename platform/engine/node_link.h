#pragma once
// A reference to another node that a template sets by path, relative to the node of the
// component holding it ("GameClear/btn/dailymission/notice"), so a screen's layout decides
// which node plays a part without the code naming the path.
#include <string>

namespace zv {

class FieldReader;
class Node;

struct NodeLink {
  std::string path;

  bool empty() const { return path.empty(); }
  // The node at `path` below `base`; null when unset or missing (a missing one is logged).
  Node* Resolve(const Node& base) const;
};

// Reads a link from a template field holding its path; false when absent or not a text.
bool ReadNodeLink(FieldReader& fields, const char* key, NodeLink& out);

}  // namespace zv
