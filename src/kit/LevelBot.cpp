#include "kit/LevelBot.h"

#include "game/GameManager.h"
#include "game/PreferenceKeys.h"
#include "ads/AdBrokerController.h"
#include "level/LevelController.h"
#include "level/TrackFeatureKinds.h"
#include "level/TrackNotation.h"
#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputScript.h"
#include "level/TrackPartController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawList.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "track/MovableItemController.h"
#include "track/MovableItemSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rs {

namespace {
// A finger in the lower half of the screen, where a press starts the run and steers.
constexpr float kFingerHeight = 0.25f;
// How far a finger travels in one frame at most (screen fractions): a quick swipe, not a jump.
constexpr float kFingerStep = 0.05f;
// A person looks again every so often and keeps the same aim in between.
constexpr double kLookMin = 0.08;
constexpr double kLookMax = 0.2;
// Ball radius and some room: how close a barrier's edge may come to the ball's centre.
constexpr float kClearance = 0.65f;
// How far sideways from its centre the ball picks things up, with a little room to spare; a chest
// is bigger than a pickup.
constexpr float kTouchReach = 0.8f;
constexpr float kChestReach = 1.2f;
// A won run is over once the cash-in has stopped adding points for this long.
constexpr double kSettledSeconds = 2.5;
constexpr double kSettleLimit = 30.0;
// Less than a frame: the next step of a gesture goes out in the next frame.
constexpr double kNextFrame = 0.01;
// How long a finger rests on a tapped button.
constexpr double kTapSeconds = 0.1;
// Frozen with no panel open and no video to wait for, this long: the game was left stopped.
constexpr double kStuckSeconds = 10.0;
// Real time a run may spend beyond its scaled limit in panels and videos.
constexpr double kPanelSeconds = 120.0;
// What closes each panel that freezes the game.
constexpr const char* kCloseActions[] = {"GameManager.OnCloseSkinButtonPressed", "GameManager.OnSettingsCloseButtonHit",
                                         "GameManager.HideSpinnerPanel"};
// Real time the result screens, the gift panel and their videos may take before the bot calls
// them stuck: a few videos of a few seconds and the chest's fill fit in it many times over.
constexpr double kOnwardSeconds = 120.0;
// A person reads a result screen for a moment before pressing on.
constexpr double kReadMin = 0.4;
constexpr double kReadMax = 1.0;
constexpr const char* kAcceptBonusAction = "GameManager.OnPlayBonusLevelButtonPressed";
constexpr const char* kDeclineBonusAction = "GameManager.OnSkipBonusLevelButtonPressed";
// The ways on from the result screens and the gift panel, videos among them.
constexpr const char* kOnwardActions[] = {
    "GameManager.OnNextLevelButtonHit",       "GameManager.OnGetMoreCoinsButtonHit",
    "GameManager.OnGiftBoostButtonHit",       "GameManager.OnGiftSkipBoostButtonHit",
    "GameManager.OnGiftGetTheGiftButtonHit",  "GameManager.OnGiftSkipGiftButtonHit",
    "GameManager.OnGiftGivenContinueButtonHit"};
// A tap moves a piece in a quarter of a second; a person looks before tapping again.
constexpr double kTapInterval = 0.45;
// Where a tap lands: the upper half of the screen moves pieces.
constexpr float kTapHeight = 0.75f;
// A piece this close to its track's heading (either way round) lets the ball across.
constexpr float kAlignedDegrees = 5.0f;

float HeadingOf(const SceneObject& o) {
  const Vec3 f = o.Forward();
  return std::atan2(f.x, f.z) * 57.2957795f;
}

bool IsWanted(const std::string& type) { return type == "pickup" || type == "chest"; }
bool IsAvoided(const std::string& type) { return type == "barrier" || type == "lava"; }
}  // namespace

LevelBot::LevelBot(BotOptions options) : options_(std::move(options)), random_(static_cast<uint32_t>(options_.seed)) {
  result_.level = options_.level;
  result_.bonus = options_.bonus;
}

LevelBot::~LevelBot() {
  if (record_ != nullptr) std::fclose(record_);
}

bool LevelBot::Attach(Engine& engine, InputSystem& input, std::string& error) {
  if (!options_.recordPath.empty()) {
    record_ = std::fopen(options_.recordPath.c_str(), "wb");
    if (record_ == nullptr) {
      error = options_.recordPath + ": cannot write the bot's input recording";
      return false;
    }
  }
  ownedScript_ = InputScript::ParseReplay("bot", "", input, error);
  if (ownedScript_ == nullptr) return false;
  script_ = ownedScript_.get();
  // The bot decides first in the frame's input sampling, then its script hands the events over,
  // exactly where a replayed file would.
  engine.AddSystem(this);
  engine.AddSystem(script_);
  return true;
}

