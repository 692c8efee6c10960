/*
 * Checks loading of materials, skyboxes and meshes by name from a content folder. The fixture
 * points RenderAssets at a temporary folder, tests write small files there, and the finders return
 * a cached pointer or null with an error text. The content root and the cache are global, so the
 * fixture saves the root, clears the cache on both sides of a test, and restores it all. One test
 * stays outside the fixture and loads the content the game really ships.
 */
#include "platform/render/RenderAssets.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Skybox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rs {
namespace {

namespace fs = std::filesystem;

class RenderAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    root_ = fs::temp_directory_path() / ("rs_render_assets_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "materials");
    fs::create_directories(root_ / "skyboxes");
    fs::create_directories(root_ / "meshes");
    previous_ = RenderAssets::ContentRoot();
    RenderAssets::SetContentRoot(root_.string());
    // Cached assets outlive a change of root, so without this a name loaded earlier could be
    // answered from the old folder.
    RenderAssets::Clear();
  }
  void TearDown() override {
    // Drops what came from the temporary folder, so that later tests load from the restored root.
    RenderAssets::Clear();
    RenderAssets::SetContentRoot(previous_);
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // finder reads it. The subfolder must be one that SetUp made, as a stream creates no folders.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
  std::string previous_;
};

TEST_F(RenderAssetsTest, LoadsAMaterialOnceAndSharesIt) {
  Write("materials/track.json",
        R"({"shader": "lit", "color": "#ff8000", "emissionColor": [0, 0, 0, 1], "smoothness": 0.7, "texture": "checker:cells=4"})");
  std::string error;
  const Material* m = RenderAssets::FindMaterial("track", error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_EQ(m->name, "track");
  // The green byte of #ff8000 is hex 80, which is 128, giving about 0.502.
  EXPECT_FLOAT_EQ(m->color.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(m->smoothness, 0.7f);
  ASSERT_NE(m->texture.value, nullptr);
  EXPECT_EQ(m->texture->width, 128);
  // The same pointer shows that the second call was served from the cache.
  EXPECT_EQ(RenderAssets::FindMaterial("track", error), m);
}

TEST_F(RenderAssetsTest, FaultsNameFileAndField) {
  Write("materials/badcolor.json", R"({"color": "orange"})");
  // A misspelt field is an error, so a typing slip does not quietly leave a default in use.
  Write("materials/badfield.json", R"({"colour": "#ffffff"})");
  Write("materials/badshader.json", R"({"shader": "toon"})");
  Write("materials/badjson.json", R"({"color": )");
  Write("materials/badtexture.json", R"({"texture": "plaid"})");
  // The first field is valid, so the error has to name the second one.
  Write("skyboxes/badsky.json", R"({"topColor": "#0000ff", "sunSize": "big"})");
  struct Case {
    bool skybox;
    const char* name;
    std::string file;
    const char* field;
  };
  const Case cases[] = {{false, "badcolor", "materials/badcolor.json", "field \"color\""},
                        {false, "badfield", "materials/badfield.json", "field \"colour\": unknown field"},
                        {false, "badshader", "materials/badshader.json", "field \"shader\""},
                        {false, "badjson", "materials/badjson.json", "not valid JSON"},
                        {false, "badtexture", "materials/badtexture.json", "field \"texture\": texture \"plaid\""},
                        {false, "missing", "materials/missing.json", "no such material file"},
                        {true, "badsky", "skyboxes/badsky.json", "field \"sunSize\""}};
  for (const Case& c : cases) {
    std::string error;
    // Both finders return different pointer types; the casts give the two branches one type, and
    // only null matters here.
    const void* found = c.skybox ? static_cast<const void*>(RenderAssets::FindSkybox(c.name, error))
                                 : static_cast<const void*>(RenderAssets::FindMaterial(c.name, error));
    EXPECT_EQ(found, nullptr) << c.name;
    // The message must hold the full path of the file, even when that file does not exist.
    EXPECT_NE(error.find(Path(c.file)), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST_F(RenderAssetsTest, NamesCannotLeaveTheContentFolder) {
  std::string error;
  EXPECT_EQ(RenderAssets::FindMaterial("../secrets", error), nullptr);
  EXPECT_NE(error.find("bad material name"), std::string::npos);
  // An absolute name matters separately: joining one to a path with the / operator of
  // std::filesystem drops the left side, so the root would no longer apply.
  EXPECT_EQ(RenderAssets::FindMesh("/etc/passwd.obj", error), nullptr);
}

TEST_F(RenderAssetsTest, MeshesBySpecOrFile) {
  Write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  std::string error;
  const Mesh* coin = RenderAssets::FindMesh("coin", error);
  ASSERT_NE(coin, nullptr) << error;
  // Shapes made from a spec are cached like files are.
  EXPECT_EQ(RenderAssets::FindMesh("coin", error), coin);
  const Mesh* tri = RenderAssets::FindMesh("tri", error);
  ASSERT_NE(tri, nullptr) << error;
  EXPECT_EQ(tri->TriangleCount(), 1u);
  // A mesh file is found with or without its extension.
  EXPECT_EQ(RenderAssets::FindMesh("tri.obj", error)->TriangleCount(), 1u);
  // A bare word may be a shape or a file. When it is neither, the error covers both: the unknown
  // shape and the path that was tried.
  EXPECT_EQ(RenderAssets::FindMesh("blob", error), nullptr);
  EXPECT_NE(error.find("unknown mesh shape \"blob\""), std::string::npos) << error;
  EXPECT_NE(error.find(Path("meshes/blob.obj")), std::string::npos) << error;
  // The shape is known here, so the fault reported is the parameter's value.
  EXPECT_EQ(RenderAssets::FindMesh("box:x=oops", error), nullptr);
  EXPECT_NE(error.find("expected a number"), std::string::npos) << error;
}

TEST(RenderContentTest, ShippedAssetsLoad) {
  // Every material and skybox the game ships must load cleanly.
  const fs::path root = RenderAssets::ContentRoot();
  int loaded = 0;
  for (const char* folder : {"materials", "skyboxes"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string error;
      // The name without folder and extension is what the finders expect: track.json is asked for
      // as "track".
      const std::string name = entry.path().stem().string();
      const bool ok = std::string(folder) == "materials" ? RenderAssets::FindMaterial(name, error) != nullptr
                                                          : RenderAssets::FindSkybox(name, error) != nullptr;
      EXPECT_TRUE(ok) << error;
      ++loaded;
    }
  }
  // With missing or empty folders the loops above check nothing, so the count keeps the test from
  // passing without having loaded an asset.
  EXPECT_GT(loaded, 0) << "no content under " << root;
}

}  // namespace
}  // namespace rs
