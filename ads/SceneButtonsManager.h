#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/CustomReward.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/TypeBuilder.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// Turns a list of buttons into ad buttons: a click shows an advert, and the entry's reward
// action runs when the advert that click started pays its reward.
class SceneButtonsManager : public engine::Component {
 public:
  enum class AdsTypes {
    None = 0,
    Interstitial = 1,
    Rewarded = 2,
    RewardedInterstitial = 3,
    MixRewardedFirst = 4
  };

  class AMReward {
   public:
    bool AddToPrefs = false;
    std::string PrefsKey;
    engine::Event OnRewarded;

    static void Describe(engine::FieldsBuilder<AMReward>& b);
    void OnUserRewarded(const CustomReward& reward);
  };

  class SceneButtons {
   public:
    std::string id;
    engine::Ref<engine::Button> button;
    AdsTypes AdType = AdsTypes::None;
    CustomReward Reward;
    AMReward OnRewarded;

    static void Describe(engine::FieldsBuilder<SceneButtons>& b);
    void ShowAd();

   private:
    friend class SceneButtonsManager;
    void AttachRewardHandler();
    engine::ListenerId clickHandler_ = 0;
    // The manager's reward handler of this entry's last click, shared with that handler; 0 once gone.
    std::shared_ptr<engine::ListenerId> pendingReward_;
  };

  std::vector<SceneButtons> sceneButtons;

  static void Describe(engine::TypeBuilder<SceneButtonsManager>& t);

  void Start() override;
  void OnDisable() override;

  void GetSceneButtons();
  static std::string GetObjectPath(const engine::GameObject* object);
};

template <>
struct engine::EnumNames<SceneButtonsManager::AdsTypes> {
  using A = SceneButtonsManager::AdsTypes;
  static constexpr std::pair<const char*, A> values[] = {
      {"None", A::None},
      {"Interstitial", A::Interstitial},
      {"Rewarded", A::Rewarded},
      {"RewardedInterstitial", A::RewardedInterstitial},
      {"MixRewardedFirst", A::MixRewardedFirst},
  };
};
