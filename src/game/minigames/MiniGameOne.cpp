/*
 * Runs one timed play of tapping likes. reset clears the last play and adds the first like,
 * fixedUpdate counts steps and adds the timed likes, and endPlay, once the timer runs out, leads
 * to showResult and its popup. In between, each accepted press arrives through likeTapped, which
 * scores the like and puts two new ones in its place. arrayLikes is the shared list of live likes,
 * oldest first, so a like that goes must also leave that list. load has to run before reset,
 * because showPictures indexes the lists it fills.
 */
#include "game/minigames/MiniGameOne.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/render/PictureCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQuery.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/events/MiniGameManager.h"
#include "game/minigames/MiniGameOneLike.h"

namespace game {

namespace {

constexpr int kPerformerLists = 5;                         // performers 0 … 4; 4 stands for any later one too
constexpr float kBurstSeconds = 0.5f;                      // the burst where a like was tapped
constexpr float kPulseScale = 1.1f, kPulseSeconds = 0.1f;  // the result popup's one pulse

eng::Text* textUnder(eng::GameObject* base, const char* path) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    return o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
}

}  // namespace

void MiniGame1::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "prefabLike", prefabLike);
    loader.ref(d, "prefabVFX", prefabVFX);
    loader.ref(d, "prefabScore", prefabScore);
    loader.ref(d, "container", container);
    loader.ref(d, "scoreUI", scoreUI);
    loader.ref(d, "barTimerUI", barTimerUI);
    loader.ref(d, "popupHasil", popupHasil);
    loader.ref(d, "vlogCharSceneA", vlogCharSceneA);
    loader.ref(d, "vlogCharSceneB", vlogCharSceneB);
    loader.ref(d, "vlogCharSceneC", vlogCharSceneC);
    loader.refList(d, "vlogCameras", vlogCameras);
    loader.refList(d, "coveredWhilePlaying", coveredWhilePlaying);
    eng::read(d, "completedSound", completedSound);
    eng::read(d, "miniGame1LikeSound", miniGame1LikeSound);
    eng::read(d, "timerMax", timerMax);
    // Cleared first, so a second load doesn't put five more lists behind the old ones.
    characterSprites.clear();
    for (int i = 0; i < kPerformerLists; ++i) {
        std::vector<std::string> list;
        eng::read(d, ("characterSprites" + std::to_string(i)).c_str(), list);
        // Pushed even when nothing was read, so each index from 0 to 4 has a list.
        characterSprites.push_back(std::move(list));
    }
}

void MiniGame1::visitRefs(eng::RefVisitor& v) {
    v(prefabLike);
    v(prefabVFX);
    v(prefabScore);
    v(container);
    v(scoreUI);
    v(barTimerUI);
    v(popupHasil);
    v(vlogCharSceneA);
    v(vlogCharSceneB);
    v(vlogCharSceneC);
    // Bound by reference, so a visitor that rewrites a pointer changes the list and not a copy.
    for (auto*& c : vlogCameras) v(c);
    for (auto*& o : coveredWhilePlaying) v(o);
}

// The probes capture this, so they are registered with it as owner and onDestroy removes them by
// that owner.
void MiniGame1::awake() {
    auto& probes = eng::Probes::instance();
    probes.add("miniGame1.score", this, [this] { return eng::num::formatInt(score); });
    probes.add("miniGame1.timer", this, [this] { return eng::num::formatInt(eng::num::floorToInt32Sat(timer)); });
    probes.add("miniGame1.alive", this, [this] { return std::to_string(arrayLikes.size()); });
    probes.add("miniGame1.spawned", this, [this] { return std::to_string(spawned_); });
    probes.add("miniGame1.likes", this, [this] { return likesOnScreen(); });
}

void MiniGame1::onDestroy() { eng::Probes::instance().removeOwner(this); }

// Undoes what reset switched off. hidden_ holds only what was active then, so an object that was
// already off before the play stays off.
void MiniGame1::onDisable() {
    for (eng::GameObject* o : hidden_)
        if (o) o->setActive(true);
    hidden_.clear();
}