void LevelBot::Detach(Engine& engine) {
  if (script_ != nullptr) engine.RemoveSystem(script_);
  engine.RemoveSystem(this);
}

bool LevelBot::OnSceneBuilt(Scene& scene, ContentLibrary& library, std::string& error) {
  library_ = &library;
  if (options_.bonus) {
    Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
    Prefs::SetInt(prefkeys::kBonusLevelIndex, options_.level - 1);
  }
  if (options_.levelFile.empty()) return true;
  SceneObject* hub = scene.Find("GameManager");
  GameManager* manager = hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
  const Template* level = library.LoadTemplate(options_.levelFile, error);
  if (manager == nullptr || level == nullptr) {
    error = "--file " + options_.levelFile + ": " + (manager == nullptr ? "no GameManager" : error);
    return false;
  }
  manager->levels = {TemplateRef{level}};
  return true;
}

void LevelBot::SampleInput(Engine& engine) {
  const double now = engine.GetTime().realtimeSinceStartup;
  switch (phase_) {
    case Phase::WaitForLevel:
      FindLevel(engine);
      break;
    case Phase::Shopping:
      if (!PlayGesture(now)) Shop(now);
      break;
    case Phase::WaitToStart:
      if (now >= startAt_) {
        for (SceneObject* coin : [&] {
               std::vector<SceneObject*> found;
               engine.GetScene().FindAllWithTag("Coin", found);
               return found;
             }()) {
          coins_.emplace_back(coin);
          coinStartY_.push_back(coin->Position().y);
        }
        Press(now, 0.5f + std::uniform_real_distribution<float>(-0.03f, 0.03f)(random_));
        startAt_ = Time::TimeSinceLevelLoad();
        runStartedAt_ = now;
        if (options_.noise > 0.0) nextNoise_ = now + std::exponential_distribution<double>(options_.noise)(random_);
        phase_ = Phase::Running;
      }
      break;
    case Phase::Running: {
      if (player_->playerWon || player_->playerDied) {
        result_.won = player_->playerWon;
        result_.seconds = Time::TimeSinceLevelLoad() - startAt_;
        if (const PlayerStackController* stack = player_->stack.Get()) result_.items = stack->activeItemsCount;
        gesture_.clear();
        gestureNext_ = 0;
        if (down_) Release(now);
        endedAt_ = now;
        lastPointsChange_ = now;
        lastPoints_ = game_->LevelCoinCount();
        phase_ = result_.won ? Phase::Settling : Phase::Done;
        break;
      }
      // Scaled time stands still in panels and videos, so real time has a limit too.
      if (Time::TimeSinceLevelLoad() - startAt_ > options_.giveUpSeconds ||
          now - runStartedAt_ > options_.giveUpSeconds + kPanelSeconds) {
        result_.why = "timeout";
        result_.seconds = Time::TimeSinceLevelLoad() - startAt_;
        phase_ = Phase::Done;
        break;
      }
      Trace(now);
      if (PlayGesture(now)) break;
      if (Time::TimeScale() == 0.0f) {
        WhileFrozen(now);
        break;
      }
      frozenSince_ = -1.0;
      if (options_.noise > 0.0 && now >= nextNoise_ && game_->gameInPlay) {
        AddNoise(now);
        break;
      }
      if (tapping_) {
        // The tap's finger comes up the frame after it went down.
        Push(now, fingerX_, kTapHeight, false);
        tapping_ = false;
        break;
      }
      if (!options_.steer) {
        if (down_) Release(now);
        break;
      }
      if (WantsTap(now)) {
        Tap(now);
        break;
      }
      Steer(engine, now);
      break;
    }
    case Phase::Settling:
      if (game_->LevelCoinCount() != lastPoints_) {
        lastPoints_ = game_->LevelCoinCount();
        lastPointsChange_ = now;
      }
      if (now - lastPointsChange_ >= kSettledSeconds || now - endedAt_ > kSettleLimit) {
        CloseRun();
        const LevelController* level = level_.Get();
        const bool goOn = !options_.bonusOffer.empty() && !wonLevel_ && level != nullptr && !level->isBonusLevel;
        phase_ = goOn ? Phase::Onward : Phase::Done;
        onwardSince_ = now;
        nextOnwardLook_ = now + std::uniform_real_distribution<double>(kReadMin, kReadMax)(random_);
      }
      break;
    case Phase::Onward:
      GoOnward(now);
      break;
    case Phase::Done:
      Finish(engine, now);
      break;
  }
}

