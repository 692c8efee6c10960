/*
 * Supplies the GLSL text of the render passes, one function per stage. The texts carry no version
 * line, so the result of Header has to go in front of each before compiling. Fragment shaders that
 * need sky, fog or shadow helpers are joined from shared pieces and a body, while the simpler
 * stages are plain literals. The lit, unlit and water shaders all take their inputs from the one
 * surface vertex shader, so a change to its outputs must be matched in kSurfaceInputs.
 */
#include "platform/render/ShaderSources.h"

#include <string>
#include <vector>

namespace rs {

namespace {

// Sky, ambient, fog and shadow helpers, put in front of every surface fragment shader.
const char* const kCommon = R"(
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec2 uSkyExponents;
uniform float uReflection;
uniform vec4 uFog;           // rgb colour, a density (0: no fog)
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform vec3 uShadowParams;  // strength, filter radius in texels, normal bias in world units
uniform float uShadowTexel;

vec3 skyGradient(vec3 dir) {
  float y = clamp(dir.y, -1.0, 1.0);
  if (y >= 0.0) return mix(uSkyHorizon, uSkyTop, pow(y, max(uSkyExponents.x, 0.01)));
  return mix(uSkyHorizon, uSkyBottom, pow(-y, max(uSkyExponents.y, 0.01)));
}

vec3 ambientLight(vec3 n) {
  float y = n.y;
  vec3 a = y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, y) : mix(uAmbientEquator, uAmbientGround, -y);
  return a;
}

// Bright lit surfaces roll off softly above 0.8 instead of clipping to flat white.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return mix(c, 1.0 - 0.2 * exp(-over / 0.2), step(0.8, c));
}

vec3 applyFog(vec3 color, vec3 worldPos) {
  if (uFog.a <= 0.0) return color;
  float d = length(worldPos - uCameraPos) * uFog.a;
  return mix(uFog.rgb, color, clamp(exp(-d * d), 0.0, 1.0));
}

const vec2 kPoisson[12] = vec2[12](
  vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
  vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
  vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

// 1 lit, 0 in shadow; soft edges from a rotated Poisson disc of hardware-filtered taps.
float sunVisibility(vec3 worldPos, vec3 n) {
  if (uShadowParams.x <= 0.0) return 1.0;
  vec4 lp = uLightViewProj * vec4(worldPos + n * uShadowParams.z, 1.0);
  vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float angle = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  mat2 rot = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
  float sum = 0.0;
  float radius = uShadowParams.y * uShadowTexel;
  for (int i = 0; i < 12; ++i) {
    sum += texture(uShadowMap, vec3(p.xy + rot * kPoisson[i] * radius, p.z - 0.0015));
  }
  // Fade out towards the edge of the shadow map instead of cutting off.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
  return mix(1.0, sum / 12.0, fade);
}
)";

// What the surface vertex shader hands every surface fragment shader.
const char* const kSurfaceInputs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShade;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
)";

// The helpers go first because GLSL needs a name declared before its use. A body that uses only
// some of them, such as unlit, may have the other uniforms removed by the driver, and looking up
// their locations then gives -1.
std::string Fragment(const char* body) { return std::string(kCommon) + body; }
// The order comes out as helpers, surface inputs, body. Sky and particle shaders call Fragment
// directly, since they declare their own inputs and fragColor and would clash with these.
std::string SurfaceFragment(const char* body) { return Fragment(kSurfaceInputs) + body; }

// GLSL ES has no default precision for floats in fragment shaders nor for shadow samplers; high
// precision everywhere keeps the world positions of the fog and shadow maths exact enough.
const char* const kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";
const char* const kCoreHeader = "#version 330 core\n";

}  // namespace

// GLSL allows only white space and comments ahead of the version line, so this text has to be the
// very start of the joined source.
const char* ShaderSources::Header(bool es) { return es ? kEsHeader : kCoreHeader; }

// Pairs each stage with a readable label. The surface vertex shader is listed once although three
// fragment shaders go with it; a new stage has to be added here by hand.
std::vector<ShaderSources::Source> ShaderSources::All() {
  return {{"surface (vertex)", SurfaceVertex()},   {"lit", LitFragment()},
          {"unlit", UnlitFragment()},              {"water", WaterFragment()},
          {"shadow (vertex)", ShadowVertex()},     {"shadow", ShadowFragment()},
          {"sky (vertex)", SkyVertex()},           {"sky", SkyFragment()},
          {"particle (vertex)", ParticleVertex()}, {"particle", ParticleFragment()},
          {"line (vertex)", LineVertex()},         {"line", LineFragment()}};
}

// The iModel matrix fills four attribute locations, 3 to 6, which is why iColor starts at 7. The
// inputs beginning with i match InstanceData field by field. Normals go through the inverse
// transpose so that they stay perpendicular under uneven scale: with a scale of (2, 1, 1), the
// normal (1, 1, 0) becomes (0.5, 1, 0) before normalising.
const char* ShaderSources::SurfaceVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iShade;
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec2 uTextureScale;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShade;
out vec4 vParams;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = normalize(transpose(inverse(mat3(iModel))) * aNormal);
  vUv = aUv * uTextureScale;
  vColor = iColor;
  vEmission = iEmission;
  vShade = iShade;
  vParams = iParams;
  gl_Position = uViewProj * world;
}
)";
}