void MiniGame1::reset() {
    if (popupHasil) popupHasil->setActive(false);
    timer = timerMax;
    score = 0;
    // Whatever an earlier play left behind goes, so nothing of it can be tapped into this one.
    auto& scene = eng::Runtime::get().scene();
    // Listed or not, since bursts and floating scores hang here too, as do likes that endPlay has
    // still waiting to go.
    if (container)
        for (const auto& child : container->children()) scene.destroy(child.get());
    arrayLikes.clear();
    // Drawing the world under the opaque play would only cost time.
    for (eng::GameObject* o : coveredWhilePlaying)
        if (o && o->activeSelf()) {
            o->setActive(false);
            // A reset without a disable in between adds nothing twice: what is already off fails
            // the activeSelf test.
            hidden_.push_back(o);
        }
    showPictures();
    updateUI();
    // Zeroed before the first spawn so that like counts too: an untapped play of 600 steps ends at
    // 1 + 25 = 26.
    spawned_ = 0;
    spawnLike(nullptr);
    spawnsLeft_ = kTimedSpawns;
    // The first timed like comes at step 18 and the 25th at step 450, so the last 150 of 600 steps
    // bring new likes only from taps.
    stepsToSpawn_ = kStepsBetweenSpawns;
}

void MiniGame1::showPictures() {
    // Performer 7 gets list 4, and a negative number gets list 0.
    const int id = std::clamp(GameScene::get().db.characterID, 0, kPerformerLists - 1);
    const std::vector<std::string>& list = characterSprites[static_cast<std::size_t>(id)];
    eng::Image* views[] = {vlogCharSceneA, vlogCharSceneB, vlogCharSceneC};
    for (std::size_t k = 0; k < 3; ++k) {
        if (!views[k] || k >= list.size()) continue;
        views[k]->sprite = list[k];
        // Taken again for every play: the performer may have changed clothes since.
        for (eng::PictureCamera* cam : vlogCameras)
            if (cam && cam->image == list[k]) cam->requestPicture();
    }
}

void MiniGame1::updateUI() {
    // The bar fills as time goes: with 150 of 600 steps left it stands at 1 - 0.25 = 0.75. A
    // timerMax of zero or less shows it full instead of dividing by it.
    if (barTimerUI) barTimerUI->fillAmount = timerMax > 0 ? 1.0f - timer / timerMax : 1.0f;
    if (scoreUI) scoreUI->text = std::to_string(score);
}

void MiniGame1::fixedUpdate() {
    // True before the first reset and again after the end, so endPlay runs once per play.
    if (timer <= 0) return;
    if (spawnsLeft_ > 0 && --stepsToSpawn_ <= 0) {
        spawnLike(nullptr);
        --spawnsLeft_;
        stepsToSpawn_ = kStepsBetweenSpawns;
    }
    timer -= 1;
    updateUI();
    if (timer <= 0) endPlay();
}

void MiniGame1::endPlay() {
    // Nothing more comes by itself once the time is up.
    spawnsLeft_ = 0;
    auto& scene = eng::Runtime::get().scene();
    // The whole-number division makes batches one second apart: likes 0 … 29 go at once, 30 … 59
    // after 1 s.
    for (std::size_t i = 0; i < arrayLikes.size(); ++i)
        scene.destroy(arrayLikes[i], static_cast<float>(i / kLikesPerDestroyBatch));
    arrayLikes.clear();
    showResult();
}

void MiniGame1::spawnLike(eng::GameObject* _target) {
    if (!gameObject()->activeInHierarchy() || !prefabLike) return;
    auto& rt = eng::Runtime::get();
    // Tested before the new like joins, so the list grows to 51 and stays there: the oldest goes,
    // then the new one makes it 51 again.
    if (arrayLikes.size() > kMaxLikes) {
        rt.scene().destroy(arrayLikes.front());
        arrayLikes.erase(arrayLikes.begin());
    }
    eng::GameObject* parent = container ? container : gameObject();
    eng::GameObject* obj = rt.resources().instantiate(*prefabLike, parent);
    obj->setActive(true);
    // Drawn behind the likes already there.
    obj->setAsFirstSibling();
    auto* like = obj->getComponent<MiniGame1Like>();
    if (!like) {
        spdlog::warn("The like template has no MiniGame1Like");
        rt.scene().destroy(obj);
        return;
    }
    // Owner and position come before comeToLife, which adds the first movement to newPos.
    like->miniGame1 = this;
    if (!_target) {
        like->resetPos();
    } else if (auto* from = _target->getComponent<MiniGame1Like>()) {
        like->placeAt(from->newPos);
    }
    obj->setLocalEuler({0, 0, 0});
    like->comeToLife();
    arrayLikes.push_back(obj);
    ++spawned_;
}

