#pragma once
// Every resource loaded by folder and name, once, and kept for the whole run under the key
// "folder/name" — a missing one too, so it is never looked up again. A key holds the kind it
// was first loaded as; asking for another kind under the same key gives none.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"

// A scene-object template (resources/templates/<folder>/<name>.json).
class PrefabAsset {
 public:
  explicit PrefabAsset(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // A new copy under `parent` (a root of the active scene when null); null on failure.
  zv::Node* Instantiate(zv::Node* parent) const;

 private:
  std::string name_;
};

// The bytes of a data file: "<folder>/<name>.bytes", ".txt", or the name as given.
struct TextAsset {
  std::string bytes;
};

template <class T>
struct ResourceLoader;

template <>
struct ResourceLoader<PrefabAsset> {
  static std::shared_ptr<PrefabAsset> Load(const std::string& key);
};
template <>
struct ResourceLoader<TextAsset> {
  static std::shared_ptr<TextAsset> Load(const std::string& key);
};
template <>
struct ResourceLoader<zv::AudioClip> {
  static std::shared_ptr<zv::AudioClip> Load(const std::string& key);
};

class ResourceManager {
 public:
  template <class T>
  static T* Load(const std::string& filePath, const std::string& fileName) {
    const std::string key = filePath + "/" + fileName;
    auto& map = resources();
    auto it = map.find(key);
    if (it == map.end()) {
      Entry e{std::type_index(typeid(T)), ResourceLoader<T>::Load(key)};
      it = map.emplace(key, std::move(e)).first;
    }
    if (it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<T*>(it->second.value.get());
  }
  template <class T>
  static std::shared_ptr<T> LoadShared(const std::string& filePath, const std::string& fileName) {
    T* raw = Load<T>(filePath, fileName);
    if (raw == nullptr) return nullptr;
    return std::static_pointer_cast<T>(resources().at(filePath + "/" + fileName).value);
  }
  static bool IsCached(const std::string& key) { return resources().count(key) != 0; }
  // Forgets everything loaded, at the end of a run: sounds are freed only while SDL's audio
  // runs, so this comes before SDL_Quit.
  static void UnloadAll() { resources().clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> value;
  };
  static std::map<std::string, Entry>& resources();
};
