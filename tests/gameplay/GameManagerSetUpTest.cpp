/*
 * Loads the real Game scene under different stored vehicle and level numbers and checks what
 * set-up leaves behind: which car and level root are active, where the car stands, what the
 * countdown reads and what gets logged. The numbers go into the player store first, because set-up
 * reads them while the scene loads. Expected limits are read from the authored scene document, so
 * they follow the scene when it is retuned. Positions and countdown values that a frame would
 * change are copied before the first Step.
 */
#include <optional>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"

namespace {

using engine::Vector3;

constexpr int kVehicles = GameManager::kVehicleCount;
constexpr int kLevels = GameManager::kLevelCount;

// The scene's own time limit of level `level`, as authored in Game.json.
engine::Vector2 AuthoredLimit(const nlohmann::json& document, int level) {
  // Levels count from 1 and the array from 0, so level 7 reads timerText[6]. The lookup expects
  // the controller to be the first component of its object; with no GameManager object the result
  // is a zero vector.
  for (const auto& object : document["objects"])
    if (object["name"] == "GameManager") {
      const auto& entry = object["components"][0]["timerText"][level - 1];
      return {entry[0].get<float>(), entry[1].get<float>()};
    }
  return {};
}

// The countdown values the scene gives the timer before set-up.
engine::Vector2 AuthoredTimerValues() { return {9, 59}; }

// The cars stand in a row along x, ten units apart: Car3 at (-30, 5, 0).
Vector3 AuthoredCarPosition(int n) { return {-10.0f * n, 5, 0}; }

size_t ControllerLogLines(const engine::LogCapture& log) { return log.Count("GameManager:"); }

}  // namespace

TEST_F(GameSceneTest, FreshInstallPlaysLevelOneWithVehicleOne) {
  engine::LogCapture log;
  LoadGame();

  EXPECT_TRUE(Car(1)->activeSelf());
  EXPECT_TRUE(LevelRoot(1)->activeSelf());
  EXPECT_TRUE(engine::ApproximatelyEqual(Car(1)->transform().position(), Spawn(1)->transform().position()));
  EXPECT_TRUE(engine::SameRotation(Car(1)->transform().rotation(), Spawn(1)->transform().rotation()));
  const engine::Vector2 limit = AuthoredLimit(SceneDocument(), 1);
  EXPECT_EQ(CountDown()->minutes, limit.x);
  EXPECT_EQ(CountDown()->seconds, limit.y);
  EXPECT_TRUE(Object("Canvas/GamePlayPanel")->activeInHierarchy());
  EXPECT_EQ(Controller()->selectedVehicle.Get(), Car(1));
  // Set-up reads the store and writes nothing into it.
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Vehicles));
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Level));
  EXPECT_EQ(ControllerLogLines(log), 0u);
}

// Every stored vehicle and level number, in range and out of it, against the real scene.
TEST_F(GameSceneTest, StoredVehicleAndLevelPickWhatIsSetUp) {
  // Both ends of each range, a middle value, the numbers just outside and an absent key: 7 by 5
  // gives 35 loads.
  const std::vector<std::optional<int>> vehicleValues = {std::nullopt, 1, 5, 10, 0, 11, -1};
  const std::vector<std::optional<int>> levelValues = {std::nullopt, 1, 25, 0, 26};
  for (const auto& vehicleValue : vehicleValues) {
    for (const auto& levelValue : levelValues) {
      SCOPED_TRACE("vehicles=" + (vehicleValue ? std::to_string(*vehicleValue) : "absent") +
                   " Level=" + (levelValue ? std::to_string(*levelValue) : "absent"));
      // An absent key must act like a stored 1.
      const int v = vehicleValue.value_or(1), l = levelValue.value_or(1);
      // Zero means nothing is expected. Vehicle 11 gives 0, which no n in the loops below equals,
      // so every car has to be inactive.
      const int expectedCar = (v >= 1 && v <= kVehicles) ? v : 0;
      const int expectedLevel = (l >= 1 && l <= kLevels) ? l : 0;

      // A new store for each pass, so a key written by the last pass cannot stand in for an absent
      // one.
      engine::ScopedPlayerStore store;
      if (vehicleValue) store.Store().SetInt(PrefsKeys::Vehicles, *vehicleValue);
      if (levelValue) store.Store().SetInt(PrefsKeys::Level, *levelValue);
      // Resetting first destroys the old engine before the next is built; assignment alone would
      // construct the new one while the old still lives.
      engine_.reset();
      engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
      engine::SetUpEngine(*engine_);
      // An odd time scale set before the load, so the later check for 1 shows that loading the
      // level restores it.
      engine::Time::SetTimeScale(0.25f);
      engine::LogCapture log;
      LoadGame();
      // The countdown and the vehicle as set-up left them, before the first frame moves them.
      const engine::Vector2 countdown{CountDown()->minutes, CountDown()->seconds};
      // No car is expected when the number is 0, so a placeholder is kept; the checks below read
      // it only when expectedCar is set.
      const engine::Vector3 carAt =
          expectedCar ? Car(expectedCar)->transform().position() : engine::Vector3{};
      const engine::Quaternion carTurn =
          expectedCar ? Car(expectedCar)->transform().rotation() : engine::Quaternion::Identity();
      engine_->Step();

      for (int n = 1; n <= kVehicles; ++n) EXPECT_EQ(Car(n)->activeSelf(), n == expectedCar) << "Car" << n;
      for (int n = 1; n <= kLevels; ++n)
        EXPECT_EQ(LevelRoot(n)->activeSelf(), n == expectedLevel) << "Level" << n;
      EXPECT_EQ(Controller()->selectedVehicle.Get(), expectedCar ? Car(expectedCar) : nullptr);

      // With both numbers valid the car takes the level's spawn pose. With only the vehicle valid
      // it keeps its authored one: vehicle 5 with level 26 stays at (-50, 5, 0).
      if (expectedCar && expectedLevel) {
        EXPECT_TRUE(engine::ApproximatelyEqual(carAt, Spawn(expectedLevel)->transform().position()));
        EXPECT_TRUE(engine::SameRotation(carTurn, Spawn(expectedLevel)->transform().rotation()));
      } else if (expectedCar) {
        EXPECT_TRUE(engine::ApproximatelyEqual(carAt, AuthoredCarPosition(expectedCar)));
        EXPECT_TRUE(engine::SameRotation(carTurn, engine::Quaternion::Identity()));
      }

      // An out-of-range level leaves the timer's own 9:59 untouched.
      const engine::Vector2 limit =
          expectedLevel ? AuthoredLimit(SceneDocument(), expectedLevel) : AuthoredTimerValues();
      EXPECT_EQ(countdown, limit);

      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      EXPECT_TRUE(Object("Canvas/GamePlayPanel")->activeInHierarchy());
      EXPECT_FALSE(Object("Canvas/PausePanel")->activeSelf());
      EXPECT_FALSE(Object("Canvas/LevelCompletePanel")->activeSelf());
      EXPECT_FALSE(Object("Canvas/GameOverPanel")->activeSelf());
      // Only a level with no vehicle to place is worth a line; out-of-range numbers are silent.
      EXPECT_EQ(ControllerLogLines(log), (expectedLevel && !expectedCar) ? 1u : 0u);
      // The engine goes while this pass's store and log capture are still in scope.
      engine_.reset();
    }
  }
}

