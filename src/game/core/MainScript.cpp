// The controller's own work: start-up, the per-frame step, the save on quit,
// the popup animations and the daily bonuses.
#include "game/core/MainScript.h"

#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/events/ArisanScript.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/events/MissionManager.h"
#include "game/events/TukangKendang.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyGifts.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// With no store this gives an empty text, which matches none of the "0", "1" or "2" marks that
// init tests for.
std::string prefText(const char* key) {
    eng::PrefStore* p = eng::Runtime::currentPrefs();
    return p ? p->getString(key) : std::string();
}

void setPrefText(const char* key, const std::string& value) {
    if (eng::PrefStore* p = eng::Runtime::currentPrefs()) p->setString(key, value);
}

// Only the day of the month, without a leading zero. The 7th of March and the 7th of April both
// give "7", which is why init also asks gifts::lastRunOnAnotherDate.
std::string dayOfMonthText() { return std::to_string(eng::Runtime::get().clock().nowLocal().day); }

}  // namespace

// --- scene data

void MainScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    // Fills the references and tuning values that come from the scene data. An object reference
    // added here belongs in visitRefs as well, which goes through all of those loaded here.
    loader.refList(d, "mainStageArray", mainStageArray);
    loader.ref(d, "mainBus", mainBus);
    loader.ref(d, "containerPosPenonton", containerPosPenonton);
    loader.refList(d, "mainCharArray", mainCharArray);
    loader.ref(d, "mainChar", mainChar);
    loader.ref(d, "tukangKendang", tukangKendang);
    loader.ref(d, "pakSupir", pakSupir);
    loader.ref(d, "boxArisan", boxArisan);
    loader.ref(d, "kucingKeberuntungan", kucingKeberuntungan);
    loader.ref(d, "kucingKeberuntunganEvent", kucingKeberuntunganEvent);
    loader.ref(d, "GOVfx", GOVfx);
    loader.ref(d, "tutorialScript", tutorialScript);
    // kecoaManager is set by the cockroach itself when it wakes.
    eng::read(d, "feverTimerMax", feverTimerMax);
    eng::read(d, "feverModeMultiplier", feverModeMultiplier);
    eng::read(d, "tukangKendangMultiplier", tukangKendangMultiplier);
    loader.ref(d, "debuggerGO", debuggerGO);
    loader.ref(d, "effectCharUpgrade", effectCharUpgrade);
    loader.ref(d, "effectAudUpgrade", effectAudUpgrade);
    loader.ref(d, "likeForMoneyPrefab", likeForMoneyPrefab);
    eng::read(d, "arrayKomentarID", arrayKomentarID);
    eng::read(d, "arrayKomentarEN", arrayKomentarEN);
}

void MainScript::visitRefs(eng::RefVisitor& v) {
    // Also covers lists that load does not fill, such as arraySeat and arrayPenonton. The elements
    // are taken by reference, so the visitor gets the list's own pointer and not a copy.
    for (auto* list : {&mainStageArray, &mainCharArray, &arraySeat, &arrayPenonton, &arrayLikeForMoney})
        for (eng::GameObject*& o : *list) v(o);
    v(mainBus);
    v(containerPosPenonton);
    v(mainChar);
    v(tukangKendang);
    v(pakSupir);
    v(boxArisan);
    v(kucingKeberuntungan);
    v(kucingKeberuntunganEvent);
    v(GOVfx);
    v(tutorialScript);
    v(debuggerGO);
    v(effectCharUpgrade);
    v(effectAudUpgrade);
    v(likeForMoneyPrefab);
}

// --- lifecycle

MainScript::~MainScript() { GameScene::close(*this); }

