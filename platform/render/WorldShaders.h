#pragma once
#include <string>

namespace engine::world_shaders {

// Meshes and terrain, lit per vertex (llvmpipe's cost is in the pixels, and the low-poly
// look wants no more): the sun (diffuse) plus a sky-and-ground ambient, linear distance fog;
// each pixel is base colour times vertex colour (times its texture where the mesh has one:
// built with TEXTURE defined), then fogged. Built with GRAIN defined for ground, road and rock
// near the camera (`detail` > 0): those read the tiling ground grain in world space, grit and
// mottling that fade out by about 90 m so that speed and the lie of the ground read close up.
// Each program reads only the textures it shows, since llvmpipe pays for every texel read and
// every value passed to the pixels, even a read a uniform switches off (the broad swathes and
// patches further off are in the terrain's vertex colours: free).
inline const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 colour;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform vec4 baseColour;
uniform bool useVertexColour;
uniform bool unlit;
uniform vec3 toSun;
uniform vec3 sunColour;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 cameraPosition;
uniform vec2 fogRange;
#ifdef TEXTURE
out vec2 vUv;
#endif
out vec4 vColour;
out float vFog;
#ifdef GRAIN
uniform float detail;
out highp vec2 vGrainUv;
out float vGrain;
#endif
void main() {
  vec4 world = model * vec4(position, 1.0);
  vec4 c = useVertexColour ? baseColour * colour : baseColour;
  if (!unlit) {
    vec3 n = normalize(normalMatrix * normal);
    vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
    c.rgb *= ambient + sunColour * max(dot(n, toSun), 0.0);
  }
  vColour = c;
#ifdef TEXTURE
  vUv = uv;
#endif
  float d = distance(world.xyz, cameraPosition);
  vFog = clamp((d - fogRange.x) / max(fogRange.y - fogRange.x, 0.001), 0.0, 1.0);
#ifdef GRAIN
  // Shifted sideways with height too, so that slopes and the sides of rocks are not streaks.
  vGrainUv = (world.xz + vec2(world.y * 0.55, -world.y * 0.45)) * 0.58;
  vGrain = detail * (1.0 - smoothstep(12.0, 90.0, d));
#endif
  gl_Position = viewProjection * world;
}
)";

inline const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
in float vFog;
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D image;
#endif
#ifdef GRAIN
in highp vec2 vGrainUv;  // hundreds of metres at centimetre grain: beyond half floats
in float vGrain;
uniform sampler2D detailMap;
#endif
uniform vec3 fogColour;
out vec4 fragColour;
void main() {
#ifdef TEXTURE
  vec4 c = vColour * texture(image, vUv);
#else
  vec4 c = vColour;
#endif
#ifdef GRAIN
  vec2 grain = texture(detailMap, vGrainUv).rg - 0.5;
  c.rgb *= 1.0 + (grain.r * 0.5 + grain.g * 0.3) * vGrain;
#endif
  fragColour = vec4(mix(c.rgb, fogColour, vFog), c.a);
}
)";

// The same sources with GRAIN and TEXTURE defined as asked: on the line after "#version".
inline std::string WithDefines(const char* source, bool grain, bool texture) {
  std::string s(source);
  const auto line = s.find('\n');
  return s.insert(line + 1, std::string(grain ? "#define GRAIN 1\n" : "") + (texture ? "#define TEXTURE 1\n" : ""));
}

// A full-screen triangle at the far plane, drawn after the solid world so that only the
// pixels nothing covers pay for it; each corner carries its view ray. With fog, the sky turns to
// the fog's colour towards the horizon and under it, where the ground past the fog's end (not
// drawn) would be.
inline const char* kSkyVertex = R"(#version 300 es
uniform vec3 rays[3];
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vRay = gl_VertexID == 0 ? rays[0] : (gl_VertexID == 1 ? rays[1] : rays[2]);
  gl_Position = vec4(p, 0.99999, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 300 es
precision highp float;  // the rays are hundreds of metres long: half floats overflow
in vec3 vRay;
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 toSun;
uniform vec3 sunColour;
uniform vec3 fogColour;
uniform float fogHorizon;  // 1 where fog ends the ground: the sky at and under the horizon is the fog's
out vec4 fragColour;
void main() {
  vec3 dir = normalize(vRay);
  vec3 sky = dir.y >= 0.0 ? mix(horizon, top, sqrt(dir.y)) : horizon * (1.0 - min(-dir.y * 1.5, 0.25));
  sky = mix(sky, fogColour, fogHorizon * (1.0 - smoothstep(0.0, 0.08, dir.y)));
  float glow = max(dot(dir, toSun), 0.0);
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  fragColour = vec4(sky + sunColour * glow * 0.5, 1.0);
}
)";

// A soft dark disc laid on the ground under a shadow caster.
inline const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 local;
uniform mat4 viewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = local.xy;
  vStrength = local.z;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

inline const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColour;
void main() {
  float r = length(vLocal);
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vStrength;
  fragColour = vec4(0.05, 0.06, 0.08, a);
}
)";

}  // namespace engine::world_shaders
