/*
 * Turns mesh data into a Bullet shape, either a convex hull or an exact triangle mesh. MakeShape
 * picks the source of the vertices, the collider's own or the MeshRenderer's, and BuildShape
 * checks them and builds the shape. The triangle shape carries its own copy of the arrays, since
 * Bullet keeps pointers to them instead of copying.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

// A triangle mesh shape that owns the arrays Bullet reads from.
class OwnedTriangleMesh : public btBvhTriangleMeshShape {
 public:
  // Lives on the heap, so the addresses Bullet stores stay the same when ownership passes to the
  // shape.
  struct Data {
    std::vector<float> points;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
  };
  // The base is built first, from data->array, while `data` still owns it; only then does the
  // pointer move into data_.
  explicit OwnedTriangleMesh(std::unique_ptr<Data> data)
      : btBvhTriangleMeshShape(&data->array, true), data_(std::move(data)) {}

 private:
  std::unique_ptr<Data> data_;
};

std::unique_ptr<btCollisionShape> Refuse(const Collider& c, const std::string& why) {
  Debug::LogError("physics: " + c.gameObject().Path() + ": " + why + "; the collider is left out");
  return nullptr;
}

}  // namespace

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  t.Inherit<Collider>()
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles)
      .Field("convex", &MeshCollider::convex);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
  if (vertices.empty()) {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh())
      return Refuse(*this, "no vertices given and no MeshRenderer mesh to take");
    // The copy is not attached to an object, so the real collider goes along as `owner` for the
    // Rigidbody lookup and the messages. BuildShape reads convex and isTrigger from the copy,
    // hence they are carried over.
    MeshCollider copy;
    copy.convex = convex;
    copy.isTrigger = isTrigger;
    for (const MeshVertex& v : renderer->mesh()->vertices) copy.vertices.push_back(v.position);
    for (std::uint32_t i : renderer->mesh()->indices) copy.triangles.push_back(static_cast<int>(i));
    return copy.BuildShape(*this, scale);
  }
  return BuildShape(*this, scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Collider& owner, Vector3 scale) const {
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return Refuse(owner, "a mesh vertex is not a finite number");
  // A trigger does not count as moving, so one on a Rigidbody gets the hull without the warning.
  bool moving = owner.attachedRigidbody() != nullptr && !isTrigger;
  if (convex || moving || isTrigger) {
    if (!convex && moving)
      Debug::LogWarning("physics: " + owner.gameObject().Path() +
                        ": a moving body cannot carry exact triangles; its mesh collider is the convex hull");
    if (vertices.size() < 4) return Refuse(owner, "a convex mesh needs at least 4 vertices");
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounding box update at each point; recalcLocalAabb does it once after
    // the loop.
    for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.01f);  // the margin lies outside a hull's points: keep the body near its mesh
    return hull;
  }
  if (triangles.empty() || triangles.size() % 3 != 0)
    return Refuse(owner, "a mesh needs triangles: a list of vertex indices, three a triangle");
  // Bullet reads vertices through these indices directly, so each must be in range: 8 vertices
  // allow 0 to 7.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return Refuse(owner, "triangle index " + std::to_string(triangles[i]) + " (at " + std::to_string(i) +
                               ") names no vertex; the mesh has " + std::to_string(vertices.size()));
  auto data = std::make_unique<OwnedTriangleMesh::Data>();
  for (const Vector3& v : vertices) {
    Vector3 s = Vector3::Scale(v, scale);
    data->points.insert(data->points.end(), {s.x, s.y, s.z});
  }
  data->indices = triangles;
  // The arrays must be complete before their addresses are taken here: a later insertion could
  // reallocate them and leave Bullet with dangling pointers.
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(triangles.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  // Strides are in bytes: with 4-byte ints and floats, 12 from one triangle or vertex to the next.
  mesh.m_triangleIndexStride = 3 * sizeof(int);
  mesh.m_numVertices = static_cast<int>(vertices.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->points.data());
  mesh.m_vertexStride = 3 * sizeof(float);
  mesh.m_indexType = PHY_INTEGER;
  mesh.m_vertexType = PHY_FLOAT;
  data->array.addIndexedMesh(mesh, PHY_INTEGER);
  return std::make_unique<OwnedTriangleMesh>(std::move(data));
}

}  // namespace engine
