// One seated passenger: seating, the ride timer, the gold label and its
// flights, the payment and the like token it may drop.
#include "game/stage/PenontonScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/SeatScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Null when the label, its "txt_value" child or the Text on that child is absent; callers then
// skip the writing but still place or move the label.
eng::Text* labelText(eng::GameObject* label) {
    if (!label) return nullptr;
    eng::GameObject* t = label->find("txt_value");
    return t ? t->getComponent<eng::Text>() : nullptr;
}

void removeFrom(std::vector<eng::GameObject*>& list, eng::GameObject* obj) {
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

// The label tweens may run for every seat at once, with popups on top.
void prepareTweens() { eng::Runtime::get().tweens().init(10000); }

}  // namespace

// Call this once currentSeat is set: the seat is marked as taken here, and the label is placed
// over it.
void PenontonScript::init() {
    if (currentSeat)
        if (auto* seat = currentSeat->getComponent<SeatScript>()) seat->isTaken = true;

    MainScript& hub = GameScene::get().hub;
    hub.arrayPenonton.push_back(gameObject());
    // With an inactive hub the passenger is only seated and listed: no ride timer starts, no fare
    // is worked out and no label appears.
    if (!hub.gameObject()->activeInHierarchy()) return;

    auto& tw = eng::Runtime::get().tweens();
    // The id is kept so that pauseWaiting() and resumeWaiting() can hold the ride and a forced
    // removal can cancel it.
    idDelayedCall = tw.delayedCall(gameObject(), static_cast<float>(durasiNaik), [this] { fungsiSelesai(); }).id();

    // The bare fare has to be saved before the bonuses go on, because updateGoldValueDefault()
    // starts from it and overwrites goldValueDefault. The label comes after both, since it shows
    // the finished fare.
    goldValueDefaultAwal = goldValueDefault;
    updateGoldValueDefault();
    showGoldGetUI();
    danceLikeMyKind();
    chooseLook();
}

// Copies the clip of the first other passenger with the same object name, so that passengers of a
// kind dance alike. The passenger itself is skipped because init() has already put it in the list.
// The search ends at that first match, even if it has no animator or no clip to copy.
void PenontonScript::danceLikeMyKind() {
    auto* mine = gameObject()->getComponentInChildren<eng::Animator>(true);
    if (!mine) return;
    for (eng::GameObject* o : GameScene::get().hub.arrayPenonton) {
        if (!o || o == gameObject() || o->name() != gameObject()->name()) continue;
        if (auto* theirs = o->getComponentInChildren<eng::Animator>(true)) {
            const std::string clip = theirs->currentClipName(0);
            if (!clip.empty()) mine->play(clip, 0, 0.0f);
        }
        return;
    }
}

// Picks a random look, with more looks within reach as the route item's level rises. Fewer than
// two body textures means there is no choice, and the look from the scene stays.
void PenontonScript::chooseLook() {
    const int n = static_cast<int>(bodyTexturesArray.size());
    if (n < 2) return;
    int level = 0;
    const DatabaseScript& db = GameScene::get().db;
    if (myID >= 0 && myID < static_cast<int>(db.arrayGOUpgRoute.size()) && db.arrayGOUpgRoute[myID])
        level = db.arrayGOUpgRoute[myID]->level;
    // With 5 looks at level 4, k is 3 and r = 0.5 gives 1.5, which rounds to look 2. At level 1, k
    // is 0, so only look 0 comes up. At level 10, k is 5, and a draw that rounds to 5 is clamped
    // to 4, the last look.
    const int k = std::min(n, level - 1);
    const float r = eng::Runtime::get().random().value();
    int c = static_cast<int>(eng::num::roundHalfEven(static_cast<double>(r * static_cast<float>(k))));
    c = std::clamp(c, 0, n - 1);

    // Looks 0 to 2 wear hair A and later ones hair B. myHair must point at the model being shown
    // before changeTexture() runs, or the hair texture would land on the hidden one.
    if (GOHairB) {
        const bool useB = c > 2;
        GOHairB->setActive(useB);
        if (GOHairA) GOHairA->setActive(!useB);
        eng::GameObject* hair = useB ? GOHairB : GOHairA;
        myHair = hair ? hair->getComponentInChildren<eng::MeshRenderer>(true) : nullptr;
    }
    changeTexture(c);
}

