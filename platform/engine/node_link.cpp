/*
 * Turns a node path held in a template field into a node, searching again through Node::Find at
 * each call rather than keeping the answer.
 */
#include "platform/engine/node_link.h"

#include <spdlog/spdlog.h>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

Node* NodeLink::Resolve(const Node& base) const {
  if (path.empty()) return nullptr;
  Node* found = base.Find(path);
  if (found == nullptr) spdlog::error("{}: no node \"{}\" for a link", base.name(), path);
  return found;
}

bool ReadNodeLink(FieldReader& fields, const char* key, NodeLink& out) {
  return fields.Read(key, out.path);
}

}  // namespace zv
