/*
 * Guards the GLSL sources in two ways: a text search for words outside the subset shared by
 * desktop GL and GLSL ES 3.00, and a real build of each program in an offscreen context of either
 * API. The text search needs no GL, so it still works where the build tests are skipped for want
 * of a context.
 */
#include "platform/render/ShaderSources.h"

#include "platform/render/GlShader.h"
#include "platform/render/OffscreenGlContext.h"

#include <gtest/gtest.h>

#include <string>

namespace rs {
namespace {

// Words of desktop-only or old GLSL that the phones' GLSL ES 3.00 compiler rejects.
constexpr const char* kOutsideTheCommonSubset[] = {
    "#version", "#extension", "gl_FragColor", "gl_FragData", "texture2D", "textureCube", "shadow2D", "attribute ",
    "varying ", "noperspective", "double", "dvec", "dmat", "gl_ClipDistance", "gl_PrimitiveID", "sampler1D",
    "sampler2DRect", "samplerBuffer", "subroutine"};

TEST(ShaderSourcesTest, SourcesLeaveTheVersionToTheHeaderAndUseOnlyTheCommonSubset) {
  for (const ShaderSources::Source& source : ShaderSources::All()) {
    const std::string text = source.text;
    for (const char* word : kOutsideTheCommonSubset) {
      // A plain substring search: a listed word also counts inside a shader comment or a longer
      // identifier.
      EXPECT_EQ(text.find(word), std::string::npos) << source.name << " uses \"" << word << "\"";
    }
    EXPECT_EQ(text.find("precision "), std::string::npos) << source.name << ": precisions belong to the header";
  }
  // Searching backwards from position 0 can match only at the start, so this means "begins with".
  // GLSL wants the version directive ahead of all other code.
  EXPECT_EQ(std::string(ShaderSources::Header(false)).rfind("#version 330 core\n", 0), 0u);
  EXPECT_EQ(std::string(ShaderSources::Header(true)).rfind("#version 300 es\n", 0), 0u);
}

// One context per API for the whole run, never torn down (the software driver leaks at teardown).
OffscreenGlContext* ContextFor(OffscreenGlApi api, std::string& error) {
  static std::string errors[2];
  static OffscreenGlContext* contexts[2] = {};
  static bool tried[2] = {};
  const int i = api == OffscreenGlApi::Es30 ? 1 : 0;
  if (!tried[i]) {
    // Set before the attempt, so a failed creation is not repeated; later calls return null with
    // the stored error.
    tried[i] = true;
    auto* context = new OffscreenGlContext();
    if (context->Create(8, 8, errors[i], api)) {
      contexts[i] = context;
    } else {
      delete context;
    }
  }
  error = errors[i];
  // Both contexts stay alive side by side, so the requested one is made current on every call, not
  // only when created.
  if (contexts[i] != nullptr) contexts[i]->MakeCurrent();
  return contexts[i];
}

class ShaderBuildTest : public testing::TestWithParam<OffscreenGlApi> {};

TEST_P(ShaderBuildTest, EveryProgramCompilesAndLinks) {
  std::string error;
  if (ContextFor(GetParam(), error) == nullptr) GTEST_SKIP() << "no such offscreen context here: " << error;
  // Lists the stages in the pairs that are linked. The surface vertex shader serves three fragment
  // shaders, and its outputs must fit the inputs of each.
  const struct {
    const char* name;
    const char* vertex;
    const char* fragment;
  } programs[] = {{"lit", ShaderSources::SurfaceVertex(), ShaderSources::LitFragment()},
                  {"unlit", ShaderSources::SurfaceVertex(), ShaderSources::UnlitFragment()},
                  {"water", ShaderSources::SurfaceVertex(), ShaderSources::WaterFragment()},
                  {"shadow", ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment()},
                  {"sky", ShaderSources::SkyVertex(), ShaderSources::SkyFragment()},
                  {"particle", ShaderSources::ParticleVertex(), ShaderSources::ParticleFragment()},
                  {"debug lines", ShaderSources::LineVertex(), ShaderSources::LineFragment()}};
  for (const auto& p : programs) {
    GlShader shader;
    EXPECT_TRUE(shader.Build(p.vertex, p.fragment, p.name, error)) << error;
    // Released inside the loop, while the context that owns the program is still current.
    shader.Release();
  }
}

INSTANTIATE_TEST_SUITE_P(BothApis, ShaderBuildTest, testing::Values(OffscreenGlApi::Core33, OffscreenGlApi::Es30),
                         [](const testing::TestParamInfo<OffscreenGlApi>& info) {
                           // gtest allows only letters, digits and underscores in these names.
                           return info.param == OffscreenGlApi::Es30 ? std::string("Gles30") : std::string("Core33");
                         });

}  // namespace
}  // namespace rs