// A negative number changes nothing. Each texture list is checked on its own, so a list shorter
// than the others just leaves its renderer as it was.
void PenontonScript::changeTexture(int _ID) {
    if (_ID < 0) return;
    const auto idx = static_cast<std::size_t>(_ID);
    auto apply = [idx](eng::MeshRenderer* r, const std::vector<std::string>& list) {
        if (r && idx < list.size() && !list[idx].empty()) r->material.mainTexture = list[idx];
    };
    apply(myBody, bodyTexturesArray);
    apply(myFace, faceTexturesArray);
    apply(myHair, hairTexturesArray);
    apply(myProps, propsTexturesArray);
    // Exactly the child with the look's number is shown; a number past the last child hides them
    // all.
    if (GOPropHideUnhide)
        for (std::size_t i = 0; i < GOPropHideUnhide->childCount(); ++i)
            GOPropHideUnhide->child(i)->setActive(i == idx);
}

// Rebuilds the fare from goldValueDefaultAwal rather than adding to the current one, so calling it
// again after an upgrade never counts a bonus twice. A bare fare of 10 with stage bonuses 5 and 3
// and a route bonus of 2 gives 20, however often it runs. Items at level 0 add nothing.
void PenontonScript::updateGoldValueDefault() {
    std::int64_t fare = goldValueDefaultAwal;
    const DatabaseScript& db = GameScene::get().db;
    for (UpgradeGOManager* s : db.arrayGOUpgStage)
        if (s && s->level >= 1) fare += s->bonus();
    if (myID >= 0 && myID < static_cast<int>(db.arrayGOUpgRoute.size())) {
        UpgradeGOManager* r = db.arrayGOUpgRoute[myID];
        if (r && r->level >= 1) fare += r->bonus();
    }
    // The sum is built in 64 bits and then limited to the 32-bit range, so large bonuses stop at
    // the limit instead of wrapping round.
    goldValueDefault = static_cast<std::int32_t>(std::clamp<std::int64_t>(fare, INT32_MIN, INT32_MAX));
}

// Satisfaction is gathered as a float and floored only when shown or paid, so small gains add up:
// three gains of 0.4 make 1.2, worth 1 gold. The label is refreshed first because that moves it to
// labelPoint(), and the popup takes its place from the label.
void PenontonScript::addKepuasan(float _value) {
    kepuasanBonusTemp += _value;
    updateGoldGetUI();
    showMultiplierGoldGetUI(_value);
}

// Must stay equal to the two credits in payRide(), or the label would promise a different sum. A
// fare of 20 with 2.7 satisfaction gives 22.
std::int64_t PenontonScript::payout() const {
    return std::int64_t(goldValueDefault) + eng::num::floorToInt32Sat(kepuasanBonusTemp);
}

void PenontonScript::showGoldGetUI() {
    UIManager* ui = &GameScene::get().ui;
    if (!ui->goldGetPrefab || !ui->MainUI) {
        spdlog::warn("PenontonScript: no gold label template or HUD root; the fare shows nowhere");
        return;
    }
    textUI = eng::Runtime::get().resources().instantiate(*ui->goldGetPrefab, ui->MainUI);
    textUI->setActive(true);
    textUI->setLocalScale({2, 2, 2});
    if (currentSeat) textUI->setPosition(currentSeat->position() + eng::Vec3{0, 2.5f, 0});
    // The first text and the final position over the seat come a moment later through
    // updateGoldGetUI(). The hub is checked again because it may have been switched off in
    // between.
    eng::Runtime::get().tweens().delayedCall(gameObject(), 0.01f, [this] {
        GameScene& scene = GameScene::get();
        if (!scene.hub.isActiveAndEnabled()) return;
        updateGoldGetUI();
        scene.ui.updateSortingGoldGetUI();
    });
}

// Writes the current payout, replays the little pop and puts the label back over the seat. During
// a mini game it also schedules the passenger's own removal, without any payment.
void PenontonScript::updateGoldGetUI() {
    auto& rt = eng::Runtime::get();
    const GameScene& scene = GameScene::get();
    if (scene.miniGames.isMiniGameMode) rt.scene().destroy(gameObject(), 0.01f);
    if (!textUI) return;

    if (eng::Text* t = labelText(textUI)) {
        t->text = scene.db.formatNumber(payout());
        prepareTweens();
        eng::GameObject* txt = t->gameObject();
        // The previous pop is stopped before the scale is reset; two running at once would fight
        // over the same scale.
        rt.tweens().cancelObject(txt);
        txt->setLocalScale({0.5f, 0.5f, 0.5f});
        rt.tweens().scale(txt, {1.1f, 1.1f, 1.1f}, 0.1f).pingPong(1);
    }

    if (currentSeat) textUI->setPosition(labelPoint());
}