void LevelBot::FindLevel(Engine& engine) {
  if (game_ == nullptr) {
    SceneObject* hub = engine.GetScene().Find("GameManager");
    game_ = hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
    if (game_ == nullptr) return;
  }
  LevelController* level = game_->currentLevel.Get();
  player_ = game_->player.Get();
  if (level == nullptr || player_ == nullptr || !game_->AllowPlayerUpdate()) return;
  level_ = level;
  if (options_.storedLevel || wonLevel_) {
    result_.bonus = level->isBonusLevel;
    result_.level = level->isBonusLevel ? game_->currentBonusLevelIndex + 1 : game_->currentUserFacingLevel;
  }

  const std::vector<DeferredTemplateRef>& list = level->isBonusLevel ? game_->bonusLevels : game_->levels;
  const int index = level->isBonusLevel ? game_->currentBonusLevelIndex : game_->currentLevelIndex;
  const Template* played =
      index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Built() : nullptr;
  if (library_ != nullptr && played != nullptr) {
    const std::string& source = played->Source();
    const std::string relative = source.substr(source.find('/') + 1);
    TrackLayout layout;
    std::string error;
    if (TrackNotation::ParseFile(*library_, relative, layout, error)) {
      layout_ = std::move(layout);
    } else {
      // A level placed by hand still plays: the bot then steers by the coins alone.
      log::info("bot: {} (steering without the track's features)", error);
    }
  }
  if (layout_) {
    progress_ = std::make_unique<TrackProgress>(*layout_);
    SceneObject* track = level->trackParts.Get();
    std::vector<float> partAlong;
    float along = 0.0f;
    for (const TrackPartLayout& part : layout_->parts) {
      partAlong.push_back(along);
      along += part.length;
    }
    for (const TrackFeatureLayout& f : layout_->features) {
      Feature feature;
      feature.layout = &f;
      feature.along = partAlong[static_cast<size_t>(f.part)] + f.at;
      feature.wanted = IsWanted(f.type);
      if (!feature.wanted && !IsAvoided(f.type)) continue;
      if (track != nullptr) feature.object = track->FindChild(TrackNotation::FeatureName(f));
      feature.hadObject = feature.object.Get() != nullptr;
      float width = f.entry.value("width", 0.0f);
      if (width <= 0.0f) width = layout_->parts[static_cast<size_t>(f.part)].width;
      feature.halfWidth = width * 0.5f;
      features_.push_back(feature);
    }
  }
  FindPieces();
  NoteLook(engine);
  startAt_ = engine.GetTime().realtimeSinceStartup + std::uniform_real_distribution<double>(0.6, 1.2)(random_);
  phase_ = Phase::WaitToStart;
  if (options_.buySkin && !shopped_) {
    phase_ = Phase::Shopping;
    shopStepAt_ = engine.GetTime().realtimeSinceStartup;
  }
}

void LevelBot::Shop(double now) {
  // Each step waits a moment for the game to answer the last tap; one that cannot go on in ten
  // seconds gives the shopping up.
  constexpr double kPause = 0.3;
  constexpr double kGiveUp = 10.0;
  if (now < shopStepAt_ + kPause) return;
  const bool stuck = now > shopStepAt_ + kGiveUp;
  float x = 0.0f;
  float y = 0.0f;
  auto next = [&](int step) {
    shopStep_ = step;
    shopStepAt_ = now;
  };
  switch (shopStep_) {
    case 0:  // open the panel
      if (FindButton("GameManager.OnSkinButtonPressed", x, y)) {
        QueueTap(now, x, y);
        next(1);
      } else if (stuck) {
        next(4);
      }
      break;
    case 1:  // press the random purchase
      if (game_->UIOpen && FindButton("GameManager.OnSelectRandomSkinSelected", x, y)) {
        QueueTap(now, x, y);
        next(2);
      } else if (stuck) {
        next(3);
      }
      break;
    case 2:  // the lottery runs on unscaled time
      if (!game_->RandomSkinSelectionInProgress() || stuck) next(3);
      break;
    case 3:  // close the panel (again and again while a lottery keeps it open)
      if (!game_->UIOpen || stuck) {
        next(4);
      } else if (now >= closeAt_ && FindButton("GameManager.OnCloseSkinButtonPressed", x, y)) {
        QueueTap(now, x, y);
        closeAt_ = now + 0.5;
      }
      break;
    default:
      // Closing the panel before the run loads the level again: the bot looks at it afresh.
      shopped_ = true;
      ForgetLevel();
      phase_ = Phase::WaitForLevel;
      break;
  }
}

