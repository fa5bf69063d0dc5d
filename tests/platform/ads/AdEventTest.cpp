#include "platform/ads/AdEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ads {
namespace {

TEST(AdEvent, HandlersRunInOrderAndRemovedOnesDoNot) {
  AdEvent<int> event;
  std::vector<std::string> calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  HandlerId b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_TRUE(event.Remove(b));
  EXPECT_FALSE(event.Remove(b));
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

// A handler that unsubscribes a later one, or clears the event (as destroying the ad does),
// stops those from running in the same raise; one it adds waits for the next raise.
TEST(AdEvent, ChangesDuringARaise) {
  AdEvent<> event;
  std::vector<std::string> calls;
  HandlerId second = 0;
  event.Add([&] {
    calls.push_back("first");
    event.Remove(second);
    event.Add([&] { calls.push_back("added"); });
  });
  second = event.Add([&] { calls.push_back("second"); });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));

  AdEvent<> cleared;
  bool lateRan = false;
  cleared.Add([&] { cleared.Clear(); });
  cleared.Add([&] { lateRan = true; });
  cleared.Raise();
  EXPECT_FALSE(lateRan);
  EXPECT_EQ(cleared.Count(), 0u);
}

}  // namespace
}  // namespace engine::ads
