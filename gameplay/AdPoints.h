#pragma once

// The ad manager operations the level scene calls at its ad points. The game's own calls go
// to the ad manager's single instance; a test installs a recorder to count them.
class AdPoints {
 public:
  virtual ~AdPoints() = default;
  virtual void ShowInterstitials() = 0;
  virtual void ShowOpenApp() = 0;
  virtual void ShowRewardConditional() = 0;

  // The installed ad points, else the ad manager's.
  static AdPoints& Current();
};

// Routes the level's ad points to `points` while it lives.
class ScopedAdPoints {
 public:
  explicit ScopedAdPoints(AdPoints& points);
  ~ScopedAdPoints();
  ScopedAdPoints(const ScopedAdPoints&) = delete;
  ScopedAdPoints& operator=(const ScopedAdPoints&) = delete;

 private:
  AdPoints* previous_;
};
