/*
 * Drives coroutines on a fixed clock of 0.1 s per frame and checks when they resume and when they
 * are stopped. A test creates a component, hands one of its coroutines to StartRoutine, advances
 * the engine by frames and reads the strings or flags left behind. Stopping is also seen from
 * outside, through a static count of live coroutine frames and the engine's count of routines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"

namespace engine::testing {
namespace {

class Stepper : public Component {
 public:
  std::vector<std::string> steps;
  // Static, so it can be read after the component is gone; it also carries over from one test to
  // the next.
  static inline int framesAlive = 0;

  Routine Sequence() {
    struct Alive {  // counts live coroutine frames: a stopped routine must free its locals
      Alive() { ++framesAlive; }
      ~Alive() { --framesAlive; }
    } alive;
    steps.push_back("begin@" + std::to_string(Time::time()));
    co_await Wait(0.5);
    steps.push_back("middle@" + std::to_string(Time::time()));
    co_await Wait(0.5);
    steps.push_back("end@" + std::to_string(Time::time()));
  }
  Routine Frames() {
    // The first pass runs inside StartRoutine, which gives frame0; frames 1 and 2 give the other
    // two strings and frame 3 just ends the loop.
    for (int i = 0; i < 3; ++i) {
      steps.push_back("frame" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }
  Routine DeactivateSelf() {
    co_await Wait(0.1);
    // The coroutine is running here, so its frame must survive until the next suspension;
    // destroying it at this point would be undefined behaviour.
    gameObject().SetActive(false);
    steps.push_back("after-deactivate");  // the current step finishes
    co_await Wait(0.1);
    steps.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : engine(std::make_unique<FixedStepClock>(0.1)) {}
  Stepper* Make() { return GameObject::Create("s")->AddComponent<Stepper>(); }
  Engine engine;
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenOnGameTime) {
  Stepper* s = Make();
  s->StartRoutine(s->Sequence());
  EXPECT_EQ(s->steps, std::vector<std::string>{"begin@0.000000"});
  // Ten frames reach 1.0 s: the first wait ends in frame 5, the second in frame 10.
  engine.RunFrames(10);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin@0.000000", "middle@0.500000", "end@1.000000"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
  EXPECT_EQ(Stepper::framesAlive, 0);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Stepper* s = Make();
  s->StartRoutine(s->Frames());
  engine.RunFrames(3);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
}

TEST_F(RoutineTest, StopsForGoodWhenItsObjectIsDeactivated) {
  Stepper* s = Make();
  s->StartRoutine(s->Sequence());
  engine.RunFrames(6);  // past the middle step
  s->gameObject().SetActive(false);
  EXPECT_EQ(Stepper::framesAlive, 0);
  s->gameObject().SetActive(true);  // reactivating does not bring it back
  // This runs from 0.6 to 1.6 s, past the 1.0 at which a surviving routine would add a third step.
  engine.RunFrames(10);
  EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(RoutineTest, StopsWhenItsOwnStepDeactivatesTheObject) {
  Stepper* s = Make();
  s->StartRoutine(s->DeactivateSelf());
  engine.RunFrames(5);
  EXPECT_EQ(s->steps, std::vector<std::string>{"after-deactivate"});
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDestroyed) {
  Stepper* s = Make();
  s->StartRoutine(s->Sequence());
  Destroy(&s->gameObject());
  // The checks below read the static counter and the engine, not s, which may no longer exist.
  engine.RunFrames(10);
  EXPECT_EQ(Stepper::framesAlive, 0);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTheWait) {
  Stepper* s = Make();
  s->StartRoutine(s->Sequence());
  Time::SetTimeScale(0);
  // At scale 1 these 20 frames would be 2.0 s and finish both waits.
  engine.RunFrames(20);
  EXPECT_EQ(s->steps.size(), 1u);
  Time::SetTimeScale(1);
  engine.RunFrames(5);
  EXPECT_EQ(s->steps.size(), 2u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  Stepper* s = Make();
  s->gameObject().SetActive(false);
  LogCapture log;
  // The coroutine object already exists when StartRoutine refuses it with 0, so the test also
  // checks that no locals of it stay alive.
  EXPECT_EQ(s->StartRoutine(s->Sequence()), 0u);
  EXPECT_TRUE(log.Contains("cannot start on the inactive object s"));
  EXPECT_EQ(Stepper::framesAlive, 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Starts a routine from Start that waits one frame.
class StartsInStart : public Component {
 public:
  std::vector<std::uint64_t> resumedAt;
  void Start() override { StartRoutine(Body()); }
  Routine Body() {
    co_await NextFrame();
    resumedAt.push_back(Time::frameCount());
  }
};

TEST_F(RoutineTest, NextFrameFromStartMeansTheNextFrame) {
  auto* c = GameObject::Create("s")->AddComponent<StartsInStart>();
  // A wait begun in Start must not be served later in the same frame, so the list has to be empty
  // after this step.
  engine.Step();  // frame 1: Start, the routine suspends
  EXPECT_TRUE(c->resumedAt.empty());
  engine.Step();
  EXPECT_EQ(c->resumedAt, std::vector<std::uint64_t>{2});
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A condition that owns something (here a weak_ptr) outlives the wait it is handed to.
class WaitsOnCondition : public Component {
 public:
  std::shared_ptr<int> token = std::make_shared<int>(1);
  bool done = false;
  Routine Body() {
    // The capture must be weak: a shared_ptr here would keep the token alive and the condition
    // could not become true.
    auto released = [weak = std::weak_ptr<int>(token)] { return weak.expired(); };
    co_await WaitUntil(released);
    done = true;
  }
};

TEST_F(RoutineTest, WaitUntilKeepsAConditionThatOwnsState) {
  auto* c = GameObject::Create("w")->AddComponent<WaitsOnCondition>();
  c->StartRoutine(c->Body());
  engine.RunFrames(3);
  EXPECT_FALSE(c->done);
  c->token.reset();
  engine.RunFrames(2);
  EXPECT_TRUE(c->done);
}

}  // namespace
}  // namespace engine::testing