TEST_F(GameSceneTest, LimitOfTwoThirtyReachesTheTimer) {
  StoreChoice(3, 7);
  // Index 6 is level 7, the level stored above.
  LoadEditedGame([](nlohmann::json& document) { ControllerData(document)["timerText"][6] = {2, 30}; });
  EXPECT_EQ(CountDown()->minutes, 2.0f);
  EXPECT_EQ(CountDown()->seconds, 30.0f);
  EXPECT_TRUE(LevelRoot(7)->activeSelf());
}

// Each level starts somewhere of its own; two levels may well start facing the same way.
TEST_F(GameSceneTest, SpawnMarkersAreDistinct) {
  LoadGame();
  for (int a = 1; a <= kLevels; ++a)
    for (int b = a + 1; b <= kLevels; ++b)
      EXPECT_FALSE(
          engine::ApproximatelyEqual(Spawn(a)->transform().position(), Spawn(b)->transform().position()))
          << a << " " << b;
}

namespace {

// Writes down what the level looks like when the engine wakes it and when it starts.
class SetUpProbe : public engine::Component {
 public:
  // Static because the engine creates the probe from the scene, leaving the test no instance to
  // hand the journal to. It must be set before the load and point to a live vector while the probe
  // can run.
  static inline std::vector<std::string>* journal = nullptr;

  static void Describe(engine::TypeBuilder<SetUpProbe>&) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }

 private:
  void Note(const std::string& when) {
    GameManager* controller = GameManager::instance.Get();
    // Index 4 is level 5, matching the choice the test stores. The null checks come first, since
    // the probe can wake before there is a controller or a selected vehicle.
    const bool levelReady =
        controller && controller->selectedVehicle && controller->selectedVehicle->activeSelf() &&
        controller->Levels[4]->activeSelf() &&
        controller->timerObj->GetComponent<Timer>()->minutes == controller->timerText[4].x;
    journal->push_back(when + (levelReady ? " ready" : " not ready"));
  }
};

}  // namespace

TEST_F(GameSceneTest, SetUpIsDoneBeforeAnyStart) {
  // The scene names the probe by this string, so the type is registered before the load.
  engine::RegisterType<SetUpProbe>("SetUpProbe");
  std::vector<std::string> journal;
  SetUpProbe::journal = &journal;
  // Clears any controller left from an earlier load, which the probe's Awake could otherwise take
  // for this one.
  GameManager::instance = nullptr;
  StoreChoice(2, 5);
  // The probe sits before the controller in the scene, so the engine wakes it first.
  LoadEditedGame([](nlohmann::json& document) {
    document["objects"].insert(document["objects"].begin(),
                               nlohmann::json{{"name", "Probe"}, {"components", {{{"type", "SetUpProbe"}}}}});
  });
  // Loading alone runs no frame; the Step below is the first.
  EXPECT_EQ(engine_->time().frameCount, 0u);
  engine_->Step();
  // The vector is local to this test, so the static pointer is dropped before it dies.
  SetUpProbe::journal = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake not ready", "Start ready"}));
}