// Opens the context before the code below asks for it. If another piece has already opened it for
// this scene, its hub is this object and it is kept; a context with a different hub is replaced.
void MainScript::awake() {
    // The scene's first awake: every component of it exists, none has woken yet.
    if (GameScene* s = GameScene::current(); !s || &s->hub != this) GameScene::open(eng::Runtime::get().scene());
    updateArrayKomentarPenonton();
    // The desktop has no runtime permissions; the sharing and music screens ask where they need them.
    spdlog::info("Storage permissions: read and write external storage requested");

    auto& probes = eng::Probes::instance();
    auto f = [](float v) { return eng::num::formatFloat(v); };
    // The probes hold this pointer and read the fields when they are asked, so they give the
    // values of that moment and not those at registration.
    const DatabaseScript* db = &GameScene::get().db;
    probes.add("gold", this, [db] { return eng::num::formatInt(db->gold); });
    probes.add("stars", this, [db] { return eng::num::formatInt(db->stars); });
    probes.add("penumpangMax", this, [db] { return eng::num::formatInt(db->penumpangMax); });
    probes.add("characterBonusMultiplier", this, [db, f] { return f(db->characterBonusMultiplier); });
    probes.add("stageID", this, [db] { return eng::num::formatInt(db->stageID); });
    probes.add("characterID", this, [db] { return eng::num::formatInt(db->characterID); });
    probes.add("feverMode", this, [this] { return std::string(feverMode ? "true" : "false"); });
    probes.add("feverTimer", this, [this, f] { return f(feverTimer); });
    probes.add("feverTimerMax", this, [this, f] { return f(feverTimerMax); });
    probes.add("feverTimerDivider", this, [this, f] { return f(feverTimerDivider); });
    probes.add("seated", this, [this] { return eng::num::formatInt(static_cast<long long>(arrayPenonton.size())); });
    // Joins one value per audience member with commas. Null members and those without the
    // component are left out, so there can be fewer values than the "seated" probe counts.
    probes.add("satisfaction", this, [this, f] {
        std::string out;
        for (eng::GameObject* m : arrayPenonton) {
            auto* p = m ? m->getComponent<PenontonScript>() : nullptr;
            if (!p) continue;
            if (!out.empty()) out += ",";
            out += f(p->kepuasanBonusTemp);
        }
        return out;
    });
    probes.add("timerArisan", this, [this, f] { return f(timerArisan); });
    probes.add("timerWaitTukangKendang", this, [this, f] { return f(timerWaitTukangKendang); });
    probes.add("timerActiveTukangKendang", this, [this, f] { return f(timerActiveTukangKendang); });
    probes.add("lastPerformance", this, [this, f] { return f(lastPerformance); });
    probes.add("hasilKendangan", this, [this] { return eng::num::formatInt(hasilKendangan); });
    probes.add("goldWhileClosed", this, [this] { return eng::num::formatInt(goldWhileClosed); });
    probes.add("timerWaitMasKendangAd", this, [this, f] { return f(timerWaitMasKendangAd); });
    probes.add("tukangKendangState", this, [this] { return tukangKendangState(*this); });
    probes.add("jumlahPanggilMasKendang", this, [this] { return std::to_string(jumlahPanggilMasKendang); });
    ArisanScript::addProbes(this);
    WheelOfFortuneManager::addProbes(this);
}

// Start-up proper waits until here; awake only prepares the context, the comments and the probes.
void MainScript::start() { init(); }

// The fever counts game steps, not drawn frames.
void MainScript::fixedUpdate() { feverCountdown(); }

void MainScript::onApplicationQuit() {
    // This does nothing during a mini-game, but the notification below is set all the same.
    GameScene::get().db.saveAllData();
    setPushNotification();
}

// The probe functions hold this object's address, so all those registered under it must go before
// it does.
void MainScript::onDestroy() { eng::Probes::instance().removeOwner(this); }

// --- start-up, first frame

void MainScript::init() {
    cancelPushNotification();
    functionAfterLoaded();
    UIManager& ui = GameScene::get().ui;
    ui.init();
    if (ui.blackScreen) ui.blackScreen->setActive(false);

    // The opening has just been passed for the first time: the tutorial runs once per installation.
    if (prefText(keys::kOpening) == "1") {
        if (tutorialScript) tutorialScript->gameObject()->setActive(true);
        // Moving the mark from "1" to "2" is what keeps later starts out of this block.
        setPrefText(keys::kOpening, "2");
    }

    // A new day: another day of the month, or the same one in another month.
    const std::string today = dayOfMonthText();
    // Compared before today's date is stored further down; in the other order the texts would
    // always be equal.
    const bool newDay = prefText(keys::kDateToday) != today || gifts::lastRunOnAnotherDate();
    // Read before the reset below writes "0" over it, as startDailyGifts needs to know whether the
    // calendar was claimed before the day changed.
    const bool calendarClaimed = prefText(keys::kDailyCalendar) == "1";
    if (newDay) {
        setPrefText(keys::kDailySharing, "0");
        setPrefText(keys::kDailyCalendar, "0");
        setPrefText(keys::kWheelOfFortune, "0");
    }
    // True on a new day, because the reset has just written "0", and on later starts for as long
    // as the value stays "0".
    if (prefText(keys::kDailySharing) == "0") {
        setDailySharingBonus();
        setDailyVideoAdsBonus();
    }
    setPrefText(keys::kDateToday, today);
    startDailyGifts(newDay && calendarClaimed);

    SettingThings();
}