void MiniGame1::likeTapped(MiniGame1Like& like) {
    GameScene& gs = GameScene::get();
    auto& rt = eng::Runtime::get();
    eng::GameObject* obj = like.gameObject();
    like.isReady = false;  // a second finger in the same frame finds nothing
    gs.sounds.MakeSound(miniGame1LikeSound);
    // Called while the like is still in place, as the label takes its parent and position from it.
    like.showGoldGetUI(like.myScore);
    score = addSaturating(score, like.myScore);
    // Off the list before the two spawns, so spawnLike can't evict it as the oldest. From a full
    // 51 this leaves 50, the first new like makes 51 and the second pushes out the oldest.
    likeGone(obj);
    // The burst and both spawns below still read this object, so they count on destroy keeping it
    // alive until this call is over.
    rt.scene().destroy(obj);
    if (prefabVFX) {
        eng::GameObject* burst = rt.resources().instantiate(*prefabVFX, obj->parent());
        burst->setActive(true);
        if (auto* r = burst->getComponent<eng::RectTransform>()) {
            r->anchoredPosition = {like.newPos.x, like.newPos.y};
            r->applyLayout();
        }
        rt.scene().destroy(burst, kBurstSeconds);
    }
    spawnLike(obj);
    spawnLike(obj);
    updateUI();
}

// A like that isn't listed is fine: one left over from endPlay may drift out after the list was
// cleared.
void MiniGame1::likeGone(eng::GameObject* like) {
    auto it = std::find(arrayLikes.begin(), arrayLikes.end(), like);
    if (it != arrayLikes.end()) arrayLikes.erase(it);
}

void MiniGame1::showResult() {
    GameScene& gs = GameScene::get();
    // A score of 749 gives 2 stars, -100 gives 0 and -600 gives -2.
    const std::int32_t prize = prizeFor(score);
    // Reported before the popup is looked at, so a scene without a popup still hands over the
    // prize.
    gs.miniGames.finishPlay(1, prize);
    updateUI();
    if (!popupHasil) return;
    popupHasil->setActive(true);
    auto& rt = eng::Runtime::get();
    // A pulse left from an earlier result would fight the new one over the scale, so it is
    // cancelled and the scale put back to 1.
    rt.tweens().cancelObject(popupHasil);
    popupHasil->setLocalScale({1, 1, 1});
    rt.tweens()
        .scale(popupHasil, {kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds)
        .ease(eng::Ease::OutSine)
        .pingPong(1);
    if (eng::Text* t = textUnder(popupHasil, "txt_score")) t->text = std::to_string(score);
    if (eng::Text* t = textUnder(popupHasil, "txt_content_prize")) t->text = gs.db.formatNumber(prize);
    if (eng::GameObject* ok = popupHasil->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            // Without this the listeners would pile up, and by the third result one press would
            // leave mini-game mode three times.
            b->removeAllListeners();
            b->addListener([this] {
                MiniGameManager& m = GameScene::get().miniGames;
                m.exitMiniGameMode();
                m.resetTimerMiniGame1();
                if (popupHasil) popupHasil->setActive(false);
            });
        }
    gs.sounds.MakeSound(completedSound);
}

std::string MiniGame1::likesOnScreen() const {
    // Each like a player can tap now, at its middle, where a tap reaches it and no other.
    std::string out;
    auto& rt = eng::Runtime::get();
    const float w = static_cast<float>(rt.screenWidth()), h = static_cast<float>(rt.screenHeight());
    if (!running()) return out;
    for (eng::GameObject* obj : arrayLikes) {
        auto* like = obj ? obj->getComponent<MiniGame1Like>() : nullptr;
        auto* img = obj ? obj->getComponent<eng::Image>() : nullptr;
        if (!like || !img || !like->isReady) continue;
        eng::Vec2 q[4];
        if (!eng::ui::screenQuad(*img, q)) continue;
        // Corners 0 and 2 are opposite: (100, 100) and (180, 160) give the middle (140, 130).
        const eng::Vec2 c{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
        if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) continue;
        eng::Graphic* top = eng::ui::raycastTop(c);
        if (!top || top->gameObject() != obj) continue;
        if (!out.empty()) out += ',';
        // Points, then the middle cut to whole numbers, as in 5@640:360,30@200:410.
        out += std::to_string(like->myScore) + "@" + std::to_string(static_cast<int>(c.x)) + ":" +
               std::to_string(static_cast<int>(c.y));
    }
    return out;
}

}  // namespace game
