#include <string>

#include "GameSceneFixture.h"
#include "gameplay/Checkpoints.h"
#include "gameplay/DestroyObj.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/PlaneGameOver.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Vector3;

}  // namespace

// The real level scene with zones and bodies added in code: each body glides along +x without
// gravity through the zones placed on its way.
class TriggersTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    StoreChoice(std::nullopt, 1);  // as the level map leaves it: the run reads it as the level starts
    LoadGame();
    engine_->Step();
    adCalls_.Take();
  }

  template <class Zone>
  Zone* AddZone(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* zone = GameObject::Create(name, parent);
    zone->transform().SetPosition(position);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {1, 4, 4};
    box->isTrigger = true;
    return zone->AddComponent<Zone>();
  }

  // Makes `body` a weightless body gliding at `speed` m/s along +x (a box, unless it has a shape).
  GameObject* Glide(GameObject* body, const std::string& tag, Vector3 position, float speed) {
    body->tag = tag;
    body->transform().SetPosition(position);
    body->transform().SetRotation(engine::Quaternion::Identity());
    if (!body->GetComponent<engine::BoxCollider>())
      body->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    auto* rb = body->GetComponent<engine::Rigidbody>();
    if (!rb) rb = body->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({speed, 0, 0});
    return body;
  }
  GameObject* Vehicle(Vector3 position, float speed = 10) { return Glide(Car(1), "Player", position, speed); }

  // A chain of `count` checkpoints 5 m apart from x = 5, only the first active.
  GameObject* Chain(int count) {
    GameObject* chain = GameObject::Create("Chain");
    for (int i = 0; i < count; ++i) {
      auto* checkpoint =
          AddZone<Checkpoints>("Checkpoint" + std::to_string(i), {5.0f * (i + 1), 0, 0}, chain);
      checkpoint->cp = chain;
      checkpoint->gameObject().SetActive(i == 0);
    }
    return chain;
  }

  bool Shown(const std::string& panel) const { return Object("Canvas/" + panel)->activeSelf(); }
  size_t Completions() const { return adCalls_.Count("ShowInterstitials"); }
  size_t GameOvers() const { return adCalls_.Count("ShowRewardConditional"); }
};

TEST_F(TriggersTest, ASingleCheckpointCompletesTheLevelAtOnce) {
  GameObject* chain = Chain(1);
  Vehicle({0, 0, 0});
  engine_->RunFor(1);
  EXPECT_FALSE(chain->children()[0]->activeSelf());
  EXPECT_EQ(Controller()->cp_count, 0);
  EXPECT_EQ(Completions(), 1u);
  EXPECT_TRUE(Shown("LevelCompletePanel"));
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::RoboLevelCompleted), 2);
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Coins));  // the chain pays nothing
}

TEST_F(TriggersTest, ThreeCheckpointsOpenOneAfterAnotherAndTheLastCompletes) {
  GameObject* chain = Chain(3);
  GameObject* body =
      Glide(GameObject::Create("Crate"), "Untagged", {0, 0, 0}, 10);  // not the vehicle: counts alike
  auto active = [&] {
    std::string shown;
    for (GameObject* c : chain->children()) shown += c->activeSelf() ? '1' : '0';
    return shown;
  };
  EXPECT_EQ(active(), "100");
  engine_->RunFor(0.6);  // past x = 5
  EXPECT_EQ(active(), "010");
  EXPECT_EQ(Controller()->cp_count, 1);
  engine_->RunFor(0.5);  // past x = 10
  EXPECT_EQ(active(), "001");
  EXPECT_EQ(Controller()->cp_count, 2);
  EXPECT_EQ(Completions(), 0u);
  engine_->RunFor(0.5);  // past x = 15
  EXPECT_EQ(active(), "000");
  EXPECT_EQ(Controller()->cp_count, 2);
  EXPECT_EQ(Completions(), 1u);
  EXPECT_GT(body->transform().position().x, 15);
}

