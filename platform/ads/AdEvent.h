#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ads {

using HandlerId = std::uint64_t;

// One event of an ad object. Handlers run in the order they were added. A handler removed while
// the event is being raised (by an earlier handler, or by destroying the ad) does not run; one
// added while it is being raised runs from the next raise on.
template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerId Add(Handler handler) {
    HandlerId id = ++lastId_;
    handlers_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }

  // False when no handler has that id (already removed, or never added).
  bool Remove(HandlerId id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }

  void Clear() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }

  void Raise(const Args&... args) {
    std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) {
      if (!Contains(entry.id)) continue;
      (*entry.handler)(args...);
    }
  }

 private:
  struct Entry {
    HandlerId id;
    std::shared_ptr<Handler> handler;
  };

  bool Contains(HandlerId id) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> handlers_;
  HandlerId lastId_ = 0;
};

}  // namespace engine::ads
