/*
 * Checks that a billboard's meshes are shown and hidden together, first by calling its
 * notifications directly and then through a fake ad service that addresses it by its object's
 * name. Build creates the objects and runs one frame; a test that needs the service enables it
 * before that, so the billboard finds it when it starts.
 */
#include "support/SdkTestBed.h"

#include "ads/InGameAdBillboardController.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <array>

namespace rs::test {
namespace {

// A billboard named "billboard" with a frame and two posts that start hidden.
class InGameAdBillboardTest : public ::testing::Test {
 protected:
  void Build() {
    SceneObject* root = bed_.engine.GetScene().CreateObject("billboard");
    for (SceneObject*& mesh : meshes_) {
      mesh = bed_.engine.GetScene().CreateObject("mesh", root);
      // Hidden from the start, so a count of three can come only from a shown ad.
      mesh->SetActive(false);
    }
    billboard_ = root->AddComponent<InGameAdBillboardController>();
    // Filled before the first frame runs, so the component starts with its full list.
    for (SceneObject* mesh : meshes_) billboard_->billboardMeshes.push_back(mesh);
    bed_.RunFrames(1);
  }

  int ShownCount() const {
    int shown = 0;
    for (SceneObject* mesh : meshes_) shown += mesh->ActiveSelf() ? 1 : 0;
    return shown;
  }

  SdkTestBed bed_;
  std::array<SceneObject*, 3> meshes_{};
  InGameAdBillboardController* billboard_ = nullptr;
};

TEST_F(InGameAdBillboardTest, MeshesFollowTheLastNotification) {
  Build();
  billboard_->OnAdShown();
  // Shown twice but hidden once: the meshes follow the latest call, not a balance of calls.
  billboard_->OnAdShown();
  EXPECT_EQ(ShownCount(), 3);
  billboard_->OnAdHidden();
  EXPECT_EQ(ShownCount(), 0);
}

TEST_F(InGameAdBillboardTest, EmptyBillboardIgnoresBothNotifications) {
  Build();
  billboard_->billboardMeshes.clear();
  billboard_->OnAdShown();
  billboard_->OnAdHidden();
  EXPECT_EQ(ShownCount(), 0);
}

TEST_F(InGameAdBillboardTest, WithoutAServiceTheMeshesKeepTheirTemplateState) {
  ASSERT_EQ(Sdks::InGameAds(), nullptr);
  Build();
  bed_.RunFrames(3);
  EXPECT_EQ(ShownCount(), 0);
}

TEST_F(InGameAdBillboardTest, ServiceShowsAndHidesTheAdUnderTheBillboardsName) {
  FakeInGameAdService& service = bed_.sdks->EnableInGameAds();
  Build();
  EXPECT_EQ(service.BillboardCount(), 1);
  service.ShowAd("billboard");
  bed_.RunFrames(1);
  EXPECT_EQ(ShownCount(), 3);
  service.HideAd("billboard");
  bed_.RunFrames(1);
  EXPECT_EQ(ShownCount(), 0);
  billboard_->Owner().SetActive(false);
  // No frame is run in between, so the withdrawal has to happen as the object is switched off.
  EXPECT_EQ(service.BillboardCount(), 0) << "a billboard out of the scene is withdrawn";
}

}  // namespace
}  // namespace rs::test
