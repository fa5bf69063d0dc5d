#pragma once
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/AssetPath.h"

namespace engine {

struct MeshData;

// The shapes a MeshRenderer builds from its fields, in the object's local space (metres,
// centred on the origin unless said otherwise):
//   Box       `size` (x, y, z)
//   Wedge     a ramp of `size`: full height at +z, down to nothing at -z
//   Cylinder  `radius`, `height`, along y
//   Sphere    `radius`
//   Capsule   `radius`, `height` (end to end), along y
//   Plane     `size` x by z, facing +y, at y = 0
//   Torus     ring of `radius` (to the tube's centre) and `tubeRadius`, round y
//   Cone      `radius` at the base, `height` base to tip, along y, with flat faces
//   Rock      a lumpy stone of flat faces reaching `radius` at most, its lumps set by `seed`
//   Model     the first mesh of the glTF 2.0 file `model`
enum class MeshShape { Box, Wedge, Cylinder, Sphere, Capsule, Plane, Torus, Cone, Rock, Model };

// A mesh drawn with one material. The material is a base colour, optionally multiplied by a
// PNG `texture` (mipmapped, repeated) and by the mesh's vertex colours; `unlit` ignores the
// sun (effects, markers); `transparent` blends by the colour's alpha and draws after the
// solid world (glass, ghosts). `detail` lays the ground's grit and mottling over the colour,
// as strong as it says (roads, rocks; 0: none). `static` objects never move once active, so
// they are merged into shared batches. The mesh is built when the object first becomes active.
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  Vector3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2;
  float tubeRadius = 0.1f;
  int segments = 24;
  int seed = 0;
  AssetPath model;

  Color color = Color::White();
  AssetPath texture;
  float textureScale = 1;  // texture repeats per metre of a primitive, or per unit of a model's coordinates
  bool vertexColors = true;
  bool unlit = false;
  bool transparent = false;
  bool castShadows = true;
  bool isStatic = false;
  float detail = 0;

  static void Describe(TypeBuilder<MeshRenderer>& t);

  void Awake() override;
  // Builds the mesh from the fields again (after code changed them; Awake builds it once).
  void Rebuild();
  // The built mesh (after Awake); null when it could not be built (the reason is logged).
  const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
  // The mesh with fewer faces to draw it by far off, where its details are under a pixel or two:
  // a rock's unsplit faces; the mesh itself for every other shape.
  const std::shared_ptr<const MeshData>& farMesh() const { return farMesh_; }
  // Replaces the mesh from code (vehicles, generated props).
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  // Radius of a sphere round the local origin that holds the mesh (for culling, shadows).
  float boundingRadius() const { return boundingRadius_; }

 private:
  std::shared_ptr<const MeshData> mesh_, farMesh_;
  float boundingRadius_ = 0;
  bool meshFromCode_ = false;
};

template <>
struct EnumNames<MeshShape> {
  static constexpr std::pair<const char*, MeshShape> values[] = {
      {"Box", MeshShape::Box},       {"Wedge", MeshShape::Wedge},     {"Cylinder", MeshShape::Cylinder},
      {"Sphere", MeshShape::Sphere}, {"Capsule", MeshShape::Capsule}, {"Plane", MeshShape::Plane},
      {"Torus", MeshShape::Torus},   {"Cone", MeshShape::Cone},       {"Rock", MeshShape::Rock},
      {"Model", MeshShape::Model}};
};

}  // namespace engine
