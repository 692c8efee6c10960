#pragma once
#include "kit/TrackProgress.h"
#include "level/TrackLayout.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rs {

class ContentLibrary;
class GameManager;
class InputScript;
class InputSystem;
class LevelController;
class MovableItemController;
class MovableItemSelector;
class PlayerController;

/// What `rollstack bot` was asked to play.
struct BotOptions {
  /// User-facing level (1-based) of a normal level, or the bonus level (1-based) when `bonus`.
  int level = 1;
  bool bonus = false;
  uint64_t seed = 1;
  /// false: a player who taps to start and never steers.
  bool steer = true;
  /// Write the bot's pointer events here as an input script ("" for none).
  std::string recordPath;
  /// Seconds of play after which a run that has neither won nor died counts as lost.
  double giveUpSeconds = 240.0;
  /// Write what the bot sees and aims at, ten times a second, to stderr (why did it lose?).
  bool trace = false;
  /// Play the level the preference store holds, as a player reopening the game would (`level`
  /// and `bonus` are then ignored).
  bool storedLevel = false;
  /// Random pointer events a second mixed into the bot's own once the run is under way (0 for
  /// none): taps anywhere, taps on whatever button shows, short drags. A panel they open is
  /// closed again after a moment, as a player would.
  double noise = 0.0;
  /// Before the run: open the skins panel, press the random purchase (which buys a skin when the
  /// wallet covers it), wait for its result and close the panel again, all through the pointer.
  bool buySkin = false;
  /// After a won normal level the run goes on through the result screens as a player's would
  /// (the next-level button, the gift panel, now and then a video button), and a bonus level
  /// offer is answered with this: "accept" or "decline" ("" ends the run with the level, as
  /// before). An accepted offer whose video pays plays the bonus level to its end in the same run.
  std::string bonusOffer;

  /// A level file of the content folder (a test level) played as the only normal level, instead
  /// of the scene's list ("" for the list).
  std::string levelFile;

  /// The run goes on after the bot is done, until the run's frame or time limit (a screenshot of
  /// the result screen).
  bool stayToTheLimit = false;
};

/// How a bot's run ended.
struct BotResult {
  bool finished = false;
  bool won = false;
  /// Seconds of play from the start of the run to the win or the death.
  double seconds = 0.0;
  int coins = 0;
  /// Items on the ball when the run ended (before a win cashes them in).
  int items = 0;
  /// The level's tally of points once the end platform has cashed the stack in.
  int points = 0;
  std::string why;  // "", "timeout", "frozen"
  /// What was played: the user-facing level, or the bonus level (1-based) when `bonus`.
  int level = 0;
  bool bonus = false;
  /// The game was left frozen (time scale 0) with no panel open and no video awaiting its answer.
  bool frozen = false;
  /// Random gestures mixed in, and how many of them were taps on a button.
  int noiseGestures = 0;
  int noiseButtonTaps = 0;
  /// What the level looked like: the environment shown, the sky of its lighting set and the
  /// material of its first track part.
  std::string environment;
  std::string sky;
  std::string track;

  /// With `bonusOffer`, what came after the won level: "" (nothing yet), "level" (the next normal
  /// level loaded), "bonus" (a bonus level loaded and was played) or "stuck" (no way on showed).
  std::string onward;
  /// A bonus level offer was answered ("accept" or "decline"), and the stored bonus index then.
  std::string bonusAnswer;
  int bonusOfferIndex = -1;
  /// The bonus level played after the offer (its `won`, `seconds`, `coins`, `points` and `why`).
  bool bonusPlayed = false;
  bool bonusWon = false;
  int bonusLevel = 0;  // 1-based
  double bonusSeconds = 0.0;
  int bonusCoins = 0;
  int bonusPoints = 0;
  std::string bonusWhy;
};

/// A player that plays one level headless through the pointer alone: it presses in the lower
/// half to start, then drags left and right to steer for pickups and coins and around barriers
/// and lava, as a person would (a moment to react, a finger that moves at a finger's speed, a
/// little unsteadiness that the seed varies). It looks at the scene to decide and never changes
/// it: every action is a pointer event handed to the same input script replay that `--input`
/// uses, registered in the same place, so a recording of those events replays to the same run.
/// Register it with the Engine right before its script (Attach does both).
class LevelBot final : public EngineSystem {
 public:
  explicit LevelBot(BotOptions options);
  ~LevelBot() override;
  LevelBot(const LevelBot&) = delete;
  LevelBot& operator=(const LevelBot&) = delete;

  /// Adds the bot and its live input script to `engine`, feeding `input`. False and `error`
  /// when the recording cannot be written.
  bool Attach(Engine& engine, InputSystem& input, std::string& error);
  /// Takes the bot and its script out of `engine` again.
  void Detach(Engine& engine);
  /// After the scene is loaded and before the first level loads: the bonus level is chosen
  /// through the preference store, as the game's own bonus offer would, or the level file takes
  /// the place of the scene's levels. False and `error` when the level file does not load.
  bool OnSceneBuilt(Scene& scene, ContentLibrary& library, std::string& error);

  void SampleInput(Engine& engine) override;

