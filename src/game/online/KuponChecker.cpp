/*
 * Checks the code a player typed and carries out what it stands for. Check starts an attempt and
 * shows the loading popup; a developer code first needs the account's role, and any other code, or
 * one without that role, goes through CheckInfoFunction to the server as a coupon. The coupon
 * outcomes end in the four fungsi methods, which show a message and close the panel through
 * closeAll. Every Check raises attempt_, and the deferred callbacks compare their number with it,
 * so only the latest attempt acts.
 */
#include "game/online/KuponChecker.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLayout.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/online/CouponAnswer.h"
#include "game/online/ServerConnection.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

namespace {

// A count follows directly, as in rewinddaycnt5.
constexpr std::string_view kRewindPrefix = "rewinddaycnt";
// The login calendar counts 0 ... 30 collected days.
constexpr std::int64_t kCalendarMaxDays = 30;
// A rewind count of more digits could overflow the subtraction.
constexpr std::size_t kMaxRewindDigits = 18;

// Keep this list in step with performDeveloperCode: a code handled there but missing here is sent
// to the server as a coupon and never gets that far.
const char* const kFixedCodes[] = {"wipeprogress", "forgetshopstage", "relockchar02", "spinprizedisk1",
                                   "viewlogpanel", "switchlogpanel",  "english",      "indonesia"};

// Reads a whole number with an optional sign: "5" and "+5" give 5, "-3" gives -3, while an empty
// text, a lone sign or "5x" gives nothing.
std::optional<std::int64_t> rewindCount(std::string_view digits) {
    std::string_view unsigned_ = digits;
    // The sign is cut off by hand because std::from_chars does not accept a plus.
    if (!unsigned_.empty() && (unsigned_.front() == '-' || unsigned_.front() == '+')) unsigned_.remove_prefix(1);
    // The largest count left is 999999999999999999, well inside 64 bits, also after it is
    // subtracted from a 32-bit stored value. Leading zeros count as digits.
    if (unsigned_.empty() || unsigned_.size() > kMaxRewindDigits) return std::nullopt;
    for (char c : unsigned_)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t n = 0;
    if (std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), n).ec != std::errc())
        return std::nullopt;
    return digits.front() == '-' ? -n : n;
}

}  // namespace

void KuponChecker::load(const nlohmann::json& d, eng::SceneLoader& loader) { loader.ref(d, "inputText", inputText); }

void KuponChecker::visitRefs(eng::RefVisitor& v) { v(inputText); }

// The delayed call captures this, so it must not outlive the component. The runtime is asked for
// first because it may already be gone at shutdown.
void KuponChecker::onDestroy() {
    if (eng::Runtime::exists()) eng::Runtime::get().tweens().cancel(loadingCall_);
}

// Fixed codes must match exactly, including case, but for the rewind code the prefix is enough: a
// bad count still passes here and is turned down later by performDeveloperCode.
bool KuponChecker::isDeveloperCode(const std::string& code) {
    if (code.rfind(kRewindPrefix, 0) == 0) return true;
    return std::any_of(std::begin(kFixedCodes), std::end(kFixedCodes), [&](const char* c) { return code == c; });
}

// Prefers the input field and falls back to a plain text component below the object; without
// either the code is empty.
std::string KuponChecker::typedText() const {
    if (!inputText) return {};
    if (auto* f = inputText->getComponent<eng::InputField>()) return f->text();
    if (auto* t = inputText->getComponentInChildren<eng::Text>(true)) return t->text;
    return {};
}

void KuponChecker::clearInput() {
    if (!inputText) return;
    if (auto* f = inputText->getComponent<eng::InputField>()) f->setText("");
}

void KuponChecker::Check() {
    kodeDariInput = typedText();
    // Outdates the callbacks of an earlier press before anything new is asked.
    const int mine = ++attempt_;
    showLoading();
    if (!isDeveloperCode(kodeDariInput)) {
        CheckInfoFunction();
        return;
    }
    // A developer code acts only when the server says this account is a developer's.
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        CheckInfoFunction();
        return;
    }
    auto alive = gameObject()->weak();
    c->fetchAccountInfo([this, alive, mine](std::optional<online::AccountInfo> info) {
        // Also guarantees that kodeDariInput still holds this attempt's text, since another Check
        // would have raised the number.
        if (alive.expired() || mine != attempt_) return;
        // Failing to get the account and lacking the role are treated alike: the text is tried as
        // an ordinary coupon.
        if (!info || !info->hasRole(kDeveloperRole)) {
            CheckInfoFunction();
            return;
        }
        closeWaiting();
        // A false result leaves the panel open with the typed text in it, so the player can
        // correct the code.
        if (performDeveloperCode(kodeDariInput)) gameObject()->setActive(false);
    });
}

