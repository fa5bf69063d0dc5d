/*
 * Filters trigger entries by the tag of the collider's own object and destroys the matches.
 */
#include "gameplay/DestroyObj.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void DestroyObj::Describe(engine::TypeBuilder<DestroyObj>&) {}

void DestroyObj::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag == "pickup") engine::Destroy(&other.gameObject());
}