void LevelBot::NoteLook(Engine& engine) {
  (void)engine;
  if (const SceneObject* environments = game_->environmentsContainer.Get()) {
    for (size_t i = 0; i < environments->ChildCount(); ++i) {
      if (environments->Child(i)->ActiveSelf()) result_.environment = environments->Child(i)->Name();
    }
  }
  if (const Skybox* sky = RenderSettings::GetSkybox()) result_.sky = sky->name;
  const LevelController* level = game_->currentLevel.Get();
  if (level == nullptr) return;
  for (const Ref<TrackPartController>& part : level->trackPartList) {
    const TrackPartController* p = part.Get();
    if (p == nullptr || p->mainPlatformMeshes.empty() || p->mainPlatformMeshes.front().Get() == nullptr) continue;
    if (const Material* m = p->mainPlatformMeshes.front()->SharedMaterial()) result_.track = m->name;
    break;
  }
}

void LevelBot::FindPieces() {
  selector_ = game_->Owner().GetComponent<MovableItemSelector>();
  SceneObject* track = game_->currentLevel ? game_->currentLevel->trackParts.Get() : nullptr;
  if (!layout_ || track == nullptr) return;
  for (size_t i = 0; i < layout_->parts.size(); ++i) {
    const TrackPartLayout& part = layout_->parts[i];
    if (part.kind != "piece") continue;
    char name[32];
    std::snprintf(name, sizeof name, "p%02zu_piece", i);
    SceneObject* node = track->FindChild(name);
    std::vector<MovableItemController*> items;
    if (node != nullptr) node->GetComponentsInChildren<MovableItemController>(items, true);
    for (MovableItemController* item : items) pieces_.push_back({Ref<MovableItemController>(item), part.start.heading});
  }
}

bool LevelBot::WantsTap(double now) const {
  if (selector_ == nullptr || pieces_.empty() || now < nextTap_) return false;
  const MovableItemController* active = selector_->ActiveItem();
  if (active == nullptr) return false;
  for (const Piece& piece : pieces_) {
    if (piece.item.Get() != active || active->target.Get() == nullptr) continue;
    const float off = std::fmod(std::fabs(HeadingOf(*active->target.Get()) - piece.heading), 180.0f);
    return std::min(off, 180.0f - off) > kAlignedDegrees;
  }
  return false;
}

void LevelBot::Tap(double now) {
  // The steering finger comes up first; the next frame's tap then lands in the upper half.
  if (down_) {
    Release(now);
    return;
  }
  Push(now, fingerX_, kTapHeight, true);
  tapping_ = true;
  nextTap_ = now + kTapInterval;
}

float LevelBot::ChooseLateral(const TrackPlace& ball, float speed) const {
  const float reach = player_->slideWidth - 0.05f;
  const float lo = ball.lateral - reach;
  const float hi = ball.lateral + reach;
  const float lookahead = std::max(6.0f, speed * 1.6f);

  // The nearest thing ahead worth steering for.
  float wantAlong = 1e9f;
  float want = std::clamp(0.0f, lo, hi);
  auto consider = [&](float along, float lateral, float touchReach) {
    if (along < ball.along - 0.3f || along > ball.along + lookahead || along >= wantAlong) return;
    if (lateral < lo - touchReach || lateral > hi + touchReach) return;
    wantAlong = along;
    want = std::clamp(lateral, lo, hi);
  };
  for (const Feature& f : features_) {
    if (!f.wanted) continue;
    // A pickup that has been taken is gone from the track.
    const SceneObject* o = f.object.Get();
    if (f.hadObject && (o == nullptr || !o->ActiveInHierarchy())) continue;
    consider(f.along, f.layout->lane, f.layout->type == "chest" ? kChestReach : kTouchReach);
  }
  for (size_t i = 0; i < coins_.size(); ++i) {
    const SceneObject* coin = coins_[i].Get();
    if (coin == nullptr || !coin->ActiveInHierarchy() || coin->Position().y > coinStartY_[i] + 0.3f) continue;
    const TrackPlace at = progress_ ? progress_->Locate(coin->Position(), ball.along) : TrackPlace{};
    consider(at.along, at.lateral, kTouchReach);
  }

  // What must not be touched before it: barriers and lava the ball can pass beside.
  // A barrier that spans the track cannot be passed beside: it is paid for with items, not dodged.
  struct Blocked {
    float from, to, along;
  };
  Blocked blocked[16];
  int count = 0;
  for (const Feature& f : features_) {
    if (f.wanted || count == 16 || f.halfWidth * 2.0f >= layout_->parts[static_cast<size_t>(f.layout->part)].width) {
      continue;
    }
    const float start = f.along;
    const float end = start + f.layout->length;
    if (end < ball.along - 0.5f || start > ball.along + lookahead || start > wantAlong + 1.0f) continue;
    blocked[count++] = {f.layout->lane - f.halfWidth - kClearance, f.layout->lane + f.halfWidth + kClearance, start};
  }
  // Nearest first: when no place clears them all, the farthest are left for later.
  std::sort(blocked, blocked + count, [](const Blocked& a, const Blocked& b) { return a.along < b.along; });
  auto isFree = [&](float x) {
    for (int i = 0; i < count; ++i) {
      if (x > blocked[i].from && x < blocked[i].to) return false;
    }
    return true;
  };
  for (; count > 0; --count) {
    if (isFree(want)) return want;
    // The free place within reach nearest to what it wanted.
    float best = want;
    float bestCost = 1e9f;
    auto tryAt = [&](float x) {
      if (x < lo || x > hi || !isFree(x)) return;
      if (std::fabs(x - want) < bestCost) {
        bestCost = std::fabs(x - want);
        best = x;
      }
    };
    tryAt(lo);
    tryAt(hi);
    for (int i = 0; i < count; ++i) {
      tryAt(blocked[i].from - 0.05f);
      tryAt(blocked[i].to + 0.05f);
    }
    if (bestCost < 1e9f) return best;
  }
  return want;
}