  const BotResult& Result() const { return result_; }
  const BotOptions& Options() const { return options_; }
  /// A line of the recording could not be written: whoever replays it would get another run.
  bool RecordFailed() const { return recordFailed_; }
  /// The one JSON line `rollstack bot` prints.
  std::string ResultLine() const;

 private:
  enum class Phase { WaitForLevel, Shopping, WaitToStart, Running, Settling, Onward, Done };
  struct Feature {
    const TrackFeatureLayout* layout = nullptr;
    Ref<SceneObject> object;
    bool hadObject = false;
    bool wanted = false;
    float along = 0.0f;      // from the track's start
    float halfWidth = 0.0f;  // sideways half extent of what is to be avoided
  };

  /// A movable piece and the heading it must have for the track to run on over it.
  struct Piece {
    Ref<MovableItemController> item;
    float heading = 0.0f;
  };

  void FindLevel(Engine& engine);
  /// The steps of `buySkin`; the level loads again once the panel closes.
  void Shop(double now);
  void FindPieces();
  void NoteLook(Engine& engine);
  /// The active movable piece lies across the track: tap the upper half to turn it.
  bool WantsTap(double now) const;
  void Tap(double now);
  void Steer(Engine& engine, double now);
  /// Where the ball is steered from: the slide control (the body, or the shadow ball on a smoothed curve).
  Vec3 SteeredFrom() const;
  float ChooseLateral(const TrackPlace& ball, float speed) const;
  void Press(double now, float x);
  void MoveTo(double now, float x);
  void Release(double now);
  void Push(double now, float x, bool down);
  void Push(double now, float x, float y, bool down);
  /// The level's end: its coins and points, read before anything loads another level.
  void CloseRun();
  void Finish(Engine& engine, double now);
  // ---- after a won level ----
  /// The result screens, the gift panel and the bonus offer, a button at a time; a loaded level
  /// ends the run, or is played when it is the bonus level.
  void GoOnward(double now);
  /// Forgets what the bot knew of the level, so that it looks at the next one afresh.
  void ForgetLevel();
  void StartBonusRun();
  void Trace(double now);
  int CountCollectedCoins() const;
  // ---- random input and panels ----
  /// Hands over the due events of the gesture under way; true while one is under way.
  bool PlayGesture(double now);
  void AddNoise(double now);
  /// The game stands still (a panel, a video): after a moment the bot closes what it can.
  void WhileFrozen(double now);
  bool FrozenWithNothingOpen() const;
  /// Queues a tap at (x, y) in screen fractions, lifting the finger first.
  void QueueTap(double now, float x, float y);
  // Taps the close button of whichever panel shows one; false when none is shown.
  bool TapShownCloseButton(double now);
  /// Where a visible button with this action can be pressed (screen fractions); false for none.
  bool FindButton(const std::string& action, float& x, float& y) const;
  /// The actions of the buttons a press would reach, for a message.
  std::string ReachableActions() const;
  /// A random visible button's place; false when none shows.
  bool RandomButton(float& x, float& y);

  BotOptions options_;
  BotResult result_;
  std::mt19937 random_;
  InputScript* script_ = nullptr;
  std::unique_ptr<InputScript> ownedScript_;
  std::FILE* record_ = nullptr;
  bool recordFailed_ = false;
  const ContentLibrary* library_ = nullptr;

  Phase phase_ = Phase::WaitForLevel;
  GameManager* game_ = nullptr;
  PlayerController* player_ = nullptr;
  std::optional<TrackLayout> layout_;
  std::unique_ptr<TrackProgress> progress_;
  std::vector<Feature> features_;
  std::vector<Piece> pieces_;
  MovableItemSelector* selector_ = nullptr;
  double nextTap_ = 0.0;
  bool tapping_ = false;
  std::vector<Ref<SceneObject>> coins_;
  std::vector<float> coinStartY_;
  float lastAlong_ = -1.0f;
  double startAt_ = 0.0;
  double endedAt_ = 0.0;
  double lastPointsChange_ = 0.0;
  int lastPoints_ = 0;
  bool down_ = false;
  float fingerX_ = 0.0f;
  float fingerY_ = 0.25f;
  float aim_ = 0.0f;
  double nextLook_ = 0.0;
  double steerFrom_ = 0.0;
  double nextTrace_ = 0.0;
  float wobble_ = 0.0f;

  // A gesture of random input: events in order, each `delay` seconds after the one before.
  struct GestureStep {
    double delay;
    float x, y;
    bool down;
  };
  std::vector<GestureStep> gesture_;
  size_t gestureNext_ = 0;
  double gestureAt_ = 0.0;
  double nextNoise_ = 0.0;
  double frozenSince_ = -1.0;
  double closeAt_ = 0.0;
  double runStartedAt_ = 0.0;
  int shopStep_ = 0;
  double shopStepAt_ = 0.0;
  bool shopped_ = false;
  // The level being played, to see another one load.
  Ref<LevelController> level_;
  double onwardSince_ = 0.0;
  double nextOnwardLook_ = 0.0;
  /// While the bonus level runs: the result of the won level before it.
  std::optional<BotResult> wonLevel_;
  bool runClosed_ = false;
};

}  // namespace rs