TEST_F(GameSceneTest, NoVehicleSelectedAndNoneInTheSceneLogsOneLine) {
  StoreChoice(0, 3);
  engine::LogCapture log;
  LoadGame();
  // Several frames, so a message repeated every frame would break the count of one below.
  engine_->RunFrames(3);

  EXPECT_EQ(Controller()->selectedVehicle.Get(), nullptr);
  for (int n = 1; n <= kVehicles; ++n) EXPECT_FALSE(Car(n)->activeSelf());
  EXPECT_TRUE(LevelRoot(3)->activeSelf());
  EXPECT_EQ(CountDown()->minutes, AuthoredLimit(SceneDocument(), 3).x);
  ASSERT_EQ(ControllerLogLines(log), 1u);
  EXPECT_TRUE(log.Contains("no vehicle is selected"));
}

// Vehicle 11 selects nothing, so the scene's own selectedVehicle stays in force. It is moved to
// the spawn of level 2, and since there is a vehicle to place, nothing is logged.
TEST_F(GameSceneTest, OutOfRangeVehiclePlacesTheOneTheSceneAssigns) {
  StoreChoice(11, 2);
  engine::LogCapture log;
  LoadEditedGame(
      [](nlohmann::json& document) { ControllerData(document)["selectedVehicle"] = "Vehicles/Car3"; });

  EXPECT_EQ(Controller()->selectedVehicle.Get(), Car(3));
  EXPECT_FALSE(Car(3)->activeSelf());  // placed, but only a selected number activates a vehicle
  EXPECT_TRUE(engine::ApproximatelyEqual(Car(3)->transform().position(), Spawn(2)->transform().position()));
  EXPECT_TRUE(engine::SameRotation(Car(3)->transform().rotation(), Spawn(2)->transform().rotation()));
  EXPECT_EQ(ControllerLogLines(log), 0u);
}

// A scene whose array is shorter than the limits skips the one step that needs the missing entry.
TEST_F(GameSceneTest, ShortArraySkipsItsStepAndNamesTheArray) {
  struct Case {
    const char* array;
    // Level 0 keeps the level steps out of the vehicles case, so the missing vehicle entry
    // accounts for its single log line.
    int vehicle, level;
    bool levelActive, carPlaced, limitSet;
  };
  const Case cases[] = {
      {"vehicles", 5, 0, false, false, false},
      {"Levels", 1, 4, false, true, true},
      {"spawnPoints", 1, 4, true, false, true},
      {"timerText", 1, 4, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    engine::ScopedPlayerStore store;
    store.Store().SetInt(PrefsKeys::Vehicles, c.vehicle);
    store.Store().SetInt(PrefsKeys::Level, c.level);
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    engine::LogCapture log;
    LoadEditedGame([&](nlohmann::json& document) {
      auto& array = ControllerData(document)[c.array];
      // Keeps entries 0 to 2. Level 4 needs index 3 and vehicle 5 needs index 4, so each case asks
      // for an entry that is gone.
      array.erase(array.begin() + 3, array.end());
    });
    const engine::Vector2 countdown{CountDown()->minutes, CountDown()->seconds};
    const engine::Vector3 carAt = Car(c.vehicle)->transform().position();
    engine_->Step();

    ASSERT_EQ(ControllerLogLines(log), 1u) << testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains(std::string("GameManager: ") + c.array + " has no entry"));
    if (c.level) {
      EXPECT_EQ(LevelRoot(c.level)->activeSelf(), c.levelActive);
      // Compared with the flag rather than just expected true: in the spawnPoints case the car
      // must not be at the marker.
      EXPECT_EQ(engine::ApproximatelyEqual(carAt, Spawn(c.level)->transform().position()), c.carPlaced);
      const engine::Vector2 expected =
          c.limitSet ? AuthoredLimit(SceneDocument(), c.level) : AuthoredTimerValues();
      EXPECT_EQ(countdown, expected);
    } else {
      for (int n = 1; n <= kVehicles; ++n) EXPECT_FALSE(Car(n)->activeSelf());
    }
    engine_.reset();
  }
}

TEST_F(GameSceneTest, EveryLoadSetsUpAfreshFromTheStore) {
  StoreChoice(4, 2);
  LoadGame();
  engine::Ref<GameManager> first = GameManager::instance;
  ASSERT_TRUE(first);
  engine_->Step();

  // Only the level changes; vehicle 4 stays stored and must turn up at the new level's spawn.
  store_.Store().SetInt(PrefsKeys::Level, 9);
  engine::SceneManager::LoadScene("Game");
  engine_->Step();

  ASSERT_NE(Controller(), nullptr);
  EXPECT_FALSE(first);  // the first level's controller went with its scene
  EXPECT_TRUE(LevelRoot(9)->activeSelf());
  EXPECT_FALSE(LevelRoot(2)->activeSelf());
  EXPECT_TRUE(engine::ApproximatelyEqual(Car(4)->transform().position(), Spawn(9)->transform().position()));
}
