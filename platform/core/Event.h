#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace engine {

using ListenerId = std::uint64_t;

// One call bound in scene data: an operation of a component (or of the object
// itself, for "SetActive"), with a fixed argument or the event's own argument.
struct PersistentCall {
  std::string description;  // "Panel/Button.Image.SetEnabled", for messages
  ObjectRef object;
  SlotHandle component;                      // null: the call goes to the object
  const OperationInfo* operation = nullptr;  // for component calls
  std::string objectOperation;               // for object calls
  OpArg arg;
  bool passEventArg = false;  // the operation takes the value the event is raised with

  void Call(const OpArg& eventArg) const;
};

OpArg ToOpArg(bool v);

// An editor-wired event: the calls bound in scene data, raised in their order,
// then the handlers that code attached, in the order they were attached.
// Handlers may attach or detach others while the event is raised; changes
// apply from the next raise.
template <class... Args>
class BasicEvent {
  static_assert(sizeof...(Args) <= 1, "events carry at most one argument");

 public:
  using Handler = std::function<void(Args...)>;

  void Invoke(Args... args) const {
    OpArg eventArg;
    if constexpr (sizeof...(Args) == 1) eventArg = ToOpArg(args...);
    auto calls = persistent_;
    for (const auto& call : calls) call.Call(eventArg);
    auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler(args...);
  }

  ListenerId AddListener(Handler handler) {
    handlers_.emplace_back(++nextId_, std::move(handler));
    return nextId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  // Detaches every handler attached by code; the scene's bound calls stay.
  void RemoveAllListeners() { handlers_.clear(); }

  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  size_t GetPersistentEventCount() const { return persistent_.size(); }
  size_t ListenerCount() const { return handlers_.size(); }

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<ListenerId, Handler>> handlers_;
  ListenerId nextId_ = 0;
};

using Event = BasicEvent<>;
using BoolEvent = BasicEvent<bool>;

// Reads the bound calls of an event:
//   [{"target": "Canvas/Menu", "component": "MenuManager", "call": "Play", "arg": 2},
//    {"target": "Canvas/Shop", "call": "SetActive", "arg": true}]
void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& out, FieldContext& ctx,
                         bool eventHasBoolArg);

template <class... Args>
struct FieldCodec<BasicEvent<Args...>> {
  static void Read(const nlohmann::json& v, BasicEvent<Args...>& out, FieldContext& ctx) {
    auto calls = std::make_shared<std::vector<PersistentCall>>();
    // Calls are complete once references resolve; they are appended in order then.
    ReadPersistentCalls(v, *calls, ctx, sizeof...(Args) == 1);
    ctx.Defer([calls, &out] {
      for (auto& c : *calls) out.AddPersistentCall(std::move(c));
    });
  }
};

}  // namespace engine
