// The ring pools made at preload (coin particles, ball particles, floating texts) and the stack
// item pool rebuilt at every level load.

#include "game/GameManager.h"

#include "platform/core/Log.h"

#include "level/LevelController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "player/StackItemMeshController.h"
#include "player/StackPickupItemController.h"

namespace rs {

namespace {

/// Makes `size` inactive copies of `source` under `parent`, in creation order.
void FillRing(Scene& scene, const Template& source, int size, std::vector<Ref<SceneObject>>& pool) {
  pool.clear();
  // A negative size is raised to zero first, since cast to size_t it would ask for an enormous
  // capacity. The loop then makes nothing and the ring stays empty.
  pool.reserve(static_cast<size_t>(std::max(size, 0)));
  for (int i = 0; i < size; ++i) {
    SceneObject* instance = scene.Instantiate(source);
    instance->SetActive(false);
    ParticleSystem::MakeRoomBelow(*instance);
    pool.emplace_back(instance);
  }
}

/// Restarts the ring's instance at `cursor` at `position` and advances the cursor.
SceneObject* RestartNext(std::vector<Ref<SceneObject>>& pool, int& cursor, const Vec3& position) {
  // An empty ring has to leave here, because the modulo below would divide by zero.
  if (pool.empty()) return nullptr;
  SceneObject* instance = pool[static_cast<size_t>(cursor)].Get();
  // The cursor moves before the instance is checked, so an empty reference costs one effect and
  // does not block the ring. With three instances it runs 0, 1, 2, 0; once all have been used, the
  // one started longest ago is taken again.
  cursor = (cursor + 1) % static_cast<int>(pool.size());
  if (instance == nullptr) return nullptr;
  // Deactivating first makes activation restart the effect, even while it still plays.
  instance->SetActive(false);
  instance->SetPosition(position);
  instance->SetActive(true);
  return instance;
}

}  // namespace

// The cursor goes back to zero before the refill, because a ring made smaller than the last one
// could otherwise be indexed past its end.
void GameManager::PopulateCoinParticlesPool() {
  currentCoinParticleIndex = 0;
  if (!coinParticlesTemplate) return;
  FillRing(*GetScene(), *coinParticlesTemplate.value, coinParticlesPoolSize, coinParticles);
}

void GameManager::PopulateBallParticlesPool() {
  currentBallParticleIndex = 0;
  if (!ballParticlesTemplate) return;
  FillRing(*GetScene(), *ballParticlesTemplate.value, ballParticlesPoolSize, ballParticles);
}

void GameManager::PopulateBonusPointTextPool() {
  currentBonusPointsTextIndex = 0;
  // The list is cleared before the template is checked, so without a template it is empty and
  // GetNextBonusPointText returns null.
  bonusPointsTexts.clear();
  if (!bonusPointsTextTemplate) return;
  SceneObject* parent = panelHud ? &panelHud->Owner() : nullptr;
  bonusPointsTexts.reserve(static_cast<size_t>(std::max(bonusPointsTextPoolSize, 0)));
  for (int i = 0; i < bonusPointsTextPoolSize; ++i) {
    SceneObject* copy = GetScene()->Instantiate(bonusPointsTextTemplate->Owner(), parent);
    copy->SetActive(false);
    // The label is kept rather than its object, because GetNextBonusPointText resets colour and
    // position as well. It advances its own cursor and does not go through RestartNext.
    bonusPointsTexts.emplace_back(copy->GetComponent<TextLabel>());
  }
}

void GameManager::ActivateNextCoinParticle(const Vec3& position) {
  RestartNext(coinParticles, currentCoinParticleIndex, position);
}

void GameManager::ActivateNextBallPointParticle(const Vec3& position, const Material* ballMaterial) {
  PlayAudioEvent(AudioEvent::BallCrush);
  // The sound above plays even when there are no particles to show.
  if (ballParticles.empty()) return;
  // This looks at the instance under the cursor without advancing it. RestartNext below then takes
  // the same one, so the material is already set when activation restarts the effect.
  if (SceneObject* next = ballParticles[static_cast<size_t>(currentBallParticleIndex)].Get()) {
    if (auto* particles = next->GetComponentInChildren<ParticleSystem>(true)) particles->SetMaterial(ballMaterial);
  }
  RestartNext(ballParticles, currentBallParticleIndex, position);
}

// Replaces the last level's items with one inactive item for each thing that can be picked up. Two
// plain pickups and a chest holding three items give five pool entries, provided that a template
// exists for each type.
void GameManager::InitStackItemMeshPool(LevelController& level) {
  for (const Ref<StackItemMeshController>& item : stackItemMeshPool) {
    if (item) GetScene()->Destroy(&item->Owner());
  }
  stackItemMeshPool.clear();
  if (!level.trackParts) return;
  SceneObject& parts = *level.trackParts;
  // Only direct children count: a pickup nested under a container gets no pooled item.
  for (size_t i = 0; i < parts.ChildCount(); ++i) {
    auto* pickup = parts.Child(i)->GetComponent<StackPickupItemController>();
    if (pickup == nullptr) continue;
    if (pickup->isChest) {
      // A type listed twice in a chest gets two items, since GetStackItemMeshFromPool hands out an
      // item only while it is not marked as taken.
      for (StackItemMeshType type : pickup->chestContents) InstantiateNewStackItemMesh(type, false, false);
    } else {
      InstantiateNewStackItemMesh(pickup->stackItemType, false, false);
    }
  }
}

// The first template whose root has a controller of the wanted type is copied. If none matches,
// the pool stays unchanged and the result is null. Passing true for the mark makes the new item
// count as taken from the start, so GetStackItemMeshFromPool passes over it.
StackItemMeshController* GameManager::InstantiateNewStackItemMesh(StackItemMeshType type, bool markAsInstatiated,
                                                                  bool makeActive) {
  for (const TemplateRef& candidate : stackItemMeshTemplates) {
    if (!candidate) continue;
    auto* kind = candidate->Root().GetComponent<StackItemMeshController>();
    if (kind == nullptr || kind->Type != type) continue;
    SceneObject* instance = GetScene()->Instantiate(*candidate.value);
    auto* item = instance->GetComponent<StackItemMeshController>();
    item->instantiated = markAsInstatiated;
    instance->SetActive(makeActive);
    stackItemMeshPool.emplace_back(item);
    return item;
  }
  return nullptr;
}

// Hands out the first free item of the type, marking it as taken and activating it. Null means
// that none is free; no new item is made here.
StackItemMeshController* GameManager::GetStackItemMeshFromPool(StackItemMeshType type) {
  for (const Ref<StackItemMeshController>& ref : stackItemMeshPool) {
    StackItemMeshController* item = ref.Get();
    if (item == nullptr || item->instantiated || item->Type != type) continue;
    item->instantiated = true;
    item->Owner().SetActive(true);
    return item;
  }
  return nullptr;
}

}  // namespace rs