// Adds sun, ambient, sky reflection, rim and emission, then applies the shoulder and the fog, so
// emission is softened and fogged too. Wrapped diffuse gives 0.167 where the surface is edge-on to
// the sun and reaches 0 at a dot product of -0.2. Full shadow leaves 1 minus the shadow strength
// of the diffuse sun, 0.3 at strength 0.7, but removes the highlight whatever the strength. The
// shoulder joins smoothly at 0.8 and turns 1.0 into about 0.93.
const char* ShaderSources::LitFragment() {
  // In sunVisibility, points outside the shadow map count as lit, and shadows fade over the outer
  // 5% of the map: at p.x = 0.025 they have half their effect. The point is moved along its normal
  // and its depth reduced slightly before the comparison, which keeps surfaces from shadowing
  // themselves.
  static const std::string source = SurfaceFragment(R"(
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 tex = texture(uTexture, vUv);
  vec3 albedo = vColor.rgb * tex.rgb;
  float smoothness = vParams.x;
  float metallic = vParams.y;
  vec3 l = -uSunDir;
  vec3 v = normalize(uCameraPos - vWorldPos);
  // Slightly wrapped diffuse keeps the cartoon shapes readable on their dark side.
  float ndl = dot(n, l);
  float diffuse = clamp((ndl + 0.2) / 1.2, 0.0, 1.0);
  float visibility = vParams.w > 0.5 ? sunVisibility(vWorldPos, n) : 1.0;
  float lit = diffuse * mix(1.0 - uShadowParams.x, 1.0, visibility);
  vec3 ambient = ambientLight(n);
  vec3 h = normalize(l + v);
  float shininess = mix(8.0, 256.0, smoothness * smoothness);
  float spec = pow(max(dot(n, h), 0.0), shininess) * smoothness * (shininess + 8.0) / 64.0 * step(0.0, ndl) * visibility;
  float nv = max(dot(n, v), 0.0);
  float fresnel = pow(1.0 - nv, 5.0);
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  vec3 reflection = skyGradient(reflect(-v, n)) * uReflection * (f0 + (1.0 - f0) * fresnel) * smoothness;
  float rim = pow(1.0 - nv, 3.0) * vParams.z;
  vec3 diffuseColor = albedo * (1.0 - metallic * 0.8);
  vec3 color = diffuseColor * (ambient + uSunColor * lit) + uSunColor * spec * mix(vec3(1.0), albedo, metallic) + reflection
             + rim * (uAmbientSky * 0.6 + uSunColor * 0.4) * mix(0.5, 1.0, visibility) + vEmission.rgb;
  fragColor = vec4(applyFog(shoulder(color), vWorldPos), vColor.a * tex.a);
}
)");
  // The string is static, so the pointer stays valid after the return; a plain local string would
  // leave it dangling.
  return source.c_str();
}

// Sun, ambient and shoulder are left out, so colours reach the screen as set apart from fog. The
// shade and params inputs go unused.
const char* ShaderSources::UnlitFragment() {
  static const std::string source = SurfaceFragment(R"(
void main() {
  vec4 tex = texture(uTexture, vUv);
  vec3 color = vColor.rgb * tex.rgb + vEmission.rgb;
  fragColor = vec4(applyFog(color, vWorldPos), vColor.a * tex.a);
}
)");
  return source.c_str();
}

const char* ShaderSources::WaterFragment() {
  // Here vShade is the deep colour and vColor the shallow one, of which at most 60% shows, when
  // looking straight down. Fresnel runs from 0.04 seen from above to 1 at a grazing angle and
  // raises the alpha with it: 0.6 becomes 0.616 from above and 1 at the horizon. The sky
  // reflection keeps a floor of 0.2 even when the reflection intensity is 0.
  static const std::string source = SurfaceFragment(R"(
uniform float uTime;
uniform vec2 uWave;  // scale, speed
vec2 slope(vec2 p, vec2 dir, float freq, float speed, float amp) {
  float phase = dot(p, dir) * freq + uTime * speed;
  return dir * (cos(phase) * freq * amp);
}
void main() {
  vec2 p = vWorldPos.xz / max(uWave.x, 0.01);
  float s = uWave.y;
  vec2 d = slope(p, normalize(vec2(1.0, 0.3)), 1.3, 1.1 * s, 0.05) + slope(p, normalize(vec2(-0.4, 1.0)), 2.1, 1.7 * s, 0.035)
         + slope(p, normalize(vec2(0.7, -0.8)), 3.7, 2.3 * s, 0.02) + slope(p, normalize(vec2(-0.9, -0.2)), 6.3, 3.1 * s, 0.012);
  vec3 n = normalize(vec3(-d.x, 1.0, -d.y));
  vec3 v = normalize(uCameraPos - vWorldPos);
  float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
  vec3 deep = vShade.rgb * (ambientLight(vec3(0.0, 1.0, 0.0)) + uSunColor * 0.5);
  vec3 shallow = vColor.rgb * (ambientLight(n) + uSunColor * max(dot(n, -uSunDir), 0.0));
  float view = clamp(dot(v, vec3(0.0, 1.0, 0.0)), 0.0, 1.0);
  vec3 body = mix(deep, shallow, view * 0.6);
  vec3 sky = skyGradient(reflect(-v, n)) * max(uReflection, 0.2);
  float visibility = sunVisibility(vWorldPos, vec3(0.0, 1.0, 0.0));
  vec3 h = normalize(-uSunDir + v);
  float spec = pow(max(dot(n, h), 0.0), 400.0) * 6.0 * visibility;
  vec3 color = mix(body, sky, fresnel) * mix(0.75, 1.0, visibility) + uSunColor * spec + vEmission.rgb;
  float alpha = clamp(mix(vColor.a, 1.0, fresnel), 0.0, 1.0);
  fragColor = vec4(applyFog(shoulder(color), vWorldPos), alpha);
}
)");
  return source.c_str();
}

