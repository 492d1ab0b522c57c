/*
 * Supplies the loaders that ResourceManager::Load calls on the first request for a key. The engine
 * must exist by then: without one they return null, and that null stays cached until UnloadAll.
 */
#include "core/resource_manager.h"

#include "platform/engine/resources.h"
#include "platform/engine/templates.h"

// The map is created on first use, so it does not depend on the initialisation order of other
// files' statics.
std::map<std::string, ResourceManager::Entry>& ResourceManager::resources() {
  static std::map<std::string, Entry> map;
  return map;
}

zv::Node* PrefabAsset::Instantiate(zv::Node* parent) const {
  return zv::Engine::current().templates().Instantiate(name_, parent);
}

std::shared_ptr<PrefabAsset> ResourceLoader<PrefabAsset>::Load(const std::string& key) {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine == nullptr || !engine->templates().Exists(key)) return nullptr;
  return std::make_shared<PrefabAsset>(key);
}

std::shared_ptr<TextAsset> ResourceLoader<TextAsset>::Load(const std::string& key) {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine == nullptr) return nullptr;
  // The first readable name wins: "a/b.bytes" hides "a/b.txt".
  for (const char* ext : {".bytes", ".txt", ""}) {
    if (auto text = engine->resources().ReadText(key + ext)) {
      auto asset = std::make_shared<TextAsset>();
      asset->bytes = std::move(*text);
      return asset;
    }
  }
  return nullptr;
}

std::shared_ptr<zv::AudioClip> ResourceLoader<zv::AudioClip>::Load(const std::string& key) {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine == nullptr) return nullptr;
  return zv::AudioClip::Load(engine->resources(), key);
}
