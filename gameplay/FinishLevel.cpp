/*
 * Stops the player's vehicle in the zone, then pays the coins and reports completion through a
 * delayed call.
 */
#include "gameplay/FinishLevel.h"

#include "gameplay/GameManager.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void FinishLevel::Describe(engine::TypeBuilder<FinishLevel>& t) { t.Op("DropFunc", &FinishLevel::DropFunc); }

void FinishLevel::OnTriggerStay(engine::Collider& other) {
  engine::GameObject& vehicle = other.gameObject();
  if (vehicle.tag != "Player") return;
  if (auto* body = vehicle.GetComponent<engine::Rigidbody>()) {
    body->SetIsKinematic(true);
  } else {
    engine::Debug::LogWarning("FinishLevel: " + vehicle.Path() +
                              " is tagged Player but has no Rigidbody to stop");
  }
  // The flag is not cleared in this class, so stay events during the wait cannot pay twice; the
  // body is still held on each one.
  if (dropScheduled_) return;
  dropScheduled_ = true;
  Invoke("DropFunc", kPayAfterSeconds);
}

void FinishLevel::DropFunc() {
  // Payment comes first and does not need a controller.
  Prefs::AddInt(PrefsKeys::Coins, kPayment);
  if (GameManager* controller = GameManager::instance.Get()) controller->LevelComplete();
}
