#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

class Timer;

// The countdown's last seconds, told loudly: from the moment it reads `warnFrom` seconds or less
// (00:10 by default) the countdown's text turns `warningColor` and its pill `warningBackColor`,
// and every time the shown second changes the text flashes bright and swells for a moment while
// `tick` plays once on the object's AudioSource. It sits on the countdown's own object and only
// colours what the countdown writes.
class LowTimeWarning : public engine::Component {
 public:
  static constexpr float kPulseSeconds = 0.35f;
  static constexpr float kPulseGrowth = 0.18f;  // the text's extra size at the pulse's start

  engine::Ref<engine::Image> background;
  float warnFrom = 10;
  engine::Color warningColor{1.0f, 0.29f, 0.24f, 1};
  engine::Color warningBackColor{0.30f, 0.03f, 0.03f, 0.88f};
  engine::AudioClipRef tick;
  float tickVolume = 0.6f;

  static void Describe(engine::TypeBuilder<LowTimeWarning>& t);
  void Start() override;
  void Update() override;

  bool warning() const { return warning_; }
  int ticks() const { return ticks_; }  // ticks played so far

 private:
  void Pulse(engine::Text& text, float sinceTick) const;

  engine::Ref<Timer> timer_;
  engine::Ref<engine::Text> text_;
  engine::Color normalColor_;
  engine::Color normalBackColor_;
  int normalSize_ = 0;
  bool warning_ = false;
  long shownSecond_ = -1;
  double tickedAt_ = -1;
  int ticks_ = 0;
};