Vec3 LevelBot::SteeredFrom() const {
  const SceneObject* control = player_->playerSlideControl.Get();
  return control != nullptr ? control->Position() : player_->Owner().Position();
}

void LevelBot::Steer(Engine& engine, double now) {
  RigidBody* body = player_->rb.Get();
  SceneObject* anchor = player_->slideAnchor.Get();
  // A finger just put down steers from where it landed once the game has seen it land.
  if (body == nullptr || anchor == nullptr || now < steerFrom_) return;
  // The ball is steered from where the slide control is (on a smoothed curve, the shadow ball's
  // place on the arc), as the player sees it.
  const TrackPlace place = progress_ ? progress_->Locate(SteeredFrom(), lastAlong_) : TrackPlace{};
  lastAlong_ = place.along;
  if (now >= nextLook_) {
    nextLook_ = now + std::uniform_real_distribution<double>(kLookMin, kLookMax)(random_);
    wobble_ = std::uniform_real_distribution<float>(-0.08f, 0.08f)(random_);
    aim_ = ChooseLateral(place, glm::length(body->Velocity())) + wobble_;
  }
  const float reach = player_->slideWidth - 0.02f;
  const float desired = std::clamp(aim_ - place.lateral, -reach, reach);
  // The anchor eases towards ballStartX + (pointer - touchStartX) x gain each frame.
  const float width = static_cast<float>(Input::ScreenWidth());
  // The frame's own time: 1/60 headless, whatever the clock gave in a window.
  const float dt = Time::DeltaTime() > 0.0f ? Time::DeltaTime() : 1.0f / 60.0f;
  const float gain = player_->touchMovementMultiplier * dt * player_->widthRatio;
  if (width <= 0.0f || gain <= 0.0f) return;
  const float targetPixels = player_->touchStartX + (desired - player_->ballStartX) / gain;
  float target = targetPixels / width;
  if (target < 0.02f || target > 0.98f) {
    // The finger ran out of screen: lift it and put it down again in the middle.
    Release(now);
    return;
  }
  if (!down_) {
    Press(now, 0.5f);
    return;
  }
  const float step = std::clamp(target - fingerX_, -kFingerStep, kFingerStep);
  if (std::fabs(step) * width >= 0.5f) MoveTo(now, fingerX_ + step);
  (void)engine;
}

void LevelBot::Trace(double now) {
  if (!options_.trace || now < nextTrace_) return;
  nextTrace_ = now + 0.1;
  const RigidBody* body = player_->rb.Get();
  const SceneObject* anchor = player_->slideAnchor.Get();
  const TrackPlace place = progress_ ? progress_->Locate(SteeredFrom(), lastAlong_) : TrackPlace{};
  std::fprintf(stderr, "bot t=%.2f along=%.2f body=%.2f y=%.2f anchor=%.2f aim=%.2f speed=%.2f items=%d\n", now,
               static_cast<double>(place.along), static_cast<double>(place.lateral),
               static_cast<double>(player_->Owner().Position().y),
               anchor != nullptr ? static_cast<double>(anchor->LocalPosition().x) : 0.0, static_cast<double>(aim_),
               body != nullptr ? static_cast<double>(glm::length(body->Velocity())) : 0.0,
               player_->stack ? player_->stack->activeItemsCount : -1);
}

