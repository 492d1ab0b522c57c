#pragma once
// Base of the long-lived managers: `T::Instance()` makes, on first use, a node named after T
// with a T component, and makes a new one after that node has been destroyed. Whether the node
// survives scene loads is each manager's own choice (it calls node()->MarkPersistent() in Awake).
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/engine.h"

std::string TypeDisplayName(const std::type_info& type);

template <class T>
class Singleton : public zv::Component {
 public:
  static T* Instance() {
    if (!instance_) {
      zv::Node* node =
          zv::Engine::current().scenes().active().CreateRoot(TypeDisplayName(typeid(T)));
      // AddComponent runs Awake at once, so the manager is set up when the caller gets it.
      T* created = node->AddComponent<T>();
      instance_ = created;
    }
    return instance_.get();
  }
  // The current instance without creating one.
  static T* InstanceOrNull() { return instance_.get(); }

 private:
  static inline zv::Ref<T> instance_;
};
