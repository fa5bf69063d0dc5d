/*
 * Connects scene buttons to the ad manager. Start hooks a click listener to each entry's button, a
 * click runs ShowAd for that entry's format, and for the two rewarded formats a one-time listener
 * on the manager then waits for the reward and runs the entry's action. OnDisable takes the click
 * listeners off again. GetSceneButtons is a separate operation that rebuilds the entry list from
 * the buttons found in the loaded scenes.
 */
#include "ads/SceneButtonsManager.h"

#include <functional>

#include "ads/LumoManager.h"
#include "ads/RewardCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"

void SceneButtonsManager::AMReward::Describe(engine::FieldsBuilder<AMReward>& b) {
  b.Field("AddToPrefs", &AMReward::AddToPrefs)
      .Field("PrefsKey", &AMReward::PrefsKey)
      .Field("OnRewarded", &AMReward::OnRewarded);
}

void SceneButtonsManager::AMReward::OnUserRewarded(const CustomReward& reward) {
  OnRewarded.Invoke();
  // The amount is the one configured on the entry, since the handler passes its copy of the
  // entry's Reward. Listeners of OnRewarded have run by now, so they still read the counter
  // without it.
  if (AddToPrefs) AddAmountToCounter(PrefsKey, reward.RewardAmount);
}

void SceneButtonsManager::SceneButtons::Describe(engine::FieldsBuilder<SceneButtons>& b) {
  b.Field("id", &SceneButtons::id)
      .Field("button", &SceneButtons::button)
      .Field("AdType", &SceneButtons::AdType)
      .Field("Reward", &SceneButtons::Reward)
      .Field("OnRewarded", &SceneButtons::OnRewarded);
}

void SceneButtonsManager::SceneButtons::ShowAd() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  switch (AdType) {
    case AdsTypes::None: return;
    case AdsTypes::Interstitial: manager->ShowInterstitial(); return;
    case AdsTypes::Rewarded:
      manager->ShowRewardBasedVideo(Reward);
      // Must follow the show: the handler recognises its advert by the record that the show leaves
      // in the manager's Reward.
      AttachRewardHandler();
      return;
    case AdsTypes::RewardedInterstitial:
      manager->ShowRewardedInterstitial(Reward);
      AttachRewardHandler();
      return;
    case AdsTypes::MixRewardedFirst: manager->ShowRewardConditional(); return;
  }
}

// One handler per entry, for the advert of its last click only: that advert is known by the
// record the show has just put in the manager's Reward. The handler pays the entry's action once
// when that record is paid, and detaches itself at the first reward report either way. A new
// click replaces a handler still waiting.
void SceneButtonsManager::SceneButtons::AttachRewardHandler() {
  LumoManager* manager = LumoManager::Instance();
  if (pendingReward_ && *pendingReward_) manager->onUserRewarded.RemoveListener(*pendingReward_);
  // The listener has to know its own id to remove itself, but AddListener returns the id only
  // after the lambda is built. The shared cell closes that gap and also lets a later click see
  // whether this handler is still waiting.
  auto handlerId = std::make_shared<engine::ListenerId>(0);
  pendingReward_ = handlerId;
  std::shared_ptr<CustomReward> record = manager->Reward;
  // Copies, so that the payment does not depend on the entry still being in the list when the
  // reward arrives.
  AMReward action = OnRewarded;
  CustomReward entryReward = Reward;
  *handlerId = manager->onUserRewarded.AddListener([handlerId, record, action, entryReward]() mutable {
    LumoManager* current = LumoManager::Instance();
    if (!current || !*handlerId) return;
    // Compares pointers, not contents: two clicks with equal rewards still have different records
    // if the manager made one for each.
    bool ours = current->Reward == record;
    // Detached before the action runs, so an action that itself starts an advert or raises the
    // event cannot be paid twice by this handler.
    current->onUserRewarded.RemoveListener(*handlerId);
    *handlerId = 0;
    if (ours) action.OnUserRewarded(entryReward);
  });
}

void SceneButtonsManager::Describe(engine::TypeBuilder<SceneButtonsManager>& t) {
  t.Field("sceneButtons", &SceneButtonsManager::sceneButtons)
      .Op("GetSceneButtons", &SceneButtonsManager::GetSceneButtons);
}

void SceneButtonsManager::Start() {
  for (std::size_t i = 0; i < sceneButtons.size(); ++i) {
    SceneButtons& entry = sceneButtons[i];
    if (!entry.button) continue;
    // The listener keeps a checked reference and an index instead of a pointer to the entry,
    // because GetSceneButtons replaces the vector and would leave such a pointer dangling.
    engine::Ref<SceneButtonsManager> self = this;
    entry.clickHandler_ = entry.button->onClick.AddListener([self, i] {
      if (SceneButtonsManager* owner = self.Get(); owner && i < owner->sceneButtons.size())
        owner->sceneButtons[i].ShowAd();
    });
  }
}

void SceneButtonsManager::OnDisable() {
  for (SceneButtons& entry : sceneButtons) {
    if (entry.button && entry.clickHandler_) entry.button->onClick.RemoveListener(entry.clickHandler_);
    entry.clickHandler_ = 0;
  }
}

namespace {

void CollectButtons(engine::GameObject* object, std::vector<engine::Button*>& out) {
  for (engine::Button* button : object->GetComponents<engine::Button>()) out.push_back(button);
  for (engine::GameObject* child : object->children()) CollectButtons(child, out);
}

}  // namespace

// Replaces the whole list. New entries carry just the button and its path; the format starts as
// None, so a click on one shows nothing until a format is chosen.
void SceneButtonsManager::GetSceneButtons() {
  std::vector<engine::Button*> buttons;
  if (engine::Engine* eng = engine::Engine::Current())
    for (engine::Scene* scene : eng->LoadedScenes())
      for (engine::GameObject* root : scene->roots()) CollectButtons(root, buttons);
  std::vector<SceneButtons> entries;
  for (engine::Button* button : buttons) {
    SceneButtons entry;
    entry.button = button;
    entry.id = GetObjectPath(&button->gameObject());
    entries.push_back(std::move(entry));
  }
  sceneButtons = std::move(entries);
}

// Builds the path from the object up to its root, putting each parent in front: Play under Canvas
// gives "->Canvas->Play", and with the leading arrow cut off "PATH=Canvas->Play".
std::string SceneButtonsManager::GetObjectPath(const engine::GameObject* object) {
  if (!object) return "PATH=";
  std::string path = "->" + object->name;
  for (const engine::GameObject* up = object->parent(); up; up = up->parent()) path = "->" + up->name + path;
  std::size_t start = path.find_first_not_of("->");
  path.erase(0, start == std::string::npos ? path.size() : start);
  return "PATH=" + path;
}
