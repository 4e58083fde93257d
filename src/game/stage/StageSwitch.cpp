// Switching the stage: the old audience pays and leaves, everyone takes their
// place on the new stage and a fresh audience sits down.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/BusScript.h"
#include "game/stage/PenontonScript.h"
#include "game/stage/SupirScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Copies only the position, not the rotation; a missing object or post leaves things where they
// are.
void placeAt(eng::GameObject* who, eng::GameObject* post) {
    if (who && post) who->setPosition(post->position());
}

}  // namespace

void MainScript::refreshCurrentStage() {
    auto& rt = eng::Runtime::get();
    DatabaseScript& db = GameScene::get().db;
    const int id = db.stageID;
    if (rt.hasPrefs()) rt.prefs().setInt(keys::kStageID, id);
    // A bad id returns before the audience or the other stages are touched, so what was showing
    // stays on screen.
    if (id < 0 || id >= static_cast<int>(mainStageArray.size()) || !mainStageArray[id]) {
        spdlog::warn("No stage number {} in the scene", id);
        return;
    }
    for (eng::GameObject* s : mainStageArray)
        if (s && s != mainStageArray[id]) s->setActive(false);

    // The old audience pays before the new stage's fares and sizes are loaded.
    const std::vector<eng::GameObject*> leaving = arrayPenonton;
    // Walks a copy, so the loop stays valid even if a member takes itself out of arrayPenonton
    // while leaving.
    for (eng::GameObject* m : leaving)
        if (auto* p = m ? m->getComponent<PenontonScript>() : nullptr) p->fungsiSelesaiForceRemove(false);
    arrayPenonton.clear();

    // The two data arrays are reloaded before the fare total is worked out, so that the total
    // belongs to the new stage.
    db.refreshStageDataArray();
    db.refreshPenontonDataArray();
    db.getGoldTotalTarif();

    // From here on mainBus is the new stage; its posts, texture level and seats below are all read
    // through it.
    mainBus = mainStageArray[id];
    mainBus->setActive(true);
    BusScript* bus = mainBus->getComponent<BusScript>();
    if (bus) bus->updateTextureLevel();

    if (bus) {
        placeAt(mainChar, bus->posChar);
        placeAt(pakSupir, bus->posSupir);
        placeAt(tukangKendang, bus->posTukangKendang);
        placeAt(boxArisan, bus->posBoxArisan);
    }
    if (pakSupir) {
        // The driver's look of this stage, and its animator for the dances.
        if (auto* supir = pakSupir->getComponent<SupirScript>(); supir && !supir->myAniGO.empty()) {
            for (std::size_t k = 0; k < supir->myAniGO.size(); ++k)
                if (supir->myAniGO[k]) supir->myAniGO[k]->setActive(static_cast<int>(k) == id);
            // The id was checked against mainStageArray only, and myAniGO can be shorter, so it
            // needs its own bound.
            eng::GameObject* look = static_cast<std::size_t>(id) < supir->myAniGO.size() ? supir->myAniGO[id] : nullptr;
            if (look) supir->myAnimator = look->getComponentInChildren<eng::Animator>(true);
        }
        pakSupir->setEulerAngles({0, id == 0 ? 0.0f : 180.0f, 0});
    }
    // Must follow the placing of mainChar above, because the positions are taken from where that
    // object stands now.
    refreshKucingKeberuntunganPos();

    gameObject()->setLocalPosition({});
    gameObject()->setLocalEuler({});
    if (auto* a = gameObject()->getComponent<eng::Animator>())
        if (a->hasParameter("MoveID")) a->setInteger("MoveID", id);

    // The seats are the container's children in child order. The list is emptied first, so a stage
    // without a container ends with no seats rather than the last stage's.
    containerPosPenonton = mainBus->find("ContainerPosPenonton");
    arraySeat.clear();
    if (containerPosPenonton)
        for (std::size_t i = 0; i < containerPosPenonton->childCount(); ++i)
            arraySeat.push_back(containerPosPenonton->child(i));
    else spdlog::warn("Stage {} has no ContainerPosPenonton", id);

    // A timer still running is carried over to the new stage with the time it has left.
    if (timerActiveTukangKendang > 0) setupTukangKendang(timerActiveTukangKendang, false);

    for (eng::GameObject* t : arrayLikeForMoney)
        if (t) rt.scene().destroy(t);
    arrayLikeForMoney.clear();

    // Comes after arraySeat is rebuilt and the stage data reloaded, so the new audience meets the
    // new stage's state.
    fillAudience();
    // A fever that is on during the switch gets its timer set to 3, whatever was left of it.
    if (feverMode) feverTimer = 3;

    // The UI is refreshed a tenth of a second later on every switch. isNewStage is read when the
    // call runs, not when it is queued, and is cleared at once so that the popup and the reset
    // happen once per new stage.
    rt.tweens().delayedCall(gameObject(), 0.1f, [this] {
        GameScene& scene = GameScene::get();
        scene.ui.reloadUpgradeUIStage();
        scene.ui.updateUI();
        if (!isNewStage) return;
        isNewStage = false;
        scene.ui.showPopupGeneric(LEManager::text("popupPanggungBaru"), "OK");
        // A newly bought stage starts with fresh items.
        resetToFresh(scene.db.arrayGOUpgStage);
        resetToFresh(scene.db.arrayGOUpgRoute);
        // The total and the bus texture were already worked out above, before the items were
        // reset, so both are done again.
        scene.db.getGoldTotalTarif();
        if (mainBus)
            if (auto* b = mainBus->getComponent<BusScript>()) b->updateTextureLevel();
    });
}

// Places both objects relative to mainChar: with it at (2, 0, 5) the first goes to (1, 0, 3.8) and
// the event one to (2, 0, 3.8).
void MainScript::refreshKucingKeberuntunganPos() {
    if (!mainChar) return;
    const eng::Vec3 p = mainChar->position();
    if (kucingKeberuntungan) kucingKeberuntungan->setPosition(p + eng::Vec3{-1.0f, 0, -1.2f});
    if (kucingKeberuntunganEvent) kucingKeberuntunganEvent->setPosition(p + eng::Vec3{0, 0, -1.2f});
}

}  // namespace game
