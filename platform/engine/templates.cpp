/*
 * Turns JSON descriptions into node trees. Load fetches a description from the cache or from a
 * file, and Build walks it recursively: it makes the node or builds its inner template, applies
 * the node's own fields, then adds components and children. InstantiateJson wraps the whole walk
 * in one engine batch. Errors are logged and cost as little as possible: a bad component or child
 * is skipped while its siblings are still built.
 */
#include "platform/engine/templates.h"

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"

namespace zv {

namespace {
constexpr int kMaxNesting = 16;  // guards against a template that includes itself
}

// True for a file that is merely present; its text is not parsed here, so Instantiate can still
// return null.
bool Templates::Exists(std::string_view name) {
  if (cache_.count(name) != 0) return true;
  return Resources::IsSafeName(name) &&
         engine_.resources().Find("templates/" + std::string(name) + ".json").has_value();
}

void Templates::Define(const std::string& name, Json description) {
  // Replaces an earlier entry and hides a file of the same name, as the cache is asked first. A
  // pointer from an earlier Load of this name must not be used afterwards.
  cache_[name] = std::make_shared<Json>(std::move(description));
}

// The pointer belongs to the cache and survives the adding of other names. Failures are not
// cached, so the file is tried, and the error logged, again on the next call.
const Json* Templates::Load(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second.get();
  if (!Resources::IsSafeName(name)) {
    spdlog::error("template name \"{}\" is not allowed", name);
    return nullptr;
  }
  const std::string file = "templates/" + std::string(name) + ".json";
  std::string error;
  auto text = engine_.resources().ReadText(file, &error);
  if (!text) {
    spdlog::error("template \"{}\" {}", name, error.empty() ? "not found" : "unusable: " + error);
    return nullptr;
  }
  // The false turns exceptions off: broken text yields a discarded value, tested below.
  Json parsed = Json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    spdlog::error("template \"{}\" is not a JSON object", name);
    return nullptr;
  }
  auto stored = std::make_shared<Json>(std::move(parsed));
  cache_[std::string(name)] = stored;
  return stored.get();
}

Node* Templates::Instantiate(std::string_view name, Node* parent) {
  const Json* desc = Load(name);
  if (desc == nullptr) return nullptr;
  return InstantiateJson(*desc, parent, name);
}

Node* Templates::InstantiateJson(const Json& description, Node* parent, std::string_view context) {
  engine_.BeginBatch();
  // Becomes the first root that was really built; the others are built too, but the caller gets no
  // pointer to them.
  Node* first = nullptr;
  if (description.contains("roots") && description["roots"].is_array()) {
    for (const auto& root : description["roots"]) {
      Node* built = Build(root, parent, context, 0);
      if (first == nullptr) first = built;
    }
  } else {
    first = Build(description, parent, context, 0);
  }
  engine_.EndBatch();
  return first;
}

// For a node with an inner template this runs after that template's own pass, so keys given here
// win and absent ones keep what the template set.
void Templates::ApplyNodeFields(const Json& desc, Node& node, std::string_view context) {
  FieldReader f(desc, std::string(context) + "/" + node.name());
  std::string name;
  if (f.Read("name", name)) node.set_name(name);
  bool active = true;
  if (f.Read("active", active)) node.SetActive(active);
  f.Read("position", node.mutable_local_position());
  // A single number scales all three axes: 2 becomes {2, 2, 2}. Other forms go through the vector
  // read below.
  if (const Json* scale = desc.contains("scale") ? &desc["scale"] : nullptr;
      scale && scale->is_number()) {
    f.Raw("scale");
    const float s = scale->get<float>();
    node.set_local_scale({s, s, s});
  } else {
    f.Read("scale", node.mutable_local_scale());
  }
  f.Read("rotation", node.mutable_local_rotation());
  // A number is used as the index itself. A string is looked up, and an unknown name leaves the
  // layer as it was.
  if (const Json* layer = f.Raw("layer")) {
    if (layer->is_number_integer()) {
      node.layer = layer->get<int>();
    } else if (layer->is_string()) {
      const int index = engine_.layers().NameToLayer(layer->get<std::string>());
      if (index < 0)
        spdlog::error("{}: unknown layer \"{}\"", f.context(), layer->get<std::string>());
      else
        node.layer = index;
    }
  }
  f.Read("tag", node.tag);
  // Asked for without using the result, so that ReportUnused does not list keys which Build
  // handles.
  f.Raw("components");
  f.Raw("children");
  f.Raw("template");
  f.ReportUnused();
}

// The depth grows by one for a child as well as for an inner template, so 16 limits the two
// together. A template consisting of just a reference to itself fails at depth 17, and the null
// passes back up through each level before a node is made.
Node* Templates::Build(const Json& desc, Node* parent, std::string_view context, int depth) {
  if (!desc.is_object()) {
    spdlog::error("{}: a node must be a JSON object", context);
    return nullptr;
  }
  if (depth > kMaxNesting) {
    spdlog::error("{}: templates nest too deeply", context);
    return nullptr;
  }
  Node* node = nullptr;
  if (desc.contains("template") && desc["template"].is_string()) {
    const std::string inner = desc["template"].get<std::string>();
    const Json* inner_desc = Load(inner);
    if (inner_desc == nullptr) return nullptr;
    // The inner template is built in full, with its components and children. Those listed in this
    // description are then added to them and do not replace them.
    node = Build(*inner_desc, parent, inner, depth + 1);
    if (node == nullptr) return nullptr;
  } else {
    std::string name = desc.value("name", std::string("Node"));
    if (parent != nullptr) {
      node = parent->CreateChild(name);
    } else {
      node = engine_.scenes().active().CreateRoot(name);
    }
  }
  ApplyNodeFields(desc, *node, context);

  if (desc.contains("components")) {
    const Json& list = desc["components"];
    if (!list.is_array())
      spdlog::error("{}/{}: \"components\" must be a list", context, node->name());
    // Anything but a list counts as an empty one after the error, so the node and its children
    // still come out.
    for (const auto& entry : list.is_array() ? list : Json::array()) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        spdlog::error("{}/{}: a component needs a \"type\"", context, node->name());
        continue;
      }
      const std::string type = entry["type"].get<std::string>();
      Component* c = engine_.component_types().Create(type, *node);
      if (c == nullptr) {
        spdlog::error("{}/{}: unknown component type \"{}\"", context, node->name(), type);
        continue;
      }
      // Gives messages a place such as "Prefab/Panel/Title:Label".
      FieldReader fields(entry, std::string(context) + "/" + node->name() + ":" + type);
      c->Deserialize(fields);
      fields.ReportUnused();
    }
  }
  if (desc.contains("children") && desc["children"].is_array()) {
    for (const auto& child : desc["children"]) Build(child, node, context, depth + 1);
  }
  return node;
}

}  // namespace zv
