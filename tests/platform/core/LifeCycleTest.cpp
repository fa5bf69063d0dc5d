#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/core/Recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class LifeCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecorder();
    Recorder::journal = &journal;
  }
  void TearDown() override { Recorder::journal = nullptr; }
  Recorder* Add(GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(LifeCycleTest, OrderFromCreationToDestroy) {
  GameObject* o = GameObject::Create("A");
  auto* r =
      o->AddComponent<Recorder>();  // Awake and OnEnable run inside AddComponent, with the default label
  r->label = "a";
  engine.Step();
  engine.Step();
  r->SetEnabled(false);
  r->SetEnabled(true);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  Destroy(o);
  engine.Step();
  EXPECT_THAT(journal,
              ElementsAre("rec.Awake", "rec.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                          "a.OnEnable", "a.Pause", "a.Resume", "a.Update", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifeCycleTest, InactiveObjectWakesOnActivationAndNeverStartsBefore) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  Add(child, "c");
  EXPECT_TRUE(journal.empty());  // no Awake while inactive in the hierarchy
  engine.Step();
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
  EXPECT_TRUE(child->activeInHierarchy());
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update"));
}

// Adds a recorder to another object in its first Update.
class Spawner : public Component {
 public:
  Recorder* spawned = nullptr;
  void Update() override {
    if (!spawned) {
      spawned = GameObject::Create("late")->AddComponent<Recorder>();
      spawned->label = "late";
    }
  }
};

TEST_F(LifeCycleTest, ComponentAddedDuringFrameStartsBeforeItsFirstUpdate) {
  auto* s = GameObject::Create("S")->AddComponent<Spawner>();
  engine.Step();
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(s->spawned->updates, 0);  // joins at the next frame
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("rec.Awake", "rec.OnEnable", "late.Start", "late.Update"));
}

// Destroys a target in Update and checks it is still there until the flush.
class Destroyer : public Component {
 public:
  ObjectRef target;
  bool sawTargetAfterDestroy = false;
  void Update() override {
    if (!target) return;
    Destroy(target.Get());
    sawTargetAfterDestroy = static_cast<bool>(target);
  }
};

TEST_F(LifeCycleTest, DestroyDuringUpdateIsDeferredThenEveryHandleReadsAsGone) {
  GameObject* victim = GameObject::Create("victim");
  GameObject* child = GameObject::Create("child", victim);
  Recorder* r = Add(victim, "v");
  Add(child, "vc");
  ObjectRef victimRef = victim, childRef = child;
  Ref<Recorder> recRef = r;
  auto* d = GameObject::Create("D")->AddComponent<Destroyer>();
  d->target = victim;
  journal.clear();
  engine.Step();
  EXPECT_TRUE(d->sawTargetAfterDestroy);
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  // Children's handlers run first.
  EXPECT_THAT(journal, ElementsAre("v.Start", "vc.Start", "v.Update", "vc.Update", "vc.OnDisable",
                                   "vc.OnDestroy", "v.OnDisable", "v.OnDestroy"));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

// Destroys its own object as it wakes, as a second copy of a singleton does.
class SelfDestroyer : public Recorder {
 public:
  void Awake() override {
    Recorder::Awake();
    Destroy(&gameObject());
  }
};

TEST_F(LifeCycleTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
  auto* d = GameObject::Create("copy")->AddComponent<SelfDestroyer>();
  d->label = "copy";
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("rec.Awake", "rec.OnEnable", "copy.OnDisable", "copy.OnDestroy"));
}

TEST_F(LifeCycleTest, DestroyAfterDelayUsesGameTime) {
  GameObject* o = GameObject::Create("o");
  ObjectRef ref = o;
  Destroy(o, 1.0f);
  engine.RunFor(0.9);
  EXPECT_TRUE(ref);
  engine.RunFor(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifeCycleTest, ReparentingKeepsWorldPositionAndRotation) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetEulerAngles({0, 90, 0});
  GameObject* b = GameObject::Create("b");
  b->transform().SetPosition({1, 2, 3});
  b->transform().SetEulerAngles({0, 0, 30});
  b->SetParent(a);
  EXPECT_TRUE(ApproximatelyEqual(b->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(b->transform().rotation(), Quaternion::Euler({0, 0, 30})));
  EXPECT_FALSE(ApproximatelyEqual(b->transform().localPosition(), {1, 2, 3}));
  a->transform().SetPosition({20, 0, 0});  // the child moves with its parent
  EXPECT_TRUE(ApproximatelyEqual(b->transform().position(), {11, 2, 3}));
  b->SetParent(nullptr, false);  // without keeping: the local values become world values
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_TRUE(ApproximatelyEqual(b->transform().position(), b->transform().localPosition()));
}

TEST_F(LifeCycleTest, EulerAnglesRoundTrip) {
  for (Vector3 e : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{350, 45, 270}, Vector3{80, 200, 10}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), Quaternion::Euler(e)))
        << e.x << "," << e.y << "," << e.z;
    EXPECT_TRUE(ApproximatelyEqual(back, e, 1e-2f)) << back.x << "," << back.y << "," << back.z;
  }
}