// Reads attempt_ without raising it, because it continues the attempt Check began; raising it here
// would make a new attempt out of the same press.
void KuponChecker::CheckInfoFunction() {
    const int mine = attempt_;
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        spdlog::info("Coupon not checked: offline");
        auto alive = gameObject()->weak();
        // Posted and not called directly, so Check finishes before the popups change; the callback
        // therefore needs the same two checks as a server answer.
        eng::Runtime::get().mainThread().post([this, alive, mine] {
            if (!alive.expired() && mine == attempt_) fungsiKoneksiGagal();
        });
        return;
    }
    // The limit counts bytes, not characters, so a code with accented letters reaches it sooner.
    if (kodeDariInput.size() > kMaxCodeBytes) {
        // No coupon has such a code; the server would refuse the request itself.
        auto alive = gameObject()->weak();
        eng::Runtime::get().mainThread().post([this, alive, mine] {
            if (!alive.expired() && mine == attempt_) fungsiKuponTidakCocok();
        });
        return;
    }
    auto alive = gameObject()->weak();
    const std::string code = kodeDariInput;
    c->callApi("POST", "api/v1/coupons/redeem", {{"code", code}}, [this, alive, mine, code](online::ApiResult a) {
        if (alive.expired() || mine != attempt_) return;
        // A failed request gets the default answer, Unreadable, and so ends in the connection
        // message together with malformed replies.
        const auto answer = a.ok() ? online::readCouponAnswer(a.body) : online::CouponAnswer{};
        if (answer.outcome == online::CouponOutcome::Unreadable)
            spdlog::warn("Coupon attempt failed: {}",
                         a.ok() ? "the answer is no outcome, or a prize outside 1 ... 2147483647" : a.error);
        if (answer.outcome == online::CouponOutcome::Redeemed) {
            spdlog::info("Coupon answer: redeemed, {}", answer.prize);
            codeFromServer = code;
            // Has to be set before fungsiGiveReward, which reads it for both the message and the
            // gold.
            prize = answer.prize;
            fungsiGiveReward();
            clearInput();
            if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setString(keys::kCoupon, code);
            platform::logAnalyticsEvent("sukses_klaim_kupon", "kode", code);
        } else if (answer.outcome == online::CouponOutcome::AlreadyRedeemed) {
            fungsiSudahPernahRedeem();
        } else if (answer.outcome == online::CouponOutcome::NoCoupon) {
            fungsiKuponTidakCocok();
        } else {
            fungsiKoneksiGagal();
        }
    });
}

// Credits the prize field as it stands, with no check of its own; the range was settled when the
// answer was read.
void KuponChecker::fungsiGiveReward() {
    GameScene& scene = GameScene::get();
    scene.ui.showPopupGeneric(LEManager::text("textConfirmCouponSuccess") + " " + scene.db.formatNumber(prize) + "!",
                              "Manteb!");
    scene.hub.addGold(prize);
    closeAll();
}

void KuponChecker::fungsiSudahPernahRedeem() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("textConfirmCouponClaimed"), "Ok");
    closeAll();
}

void KuponChecker::fungsiKuponTidakCocok() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("textConfirmCouponFail"), "Ok");
    closeAll();
}

void KuponChecker::fungsiKoneksiGagal() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), "Ok");
    closeAll();
}

