#include <gtest/gtest.h>

#include <random>

#include "tests/platform/core/Recorder.h"

namespace engine::testing {
namespace {

class LoudRecorder : public Recorder {};
class Filler : public Component {};

// What FindObjectOfType<T> means, walked the plain way: the loaded scenes in order, each root's
// hierarchy with an object's components before its children, inactive subtrees and components
// being destroyed skipped.
template <class T>
T* FirstByWalking(const GameObject& o) {
  if (!o.activeInHierarchy()) return nullptr;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
  for (const GameObject* child : o.children())
    if (T* t = FirstByWalking<T>(*child)) return t;
  return nullptr;
}
template <class T>
T* FirstByWalking() {
  for (GameObject* root : LoadedRoots())
    if (T* t = FirstByWalking<T>(*root)) return t;
  return nullptr;
}

class ComponentLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRecorder(); }
  Engine engine;
};

// Random scenes of a few or of many recorders, some of a derived type, on objects made in no
// particular order, some inactive, some recorders being destroyed: the indexed lookup agrees
// with the walk every time.
TEST_F(ComponentLookupTest, FindObjectOfTypeAgreesWithAWalkOfTheHierarchy) {
  std::mt19937 random(7);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<Scene*> scenes{&engine.CreateScene("One"), &engine.CreateScene("Two")};
    std::vector<GameObject*> objects;
    const int recorders = round % 2 == 0 ? 3 : 40;
    for (int i = 0; i < 60; ++i) {
      engine.SetActiveScene(*scenes[random() % 2]);
      GameObject* parent =
          objects.empty() || random() % 3 == 0 ? nullptr : objects[random() % objects.size()];
      objects.push_back(GameObject::Create("o" + std::to_string(i), parent));
    }
    for (int i = 0; i < recorders; ++i) {
      GameObject* o = objects[random() % (round % 4 < 2 ? 8 : objects.size())];
      for (unsigned fillers = random() % 4; fillers > 0; --fillers) o->AddComponent<Filler>();
      Recorder* r = random() % 4 == 0 ? o->AddComponent<LoudRecorder>() : o->AddComponent<Recorder>();
      if (random() % 5 == 0) Destroy(r);
    }
    for (GameObject* o : objects)
      if (random() % 6 == 0) o->SetActive(false);

    EXPECT_EQ(FindObjectOfType<Recorder>(), FirstByWalking<Recorder>());
    EXPECT_EQ(FindObjectOfType<LoudRecorder>(), FirstByWalking<LoudRecorder>());
    engine.UnloadNonPersistentScenes();
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  }
}

TEST_F(ComponentLookupTest, GetComponentFollowsComponentsAddedAndDestroyed) {
  GameObject* o = GameObject::Create("o");
  Recorder* plain = o->AddComponent<Recorder>();
  EXPECT_EQ(o->GetComponent<Recorder>(), plain);
  EXPECT_EQ(o->GetComponent<LoudRecorder>(), nullptr);
  LoudRecorder* loud = o->AddComponent<LoudRecorder>();
  EXPECT_EQ(o->GetComponent<LoudRecorder>(), loud);
  EXPECT_EQ(o->GetComponent<Recorder>(), plain);
  Destroy(plain);  // marked: no longer found, though freed only at the end of the frame
  EXPECT_EQ(o->GetComponent<Recorder>(), loud);
  engine.Step();
  EXPECT_EQ(o->GetComponent<Recorder>(), loud);
  Destroy(loud);
  engine.Step();
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o->GetComponent<LoudRecorder>(), nullptr);
  Recorder* again = o->AddComponent<Recorder>();
  EXPECT_EQ(o->GetComponent<Recorder>(), again);
}

}  // namespace
}  // namespace engine::testing