void LevelBot::Press(double now, float x) {
  Push(now, x, true);
  steerFrom_ = now + 0.05;
}
void LevelBot::MoveTo(double now, float x) { Push(now, x, true); }
void LevelBot::Release(double now) { Push(now, fingerX_, fingerY_, false); }

void LevelBot::Push(double now, float x, bool down) { Push(now, x, kFingerHeight, down); }

void LevelBot::Push(double now, float x, float y, bool down) {
  if (!down && !down_) return;
  InputScriptEvent event{now, std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f), down};
  script_->Push(event);
  const InputScriptEvent& pushed = script_->Events().back();
  fingerX_ = pushed.x;
  fingerY_ = pushed.y;
  down_ = down;
  if (record_ != nullptr && !recordFailed_) {
    const std::string line = InputScript::FormatLine(pushed) + "\n";
    recordFailed_ = std::fputs(line.c_str(), record_) < 0;
  }
}

int LevelBot::CountCollectedCoins() const {
  int collected = 0;
  for (size_t i = 0; i < coins_.size(); ++i) {
    const SceneObject* coin = coins_[i].Get();
    if (coin == nullptr || !coin->ActiveInHierarchy() || coin->Position().y > coinStartY_[i] + 0.3f) ++collected;
  }
  return collected;
}

void LevelBot::CloseRun() {
  if (runClosed_) return;
  runClosed_ = true;
  result_.coins = CountCollectedCoins();
  result_.points = game_ != nullptr ? game_->LevelCoinCount() : 0;
}

void LevelBot::Finish(Engine& engine, double now) {
  (void)now;
  if (result_.finished) return;
  CloseRun();
  result_.frozen = result_.frozen || FrozenWithNothingOpen();
  if (wonLevel_) {
    // The bonus level's run is told as a part of the won level's.
    const BotResult bonus = result_;
    result_ = *wonLevel_;
    wonLevel_.reset();
    result_.onward = "bonus";
    result_.bonusPlayed = true;
    result_.bonusWon = bonus.won;
    result_.bonusLevel = bonus.level;
    result_.bonusSeconds = bonus.seconds;
    result_.bonusCoins = bonus.coins;
    result_.bonusPoints = bonus.points;
    result_.bonusWhy = bonus.why;
    result_.frozen = result_.frozen || bonus.frozen;
    result_.noiseGestures += bonus.noiseGestures;
    result_.noiseButtonTaps += bonus.noiseButtonTaps;
  }
  result_.finished = true;
  if (record_ != nullptr) {
    recordFailed_ = std::fflush(record_) != 0 || std::ferror(record_) != 0 || recordFailed_;
    recordFailed_ = std::fclose(record_) != 0 || recordFailed_;
    record_ = nullptr;
  }
  if (!options_.stayToTheLimit) engine.RequestQuit();
}

std::string LevelBot::ResultLine() const {
  char line[2048];
  std::string extra;
  if (!result_.why.empty()) extra += ", \"why\": \"" + result_.why + "\"";
  if (result_.frozen) extra += ", \"frozen\": true";
  if (options_.noise > 0.0) {
    extra += ", \"noise\": " + std::to_string(result_.noiseGestures) +
             ", \"buttonTaps\": " + std::to_string(result_.noiseButtonTaps);
  }
  if (!result_.onward.empty()) extra += ", \"onward\": \"" + result_.onward + "\"";
  if (!result_.bonusAnswer.empty()) {
    extra += ", \"bonusOffer\": \"" + result_.bonusAnswer + "\", \"bonusIndex\": " +
             std::to_string(result_.bonusOfferIndex);
  }
  if (result_.bonusPlayed) {
    char bonus[256];
    std::snprintf(bonus, sizeof bonus,
                  ", \"bonusLevel\": %d, \"bonusResult\": \"%s\", \"bonusSeconds\": %.2f, \"bonusCoins\": %d, "
                  "\"bonusPoints\": %d",
                  result_.bonusLevel, result_.bonusWon ? "won" : "lost", result_.bonusSeconds, result_.bonusCoins,
                  result_.bonusPoints);
    extra += bonus;
    if (!result_.bonusWhy.empty()) extra += ", \"bonusWhy\": \"" + result_.bonusWhy + "\"";
  }
  std::snprintf(line, sizeof line,
                "{\"level\": %d, %s\"seed\": %llu, \"result\": \"%s\", \"seconds\": %.2f, \"coins\": %d, "
                "\"items\": %d, \"points\": %d, \"environment\": \"%s\", \"sky\": \"%s\", \"track\": \"%s\"%s}",
                result_.level, result_.bonus ? "\"bonus\": true, " : "",
                static_cast<unsigned long long>(options_.seed), result_.won ? "won" : "lost", result_.seconds,
                result_.coins, result_.items, result_.points, result_.environment.c_str(), result_.sky.c_str(),
                result_.track.c_str(), extra.c_str());
  return line;
}

