#include "platform/setup/EngineSetUp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"

namespace engine::testing {
namespace {

using SlotTable = std::vector<std::pair<FrameSlot, std::vector<std::string>>>;

// The frame as docs/architecture.md shows it: each slot in frame order, with what runs there.
const SlotTable kDocumentedFrame = {
    {FrameSlot::Network, {"http"}},
    {FrameSlot::AdsSdk, {"ads sdk"}},
    {FrameSlot::Input, {"input"}},
    {FrameSlot::UiEvents, {"ui"}},
    {FrameSlot::Controls, {"drive controls"}},
    {FrameSlot::Physics, {"physics"}},
    {FrameSlot::PhysicsEvents, {"physics"}},
    {FrameSlot::StoreCommit, {"store"}},
    {FrameSlot::Draw, {"renderer"}},
};

SlotTable FrameOf(const Engine& engine) {
  SlotTable frame;
  for (std::size_t i = 0; i < kFrameSlotCount; ++i) {
    const auto slot = static_cast<FrameSlot>(i);
    frame.emplace_back(slot, engine.SubsystemNames(slot));
  }
  return frame;
}

// The set-up gives every subsystem its documented slot, and the program's run in frame order:
// the ads SDK's clock before the store's commit, the store's before the drawing.
TEST(EngineSetUpTest, EverySubsystemJoinsItsDocumentedSlotAndRunsInFrameOrder) {
  std::vector<std::string> ran;
  const auto noting = [&ran](const char* what) { return Subsystem{.run = [&ran, what] { ran.push_back(what); }}; };
  Engine engine;
  SetUpEngine(engine, {.adsSdk = noting("ads sdk"), .storeCommit = noting("store"), .draw = noting("renderer")});
  EXPECT_EQ(FrameOf(engine), kDocumentedFrame);
  ASSERT_NE(PhysicsWorld::Existing(engine), nullptr) << "the set-up makes the physics world";

  engine.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"ads sdk", "store", "renderer"}));

  // A test's engine has no store, adverts or window; a second set-up changes nothing.
  Engine bare;
  SetUpEngine(bare);
  SetUpEngine(bare);
  SlotTable withoutProgram = kDocumentedFrame;
  for (auto& [slot, names] : withoutProgram)
    if (slot == FrameSlot::AdsSdk || slot == FrameSlot::StoreCommit || slot == FrameSlot::Draw) names.clear();
  EXPECT_EQ(FrameOf(bare), withoutProgram);
}

// Nothing joins the frame by itself: a collider on an engine that was never set up stops the
// program with the reason, where a world used to be made and stepped unseen.
TEST(EngineSetUpDeathTest, PhysicsOnAnEngineThatWasNotSetUpIsAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RegisterPhysicsTypes();
  EXPECT_DEATH(
      {
        Engine engine;
        engine.CreateScene("Test");
        GameObject::Create("Ground")->AddComponent<BoxCollider>();
      },
      "this engine has no physics world; make the engine with SetUpEngine");
  Engine engine;
  EXPECT_EQ(PhysicsWorld::Existing(engine), nullptr);
  for (std::size_t i = 0; i < kFrameSlotCount; ++i)
    EXPECT_TRUE(engine.SubsystemNames(static_cast<FrameSlot>(i)).empty()) << "a bare engine runs no subsystem";
}

}  // namespace
}  // namespace engine::testing
