#pragma once
// Base of the managers that drive a stand-in service from their frame (DelayedAnswerService):
// a manager leaves the frame walk while its service has nothing queued and no wait of the
// manager's own runs, and the service wakes it when an answer is queued.
#include <memory>
#include <utility>

#include "core/singleton.h"
#include "platform/engine/engine.h"

template <class T, class Service>
class RestingServiceMgr : public Singleton<T> {
 public:
  bool initialized() const { return static_cast<bool>(service_); }
  Service* service() { return service_.get(); }
  const Service* service() const { return service_.get(); }

 protected:
  // Takes `service` (one taken before is dropped with what it had queued) and stays in the frame
  // walk until a frame with nothing to do.
  void Drive(std::unique_ptr<Service> service) {
    service_ = std::move(service);
    service_->WhenAnswerQueued([this] { this->WakeUpdate(); });
    this->WakeUpdate();
  }
  // The frame's real time step, after the service's answers due by then are delivered.
  float DeliverAnswers() {
    const float delta = zv::Engine::current().time().unscaled_delta;
    if (service_) service_->Update(delta);
    return delta;
  }
  // For the end of a frame with no wait of the manager's own running: leaves the frame walk
  // while the service has nothing queued.
  void RestWhileIdle() {
    if (!service_ || service_->idle()) this->RestUpdate();
  }

  std::unique_ptr<Service> service_;
};
