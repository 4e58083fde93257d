// The part of the local store the core loop needs: currencies with the save
// document, the drummer timers, the clock, and the bundle written on quit.
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"

namespace game {

namespace {

double nowInMinutes() {
    return static_cast<double>(eng::Runtime::get().clock().nowLocalTicks()) / 600'000'000.0;
}

long long wholeSeconds(float t) { return static_cast<long long>(eng::num::roundHalfEven(t)); }

}  // namespace

void DatabaseScript::saveDataGold() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    if (!JSONSaveFile.is_object()) JSONSaveFile = nlohmann::json::object();
    const std::string g = eng::num::formatInt(gold);
    const std::string s = eng::num::formatInt(stars);
    prefs->setString("LintParDataGold", g);
    JSONSaveFile["LintDG"] = g;
    prefs->setString("LintParDataRes", s);
    JSONSaveFile["LintDStr"] = s;
    prefs->setString("LintParSaveDataJson", JSONSaveFile.dump());
}

void DatabaseScript::loadDataGold() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    if (prefs->hasKey("LintParDataGold")) {
        const std::string text = prefs->getString("LintParDataGold");
        if (auto v = eng::num::parseInt64(text)) gold = *v;
        else spdlog::warn("Stored gold \"{}\" is not a number; keeping {}", text, gold);
    }
    if (prefs->hasKey("LintParDataRes")) {
        const std::string text = prefs->getString("LintParDataRes");
        if (auto v = eng::num::parseInt32(text)) stars = *v;
        else spdlog::warn("Stored stars \"{}\" is not a number; keeping {}", text, stars);
    }
}

void DatabaseScript::saveDataWait() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !mainScript) return;
    prefs->setString("LintParDataWait", eng::num::formatRecord({wholeSeconds(mainScript->timerWaitTukangKendang),
                                                                wholeSeconds(mainScript->timerWaitMasKendangAd),
                                                                wholeSeconds(mainScript->timerActiveTukangKendang)}));
}

void DatabaseScript::loadDataWait() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !mainScript || !prefs->hasKey("LintParDataWait")) return;
    const std::string text = prefs->getString("LintParDataWait");
    const auto entries = eng::num::splitEntries(text);
    float* timers[] = {&mainScript->timerWaitTukangKendang, &mainScript->timerWaitMasKendangAd,
                       &mainScript->timerActiveTukangKendang};
    bool bad = entries.size() < 3;
    for (std::size_t i = 0; i < 3 && i < entries.size(); ++i) {
        if (auto v = eng::num::parseInt32(entries[i])) *timers[i] = static_cast<float>(*v);
        else bad = true;
    }
    if (bad) spdlog::warn("Stored drummer timers \"{}\" are incomplete; unread timers keep their values", text);
}

void DatabaseScript::saveDataTime() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    prefs->setString("LintParDataTime", eng::num::formatDouble(nowInMinutes(), 15));
    if (!prefs->flush()) spdlog::warn("Preference store: flush failed; changes stay pending");
}

double DatabaseScript::loadDataTime() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (prefs && prefs->hasKey("LintParDataTime")) {
        const std::string text = prefs->getString("LintParDataTime");
        if (auto v = eng::num::parseDouble(text)) return *v;
        spdlog::warn("Stored clock \"{}\" is not a number; no time has passed", text);
    }
    return nowInMinutes();
}

void DatabaseScript::saveAllData() {
    if (MiniGameManager::instance && MiniGameManager::instance->isMiniGameMode) return;
    saveDataGold();
    saveDataWait();
    // The options join this bundle with the full save store.
}

}  // namespace game
