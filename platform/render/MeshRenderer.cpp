/*
 * Turns a component's shape fields into a mesh and keeps the near mesh, the far mesh and the
 * bounding radius in step. Awake builds from the fields unless code has already supplied a mesh
 * through SetMesh, while Rebuild always goes back to the fields. Finished meshes are shared as
 * const and replaced whole, so a holder of an earlier pointer keeps a valid mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneFailure.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/MeshData.h"

namespace engine {

// The field isStatic is registered as "static", a C++ keyword that cannot name a member.
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size)
      .Field("radius", &MeshRenderer::radius)
      .Field("height", &MeshRenderer::height)
      .Field("tubeRadius", &MeshRenderer::tubeRadius)
      .Field("segments", &MeshRenderer::segments)
      .Field("seed", &MeshRenderer::seed)
      .Field("model", &MeshRenderer::model)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("textureScale", &MeshRenderer::textureScale)
      .Field("vertexColors", &MeshRenderer::vertexColors)
      .Field("unlit", &MeshRenderer::unlit)
      .Field("transparent", &MeshRenderer::transparent)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("static", &MeshRenderer::isStatic)
      .Field("detail", &MeshRenderer::detail);
}

void MeshRenderer::Awake() {
  if (!meshFromCode_) Rebuild();
}

// Null clears the mesh and the flag, so a later Awake builds from the fields. The radius is
// measured once, here.
void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> mesh) {
  mesh_ = std::move(mesh);
  farMesh_ = mesh_;
  meshFromCode_ = mesh_ != nullptr;
  boundingRadius_ = mesh_ ? mesh_->BoundingRadius() : 0;
}

void MeshRenderer::Rebuild() {
  meshFromCode_ = false;
  // Cleared first, so the early returns below leave no mesh and radius 0 instead of the previous
  // shape.
  mesh_ = farMesh_ = nullptr;
  boundingRadius_ = 0;
  MeshData m;
  switch (shape) {
    case MeshShape::Box: m = MakeBox(size, textureScale); break;
    case MeshShape::Wedge: m = MakeWedge(size, textureScale); break;
    case MeshShape::Cylinder: m = MakeCylinder(radius, height, segments, textureScale); break;
    case MeshShape::Sphere: m = MakeSphere(radius, segments, textureScale); break;
    case MeshShape::Capsule: m = MakeCapsule(radius, height, segments, textureScale); break;
    case MeshShape::Plane: m = MakePlane({size.x, size.z}, textureScale); break;
    case MeshShape::Torus: m = MakeTorus(radius, tubeRadius, segments, textureScale); break;
    case MeshShape::Cone: m = MakeCone(radius, height, segments, textureScale); break;
    case MeshShape::Rock: m = MakeRock(radius, seed, textureScale); break;
    case MeshShape::Model: {
      if (model.empty()) {
        ReportSceneFailure("MeshRenderer on " + gameObject().Path() + ": shape Model needs a model file");
        return;
      }
      Result<MeshData> loaded = LoadGltfMesh(model.Resolve());
      if (!loaded) {
        ReportSceneFailure("MeshRenderer on " + gameObject().Path() + ": " + loaded.error());
        return;
      }
      m = std::move(*loaded);
      break;
    }
  }
  // Must come before the next line moves the vertices out of m.
  boundingRadius_ = m.BoundingRadius();
  mesh_ = std::make_shared<const MeshData>(std::move(m));
  // The same radius and seed give the far rock the same corners; other shapes share one mesh for
  // both pointers.
  farMesh_ = shape == MeshShape::Rock ? std::make_shared<const MeshData>(MakeRock(radius, seed, textureScale, false))
                                      : mesh_;
}

}  // namespace engine