TEST_F(LifeCycleTest, FindByNameAndFirstActiveComponent) {
  GameObject* root = GameObject::Create("root");
  GameObject* hidden = GameObject::Create("hidden", root);
  hidden->SetActive(false);
  Add(hidden, "h");
  GameObject* shown = GameObject::Create("shown", root);
  Recorder* visible = Add(shown, "s");
  EXPECT_EQ(GameObject::Find("shown"), shown);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);  // only active objects are found
  EXPECT_EQ(root->FindChild("hidden"), hidden);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), visible);
  EXPECT_EQ(FindObjectOfType<Recorder>(), visible);  // the hidden one comes first but is inactive
  EXPECT_EQ(shown->Path(), "root/shown");
}

// Leaves something behind as it goes, as a component that spawns an effect on destroy does.
class Spawns : public Component {
 public:
  static inline int made = 0;
  void OnDestroy() override {
    GameObject::Create("left behind");
    ++made;
  }
};

TEST_F(LifeCycleTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
  Spawns::made = 0;
  engine.CreateScene("One");
  GameObject::Create("spawner")->AddComponent<Spawns>();
  DontDestroyOnLoad(GameObject::Create("keeper"));
  engine.UnloadNonPersistentScenes();
  EXPECT_EQ(Spawns::made, 1);  // the handler ran and made its object as the scene went
  EXPECT_EQ(GameObject::Find("left behind"), nullptr);
  EXPECT_EQ(engine.ObjectCount(), 1u);
  // What is left is the survivor alone, in the scene that is never unloaded.
  std::vector<std::string> left;
  for (Scene* s : engine.LoadedScenes())
    for (GameObject* root : s->roots()) left.push_back(s->name() + ": " + root->name);
  EXPECT_EQ(left, (std::vector<std::string>{"DontDestroyOnLoad: keeper"}));
}

// At shutdown, a survivor's destroy handler makes an object in a scene that may already be
// empty, with a recorder of its own; another unloads the scenes as the engine walks them.
class SpawnsRecorderLate : public Component {
 public:
  void OnDestroy() override {
    GameObject* late = GameObject::Create("late");
    late->AddComponent<Recorder>()->label = "late";
  }
};
class UnloadsScenes : public Component {
 public:
  void OnDestroy() override { Engine::Current()->UnloadNonPersistentScenes(); }
};

TEST(EngineShutdownTest, ObjectsAndScenesChangedByDestroyHandlersStillAllGo) {
  RegisterRecorder();
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  {
    Engine engine;
    Scene& one = engine.CreateScene("One");
    GameObject::Create("plain")->AddComponent<Recorder>()->label = "plain";
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<SpawnsRecorderLate>();
    DontDestroyOnLoad(keeper);
    engine.CreateScene("Two");
    GameObject::Create("two")->AddComponent<UnloadsScenes>();
    engine.SetActiveScene(one);  // emptied first, then handed the late object
  }
  Recorder::journal = nullptr;
  // Everything made went through its destroy handler; nothing is left to leak.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "plain.OnDestroy"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "late.OnDestroy"), journal.end());
}

// A static reference kept from one engine (a level controller's "instance") must read as gone in
// the next engine, whose tables fill the same slots again from the start.
TEST(EngineShutdownTest, AReferenceKeptFromAnEarlierEngineReadsAsGoneInTheNext) {
  RegisterRecorder();
  Ref<Recorder> kept;
  ObjectRef keptObject;
  {
    Engine first;
    keptObject = GameObject::Create("first");
    kept = keptObject->AddComponent<Recorder>();
  }
  Engine second;
  GameObject* o = GameObject::Create("second");
  o->AddComponent<Recorder>();
  EXPECT_FALSE(kept);
  EXPECT_FALSE(keptObject);
}

TEST_F(LifeCycleTest, ADestroyHandlerThatUnloadsScenesDuringAnUnloadRemovesEachOnce) {
  engine.CreateScene("One");
  Add(GameObject::Create("unloader"), "one")->gameObject().AddComponent<UnloadsScenes>();
  engine.CreateScene("Two");
  Add(GameObject::Create("other"), "two");
  engine.UnloadNonPersistentScenes();
  EXPECT_EQ(engine.ObjectCount(), 0u);
  EXPECT_TRUE(engine.LoadedScenes().empty());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "two.OnDestroy"), 1);
}

TEST_F(LifeCycleTest, SurvivorsStayWhenScenesUnload) {
  engine.CreateScene("One");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keeperChild = GameObject::Create("keeperChild", keeper);
  GameObject* local = GameObject::Create("local");
  DontDestroyOnLoad(keeperChild);  // takes the whole root along
  ObjectRef keep = keeper, keepChild = keeperChild, gone = local;
  engine.UnloadNonPersistentScenes();
  EXPECT_TRUE(keep);
  EXPECT_TRUE(keepChild);
  EXPECT_FALSE(gone);
  EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
}

}  // namespace
}  // namespace engine::testing