// Cancels the previous timer first: left running, it would hide the popup of the new attempt too
// early. Without a loading popup in the scene no timer is started and loadingCall_ stays 0.
void KuponChecker::showLoading() {
    UIManager& ui = GameScene::get().ui;
    auto& tweens = eng::Runtime::get().tweens();
    tweens.cancel(loadingCall_);
    loadingCall_ = 0;
    if (!ui.UIPopupLoading) return;
    ui.UIPopupLoading->setActive(true);
    if (eng::GameObject* t = ui.UIPopupLoading->find("txt_content"))
        if (auto* text = t->getComponent<eng::Text>()) text->text = LEManager::text("textLoadingConfirmCoupon");
    GameScene::get().hub.giveBounceEffect(ui.UIPopupLoading, 1.1f);
    // The time limit only hides the popup. It does not raise attempt_, so an answer that comes
    // later is still handled.
    loadingCall_ = tweens
                       .delayedCall(gameObject(), kLoadingSeconds,
                                    [this] {
                                        // The call has run, so its id is forgotten and no later
                                        // cancel refers to it.
                                        loadingCall_ = 0;
                                        if (GameScene* s = GameScene::current(); s && s->ui.UIPopupLoading)
                                            s->ui.UIPopupLoading->setActive(false);
                                    })
                       .id();
}

// Stops the timer together with the popup, so it cannot fire later and hide a loading popup shown
// by something else.
void KuponChecker::closeWaiting() {
    eng::Runtime::get().tweens().cancel(loadingCall_);
    loadingCall_ = 0;
    if (GameScene* s = GameScene::current(); s && s->ui.UIPopupLoading) s->ui.UIPopupLoading->setActive(false);
}

void KuponChecker::closeAll() {
    closeWaiting();
    gameObject()->setActive(false);
}

// The caller must have checked the role already, as nothing here does. Returns false for an
// unknown code, an unreadable rewind count or a missing preference store, and in those cases
// changes nothing.
bool KuponChecker::performDeveloperCode(const std::string& code) {
    GameScene& scene = GameScene::get();
    auto done = [&](const char* key) { scene.ui.showPopupGeneric(LEManager::text(key), "Manteb!"); };
    spdlog::info("Developer code {}", code);
    if (code == "wipeprogress") {
        scene.ui.resetAllData();
        scene.ui.showPopupQuit();
    } else if (code == "forgetshopstage") {
        auto& stages = scene.hub.mainStageArray;
        if (stages.size() > 1 && stages[1])
            if (auto* bus = stages[1]->getComponent<BusScript>()) bus->isUnlocked = false;
        done("devStageWarungLocked");
    } else if (code == "relockchar02") {
        auto& chars = scene.hub.mainCharArray;
        if (chars.size() > 2 && chars[2])
            if (auto* c = chars[2]->getComponent<CharacterScript>()) c->isUnlocked = false;
        done("devKarakterAriLocked");
    } else if (code == "spinprizedisk1") {
        if (scene.ui.UIWheelOfFortune) scene.ui.UIWheelOfFortune->setActive(true);
        else spdlog::warn("No wheel of fortune in the scene");
    } else if (code == "viewlogpanel" || code == "switchlogpanel") {
        eng::GameObject* dbg = scene.hub.debuggerGO;
        // Read before the switch, because the message depends on the state the panel had: both
        // codes toggle it, whichever was typed.
        const bool wasOn = dbg && dbg->activeSelf();
        if (dbg) dbg->setActive(!wasOn);
        done(wasOn ? "devDebuggerDisabled" : "devDebuggerActive");
    } else if (code == "english" || code == "indonesia") {
        // The stored language choice stays as it is.
        scene.texts.setLanguage(code == "english" ? LEManager::kEnglish : LEManager::kIndonesian);
        // Has to follow setLanguage, so that the mission texts are built in the new language.
        scene.missions.refreshContentUI();
        done(code == "english" ? "devBahasaInggris" : "devBahasaIndonesia");
    } else if (code.rfind(kRewindPrefix, 0) == 0) {
        const auto n = rewindCount(std::string_view(code).substr(kRewindPrefix.size()));
        if (!n) return false;
        eng::PrefStore* prefs = eng::Runtime::currentPrefs();
        if (!prefs) return false;
        const std::int64_t stored = prefs->getInt(keys::kCalendarCollected, 0);
        // The subtraction is done in 64 bits and clamped before it is narrowed to 32. With 12 days
        // stored, a count of 5 leaves 7, 40 leaves 0, and -25 would give 37 but stops at 30.
        prefs->setInt(keys::kCalendarCollected,
                      static_cast<std::int32_t>(std::clamp(stored - *n, std::int64_t{0}, kCalendarMaxDays)));
        scene.ui.showPopupGeneric(LEManager::text("devRewindA") + std::to_string(*n) + LEManager::text("devRewindB"),
                                  "Manteb!");
    } else {
        return false;
    }
    return true;
}

}  // namespace game
