#pragma once
// Liveness for engine objects: a Ref<T> goes null as soon as its target is destroyed,
// so a handle kept across frames or scene changes never dangles.
#include <memory>

namespace zv {

class LiveObject {
 public:
  LiveObject() = default;
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
  virtual ~LiveObject() = default;

  // False once destruction has begun (the memory may still be valid for a moment).
  bool alive() const { return token_ != nullptr && *token_; }

 protected:
  void MarkDead() {
    if (token_) *token_ = false;
  }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<bool> token_ = std::make_shared<bool>(true);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target != nullptr && target->alive()) {
      target_ = target;
      const auto& token = static_cast<const LiveObject*>(target)->token_;
      token_ = token;
      flag_ = token.get();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The flag lives while the token has not expired, and engine objects live on one thread:
  // it is read in place, without a lock, whose count changes are atomic, on a path taken
  // many times a frame.
  T* get() const { return !token_.expired() && *flag_ ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    target_ = nullptr;
    token_.reset();
    flag_ = nullptr;
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<bool> token_;
  const bool* flag_ = nullptr;  // the token's value
};

}  // namespace zv
