// The checks against the game's web server at start-up and on request: the
// latest version (the update offer), the news, the server's hour (the event
// cat in the evening of every time zone) and the server's date. Only an answer
// with a 2xx status is content; anything else takes the check's failure path.
#include <string>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/OnlineSettings.h"
#include "game/online/ServerConnection.h"
#include "game/online/ServerTexts.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"
#include "platform/Share.h"

namespace game {

namespace {

using namespace game::online;

// Relative to the server address: ServerConnection::url puts the "/" in between, so these start
// without one.
constexpr const char* kLatestVersionPath = "LintarParuvel/latestVersion.txt";
constexpr const char* kNewsPath = "LintarParuvel/news.txt";
constexpr const char* kHourPath = "LintarParuvel/checkServerTimeHour.php";
constexpr const char* kDatePath = "LintarParuvel/checkServerTimeDateMonthYear.php";
// The game's page in the store, where the update offer leads.
constexpr const char* kStorePageAddress = "https://play.google.com/store/apps/details?id=com.lintarparuvel";
// A popup shows at most this many characters of a downloaded text.
constexpr std::size_t kMaxShownChars = 4000;
// The performer whose shop entry the date check switches on.
constexpr std::size_t kDatePerformer = 4;

// Does nothing when the base, the path or a text component below it is absent. Every text set
// through here is clipped, localised ones too.
void setTextAt(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (auto* t = o ? o->getComponentInChildren<eng::Text>(true) : nullptr)
        t->text = eng::ui::clipForDisplay(text, kMaxShownChars);
}

// The popups are reused with different actions, so the earlier listeners go first; otherwise one
// press would run the old action as well. A popup without the button is left unchanged.
void replaceOk(eng::GameObject* popup, std::function<void()> fn) {
    eng::GameObject* ok = popup ? popup->find("btn_ok") : nullptr;
    if (auto* b = ok ? ok->getComponent<eng::Button>() : nullptr) {
        b->removeAllListeners();
        b->addListener(std::move(fn));
    }
}

void storeCheckOnline(int value) {
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setInt(keys::kCheckOnline, value);
}

bool isWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// Runs only when the game scene that asked is still the running one.
bool sameScene(const std::weak_ptr<eng::GameObject>& owner) {
    // An object can still be held by someone after it was destroyed, so a successful lock alone is
    // not enough. The answers arrive later than the request, and the callbacks must pass this test
    // before they touch the scene.
    auto o = owner.lock();
    return o && !o->isDestroyed() && GameScene::current();
}

}  // namespace

// --- version

void MainScript::checkVersionTerbaru() {
    // versionChecked is set once the request is sent, not when it is answered, so a failed check
    // is not repeated through this method. A version containing "x86" returns without setting it.
    if (versionChecked || applicationVersion().find("x86") != std::string::npos) return;
    spdlog::info("Start Checking");
    CheckInfoFunction();
    versionChecked = true;
}

void MainScript::CheckInfoFunction() {
    spdlog::info("Checking");
    // The stored check value becomes 0 on a network error, which includes playing offline, and 1
    // when the server answered with an error status or the comparison was made. A version that
    // cannot be parsed leaves the stored value as it was.
    fetchServerText(kLatestVersionPath, [owner = gameObject()->weak()](eng::WebResult r) {
        if (!sameScene(owner)) return;
        if (r.isNetworkError) {
            logFailure("Not connect to server ", r);
            storeCheckOnline(0);
            return;
        }
        if (!r.ok) {
            // The server answered, but with no version in it.
            spdlog::warn("Latest version not available: {}", r.error);
            storeCheckOnline(1);
            return;
        }
        const std::string current = applicationVersion();
        const std::string_view body = trimmedBody(r.body);
        spdlog::info("Server= {} Current= {}", eng::ui::clipForDisplay(body, 40), current);
        const auto server = parseVersion(body);
        const auto mine = parseVersion(current);
        if (!server || !mine) {
            spdlog::warn("The latest version or the application's version is not a version number");
            return;
        }
        // A negative result means the running version is the older one; an equal or newer one
        // brings no offer. The value 1 is stored in either case.
        if (compareVersions(*mine, *server) < 0) {
            UIManager& ui = GameScene::get().ui;
            if (eng::GameObject* popup = ui.UIPopupYesBtnLong) {
                popup->setActive(true);
                setTextAt(popup, "txt_content", LEManager::text("popupNewUpdate") + " " + std::string(body));
                setTextAt(popup, "btn_ok/Text", LEManager::text("btnUpdateSekarang"));
                if (eng::GameObject* close = popup->find("btn_close")) close->setActive(true);
                replaceOk(popup, [popup] {
                    if (GameScene* s = GameScene::current()) s->ui.openURL(kStorePageAddress);
                    popup->setActive(false);
                });
                GameScene::get().hub.giveBounceEffect(popup, 1.1f);
            }
        }
        storeCheckOnline(1);
    });
}

// --- the server's hour and date

void MainScript::CheckServerDateHour() {
    // The date check hangs on this one: CheckServerDate is called only after a valid hour, and
    // each failure returns before it.
    fetchServerText(kHourPath, [owner = gameObject()->weak()](eng::WebResult r) {
        if (!sameScene(owner)) return;
        if (!r.ok) {
            logFailure("Server hour not available", r);
            return;
        }
        spdlog::info("jam event server= {}", eng::ui::clipForDisplay(trimmedBody(r.body), 40));
        const auto a = parseInteger(r.body);
        // The range is tested on the parsed value before it is narrowed to int, so a huge number
        // cannot turn into a plausible hour.
        if (!a || *a < 0 || *a > 23) {
            spdlog::warn("The server hour is not an hour of the day");
            return;
        }
        const eng::Clock& clock = eng::Runtime::get().clock();
        // The device's local and UTC hours together give its zone, and the server's hour is
        // converted with them, so isEventHour judges the time at the player's place.
        const int local = clock.nowLocal().hour, utc = clock.nowUtc().hour;
        spdlog::info("my GMT= {}", zoneOffsetHours(local, utc));
        const int h = serverHourInDeviceZone(static_cast<int>(*a), local, utc);
        GameScene& scene = GameScene::get();
        if (isEventHour(h)) {
            if (scene.hub.kucingKeberuntunganEvent) scene.hub.kucingKeberuntunganEvent->setActive(true);
            scene.hub.refreshKucingKeberuntunganPos();
            scene.ui.showPopupGeneric(LEManager::text("popupSpecialKucing"), "Manteb!");
        } else {
            spdlog::info("jam event belum dimulai");
        }
        // Reached whether or not the event is on.
        scene.hub.CheckServerDate();
    });
}

void MainScript::CheckServerDate() {
    fetchServerText(kDatePath, [owner = gameObject()->weak()](eng::WebResult r) {
        if (!sameScene(owner)) return;
        if (!r.ok) {
            logFailure("Server date not available", r);
            return;
        }
        // The three date fields are written together after a successful parse; a bad answer leaves
        // the earlier date in place.
        const auto date = parseServerDate(r.body);
        if (!date) {
            spdlog::warn("The server date is not day;month;year");
            return;
        }
        GameScene& scene = GameScene::get();
        scene.db.currentDate = date->day;
        scene.db.currentMonth = date->month;
        scene.db.currentYear = date->year;
        // The list may be shorter than five entries or hold a null at index 4, so both are tested
        // before the component is fetched.
        const auto& chars = scene.hub.mainCharArray;
        auto* performer = chars.size() > kDatePerformer && chars[kDatePerformer]
                              ? chars[kDatePerformer]->getComponent<CharacterScript>()
                              : nullptr;
        // The entry is only switched on here, for an unlocked performer; no branch of this check
        // hides it again.
        if (performer && performer->isUnlocked && scene.ui.UIContentCharacterRamadan)
            scene.ui.UIContentCharacterRamadan->setActive(true);
    });
}

// --- news

void UIManager::checkInfoTerbaru() {
    // The request goes out before the loading text is set. An offline failure is posted to the
    // main-thread queue, so it arrives after that text and replaces it. Without a popup the
    // request is still sent, and setTextAt then ignores the null.
    CheckInfoFunction();
    if (!UIPopupYesBig) return;
    UIPopupYesBig->setActive(true);
    setTextAt(UIPopupYesBig, "BGContent/txt_content", LEManager::text("textLoading"));
    setTextAt(UIPopupYesBig, "btn_ok/Text", LEManager::text("btnClose"));
    replaceOk(UIPopupYesBig, [this] {
        if (UIPopupYesBig) UIPopupYesBig->setActive(false);
    });
    GameScene::get().hub.giveBounceEffect(UIPopupYesBig, 1.1f);
}

void UIManager::CheckInfoFunction() {
    fetchServerText(kNewsPath, [this, owner = gameObject()->weak()](eng::WebResult r) {
        // The captured this is used only after this test, since the manager may be gone when the
        // answer comes.
        if (!sameScene(owner)) return;
        std::string shown;
        // A failed request and a successful one with unreadable text both leave news empty. The
        // player sees the same message for both; only the log tells them apart.
        const auto news = r.ok ? readableText(r.body) : std::nullopt;
        if (news) {
            spdlog::info("Found ... ==>{}<==", eng::ui::clipForDisplay(r.body, 200));
            shown = std::string(*news);
        } else {
            if (r.ok) spdlog::warn("The news is not a readable text");
            else logFailure("News not available", r);
            shown = LEManager::text("textGagalMemuatData");
        }
        // Also when the popup was closed before the answer came.
        setTextAt(UIPopupYesBig, "BGContent/txt_content", shown);
    });
}

// --- the browser

void UIManager::openURL(const std::string& _url) {
    // Only web addresses reach the browser, and as one argument: never through a shell.
    if (!isWebAddress(_url)) {
        spdlog::warn("Not a web address; not opened");
        return;
    }
    // With the browser switched off, as in a headless run, the address is only logged.
    if (!onlineSettings().openBrowser) {
        spdlog::info("Open in the browser: {}", _url);
        return;
    }
    if (!platform::startDetached("xdg-open", {_url})) spdlog::warn("The browser could not be started for {}", _url);
}

void UIManager::openFBFanpage() {
    if (fbLink.empty()) return;
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    const int lang = prefs ? prefs->getInt(keys::kLanguage, 0) : 0;
    // Any language but Indonesian (0) is English: its entry is the second.
    const std::size_t index = lang == 0 ? 0 : 1;
    // A list with a single address serves every language: index 1 becomes min(1, 0) = 0. The early
    // return for an empty list keeps size() - 1 from wrapping around.
    openURL(fbLink[std::min(index, fbLink.size() - 1)]);
}

}  // namespace game
