#pragma once
// Mini-game one: the performer's vlog in three pictures while likes burst onto
// the screen; each tapped like scores and splits in two. When the time bar is
// full the score becomes stars (one per 250 points) and the result shows.
// Time, spawning and movement count fixed game steps (60 a second).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Image;
class Text;
class PictureCamera;
}  // namespace eng

namespace game {

class MiniGame1Like;

class MiniGame1 : public eng::ComponentT<MiniGame1> {
public:
    static constexpr const char* kTypeName = "MiniGame1";

    static constexpr int kPointsPerStar = 250;
    static constexpr int kTimedSpawns = 25;           // likes that come by themselves; the rest come from taps
    static constexpr int kStepsBetweenSpawns = 18;    // 0.3 s of game steps
    static constexpr std::size_t kMaxLikes = 50;      // above this the oldest goes before a new one comes
    static constexpr int kLikesPerDestroyBatch = 30;  // at the end, this many go each second

    eng::GameObject* prefabLike = nullptr;
    eng::GameObject* prefabVFX = nullptr;
    eng::GameObject* prefabScore = nullptr;
    eng::GameObject* container = nullptr;  // the likes' parent, under the pictures' frame
    std::int32_t score = 0;
    eng::Text* scoreUI = nullptr;
    eng::Image* barTimerUI = nullptr;
    eng::GameObject* popupHasil = nullptr;
    std::string completedSound = "completed";
    std::string miniGame1LikeSound = "likePop";
    eng::Image* vlogCharSceneA = nullptr;
    eng::Image* vlogCharSceneB = nullptr;
    eng::Image* vlogCharSceneC = nullptr;
    // Three pictures per performer, 0 … 4 (4 also for any later one).
    std::vector<std::vector<std::string>> characterSprites;
    // The cameras that draw those pictures from the performers' own figures.
    std::vector<eng::PictureCamera*> vlogCameras;
    std::vector<eng::GameObject*> arrayLikes;  // alive, oldest first
    // The world the play covers: switched off while it plays (nothing of it shows), back after.
    std::vector<eng::GameObject*> coveredWhilePlaying;
    float timerMax = 600;  // steps of one play
    float timer = 0;       // steps left

    // Starts a play.
    void reset();
    // Adds one like: at random with no target, else where the target stands.
    void spawnLike(eng::GameObject* _target);
    // The time bar and the score.
    void updateUI();
    // The end of a play: the prize stored, the result popup.
    void showResult();
    // A ready like was pressed: its points, a burst, a floating score, two new likes.
    void likeTapped(MiniGame1Like& like);
    // A like drifted away: it leaves the list.
    void likeGone(eng::GameObject* like);
    // Likes made since the play began, by time and by taps.
    int spawnedThisPlay() const { return spawned_; }
    // The play is running (likes may be tapped).
    bool running() const { return timer > 0; }
    // Stars for a score: whole multiples of 250, truncated toward zero.
    static std::int32_t prizeFor(std::int32_t score) { return score / kPointsPerStar; }

    void awake() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void showPictures();
    void endPlay();
    std::string likesOnScreen() const;
    std::vector<eng::GameObject*> hidden_;  // what reset switched off
    int spawnsLeft_ = 0;
    int spawned_ = 0;
    int stepsToSpawn_ = 0;
};

}  // namespace game