// ---- after a won level -----------------------------------------------------------------------

void LevelBot::GoOnward(double now) {
  if (PlayGesture(now)) return;
  LevelController* current = game_->currentLevel.Get();
  if (current != nullptr && current != level_.Get()) {
    // Another level has loaded: the bonus level is played, a normal one ends the run.
    if (current->isBonusLevel) {
      StartBonusRun();
    } else {
      result_.onward = "level";
      phase_ = Phase::Done;
    }
    return;
  }
  if (now - onwardSince_ > kOnwardSeconds) {
    log::warn("bot: no way on from the result screens (time scale {}); the buttons a press reaches: {}",
              Time::TimeScale(), ReachableActions());
    result_.onward = "stuck";
    phase_ = Phase::Done;
    return;
  }
  if (Time::TimeScale() == 0.0f) {
    // A video plays: its answer moves the game on.
    WhileFrozen(now);
    return;
  }
  frozenSince_ = -1.0;
  if (now < nextOnwardLook_) return;
  nextOnwardLook_ = now + std::uniform_real_distribution<double>(kReadMin, kReadMax)(random_);
  // A panel left open over the result screen is closed first, as a player would.
  if (TapShownCloseButton(now)) return;
  float x = 0.0f;
  float y = 0.0f;
  if (result_.bonusAnswer.empty() && FindButton(kAcceptBonusAction, x, y)) {
    // The offer: accepted at once, or declined once its decline button shows (two seconds on).
    if (options_.bonusOffer == "accept" || FindButton(kDeclineBonusAction, x, y)) {
      result_.bonusAnswer = options_.bonusOffer;
      result_.bonusOfferIndex = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
      QueueTap(now, x, y);
    }
    return;
  }
  std::vector<Vec2> ways;
  for (const char* action : kOnwardActions) {
    if (FindButton(action, x, y)) ways.push_back(Vec2{x, y});
  }
  if (ways.empty()) return;
  const Vec2 way = ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random_)];
  QueueTap(now, way.x, way.y);
}

void LevelBot::ForgetLevel() {
  features_.clear();
  coins_.clear();
  coinStartY_.clear();
  pieces_.clear();
  layout_.reset();
  progress_.reset();
  lastAlong_ = -1.0f;
}

void LevelBot::StartBonusRun() {
  wonLevel_ = result_;
  result_ = BotResult{};
  result_.bonus = true;
  runClosed_ = false;
  frozenSince_ = -1.0;
  gesture_.clear();
  gestureNext_ = 0;
  ForgetLevel();
  phase_ = Phase::WaitForLevel;
}

// ---- random input and panels ------------------------------------------------------------------

bool LevelBot::PlayGesture(double now) {
  if (gestureNext_ >= gesture_.size()) return false;
  // One event a frame at most, so that a press and its release are never seen as one.
  const GestureStep& step = gesture_[gestureNext_];
  if (now >= gestureAt_ + step.delay) {
    Push(now, step.x, step.y, step.down);
    gestureAt_ = now;
    ++gestureNext_;
  }
  if (gestureNext_ < gesture_.size()) return true;
  gesture_.clear();
  gestureNext_ = 0;
  return true;
}

void LevelBot::QueueTap(double now, float x, float y) {
  gesture_.clear();
  gestureNext_ = 0;
  gestureAt_ = now;
  if (down_) gesture_.push_back({0.0, fingerX_, fingerY_, false});
  gesture_.push_back({kNextFrame, x, y, true});
  gesture_.push_back({kTapSeconds, x, y, false});
}

void LevelBot::AddNoise(double now) {
  nextNoise_ = now + std::exponential_distribution<double>(options_.noise)(random_);
  ++result_.noiseGestures;
  std::uniform_real_distribution<float> anywhere(0.02f, 0.98f);
  float x = anywhere(random_);
  float y = anywhere(random_);
  switch (std::uniform_int_distribution<int>(0, 2)(random_)) {
    case 0:
      if (RandomButton(x, y)) {
        ++result_.noiseButtonTaps;
        QueueTap(now, x, y);
        break;
      }
      [[fallthrough]];
    case 1:
      QueueTap(now, x, y);
      break;
    default: {
      // A short careless drag from one random place towards another.
      const float toX = anywhere(random_);
      const float toY = anywhere(random_);
      QueueTap(now, x, y);
      gesture_.pop_back();
      for (int i = 1; i <= 3; ++i) {
        const float f = static_cast<float>(i) / 3.0f;
        gesture_.push_back({0.08, x + (toX - x) * f, y + (toY - y) * f, true});
      }
      gesture_.push_back({0.05, toX, toY, false});
      break;
    }
  }
}