// Uses locations 0 and 3 as SurfaceVertex does, so both can read the same vertex and instance
// layout. It needs nothing of an instance but the model, the one field that BuildShadowCasters
// fills. The matrix has to equal the uLightViewProj of the surface shaders, or shadows land in the
// wrong place.
const char* ShaderSources::ShadowVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";
}

// Depth is written without any shader output, but OpenGL ES 3.0 does not link a program that lacks
// a fragment stage.
const char* ShaderSources::ShadowFragment() {
  return R"(
void main() {}
)";
}

// Needs no vertex attributes: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), which cover the screen. Depth comes out as exactly 1, so against a buffer cleared to 1 the
// sky passes a less-or-equal test but fails a strict less. Taking the far point minus the near
// point yields the view ray without needing the camera position.
const char* ShaderSources::SkyVertex() {
  return R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// A uSun.a of 1 or more switches off both disc and glow. The disc's soft edge scales with its
// size: a cosine of 0.999 blends from 0.99875 to 0.99925. The dither shifts a colour by at most
// half a step of an 8-bit channel.
const char* ShaderSources::SkyFragment() {
  static const std::string source = Fragment(R"(
in vec3 vDir;
uniform vec4 uSun;       // rgb colour, a: cosine of the disc radius
uniform float uSunGlow;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 color = skyGradient(dir);
  float d = dot(dir, -uSunDir);
  if (uSun.a < 1.0) {
    float edge = (1.0 - uSun.a) * 0.25;
    float disc = smoothstep(uSun.a - edge, uSun.a + edge, d);
    float glow = pow(max(d, 0.0), 48.0) * uSunGlow + pow(max(d, 0.0), 6.0) * uSunGlow * 0.25;
    color += uSun.rgb * (disc + glow);
  }
  // A little dither against banding in the wide gradients.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
)");
  return source.c_str();
}

// Locations 3 to 5 mean something else here than in SurfaceVertex, so particles need their own
// instance layout. The corner is turned and scaled in the plane, then laid along the camera's
// right and up axes so that the quad faces the camera. With size 2 and a rotation of 90 degrees,
// the corner (0.5, 0.5) ends at (-1, 1).
const char* ShaderSources::ParticleVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iPositionSize;
layout(location = 4) in vec4 iColor;
layout(location = 5) in float iRotation;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  float a = radians(iRotation);
  vec2 c = mat2(cos(a), sin(a), -sin(a), cos(a)) * aPosition.xy * iPositionSize.w;
  vec3 world = iPositionSize.xyz + uCameraRight * c.x + uCameraUp * c.y;
  vWorldPos = world;
  vUv = aUv;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

// Without a texture the shape comes from the distance to the middle of the quad, where r is 0; r
// is 1 at the middle of each side. Nearly transparent pixels are discarded before the emission is
// added, since that term does not shrink with the particle's alpha.
const char* ShaderSources::ParticleFragment() {
  static const std::string source = Fragment(R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform vec4 uMaterialColor;
uniform vec3 uMaterialEmission;
out vec4 fragColor;
void main() {
  vec4 base = uMaterialColor * vColor;
  if (uUseTexture != 0) {
    base *= texture(uTexture, vUv);
  } else {
    float r = length(vUv - 0.5) * 2.0;
    base.a *= smoothstep(1.0, 0.35, r);
    base.rgb *= 1.0 + 0.5 * smoothstep(0.5, 0.0, r);
  }
  if (base.a <= 0.003) discard;
  fragColor = vec4(applyFog(base.rgb + uMaterialEmission, vWorldPos), base.a);
}
)");
  return source.c_str();
}

// Positions are already in world space, so there is no model matrix; DrawDebugLines supplies
// projection times view.
const char* ShaderSources::LineVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

// Passes the colour through without fog or lighting, so debug lines look the same at any distance.
const char* ShaderSources::LineFragment() {
  return R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

}  // namespace rs
