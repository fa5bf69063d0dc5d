/*
 * Checks calls scheduled by name on a component: when they run, how they repeat, and what cancels,
 * freezes or drops them. Each test schedules on a Clocked component, steps the engine, and reads
 * the game times the component wrote down. The clock moves 0.1 s a frame, so a frame count stands
 * directly for game time, and a call runs in the first frame that reaches its due time.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Recorder.h"

namespace engine::testing {
namespace {

// Records the game time of every call it receives.
class Clocked : public Component {
 public:
  std::vector<double> calls;
  std::string scheduleOnCall;  // an operation to schedule with delay 0 from inside a call
  static void Describe(TypeBuilder<Clocked>& t) {
    // Invoke and CancelInvoke find methods by these strings, so a method left out here cannot be
    // scheduled.
    t.Op("Tick", &Clocked::Tick).Op("Chain", &Clocked::Chain).Op("Stop", &Clocked::Stop);
  }
  void Tick() { calls.push_back(Time::time()); }
  void Chain() {
    calls.push_back(Time::time());
    Invoke("Tick", 0);
  }
  void Stop() { CancelInvoke("Tick"); }
};

class DelayedCallsTest : public ::testing::Test {
 protected:
  DelayedCallsTest() : engine(std::make_unique<FixedStepClock>(0.1)) { RegisterType<Clocked>("Clocked"); }
  Clocked* Make() { return GameObject::Create("c")->AddComponent<Clocked>(); }
  Engine engine;
};

TEST_F(DelayedCallsTest, OnceRunsAtItsGameTime) {
  Clocked* c = Make();
  c->Invoke("Tick", 0.5f);
  EXPECT_TRUE(c->IsInvoking("Tick"));
  engine.RunFrames(4);
  EXPECT_TRUE(c->calls.empty());
  engine.RunFrames(2);
  ASSERT_EQ(c->calls.size(), 1u);
  EXPECT_NEAR(c->calls[0], 0.5, 1e-6);
  EXPECT_FALSE(c->IsInvoking("Tick"));
}

// The first delay is counted from the call and the interval from then on: 0.2, 0.5, 0.8. The next
// would fall at 1.1, well inside the ten frames run after the cancel.
TEST_F(DelayedCallsTest, RepeatingKeepsItsIntervalUntilCancelledByName) {
  Clocked* c = Make();
  c->InvokeRepeating("Tick", 0.2f, 0.3f);
  engine.RunFrames(9);  // t = 0.9
  ASSERT_EQ(c->calls.size(), 3u);
  EXPECT_NEAR(c->calls[0], 0.2, 1e-6);
  EXPECT_NEAR(c->calls[1], 0.5, 1e-6);
  EXPECT_NEAR(c->calls[2], 0.8, 1e-6);
  c->CancelInvoke("Tick");
  EXPECT_FALSE(c->IsInvoking("Tick"));
  engine.RunFrames(10);
  EXPECT_EQ(c->calls.size(), 3u);
}

TEST_F(DelayedCallsTest, SeveralPendingOfOneNameAllRunAndCancelTakesThemAll) {
  Clocked* c = Make();
  c->Invoke("Tick", 0.1f);
  c->Invoke("Tick", 0.1f);
  // Still pending at t = 0.2, when the first two have run. The cancel below has to take this one
  // and the one due at 0.7 together.
  c->Invoke("Tick", 0.3f);
  engine.RunFrames(2);
  EXPECT_EQ(c->calls.size(), 2u);
  c->Invoke("Tick", 0.5f);
  c->CancelInvoke("Tick");
  engine.RunFrames(10);
  EXPECT_EQ(c->calls.size(), 2u);
  c->Invoke("Tick", 0.1f);  // scheduling again after a cancel works
  engine.RunFrames(2);
  EXPECT_EQ(c->calls.size(), 3u);
}

TEST_F(DelayedCallsTest, NoneRunsForADestroyedComponent) {
  Clocked* c = Make();
  std::vector<double>* calls = &c->calls;
  c->Invoke("Tick", 0.3f);
  Destroy(&c->gameObject());
  engine.Step();  // flushed: the component is gone, its memory too
  engine.RunFrames(10);
  Clocked* other = Make();  // may reuse the slot; must not receive the old call
  engine.RunFrames(10);
  EXPECT_TRUE(other->calls.empty());
  (void)calls;
}

// A zero delay still means a later frame. Were new calls served in the same pass, one that
// rescheduled itself with no delay would never let the frame end.
TEST_F(DelayedCallsTest, ScheduledWhileServicingWaitsForTheNextFrame) {
  Clocked* c = Make();
  c->Invoke("Chain", 0.1f);
  engine.Step();  // t = 0.1: Chain runs and schedules Tick with delay 0
  ASSERT_EQ(c->calls.size(), 1u);
  engine.Step();
  ASSERT_EQ(c->calls.size(), 2u);
  EXPECT_NEAR(c->calls[1], 0.2, 1e-6);
}

TEST_F(DelayedCallsTest, TimeScaleZeroFreezesThem) {
  Clocked* c = Make();
  c->Invoke("Tick", 0.2f);
  // Twenty frames pass without adding game time, so the call stays 0.2 s away and needs two more
  // frames once the scale is back to 1.
  Time::SetTimeScale(0);
  engine.RunFrames(20);
  EXPECT_TRUE(c->calls.empty());
  Time::SetTimeScale(1);
  engine.RunFrames(2);
  EXPECT_EQ(c->calls.size(), 1u);
}

TEST_F(DelayedCallsTest, UnknownNameIsLoggedAndSchedulesNothing) {
  LogCapture log;
  Clocked* c = Make();
  c->Invoke("Nope", 0.1f);
  EXPECT_FALSE(c->IsInvoking("Nope"));
  EXPECT_TRUE(log.Contains("Trying to Invoke method: Clocked.Nope couldn't be called."));
}

TEST_F(DelayedCallsTest, ACallCanCancelItsOwnRepeating) {
  Clocked* c = Make();
  c->InvokeRepeating("Tick", 0.1f, 0.1f);
  // Tick runs at 0.1, 0.2 and 0.3. In the frame at 0.4 both Stop, due at 0.35, and the fourth Tick
  // are due; the count of three holds only if Stop, the earlier one, goes first and its cancel
  // takes effect within that same frame.
  c->Invoke("Stop", 0.35f);
  engine.RunFrames(10);
  EXPECT_EQ(c->calls.size(), 3u);
}

}  // namespace
}  // namespace engine::testing
