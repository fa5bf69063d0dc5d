/*
 * Turns Bullet's contact manifolds into enter, stay and exit events, then delivers them to the
 * components on both objects. Overlaps and events hold handles rather than pointers, since
 * handlers run later and may destroy what an event names.
 */
#include "platform/physics/TriggerTracker.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {

using Kind = TriggerTracker::Kind;

void Deliver(GameObject& receiver, Kind kind, Collider& other) {
  std::vector<SlotHandle> targets;
  // Handles are copied first because a handler may add or remove components, which would upset a
  // loop over the live list.
  for (const auto& c : receiver.components()) targets.push_back(c->handle());
  for (SlotHandle h : targets) {
    Component* c = ResolveComponent(h);
    if (!c || !c->isActiveAndEnabled()) continue;
    if (kind == Kind::Enter)
      c->OnTriggerEnter(other);
    else if (kind == Kind::Stay)
      c->OnTriggerStay(other);
    else
      c->OnTriggerExit(other);
  }
}

}  // namespace

void TriggerTracker::CollectOverlaps(btCollisionDispatcher& dispatcher) {
  std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> now;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* a = static_cast<BodyRecord*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<BodyRecord*>(m->getBody1()->getUserPointer());
    if (!a || !b || a->isTrigger() == b->isTrigger()) continue;
    // Puts the trigger in a, so the key is (trigger id, other id) whichever way round Bullet
    // stored the pair.
    if (b->isTrigger()) std::swap(a, b);
    if (a->object == b->object || b->primary.IsNull()) continue;
    // A manifold can exist while the shapes are still apart; a contact distance of zero or less
    // means they touch.
    bool inside = false;
    for (int j = 0; j < m->getNumContacts() && !inside; ++j)
      inside = m->getContactPoint(j).getDistance() <= 0;
    if (inside) now[{a->id, b->id}] = {a->trigger, b->primary};
  }
  auto was = overlaps_.begin();
  auto is = now.begin();
  // Walks both sorted maps together. With (1,5) and (2,7) last step and (2,7) and (3,4) now, it
  // queues Exit for (1,5), Stay for (2,7) and Enter for (3,4).
  while (was != overlaps_.end() || is != now.end()) {
    if (is == now.end() || (was != overlaps_.end() && was->first < is->first)) {
      pending_.push_back({Kind::Exit, was->second.trigger, was->second.other});
      ++was;
    } else if (was == overlaps_.end() || is->first < was->first) {
      pending_.push_back({Kind::Enter, is->second.trigger, is->second.other});
      ++is;
    } else {
      pending_.push_back({Kind::Stay, is->second.trigger, is->second.other});
      ++was;
      ++is;
    }
  }
  overlaps_ = std::move(now);
}

void TriggerTracker::DispatchEvents() {
  auto events = std::move(pending_);
  pending_.clear();
  for (const Event& e : events) {
    auto* trigger = static_cast<Collider*>(ResolveComponent(e.trigger));
    auto* other = static_cast<Collider*>(ResolveComponent(e.other));
    if (!trigger || !other) continue;
    Deliver(trigger->gameObject(), e.kind, *other);
    // Resolved again because the first delivery's handlers may have destroyed either collider.
    trigger = static_cast<Collider*>(ResolveComponent(e.trigger));
    other = static_cast<Collider*>(ResolveComponent(e.other));
    if (trigger && other) Deliver(other->gameObject(), e.kind, *trigger);
  }
}

}  // namespace engine
