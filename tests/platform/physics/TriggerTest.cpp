/*
 * Checks when trigger colliders report enter, stay and exit, and in what order. A recorder
 * component on the zones, and on one body, appends a line with the step number to a shared
 * journal; tests run the engine and then count or compare those lines. The journal is static, so
 * the fixture empties it before a test begins. Gliders have no gravity and start at a given speed,
 * which lets the step at which they reach a zone be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Writes "<own object> enter|stay|exit <other object> @<step>" for every report it gets.
class TriggerRecorder : public Component {
 public:
  static void Describe(TypeBuilder<TriggerRecorder>&) {}
  bool destroyOtherOnEnter = false;
  bool deactivateSelfOnEnter = false;
  void OnTriggerEnter(Collider& other) override {
    // Written before the flags act, so the enter is on record even when the handler removes an
    // object.
    Write("enter", other);
    if (destroyOtherOnEnter) Destroy(&other.gameObject());
    if (deactivateSelfOnEnter) gameObject().SetActive(false);
  }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }

 private:
  void Write(const char* what, Collider& other) {
    Journal().push_back(gameObject().name + " " + what + " " + other.gameObject().name + " @" +
                        std::to_string(PhysicsWorld::Current().stepCount()));
  }
};

class TriggerTest : public PhysicsFixture {
 protected:
  TriggerTest() {
    // The base constructor has already set up the engine and the physics types; the recorder has
    // to be known before Zone adds one.
    RegisterType<TriggerRecorder>("TriggerRecorder");
    Journal().clear();
  }

  GameObject* Zone(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* zone = StaticBox(name, position, size);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zone->AddComponent<TriggerRecorder>();
    return zone;
  }

  // A weightless body of two boxes side by side gliding along +x at `speed`.
  GameObject* Glider(const std::string& name, Vector3 position, float speed) {
    GameObject* o = Body(name, position, {0.5f, 0.5f, 0.5f});
    o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    // The second box, in the order added, sits 0.6 to the side along z. Both boxes therefore cross
    // a zone's x faces on the same step, and must still count as one body.
    o->GetComponents<BoxCollider>()[1]->center = {0, 0, 0.6f};
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({speed, 0, 0});
    return o;
  }

  size_t Count(const std::string& line) const {
    size_t n = 0;
    // Counts lines that begin with the text, so leaving out "@<step>" matches a report on
    // whichever step it came. Object names in a test must not be prefixes of one another.
    for (const auto& l : Journal()) n += l.rfind(line, 0) == 0;
    return n;
  }
};

TEST_F(TriggerTest, ABodyOfTwoShapesCrossingAZoneGivesOneEnterOneStayPerStepInsideAndOneExit) {
  Zone("Zone", {5, 0, 0}, {2, 2, 2});
  Glider("Car", {0, 0, 0}, 6)->AddComponent<TriggerRecorder>();  // 0.1 m a step
  engine_.RunFor(2);
  // Inside while the half-metre box overlaps x 4..6: centre from 3.75 to 6.25.
  ASSERT_EQ(Count("Zone enter Car"), 1u);
  ASSERT_EQ(Count("Zone exit Car"), 1u);
  EXPECT_EQ(Count("Car enter Zone"), 1u);  // the body's own components hear it too
  size_t stays = Count("Zone stay Car");
  // The span of 2.5 m is 25 steps at 0.1 m. The first gives the enter and leaves about 24 stays;
  // the bounds allow for rounding at both faces.
  EXPECT_GE(stays, 23u);
  EXPECT_LE(stays, 26u);
  // The reports come in order, one per step: enter, stays on each following step, exit.
  std::vector<std::string> zone;
  for (const auto& l : Journal())
    if (l.rfind("Zone ", 0) == 0) zone.push_back(l);
  ASSERT_EQ(zone.size(), stays + 2);
  int enterStep = std::stoi(zone.front().substr(zone.front().find('@') + 1));
  // The first and last lines are the enter and the exit, so the stays are indices 1 to size - 2,
  // the i-th falling i steps after the enter.
  for (size_t i = 1; i + 1 < zone.size(); ++i)
    EXPECT_EQ(zone[i], "Zone stay Car @" + std::to_string(enterStep + int(i)));
  EXPECT_EQ(zone.back(), "Zone exit Car @" + std::to_string(enterStep + int(stays) + 1));
}

TEST_F(TriggerTest, TriggersIgnoreStaticCollidersAndPushNothing) {
  Ground();
  GameObject* zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});  // overlapping the ground
  GameObject* box = Body("Box", {0, 3, 0}, {1, 1, 1});
  engine_.RunFor(2);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);  // fell through the zone to the ground
  EXPECT_EQ(Count("Zone enter Ground"), 0u);
  EXPECT_EQ(Count("Zone enter Box"), 1u);
  EXPECT_EQ(Count("Zone exit Box"), 0u);
  // A resting body (even asleep) keeps staying.
  size_t stays = Count("Zone stay Box");
  engine_.RunFrames(10);
  EXPECT_EQ(Count("Zone stay Box"), stays + 10);
  (void)zone;
}

TEST_F(TriggerTest, EventsComeInTheOrderObjectsJoinedTheWorld) {
  // B is made before A, and Second before First, so sorting by name would give another order than
  // the one expected.
  Zone("B", {0, 0, 0}, {2, 2, 2});
  Zone("A", {0, 0, 0}, {2, 2, 2});
  GameObject* second = Glider("Second", {0, 0, 0}, 0);
  GameObject* first = Glider("First", {0, 0, 0}, 0);
  (void)second;
  (void)first;
  engine_.RunFrames(1);
  std::vector<std::string> zones;
  for (const auto& l : Journal())
    if (l[0] == 'A' || l[0] == 'B') zones.push_back(l);
  // Grouped by zone and then by body, both in creation order. Bodies that start inside a zone
  // enter it on the very first step.
  EXPECT_EQ(zones, (std::vector<std::string>{"B enter Second @1", "B enter First @1", "A enter Second @1",
                                             "A enter First @1"}));
}

TEST_F(TriggerTest, AHandlerMayDestroyTheOtherObjectOrDeactivateItsOwn) {
  GameObject* remover = Zone("Remover", {3, 0, 0}, {1, 2, 2});
  remover->GetComponent<TriggerRecorder>()->destroyOtherOnEnter = true;
  GameObject* checkpoint = Zone("Checkpoint", {3, 0, 5}, {1, 2, 2});
  checkpoint->GetComponent<TriggerRecorder>()->deactivateSelfOnEnter = true;
  // An ObjectRef tests false once its object is destroyed; a plain pointer could not be checked
  // afterwards.
  ObjectRef pickup = Glider("Pickup", {0, 0, 0}, 6);
  GameObject* car = Glider("Car", {0, 0, 5}, 6);
  engine_.RunFor(2);
  EXPECT_EQ(Count("Remover enter Pickup"), 1u);
  EXPECT_EQ(Count("Remover stay Pickup"), 0u);  // gone at the end of the frame
  EXPECT_FALSE(pickup);
  EXPECT_EQ(Count("Checkpoint enter Car"), 1u);
  EXPECT_EQ(Count("Checkpoint stay Car"), 0u);
  EXPECT_FALSE(checkpoint->activeSelf());
  // The car was not touched by the checkpoint's handler: 2 s at 6 m/s takes it to about 12.
  EXPECT_GT(car->transform().position().x, 10);
  // Reactivated with the car long gone, it reports nothing; put back on the car's path, an enter.
  checkpoint->SetActive(true);
  engine_.RunFrames(2);
  EXPECT_EQ(Count("Checkpoint enter Car"), 1u);
  // The zone is 1 m wide, so moved half a metre ahead its near face is at the car's centre and the
  // two overlap at once.
  checkpoint->transform().SetPosition(car->transform().position() + Vector3{0.5f, 0, 0});
  engine_.RunFrames(1);
  EXPECT_EQ(Count("Checkpoint enter Car"), 2u);
}

TEST_F(TriggerTest, AKinematicBodyHeldInAZoneKeepsStayingUntilItsObjectIsDeactivated) {
  Zone("Finish", {2, 0, 0}, {2, 2, 2});
  GameObject* car = Glider("Car", {0, 0, 0}, 6);
  // 15 steps of 0.1 m; the zone spans x from 1 to 3.
  engine_.RunFrames(15);  // x = 1.5: inside
  ASSERT_EQ(Count("Finish enter Car"), 1u);
  car->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Vector3 held = car->transform().position();
  size_t stays = Count("Finish stay Car");
  engine_.RunFrames(30);
  // Neither becoming kinematic nor standing still ends the overlap: there is one stay for each of
  // the 30 frames.
  EXPECT_EQ(Count("Finish stay Car"), stays + 30);
  EXPECT_TRUE(ApproximatelyEqual(car->transform().position(), held));
  car->SetActive(false);
  engine_.RunFrames(5);
  EXPECT_EQ(Count("Finish stay Car"), stays + 30);
  // Deactivating the car ends the stays and still gives the zone its exit, once, though the car
  // never moved out.
  EXPECT_EQ(Count("Finish exit Car"), 1u);
}

}  // namespace
}  // namespace engine::testing
