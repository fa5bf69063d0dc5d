#include "menu/Loadiing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

void Loadiing::Describe(engine::TypeBuilder<Loadiing>& t) {
  t.Field("loading", &Loadiing::loading)
      .Field("loadTxt", &Loadiing::loadTxt)
      .Field("speed", &Loadiing::speed)
      .Field("loadScene", &Loadiing::loadScene)
      .Field("LoadGameScene", &Loadiing::LoadGameScene)
      .Op("ResetLoading", &Loadiing::ResetLoading);
}

void Loadiing::ResetLoading() {
  if (loading) loading->fillAmount = 0;
  loadOnce = false;
}

void Loadiing::Start() {
  if (!loading)
    engine::Debug::LogWarning("Loadiing on \"" + gameObject().Path() + "\" has no bar, so it stays still");
  ResetLoading();
}

std::string Loadiing::PercentText(float fill) {
  const float percent = fill * 100.0f;  // the product is rounded to single precision first
  float rounded = std::floor(percent);
  const float rest = percent - rounded;  // exact: both lie within one unit of each other
  if (rest > 0.5f || (rest == 0.5f && std::fmod(rounded, 2.0f) != 0.0f)) rounded += 1;
  return std::to_string(static_cast<long long>(rounded)) + "%";
}

void Loadiing::Update() {
  if (!loading) return;
  const float t = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
  float fill = loading->fillAmount;
  fill += (1 - fill) * t;
  loading->fillAmount = fill;
  if (loadTxt) loadTxt->text = PercentText(fill);

  if (LoadGameScene) {
    if (fill > 0.9f && !loadOnce) {
      loadOnce = true;
      // An unknown scene is logged by the loader; the panel stays up with its bar near full.
      engine::SceneManager::LoadSceneAsync(loadScene);
    }
  } else if (fill > 0.9f) {
    gameObject().SetActive(false);
  }
}
