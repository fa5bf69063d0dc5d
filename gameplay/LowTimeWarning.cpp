/*
 * Reads the countdown each frame and restyles its text and pill during the last seconds. Start
 * stores the normal look, Update decides whether the warning is on and detects a new second, and
 * Pulse turns the time since the last tick into a colour and size. Leaving the warning restores
 * the stored look.
 */
#include "gameplay/LowTimeWarning.h"

#include <cmath>

#include "gameplay/Timer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
          engine::Lerp(a.a, b.a, t)};
}

constexpr engine::Color kFlash{1.0f, 0.85f, 0.80f, 1};

}  // namespace

void LowTimeWarning::Describe(engine::TypeBuilder<LowTimeWarning>& t) {
  t.Field("background", &LowTimeWarning::background)
      .Field("warnFrom", &LowTimeWarning::warnFrom)
      .Field("warningColor", &LowTimeWarning::warningColor)
      .Field("warningBackColor", &LowTimeWarning::warningBackColor)
      .Field("tick", &LowTimeWarning::tick)
      .Field("tickVolume", &LowTimeWarning::tickVolume);
}

void LowTimeWarning::Start() {
  timer_ = GetComponent<Timer>();
  text_ = GetComponent<engine::Text>();
  if (!timer_ || !text_) {
    engine::Debug::LogWarning("LowTimeWarning: " + gameObject().Path() + " needs the countdown and its text");
    return;
  }
  // The normal look must be stored before Update first recolours anything, or there would be
  // nothing to return to.
  normalColor_ = text_->color;
  normalSize_ = text_->fontSize;
  if (const engine::Image* back = background.Get()) normalBackColor_ = back->color;
}

void LowTimeWarning::Update() {
  const Timer* countdown = timer_.Get();
  engine::Text* text = text_.Get();
  if (!countdown || !text) return;
  // What the countdown shows: its seconds rounded as it writes them, under a minute.
  const long second = std::lround(countdown->seconds);
  // With warnFrom at 10, 10.4 s rounds to 10 and warns while 10.6 s does not yet. timeOver is
  // tested as well because the timer resets its seconds to 59 in the frame it runs out, which
  // would otherwise end the warning.
  const bool lastSeconds = countdown->timeOver || (countdown->minutes <= 0 && second <= std::lround(warnFrom));
  if (!lastSeconds) {
    if (warning_) {  // a countdown given more time again
      text->color = normalColor_;
      text->fontSize = normalSize_;
      if (engine::Image* back = background.Get()) back->color = normalBackColor_;
    }
    warning_ = false;
    // No shown second is -1, so the next warning ticks on its first second.
    shownSecond_ = -1;
    return;
  }
  warning_ = true;
  if (engine::Image* back = background.Get()) back->color = warningBackColor;
  const double now = engine::Time::time();
  // One tick per newly shown second; zero and an expired countdown stay silent.
  if (!countdown->timeOver && second != shownSecond_ && second > 0) {
    tickedAt_ = now;
    ++ticks_;
    if (tick)
      if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(tick, tickVolume);
  }
  shownSecond_ = second;
  Pulse(*text, static_cast<float>(now - tickedAt_));
}

// Bright and large at the tick, easing back to the warning colour and the normal size.
void LowTimeWarning::Pulse(engine::Text& text, float sinceTick) const {
  // Falls from 1 to 0 over kPulseSeconds, and is 0 before the first tick. At 0.175 s it is 0.5:
  // the colour is a quarter of the way to the flash, as it is squared, and a size of 40 becomes
  // 43.6, rounded to 44.
  const float left = tickedAt_ < 0 ? 0 : engine::Clamp01(1 - sinceTick / kPulseSeconds);
  text.color = Mix(warningColor, kFlash, left * left);
  text.fontSize = static_cast<int>(std::lround(static_cast<float>(normalSize_) * (1 + kPulseGrowth * left)));
}