bool LevelBot::FrozenWithNothingOpen() const {
  if (Time::TimeScale() != 0.0f || game_ == nullptr || game_->UIOpen) return false;
  const AdBrokerController* broker = game_->AdBroker();
  return broker == nullptr || !broker->AwaitingAnswer();
}

void LevelBot::WhileFrozen(double now) {
  if (frozenSince_ < 0.0) {
    frozenSince_ = now;
    closeAt_ = now + std::uniform_real_distribution<double>(0.5, 2.0)(random_);
  }
  if (FrozenWithNothingOpen() && now - frozenSince_ > kStuckSeconds) {
    result_.why = "frozen";
    result_.frozen = true;
    if (phase_ == Phase::Running) result_.seconds = Time::TimeSinceLevelLoad() - startAt_;
    phase_ = Phase::Done;
    return;
  }
  // Inside a panel the random taps go on (a skin, the lottery, a video for coins, a switch); past
  // the win the bot answers the screens itself.
  if (options_.noise > 0.0 && phase_ == Phase::Running && now >= nextNoise_) {
    AddNoise(now);
    return;
  }
  if (now < closeAt_) return;
  closeAt_ = now + 0.5;
  TapShownCloseButton(now);
}

bool LevelBot::TapShownCloseButton(double now) {
  float x = 0.0f;
  float y = 0.0f;
  for (const char* action : kCloseActions) {
    if (FindButton(action, x, y)) {
      QueueTap(now, x, y);
      return true;
    }
  }
  return false;
}

namespace {

/// The centre of a laid-out graphic in screen pixels (origin bottom-left).
Vec2 ScreenCentre(const UiDrawItem& item) {
  const glm::vec3 canvas = item.rect->LocalToCanvas() * glm::vec3(item.rect->LocalRect().Center(), 1.0f);
  return Vec2{canvas.x, canvas.y} * item.canvas->Scale();
}

}  // namespace

bool LevelBot::FindButton(const std::string& action, float& x, float& y) const {
  const int width = Input::ScreenWidth();
  const int height = Input::ScreenHeight();
  if (width <= 0 || height <= 0) return false;
  UiDrawList list;
  list.Build(width, height);
  for (const UiDrawItem& item : list.Items()) {
    const Button* button = item.Graphic().Owner().GetComponentInParent<Button>();
    if (button == nullptr || button->onClickAction != action) continue;
    const Vec2 centre = ScreenCentre(item);
    // Only where a press would reach it: nothing drawn above takes it.
    if (list.ButtonAt(centre) != button) continue;
    x = centre.x / static_cast<float>(width);
    y = centre.y / static_cast<float>(height);
    return true;
  }
  return false;
}

std::string LevelBot::ReachableActions() const {
  std::string actions;
  UiDrawList list;
  list.Build(Input::ScreenWidth(), Input::ScreenHeight());
  for (const UiDrawItem& item : list.Items()) {
    const Button* button = list.ButtonAt(ScreenCentre(item));
    if (button == nullptr || item.Graphic().Owner().GetComponentInParent<Button>() != button) continue;
    const std::string name = button->onClickAction.empty() ? button->Owner().Name() : button->onClickAction;
    if (actions.find(name) == std::string::npos) actions += (actions.empty() ? "" : ", ") + name;
  }
  return actions.empty() ? "none" : actions;
}

bool LevelBot::RandomButton(float& x, float& y) {
  const int width = Input::ScreenWidth();
  const int height = Input::ScreenHeight();
  if (width <= 0 || height <= 0) return false;
  UiDrawList list;
  list.Build(width, height);
  std::vector<Vec2> places;
  for (const UiDrawItem& item : list.Items()) {
    const Vec2 centre = ScreenCentre(item);
    const Button* button = list.ButtonAt(centre);
    if (button != nullptr && item.Graphic().Owner().GetComponentInParent<Button>() == button) places.push_back(centre);
  }
  if (places.empty()) return false;
  const Vec2 at = places[std::uniform_int_distribution<size_t>(0, places.size() - 1)(random_)];
  x = at.x / static_cast<float>(width);
  y = at.y / static_cast<float>(height);
  return true;
}

}  // namespace rs
