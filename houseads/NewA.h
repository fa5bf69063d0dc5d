#pragma once
#include <random>
#include <vector>

#include "houseads/AdObject.h"
#include "houseads/NewASlave.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// A house-ad slot: an image that asks the feed manager for the ads of its kind, shows
// one (rotating at random every refreshRate seconds, or a fixed one) and opens the
// promoted app's store page when tapped.
class NewA : public engine::Component {
 public:
  AdTypes AdType = AdTypes::FullScreen;
  bool UserChild = false;
  bool RandomAds = true;
  int adindex = 0;
  float refreshRate = 3;
  bool UseAdsPriority = false;
  int PriorityIndex = 0;
  std::vector<engine::Ref<NewASlave>> slaves;

  static void Describe(engine::TypeBuilder<NewA>& t);

  // Marks the slot registered, keeps `details` as its ads and shows one; the feed manager feeds
  // its slots through it.
  void SetAdDetails(const std::vector<AdObject>& details);
  void OnClickListener();
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // What the slot holds and shows, for the page and for tests.
  bool registered() const { return isRegistered; }
  const std::vector<AdObject>& heldAds() const { return ads; }
  int linkIndex() const { return LinkIndex; }
  engine::Image* image() const { return UiImage.Get(); }

 private:
  void RegisterThis();
  void SetUi();
  void StartRotation();
  engine::Routine Shuffle();

  engine::Ref<engine::Image> UiImage;
  int LinkIndex = 0;
  bool isRegistered = false;
  std::vector<AdObject> ads;
  engine::RoutineId rotation_ = 0;
  // One generator for every slot, seeded once: a scene of many slots loads without a seeding
  // and a generator's state per slot.
  static std::mt19937& Random();
};
