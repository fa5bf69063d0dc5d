#include "platform/setup/EngineSetUp.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/DriveControls.h"

namespace engine {
namespace {

void SetIf(Engine& engine, FrameSlot slot, const char* name, std::optional<Subsystem>& subsystem) {
  if (subsystem) engine.SetSubsystem(slot, name, std::move(*subsystem));
}

}  // namespace

void SetUpEngine(Engine& engine, ProgramSubsystems program) {
  if (engine.HasSubsystem(FrameSlot::Physics, "physics")) {
    Debug::LogError("engine: set up a second time; the first set-up stays");
    return;
  }
  engine.SetSubsystem(FrameSlot::Network, "http", {.run = [] { Http().Poll(); }});
  SetIf(engine, FrameSlot::AdsSdk, "ads sdk", program.adsSdk);
  // The pointer and keys are fed between frames, so the frame's input is in place before the
  // Input slot; the input's own part is clearing the frame's edges once the frame is over.
  engine.SetSubsystem(FrameSlot::Input, "input", {.endOfFrame = [] { Input::EndFrame(); }});
  engine.SetSubsystem(FrameSlot::UiEvents, "ui", {.run = [] { Input::DispatchToUi(); }});
  engine.SetSubsystem(FrameSlot::Controls, "drive controls",
                      {.run = [&engine] { engine.Part<DriveControls>().Step(); }});
  PhysicsWorld::Create(engine);
  // The world is looked up at each call: it goes at the engine's shutdown, before its objects.
  const auto world = [&engine] { return PhysicsWorld::Existing(engine); };
  engine.SetSubsystem(FrameSlot::Physics, "physics",
                      {.run =
                           [world] {
                             if (PhysicsWorld* w = world()) w->FixedStep();
                           },
                       .shutdown = [&engine] { PhysicsWorld::Remove(engine); }});
  engine.SetSubsystem(FrameSlot::PhysicsEvents, "physics", {.run = [world] {
                        if (PhysicsWorld* w = world()) w->FinishFrame();
                      }});
  SetIf(engine, FrameSlot::StoreCommit, "store", program.storeCommit);
  SetIf(engine, FrameSlot::Draw, "renderer", program.draw);
}

}  // namespace engine
