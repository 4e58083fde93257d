// Seating the audience: who sits where, the drop-in, the newcomer's comment,
// the comment texts of the current language and the audience animations.
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/CommentLines.h"
#include "game/stage/PenontonScript.h"
#include "game/stage/SeatScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void setAnimatorOn(eng::GameObject* member, bool on) {
    if (!member) return;
    if (auto* a = member->getComponentInChildren<eng::Animator>(true)) a->setEnabled(on);
}

bool tutorialRunning(const MainScript& ms) { return ms.tutorialScript && ms.tutorialScript->running(); }

}  // namespace

// Seats one new member of type _ID on a random free seat. The refusals come before the instantiate
// where possible; a missing PenontonScript shows only on the copy, which is then destroyed again.
void MainScript::addPenonton(int _ID) {
    if (!gameObject()->activeInHierarchy()) return;
    GameScene& scene = GameScene::get();
    const DatabaseScript& db = scene.db;
    if (static_cast<std::int64_t>(arrayPenonton.size()) >= db.penumpangMax) return;

    std::vector<eng::GameObject*> free;
    for (eng::GameObject* s : arraySeat) {
        auto* seat = s ? s->getComponent<SeatScript>() : nullptr;
        if (seat && !seat->isTaken) free.push_back(s);
    }
    if (free.empty()) return;
    if (_ID < 0 || _ID >= static_cast<int>(db.arrayGOPenonton.size()) || !db.arrayGOPenonton[_ID]) {
        spdlog::warn("No audience template of type {} on this stage", _ID);
        return;
    }

    auto& rt = eng::Runtime::get();
    // Drawn from the free seats alone, so a single draw is enough however full the stage is; free
    // is not empty here.
    eng::GameObject* seat = free[static_cast<std::size_t>(rt.random().range(0, static_cast<int>(free.size())))];
    eng::GameObject* member = rt.resources().instantiate(*db.arrayGOPenonton[_ID], gameObject());
    member->setActive(true);
    auto* p = member->getComponent<PenontonScript>();
    if (!p) {
        spdlog::warn("Audience template {} has no PenontonScript", _ID);
        rt.scene().destroy(member);
        return;
    }
    p->currentSeat = seat;
    // Seated before init so that its label starts over the seat.
    const eng::Vec3 at = seat->position();
    // Starts 0.4 above the seat; the tween below brings the member down in 0.3 seconds, and
    // OutBack overshoots slightly before it settles.
    member->setPosition(at + eng::Vec3{0, 0.4f, 0});
    member->setEulerAngles(seat->eulerAngles());
    p->init();
    rt.tweens().move(member, at, 0.3f).ease(eng::Ease::OutBack);

    UIManager& ui = scene.ui;
    // About one newcomer in five comments, and not during the tutorial or over a balloon already
    // showing. The empty check also protects the random index below.
    if (!tutorialRunning(*this) && rt.random().value() <= 0.2f &&
        !(ui.UIBalloonText && ui.UIBalloonText->activeInHierarchy()) && !arrayKomentarPenonton.empty()) {
        const int i = rt.random().range(0, static_cast<int>(arrayKomentarPenonton.size()));
        ui.showBalloonText(member, arrayKomentarPenonton[static_cast<std::size_t>(i)]);
    }
    // A member arriving while the animations are stopped has to stand still like the rest.
    setAnimatorOn(member, penontonAnimations);
}

void MainScript::fillAudience() {
    const int count = GameScene::get().db.penumpangMax;
    // Type 0 is asked for twice, then each following type once: a count of 5 gives 0, 0, 1, 2, 3.
    for (int i = 0; i < count; ++i) addPenonton(i < 2 ? 0 : i - 1);
}

// Rebuilds the list for the stored language, taking 0 when there is no store. It is cleared first,
// so when no text is found newcomers stay silent instead of speaking the previous language.
void MainScript::updateArrayKomentarPenonton() {
    arrayKomentarPenonton.clear();
    auto& rt = eng::Runtime::get();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    const int lang = prefs ? prefs->getInt(keys::kLanguage, 0) : 0;

    std::string text;
    // Fills text from the stored comments if the key exists, otherwise from the built-in resource.
    // An empty resource name fails quietly; a resource that does not load is logged.
    auto pick = [&](const char* key, const std::string& builtIn) {
        if (prefs && prefs->hasKey(key)) {
            text = prefs->getString(key);
            return true;
        }
        if (builtIn.empty()) return false;
        if (auto t = rt.resources().loadText(builtIn)) {
            text = *t;
            return true;
        }
        spdlog::warn("load {} gagal", builtIn);
        return false;
    };
    bool found = false;
    if (lang == 0) found = pick(keys::kCommentsID, arrayKomentarID);
    else if (lang == 1) found = pick(keys::kCommentsEN, arrayKomentarEN);
    if (!found) return;

    arrayKomentarPenonton = commentLines(text);
}

void MainScript::stopAllPenontonAnimations() {
    // Kept as a flag as well, because addPenonton reads it for members who come later.
    penontonAnimations = false;
    for (eng::GameObject* m : arrayPenonton) setAnimatorOn(m, false);
}

void MainScript::playAllPenontonAnimations() {
    penontonAnimations = true;
    for (eng::GameObject* m : arrayPenonton) setAnimatorOn(m, true);
}

void MainScript::toggleAllPenontonAnimation() {
    if (penontonAnimations) stopAllPenontonAnimations();
    else playAllPenontonAnimations();
}

}  // namespace game
