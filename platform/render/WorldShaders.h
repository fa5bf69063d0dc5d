#pragma once

namespace engine::world_shaders {

// Meshes and terrain: sun (half-wrapped diffuse) plus a sky-and-ground ambient, base colour
// times texture times vertex colour, linear distance fog.
inline const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 colour;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalMatrix * normal;
  vUv = uv;
  vColour = colour;
  gl_Position = viewProjection * world;
}
)";

inline const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform vec4 baseColour;
uniform bool useTexture;
uniform bool useVertexColour;
uniform bool unlit;
uniform sampler2D image;
uniform vec3 toSun;
uniform vec3 sunColour;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 cameraPosition;
uniform vec3 fogColour;
uniform vec2 fogRange;
out vec4 fragColour;
void main() {
  vec4 c = baseColour;
  if (useVertexColour) c *= vColour;
  if (useTexture) c *= texture(image, vUv);
  vec3 rgb = c.rgb;
  if (!unlit) {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, toSun), 0.0);
    vec3 ambient = mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5);
    rgb *= ambient + sunColour * sun;
  }
  float d = distance(vWorld, cameraPosition);
  float fog = clamp((d - fogRange.x) / max(fogRange.y - fogRange.x, 0.001), 0.0, 1.0);
  fragColour = vec4(mix(rgb, fogColour, fog), c.a);
}
)";

// A full-screen triangle; each pixel's view ray picks its sky colour.
inline const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 inverseViewProjection;
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 toSun;
uniform vec3 sunColour;
out vec4 fragColour;
void main() {
  vec4 a = inverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = inverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = max(dir.y, 0.0);
  vec3 sky = mix(horizon, top, pow(up, 0.55));
  if (dir.y < 0.0) sky = horizon * (1.0 - min(-dir.y * 1.5, 0.25));
  float glow = pow(max(dot(dir, toSun), 0.0), 64.0);
  fragColour = vec4(sky + sunColour * glow * 0.6, 1.0);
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