// Without a seat the point is simply 2.5 above the passenger. Otherwise it starts from the seat,
// and the height grows by a tenth of the seat's z. On stage 0 the label also shifts sideways, by
// 1.5 for a passenger at negative x and by -0.8 for the others. A seat at (2, 1, 5) with the
// passenger at x = -1 gives (3.5, 4, 5.5).
eng::Vec3 PenontonScript::labelPoint() const {
    if (!currentSeat) return gameObject()->position() + eng::Vec3{0, 2.5f, 0};
    eng::Vec3 p = currentSeat->position();
    if (GameScene::get().db.stageID == 0) p.x += gameObject()->position().x < 0 ? 1.5f : -0.8f;
    return {p.x, p.y + p.z / 10.0f + 2.5f, p.z + 0.5f};
}

// Shows one gain as a "+" popup hung on the label. It needs a live label, so nothing appears once
// the label has left for the counter.
void PenontonScript::showMultiplierGoldGetUI(float _value) {
    UIManager* ui = &GameScene::get().ui;
    if (!textUI || !ui->goldGetPrefab) return;
    auto& rt = eng::Runtime::get();
    eng::GameObject* pop = rt.resources().instantiate(*ui->goldGetPrefab, textUI);
    pop->setActive(true);
    if (eng::GameObject* icon = pop->find("img_icon")) icon->setActive(false);
    pop->setAsFirstSibling();
    pop->setLocalScale({0.5f, 0.5f, 0.5f});
    const eng::Vec3 at = textUI->position();
    const float r = rt.random().value();
    // With r from 0 to 1 the popup starts between 0.6 left of the label and straight below it, so
    // that quick gains don't all cover each other.
    pop->setPosition({at.x + 0.6f * r - 0.6f, at.y - 0.5f, at.z});
    if (eng::Text* t = labelText(pop)) {
        t->text = "+" + eng::num::formatFloat(_value);
        t->color = {0, 1, 0, 0.5f};
    }
    prepareTweens();
    rt.tweens().move(pop, pop->position() + eng::Vec3{0, 0.3f, 0}, 0.45f).onComplete([pop] {
        eng::Runtime::get().scene().destroy(pop);
    });
}

// Sends the label to the gold counter and refreshes the counter when it lands. With no label to
// fly, the counter is refreshed at once.
void PenontonScript::removeGoldGetUI() {
    UIManager* ui = &GameScene::get().ui;
    if (!textUI) {
        ui->updateUIGold();
        return;
    }
    eng::GameObject* label = textUI;
    textUI = nullptr;  // the label outlives this member during its flight
    eng::Vec3 target = label->position();
    if (ui->textDuit) target = ui->textDuit->gameObject()->position();
    target.x -= 0.08f;
    auto& tw = eng::Runtime::get().tweens();
    tw.cancelObject(label);
    tw.scale(label, {0.2f, 0.2f, 0.2f}, 1.0f).ease(eng::Ease::OutSine);
    // The callback holds the label and the UI but not this passenger, which fungsiSelesai()
    // destroys long before the one-second flight ends.
    tw.move(label, target, 1.0f).ease(eng::Ease::OutSine).onComplete([label, ui] {
        eng::Runtime::get().scene().destroy(label);
        ui->updateUIGold();
    });
}

void PenontonScript::clearSeat() {
    if (currentSeat)
        if (auto* seat = currentSeat->getComponent<SeatScript>()) seat->isTaken = false;
}

// Both credits together match payout(). The flight takes a second, so by the time a flying label
// refreshes the counter the second credit is in as well.
void PenontonScript::payRide(bool labelToCounter) {
    MainScript& hub = GameScene::get().hub;
    hub.addGold(goldValueDefault);
    if (labelToCounter) removeGoldGetUI();
    kepuasanBonus = eng::num::floorToInt32Sat(kepuasanBonusTemp);
    hub.addGold(kepuasanBonus);
}

// The normal end of a ride, run by the timer from init(). The seat is freed and the list entry
// removed before anything else, so that the replacement called below finds both up to date.
void PenontonScript::fungsiSelesai() {
    if (!gameObject()->activeSelf()) return;
    clearSeat();
    MainScript* hub = &GameScene::get().hub;
    removeFrom(hub->arrayPenonton, gameObject());
    payRide(true);

    auto& rt = eng::Runtime::get();
    const int type = myID;
    // The next passenger of the same type is ordered 1 to 2 seconds later. The call belongs to the
    // hub and copies the type, because this passenger will be gone by then.
    rt.tweens().delayedCall(hub->gameObject(), 1.0f + rt.random().value(), [hub, type] { hub->addPenonton(type); });
    if (rt.random().value() <= 0.2f) showLikeForMoney();
    rt.scene().destroy(gameObject(), 0.01f);
}