TEST_F(TriggersTest, TheFinishZoneStopsTheVehiclePaysOnceAndCompletesOnce) {
  store_.Store().SetInt(PrefsKeys::Coins, 1000);
  AddZone<FinishLevel>("Finish", {5, 0, 0});
  GameObject* vehicle = Vehicle({0, 0, 0});
  engine_->RunFor(0.5);
  // Held inside the zone, staying there on every physics step until the payment.
  auto* body = vehicle->GetComponent<engine::Rigidbody>();
  EXPECT_TRUE(body->isKinematic);
  const float heldAt = vehicle->transform().position().x;
  EXPECT_GT(heldAt, 2);  // the 4 m long vehicle reaches the zone at x 2.5..5.5
  EXPECT_LT(heldAt, 6);
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Coins), 1000);

  engine_->RunFor(3);
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Coins), 1350);
  EXPECT_EQ(Completions(), 1u);
  EXPECT_TRUE(Shown("LevelCompletePanel"));
  EXPECT_FALSE(vehicle->activeSelf());
  EXPECT_NEAR(vehicle->transform().position().x, heldAt, 1e-3);
}

TEST_F(TriggersTest, TheFinishPaymentStopsAtTheLargestBalanceInsteadOfWrapping) {
  store_.Store().SetInt(PrefsKeys::Coins, 2'147'483'600);
  AddZone<FinishLevel>("Finish", {5, 0, 0});
  Vehicle({0, 0, 0});
  engine_->RunFor(3);
  ASSERT_EQ(Completions(), 1u);
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Coins), 2'147'483'647);
}

TEST_F(TriggersTest, TheFinishPaysOnceEvenWhenTheVehicleStaysOnAfterThePayment) {
  AddZone<FinishLevel>("Finish", {5, 0, 0});
  GameObject* vehicle = Vehicle({0, 0, 0});
  engine_->RunFor(2);
  ASSERT_EQ(store_.Store().GetInt(PrefsKeys::Coins), 350);
  vehicle->SetActive(true);  // back in the zone, as a resumed or revived vehicle would be
  engine_->RunFor(3);
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Coins), 350);
  EXPECT_EQ(Completions(), 1u);
}

TEST_F(TriggersTest, OnlyThePlayersVehicleIsStoppedAndPaidAtTheFinish) {
  AddZone<FinishLevel>("Finish", {5, 0, 0});
  GameObject* crate = Glide(GameObject::Create("Crate"), "pickup", {0, 0, 0}, 10);
  engine_->RunFor(2);
  EXPECT_FALSE(crate->GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_GT(crate->transform().position().x, 15);
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Coins));
  EXPECT_EQ(Completions(), 0u);
}

TEST_F(TriggersTest, FailureZonesEndTheLevelForTheVehicleOnly) {
  AddZone<PlaneGameOver>("Fall", {5, 0, 0});
  GameObject* pickup = Glide(GameObject::Create("Pickup"), "pickup", {0, 0, 10}, 10);
  AddZone<PlaneGameOver>("Fall2", {5, 0, 10});
  engine_->RunFor(1);
  EXPECT_EQ(GameOvers(), 0u);  // a pickup falling does not end the level
  EXPECT_TRUE(pickup->activeSelf());

  Vehicle({0, 0, 0});
  engine_->RunFor(1);
  EXPECT_EQ(GameOvers(), 1u);
  EXPECT_TRUE(Shown("GameOverPanel"));
  EXPECT_FALSE(Car(1)->activeSelf());
}

TEST_F(TriggersTest, RemovalZonesDestroyPickupsOnly) {
  AddZone<DestroyObj>("Remove", {5, 0, 0});
  AddZone<DestroyObj>("Remove2", {5, 0, 10});
  GameObject* pickupRoot = GameObject::Create("PickupRoot");
  GameObject* pickup = Glide(GameObject::Create("Pickup", pickupRoot), "pickup", {0, 0, 10}, 10);
  engine::ObjectRef pickupRef(pickup);
  GameObject* vehicle = Vehicle({0, 0, 0});
  engine_->RunFor(1);
  EXPECT_FALSE(pickupRef);                   // the object with the collider went
  EXPECT_NE(Object("PickupRoot"), nullptr);  // not its root
  EXPECT_TRUE(vehicle->activeSelf());        // the vehicle passes through
  EXPECT_GT(vehicle->transform().position().x, 8);
  EXPECT_EQ(GameOvers(), 0u);
}
