/*
 * Turns the live save document into upload text and, the other way round, judges a downloaded text
 * and puts its progress in place of the running game's. loadDocumentText collects the game's
 * limits through checkContextOfGame, gets a verdict from checkDocument and calls applyDocument
 * only when the text is accepted. applyDocument changes memory and store first and then refreshes
 * items, figures and screen, so the order of its steps matters. The store is flushed once, at the
 * end.
 */
#include "game/cloud/DocumentApply.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/SaveDocumentText.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/rewards/DailyGifts.h"
#include "game/rewards/PopupDailyReward.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game::cloud {

namespace {

// The calendar's seventh day is the television prize: a copy past it has won it.
constexpr std::int32_t kTelevisionAfterDays = 6;
// A restored player skips the rest of the tutorial: its last step.
constexpr std::int32_t kTutorialDoneStep = 12;

// Fields are padded with zeros to a fixed width: 7 March 2024, 9:05:02 becomes "2024-03-07
// 09:05:02".
std::string localDateTimeText(const eng::DateTime& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

// A folder that cannot be loaded counts as empty, so the check goes on without limits from it
// instead of ending in an exception.
std::vector<eng::GameObject*> templatesOf(const std::string& folder) {
    try {
        return eng::Runtime::get().resources().loadAllTemplates(folder);
    } catch (const std::exception& e) {
        spdlog::warn("Templates of {} cannot be loaded: {}", folder, e.what());
        return {};
    }
}

void addLimits(std::map<std::string, RecordLimit>& into, const std::string& folder, int kind, int performer,
               int stage) {
    int index = 0;
    for (eng::GameObject* t : templatesOf(folder)) {
        const auto* u = t ? t->getComponent<UpgradeGOManager>() : nullptr;
        if (!u) continue;
        // The index moves on only for templates that carry an UpgradeGOManager. With managers on
        // the first and third template but not on the second, the keys use 0 and 1, not 0 and 2.
        RecordLimit& limit = into[keys::upgradeItem(kind, index++, performer, stage)];
        // Keeps the larger limit when the key already has an entry.
        limit.levelMax = std::max(limit.levelMax, u->levelMax);
        limit.sublevelMax = std::max(limit.sublevelMax, u->sublevelMaxDefault);
    }
}

template <class Script>
bool ownedAt(const std::vector<eng::GameObject*>& objects, int id) {
    // An id out of range, an empty slot and an object without the script all count as not owned,
    // so callers can pass a restored id unchecked.
    if (id < 0 || id >= static_cast<int>(objects.size()) || !objects[id]) return false;
    const Script* s = objects[id]->getComponent<Script>();
    return s && s->isUnlocked;
}

// The restored lists may say the performer or stage in use is not owned: the first owned one takes its place.
void useOwnedPerformerAndStage(GameScene& scene) {
    MainScript& hub = scene.hub;
    DatabaseScript& db = scene.db;
    // The stage is settled before the performer, because the search for a performer tests
    // canPerformOn against db.stageID and needs its final value.
    if (!ownedAt<BusScript>(hub.mainStageArray, db.stageID)) {
        for (int s = 0; s < static_cast<int>(hub.mainStageArray.size()); ++s)
            if (ownedAt<BusScript>(hub.mainStageArray, s) && canPerformOn(db.characterID, s)) {
                spdlog::info("The restored save does not own stage {}; moving to stage {}", db.stageID, s);
                // The id must change before the refresh, which takes no argument.
                db.stageID = s;
                hub.refreshCurrentStage();
                break;
            }
    }
    if (!ownedAt<CharacterScript>(hub.mainCharArray, db.characterID)) {
        for (int c = 0; c < static_cast<int>(hub.mainCharArray.size()); ++c)
            if (ownedAt<CharacterScript>(hub.mainCharArray, c) && canPerformOn(c, db.stageID)) {
                spdlog::info("The restored save does not own performer {}; switching to {}", db.characterID, c);
                hub.fungsiGantiKarakter(c);
                break;
            }
    }
}

// What start-up does with each item: its record read, a fresh state at level 0, its prices.
void reloadItems(const std::vector<UpgradeGOManager*>& items) {
    for (UpgradeGOManager* u : items)
        if (u) u->init();
}

}  // namespace

DocumentClock documentClockNow() {
    const eng::Clock& clock = eng::Runtime::get().clock();
    // Dividing ticks by this gives minutes with a fraction, so a span of 90 seconds counts as 1.5.
    constexpr double kTicksPerMinute = 60.0 * eng::Clock::kTicksPerSecond;
    return DocumentClock{static_cast<double>(clock.nowLocalTicks()) / kTicksPerMinute,
                         static_cast<double>(clock.nowUtcTicks()) / kTicksPerMinute,
                         localDateTimeText(clock.nowLocal())};
}

std::string documentTextForUpload() {
    DatabaseScript& db = GameScene::get().db;
    db.saveDataGold();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    // The count of collected days is kept in the store and handed to the stamping from there;
    // without a store it is 0.
    const std::int32_t days = prefs ? prefs->getInt(keys::kCalendarCollected, 0) : 0;
    // The stamps go into the live document itself, not a copy, and must be set before the next
    // line turns it into text.
    stampForUpload(db.JSONSaveFile, documentClockNow(), days);
    return compactDocumentText(db.JSONSaveFile);
}

CheckContext checkContextOfGame() {
    const MainScript& hub = GameScene::get().hub;
    CheckContext ctx;
    ctx.now = documentClockNow();
    ctx.performers = hub.mainCharArray.size();
    ctx.stages = hub.mainStageArray.size();
    // Index 0 uses the folder name without a suffix, while performer 2 uses
    // "Prefabs/01UpgradeChar_2". Performer records pass stage 0, and the stage and route records
    // below pass performer 0, so each kind varies in one number only.
    for (int c = 0; c < static_cast<int>(ctx.performers); ++c)
        addLimits(ctx.records, c == 0 ? "Prefabs/01UpgradeChar" : "Prefabs/01UpgradeChar_" + std::to_string(c), 1, c,
                  0);
    for (int s = 0; s < static_cast<int>(ctx.stages); ++s) {
        const std::string suffix = s == 0 ? std::string() : "_" + std::to_string(s);
        addLimits(ctx.records, "Prefabs/02UpgradeStage" + suffix, 2, 0, s);
        addLimits(ctx.records, "Prefabs/03UpgradeRoute" + suffix, 3, 0, s);
    }
    return ctx;
}

void applyDocument(const CheckedDocument& d) {
    GameScene& scene = GameScene::get();
    MainScript& hub = scene.hub;
    DatabaseScript& db = scene.db;
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();

    // The seated audience pays into the progress being replaced, so the restored gold is the document's.
    const std::vector<eng::GameObject*> leaving = hub.arrayPenonton;
    // The loop walks a copy of the list, so a removal that changes hub.arrayPenonton cannot upset
    // it.
    for (eng::GameObject* m : leaving)
        if (auto* p = m ? m->getComponent<PenontonScript>() : nullptr) p->fungsiSelesaiForceRemove(false);
    hub.arrayPenonton.clear();

    db.JSONSaveFile = d.doc;
    db.gold = d.gold;
    // Optional parts that the document lacks leave the current value alone, here and in the store
    // writes below.
    if (d.stars) db.stars = *d.stars;
    if (prefs) {
        for (const auto& [key, record] : d.records) prefs->setString(key, record);
        if (d.luckyCat) prefs->setString(keys::kLuckyCat, *d.luckyCat);
        if (d.performers) prefs->setString(keys::kPerformersUnlocked, *d.performers);
        if (d.stages) prefs->setString(keys::kStagesUnlocked, *d.stages);
    }
    if (d.performers) hub.isNewChar = false;
    if (d.stages) hub.isNewStage = false;
    // Runs once the store holds the restored unlock lists and before useOwnedPerformerAndStage
    // reads the isUnlocked marks.
    db.loadDataIAP();

    if (prefs && d.calendarDays) {
        prefs->setInt(keys::kCalendarCollected, *d.calendarDays);
        // Six collected days leave the television mark untouched; seven set it.
        if (*d.calendarDays > kTelevisionAfterDays) prefs->setInt(keys::kTelevision, 1);
    }
    if (prefs && d.wheel) {
        prefs->setString(keys::kWheelOfFortune, *d.wheel);
        // A restored "1" also records today as the day of the last spin, so flag and day agree.
        // Other values leave the stored day as it is. The calendar claim below follows the same
        // pattern.
        if (*d.wheel == "1") prefs->setString(keys::kWheelLastSpin, gifts::todayText());
    }
    if (prefs && d.calendarClaimed) {
        prefs->setString(keys::kDailyCalendar, *d.calendarClaimed);
        if (*d.calendarClaimed == "1") prefs->setString(keys::kCalendarLastClaim, gifts::todayText());
    }

    // Comes before the items, figures and audience are refreshed, so that those steps already meet
    // the final performer and stage.
    useOwnedPerformerAndStage(scene);
    // Each item reads its record again, so this has to follow the store writes above; earlier it
    // would bring back the old levels.
    reloadItems(db.arrayGOUpgChar);
    reloadItems(db.arrayGOUpgStage);
    reloadItems(db.arrayGOUpgRoute);
    // These run after the items have reloaded, so whatever they take from upgrade levels is the
    // restored state.
    db.updatePenumpangMax();
    db.updateCharacterStats();
    db.getGoldTotalTarif();
    // A stage switch above seated its own audience already.
    if (hub.arrayPenonton.empty()) hub.fillAudience();

    if (PopupDailyReward* calendar = gifts::calendar()) calendar->updateUI();
    if (BusScript* bus = hub.mainBus ? hub.mainBus->getComponent<BusScript>() : nullptr) {
        bus->checkTVAvailable();
        bus->updateTextureLevel();
    }
    if (CharacterScript* c = hub.mainChar ? hub.mainChar->getComponent<CharacterScript>() : nullptr)
        c->refreshUpgradeVisuals();
    scene.ui.reloadUpgradeUICharacter();
    scene.ui.reloadUpgradeUIStage();
    scene.ui.updateUI();

    // All of it reaches the file in one commit: a kill before it leaves the old progress whole.
    db.saveDataGold();
    // A failed flush is only logged, because the running game has already taken over the loaded
    // progress.
    if (prefs && !prefs->flush()) spdlog::warn("The loaded progress could not be written yet; it stays pending");
}

// The whole text is judged before anything changes, so a refused document costs the player nothing
// but a popup. The popup is shown here for each verdict, and a caller may ignore the returned
// value, as CloudSaver::loadBytes does.
Verdict loadDocumentText(const std::string& text) {
    const CheckResult r = checkDocument(text, checkContextOfGame());
    UIManager& ui = GameScene::get().ui;
    switch (r.verdict) {
        case Verdict::NoData:
            spdlog::info("Cloud document not loaded: {}", r.why);
            ui.showPopupGeneric(LEManager::text("popupLoadCloudNoData"), LEManager::text("btnOkFormal"));
            break;
        case Verdict::Cheating:
            spdlog::warn("Cloud document refused: {}", r.why);
            ui.showPopupGeneric(LEManager::text("popupLoadCloudCheating"), LEManager::text("btnOkFormal"));
            break;
        case Verdict::DataError:
            spdlog::warn("Failed to read binary data: {}", r.why);
            ui.showPopupGeneric(LEManager::text("popupCloudDataError"), LEManager::text("btnOkFormal"));
            break;
        case Verdict::Accepted: {
            // Only this case reads r.document; the others use just the reason in r.why.
            applyDocument(*r.document);
            MainScript& hub = GameScene::get().hub;
            if (hub.tutorialScript && hub.tutorialScript->running()) {
                // The step is moved to the end before the object is hidden, so a tutorial under
                // way does not go on over the restored progress.
                hub.tutorialScript->tutorialStep = kTutorialDoneStep;
                hub.tutorialScript->gameObject()->setActive(false);
            }
            ui.showPopupGeneric(LEManager::text("popupLoadCloudSuccess") + " " + r.document->saveTimeShown, "Manteb!");
            break;
        }
    }
    return r.verdict;
}

}  // namespace game::cloud
