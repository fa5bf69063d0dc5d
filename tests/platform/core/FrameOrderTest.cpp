/*
 * Steps an Engine frame by frame and checks what runs, in which order and how often. Subsystem
 * callbacks, hooks and the FrameRecorder component report through Note, which appends to the
 * journal that the fixture sets up before each test and detaches after it. Most tests compare the
 * whole journal, so an extra call fails them as surely as a missing one. Tests that depend on
 * exact time give the engine a FixedStepClock, and the later ones count fixed steps against game
 * time. Each engine is local to its test and so is gone before TearDown detaches the journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"

namespace engine::testing {
namespace {

// Points at the running test's own vector and is null between tests, when Note drops what it is
// given.
std::vector<std::string>* gJournal = nullptr;
void Note(const std::string& what) {
  if (gJournal) gJournal->push_back(what);
}

// Records the component's own slots of the frame: Start, Update, FixedUpdate, a delayed
// call, a step sequence and its destroy.
class FrameRecorder : public Component {
 public:
  // Start passes this same string to Invoke, so the two have to change together.
  static void Describe(TypeBuilder<FrameRecorder>& t) { t.Op("Delayed", &FrameRecorder::Delayed); }
  void Delayed() { Note("delayed call"); }
  // Suspends once before its note, so the entry shows up one frame after the one in which Start
  // began the routine.
  Routine Sequence() {
    co_await NextFrame();
    Note("step sequence");
  }
  void Start() override {
    Note("Start");
    // Shorter than a frame of 1/60 s (about 0.0167 s), so the call falls due in the frame after
    // Start.
    Invoke("Delayed", 0.01f);
    StartRoutine(Sequence());
  }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

struct SlotName {
  FrameSlot slot;
  const char* name;
};
// Listed in the order the frame runs them. The first test walks the table backwards to register
// them, while its expected journal is written out by hand, so a slot added here needs its entries
// there too.
constexpr SlotName kSlots[] = {
    {FrameSlot::Network, "network"},   {FrameSlot::AdsSdk, "ads sdk"},
    {FrameSlot::Input, "input"},       {FrameSlot::UiEvents, "ui events"},
    {FrameSlot::Controls, "controls"},
    {FrameSlot::Physics, "physics"},   {FrameSlot::PhysicsEvents, "physics events"},
    {FrameSlot::StoreCommit, "store"},
    {FrameSlot::Draw, "draw"},
};

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterType<FrameRecorder>("FrameRecorder");
    gJournal = &journal;
  }
  void TearDown() override { gJournal = nullptr; }
  std::vector<std::string> journal;
};

TEST_F(FrameOrderTest, EverySlotRunsAtItsPointOfTheFrameWhoeverRegisteredFirst) {
  // A frame as long as the default fixed step gives exactly one FixedUpdate in each frame.
  Engine engine(std::make_unique<FixedStepClock>(1.0 / 60.0));
  // Registered back to front: the frame's order is the slots', not the registrations'.
  for (auto it = std::rbegin(kSlots); it != std::rend(kSlots); ++it) {
    // Both callbacks keep their own copy of the name, because they run in Step, long after this
    // loop variable has gone.
    std::string name = it->name;
    engine.SetSubsystem(it->slot, name,
                        {.run = [name] { Note(name); }, .endOfFrame = [name] { Note(name + " end"); }});
  }
  // Added before the frame start hook, so the hooks too are registered against the order they run
  // in.
  engine.AddHook(Engine::Phase::FrameEnd, [] { Note("frame end hook"); });
  engine.AddHook(Engine::Phase::FrameStart, [] { Note("frame start hook"); });
  GameObject* object = GameObject::Create("Recorder");
  object->AddComponent<FrameRecorder>();
  // This frame uses up Start. Clearing the journal afterwards leaves just the second frame to
  // compare.
  engine.Step();
  journal.clear();

  MainThread().Post([] { Note("posted work"); });
  // Queued before the frame but run after its updates, fixed steps and delayed calls, so the
  // recorder still gets a full frame before it is destroyed.
  engine.AtEndOfFrame([object] {
    Note("end-of-frame work");
    Destroy(object);
  });
  engine.Step();
  const std::vector<std::string> expected = {
      "posted work", "network", "ads sdk", "frame start hook", "input", "ui events",
      // Start ran in the first frame; this one updates, takes one fixed step and runs the
      // delayed call and the step sequence scheduled at Start.
      "Update", "controls", "FixedUpdate", "physics", "physics events", "delayed call", "step sequence",
      // The destroy asked for by end-of-frame work goes in the second flush, before the store commits.
      "end-of-frame work", "OnDestroy", "store", "draw", "frame end hook",
      // Every subsystem's end of frame, in slot order.
      "network end", "ads sdk end", "input end", "ui events end", "controls end", "physics end", "physics events end",
      "store end", "draw end"};
  EXPECT_EQ(journal, expected);
}

TEST_F(FrameOrderTest, StartRunsBeforeUpdateInTheFirstFrameAndFixedStepsFollowUpdate) {
  Engine engine(std::make_unique<FixedStepClock>(1.0 / 60.0));
  engine.SetSubsystem(FrameSlot::UiEvents, "ui", {.run = [] { Note("ui"); }});
  GameObject::Create("Recorder")->AddComponent<FrameRecorder>();
  engine.Step();
  // The delayed call and the step sequence are absent: Start has only just asked for them, and
  // both wait for the next frame.
  const std::vector<std::string> expected = {"ui", "Start", "Update", "FixedUpdate"};
  EXPECT_EQ(journal, expected);
}

// "engine sound" runs first although it was registered second. The third call reuses both slot and
// name, so the first "music" callback must never be heard. The name alone does not identify a
// subsystem: the same name in the Network slot is not found.
TEST_F(FrameOrderTest, SubsystemsOfOneSlotRunInNameOrderAndANameReplaces) {
  Engine engine;
  engine.SetSubsystem(FrameSlot::Draw, "music", {.run = [] { Note("music"); }});
  engine.SetSubsystem(FrameSlot::Draw, "engine sound", {.run = [] { Note("engine sound"); }});
  engine.SetSubsystem(FrameSlot::Draw, "music", {.run = [] { Note("music again"); }});
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"engine sound", "music again"}));
  EXPECT_TRUE(engine.HasSubsystem(FrameSlot::Draw, "music"));
  EXPECT_FALSE(engine.HasSubsystem(FrameSlot::Network, "music"));
  engine.RemoveSubsystem(FrameSlot::Draw, "music");
  journal.clear();
  engine.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"engine sound"}));
}

// The entry disappears while its own callback is still running, so the engine's walk over the slot
// must survive losing the current element. One note in three frames shows that the removal holds.
TEST_F(FrameOrderTest, ASubsystemMayRemoveItselfAsItRuns) {
  Engine engine;
  engine.SetSubsystem(FrameSlot::Network, "once", {.run = [&engine] {
                        Note("once");
                        engine.RemoveSubsystem(FrameSlot::Network, "once");
                      }});
  engine.RunFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"once"}));
}

TEST_F(FrameOrderTest, PauseAndShutdownReachTheSubsystems) {
  {
    // The inner scope ends the engine before the journal is compared, since the shutdown callback
    // runs when the engine is destroyed. No run callback is given: a subsystem may fill in only
    // the ones it needs.
    Engine engine;
    engine.SetSubsystem(FrameSlot::StoreCommit, "store",
                        {.pause = [](bool paused) { Note(paused ? "paused" : "resumed"); },
                         .shutdown = [] { Note("shutdown"); }});
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);  // no change, no call
    engine.SetApplicationPaused(false);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"paused", "resumed", "shutdown"}));
}

// Physics gets whole fixed steps of game time: the accumulator carries what is left over, a
// long frame takes at most kMaxFixedSteps, and drawing reads how far it is into the next step.
TEST_F(FrameOrderTest, FixedStepsFollowGameTimeThroughAnAccumulator) {
  struct Case {
    const char* what;
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
    double expectedInterpolation;
  };
  // The default step is 1/60 s. Three frames at 120 fps make 0.025 s: one step, with 1/120 s left
  // over, which is half a step and so 0.5. At half speed each frame adds 1/120 s, so four frames
  // give two steps. A quarter second would hold 15 steps; the cap cuts that, and an interpolation
  // of 0 shows the surplus is dropped rather than carried on.
  const Case cases[] = {
      {"one step a frame at 60 fps", 1.0 / 60.0, 1, 60, 60, 0},
      {"two steps a frame at 30 fps", 1.0 / 30.0, 1, 30, 60, 0},
      {"a step every other frame at 120 fps", 1.0 / 120.0, 1, 3, 1, 0.5},
      {"half speed", 1.0 / 60.0, 0.5f, 4, 2, 0},
      {"frozen", 1.0 / 60.0, 0, 10, 0, 0},
      {"a quarter-second frame is capped", 0.25, 1, 1, Engine::kMaxFixedSteps, 0},
  };
  for (const Case& c : cases) {
    Engine engine(std::make_unique<FixedStepClock>(c.frameSeconds));
    int steps = 0;
    float stepDelta = 0;
    // The Physics slot runs once for each fixed step, so counting its calls counts the steps, and
    // the delta read inside it is the step's own.
    engine.SetSubsystem(FrameSlot::Physics, "physics", {.run = [&] {
                          ++steps;
                          stepDelta = Time::deltaTime();
                        }});
    // Set once the case's engine exists and before its first frame, so every counted frame runs at
    // this scale.
    Time::SetTimeScale(c.timeScale);
    engine.RunFrames(c.frames);
    EXPECT_EQ(steps, c.expectedSteps) << c.what;
    EXPECT_NEAR(engine.interpolation(), c.expectedInterpolation, 1e-6) << c.what;
    // The frozen case takes no step, which leaves stepDelta unset by the callback and nothing to
    // compare.
    if (steps > 0) {
      EXPECT_FLOAT_EQ(stepDelta, static_cast<float>(Engine::kDefaultFixedStep)) << c.what;
    }
    // The frame's length is limited to 1/3 s and then scaled: half speed at 60 fps gives 1/120 s.
    // The longest case, 0.25 s, stays under that limit.
    EXPECT_FLOAT_EQ(Time::deltaTime(), static_cast<float>(std::min(c.frameSeconds, 1.0 / 3.0) * c.timeScale))
        << c.what << ": the frame's delta is back after the fixed steps";
  }
}

// Held game time (a full-screen advert over the game) stands still for everything that runs on
// it, fixed steps and delayed calls included, while frames and real time go on.
TEST_F(FrameOrderTest, HeldGameTimeStandsStillWhileFramesAndRealTimeGoOn) {
  Engine engine(std::make_unique<FixedStepClock>(1.0 / 60.0));
  GameObject::Create("Recorder")->AddComponent<FrameRecorder>();
  int steps = 0;
  engine.SetSubsystem(FrameSlot::Physics, "physics", {.run = [&] { ++steps; }});
  // Held from before the first frame, so Start runs and asks for its delayed call while game time
  // stands at 0.
  engine.HoldGameTime(true);
  engine.RunFrames(30);
  EXPECT_EQ(engine.time().gameTime, 0.0);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(steps, 0);
  // 30 frames of 1/60 s.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.5, 1e-9);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update"), 30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "delayed call"), 0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "holding leaves the time scale alone";

  engine.HoldGameTime(false);
  // One released frame adds 1/60 s, enough for one fixed step and for the 0.01 s delay. A single
  // step also shows that the held half second is not made up afterwards.
  engine.RunFrames(1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "delayed call"), 1);
}

TEST_F(FrameOrderTest, TheFixedStepCanBeChangedAndRefusesNonsense) {
  Engine engine(std::make_unique<FixedStepClock>(1.0 / 60.0));
  engine.SetFixedStep(1.0 / 30.0);
  // Zero and negative steps are ignored, and the 1/30 s set before them stays in force.
  engine.SetFixedStep(0);
  engine.SetFixedStep(-1);
  EXPECT_DOUBLE_EQ(engine.fixedStep(), 1.0 / 30.0);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.0f / 30.0f);
  int steps = 0;
  engine.SetSubsystem(FrameSlot::Physics, "physics", {.run = [&] { ++steps; }});
  // 60 frames of 1/60 s make one second, which holds 30 steps of 1/30 s.
  engine.RunFrames(60);
  EXPECT_EQ(steps, 30);
}

}  // namespace
}  // namespace engine::testing
