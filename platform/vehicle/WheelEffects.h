#pragma once
#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/vehicle/Surface.h"

namespace engine {

template <class T>
class TypeBuilder;
class MeshRenderer;
class Vehicle;

// The ground answering a vehicle's wheels, on the vehicle: dust behind the wheels on sand, the
// road, gravel and scree, mud thrown up in mud, spray in water and snow, and tyre tracks left in soft ground
// (mud, sand, snow) that fade over `trackSeconds`. Particles live in one pool and tracks in a ring
// of `maxTracks` marks; each kind is one mesh built anew each frame in world space (one draw a
// kind), facing the camera. Nothing is emitted while the vehicle stands still.
class WheelEffects : public Component {
 public:
  int maxParticles = 360;
  float emission = 1;  // the particles thrown, times each ground's own rate (less on a slow phone)
  int maxTracks = 480;
  float trackSeconds = 25;

  static void Describe(TypeBuilder<WheelEffects>& t);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  enum Kind { Dust, Mud, Spray, kKinds };
  int LiveParticles(Kind kind) const;
  int Tracks() const;

 private:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, life = 1, size = 0.3f;
    Kind kind = Dust;
  };
  struct Track {
    Vector3 left, right;  // across the tyre's width
    float age = 0;
    Surface ground = Surface::Mud;
    bool live = false;
  };
  void Emit(int wheel, const Vehicle& v, float dt);
  void Draw();

  std::vector<Particle> particles_;
  std::vector<Track> tracks_;
  std::size_t nextTrack_ = 0;
  std::array<Vector3, 4> lastMark_{};
  std::array<bool, 4> marking_{};
  std::array<float, 4> owed_{};  // fractions of a particle carried to the next frame
  std::array<ObjectRef, kKinds + 1> layers_;  // one mesh a particle kind, and the tracks'
  unsigned seed_ = 12345;
};

}  // namespace engine