// Ends the ride early with full pay for what was gathered, but with no label flight, no
// replacement and no like token. Pass false when walking arrayPenonton, since erasing from it
// would shift the entries under the loop; the caller then has to drop the entry itself.
void PenontonScript::fungsiSelesaiForceRemove(bool removeFromArray) {
    if (!gameObject()->activeSelf()) return;
    clearSeat();
    if (removeFromArray) removeFrom(GameScene::get().hub.arrayPenonton, gameObject());
    payRide(false);

    auto& rt = eng::Runtime::get();
    if (textUI) rt.scene().destroy(textUI);
    textUI = nullptr;
    // The ride timer must not fire after this, as it would run fungsiSelesai() for a passenger
    // already paid.
    rt.tweens().cancel(idDelayedCall);
    // Inactive at once, so a second removal in this frame finds nothing to pay.
    gameObject()->setActive(false);
    rt.scene().destroy(gameObject());
}

void PenontonScript::showLikeForMoney() {
    MainScript* hub = &GameScene::get().hub;
    if (hub->tutorialScript && hub->tutorialScript->running()) return;
    // A tenth token may still be added; with ten in the list no more are dropped.
    if (hub->arrayLikeForMoney.size() > 9) return;
    if (!hub->likeForMoneyPrefab) {
        spdlog::warn("PenontonScript: no like token template");
        return;
    }
    auto& rt = eng::Runtime::get();
    eng::GameObject* token = rt.resources().instantiate(*hub->likeForMoneyPrefab, hub->gameObject());
    token->setActive(true);
    const eng::Vec3 p0 = gameObject()->position();
    token->setPosition(p0);
    if (auto* mr = token->getComponentInChildren<eng::MeshRenderer>(true)) mr->sortingLayer = "Default";
    hub->arrayLikeForMoney.push_back(token);

    const eng::Vec3 p1 = p0 + eng::Vec3{0, 3, 0};
    const eng::Vec3 c = hub->mainChar ? hub->mainChar->position() : p0;
    const float r1 = rt.random().value();
    const float r2 = rt.random().value();
    // The token lands near the performer, up to 1.5 to either side and 1.2 to 3.2 towards lower z.
    // With no performer, the passenger's own position is the centre.
    const eng::Vec3 target{c.x + 3.0f * r1 - 1.5f, c.y, c.z - (2.0f * r2 + 1.2f)};
    // At 60 frames a second f is about 0.017, so q lies almost at p1, 3 above the start. Both
    // middle points of the curve are then high up, and the token rises before it drops to its
    // target. The clamp keeps q between p1 and the target even after a very long frame.
    const float f = std::clamp(rt.time().deltaTime, 0.0f, 1.0f);
    const eng::Vec3 q = p1 + (target - p1) * f;
    rt.tweens().moveBezier(token, p0, q, p1, target, 1.0f).ease(eng::Ease::InSine);
}

void PenontonScript::showUpgradeEffect() {
    const MainScript& hub = GameScene::get().hub;
    if (!hub.effectAudUpgrade) return;
    auto& rt = eng::Runtime::get();
    eng::GameObject* fx = rt.resources().instantiate(*hub.effectAudUpgrade, gameObject());
    fx->setActive(true);
    fx->setPosition(gameObject()->position());
    fx->setLocalScale(eng::Vec3::one());
    rt.scene().destroy(fx, 3.0f);
}

// Holds only the ride timer; the label's tweens run on.
void PenontonScript::pauseWaiting() { eng::Runtime::get().tweens().pause(idDelayedCall); }

void PenontonScript::resumeWaiting() { eng::Runtime::get().tweens().resume(idDelayedCall); }

void PenontonScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "myID", myID);
    eng::read(d, "durasiNaik", durasiNaik);
    eng::read(d, "goldValueDefault", goldValueDefault);
    eng::read(d, "goldValueDefaultAwal", goldValueDefaultAwal);
    loader.ref(d, "GOHairA", GOHairA);
    loader.ref(d, "GOHairB", GOHairB);
    loader.ref(d, "GOPropHideUnhide", GOPropHideUnhide);
    loader.ref(d, "myBody", myBody);
    loader.ref(d, "myFace", myFace);
    loader.ref(d, "myHair", myHair);
    loader.ref(d, "myProps", myProps);
    eng::read(d, "bodyTexturesArray", bodyTexturesArray);
    eng::read(d, "faceTexturesArray", faceTexturesArray);
    eng::read(d, "hairTexturesArray", hairTexturesArray);
    eng::read(d, "propsTexturesArray", propsTexturesArray);
}

// currentSeat and textUI are visited although load() does not read them: they are object links
// too, set while the game runs.
void PenontonScript::visitRefs(eng::RefVisitor& v) {
    v(GOHairA);
    v(GOHairB);
    v(GOPropHideUnhide);
    v(myBody);
    v(myFace);
    v(myHair);
    v(myProps);
    v(currentSeat);
    v(textUI);
}

}  // namespace game