void MainScript::functionAfterLoaded() {
    // No version check while the tutorial runs. A scene without a tutorial goes straight on to the
    // check.
    if (tutorialScript && tutorialScript->running()) return;

    checkVersionTerbaru();
}

// The order matters: the stage number is settled before the stage is refreshed, the multiplier is
// computed from the refreshed character, and the timers are judged only after loadData.
void MainScript::SettingThings() {
    spdlog::info("Screen sleep time-out: never");
    GameScene& scene = GameScene::get();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (prefs && prefs->hasKey(keys::kStageID)) {
        const std::int32_t id = prefs->getInt(keys::kStageID);
        // A number without a stage (an old or damaged save) would leave an empty bus: stage 0.
        const bool exists = id >= 0 && id < static_cast<std::int32_t>(mainStageArray.size()) && mainStageArray[id];
        if (!exists) spdlog::warn("No stage number {}; using stage 0", id);
        scene.db.stageID = exists ? id : 0;
    }

    refreshCurrentCharacter();
    refreshCurrentStage();
    scene.db.updateCharacterStats();

    scene.missions.init();

    loadData();

    startTukangKendang();
    // Active time left resumes his stay with that time. With none left, a wait of -30 is set to 0
    // and he stays visible, while a wait of 120 hides him until it has run down.
    if (timerActiveTukangKendang > 0) {
        setupTukangKendang(timerActiveTukangKendang, false);
    } else if (timerWaitTukangKendang <= 0) {
        timerWaitTukangKendang = 0;  // he stays and waits to be tapped
    } else if (tukangKendang) {
        tukangKendang->setActive(false);
    }

    // Set after loadData, so the timer begins at 90 on each start, whatever was loaded.
    timerArisan = 90;
    if (boxArisan) boxArisan->setActive(false);

    spdlog::info("Analytics: ready (events are logged)");
    if (prefs) prefs->setInt(keys::kCloudSaving, 0);
}

// --- daily bonuses

void MainScript::setDailySharingBonus() {
    // Shows the "icon_new" child of the capture button; if the button or the child is absent,
    // nothing happens.
    eng::GameObject* capture = GameScene::get().ui.MainUICaptureButton;
    if (eng::GameObject* badge = capture ? capture->find("icon_new") : nullptr) badge->setActive(true);
}

void MainScript::setDailyVideoAdsBonus() {
    // The limit is set to 2, not raised by 2, so what was left from before does not add up.
    if (eng::PrefStore* p = eng::Runtime::currentPrefs()) p->setInt(keys::kVideoAdsLimit, 2);
}

// --- popup helpers

void MainScript::giveBounceEffect(eng::GameObject* _what, float scaleTo) {
    if (!_what) return;
    eng::Runtime::get().tweens().scale(_what, {scaleTo, scaleTo, scaleTo}, 0.1f).ease(eng::Ease::OutSine).pingPong(1);
}

void MainScript::hideWithBounceEffect(eng::GameObject* _what) {
    if (!_what) return;
    // The object stays active while it shrinks for 0.25 seconds; it is switched off only when the
    // tween completes, so code that tests for activity still sees it until then.
    eng::Runtime::get().tweens().scale(_what, {0, 0, 0}, 0.25f).ease(eng::Ease::InBack).onComplete([_what] {
        // The next bounce-in starts from full size.
        _what->setActive(false);
        // The scale is restored after the object is switched off; the other way round it would be
        // at full size while still active.
        _what->setLocalScale(eng::Vec3::one());
    });
}

void MainScript::showTextDebugger(const std::string& _what) {
    // The message is dropped unless the text exists and is active along with its parents.
    eng::Text* t = GameScene::get().ui.UIDebugger;
    if (t && t->gameObject()->activeInHierarchy()) t->text = _what;
}

}  // namespace game
