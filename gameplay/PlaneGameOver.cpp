/*
 * Lets through only objects tagged "Player" and asks the level controller for game over; without a
 * controller nothing happens.
 */
#include "gameplay/PlaneGameOver.h"

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void PlaneGameOver::Describe(engine::TypeBuilder<PlaneGameOver>&) {}

void PlaneGameOver::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "Player") return;
  if (GameManager* controller = GameManager::instance.Get()) controller->GameOverFunc();
}
