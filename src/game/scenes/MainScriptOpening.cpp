#include "game/scenes/MainScriptOpening.h"

#include <spdlog/spdlog.h>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/persistence/StoreKeys.h"
#include "game/scenes/SceneNames.h"

namespace game {

void MainScriptOpening::start() {
    eng::Runtime& rt = eng::Runtime::get();
    eng::PrefStore* prefs = rt.hasPrefs() ? &rt.prefs() : nullptr;
    if (!prefs || !prefs->hasKey(keys::kLanguage)) {
        rt.loadScene(scenes::kLanguage);
        return;
    }
    if (prefs->hasKey(keys::kOpening)) {
        rt.loadScene(scenes::kMain);
        return;
    }
    storyPlays_ = true;
}

void MainScriptOpening::gotoMainGame() {
    if (leaving_) return;  // the skip and the last panel's button in one frame
    leaving_ = true;
    eng::Runtime& rt = eng::Runtime::get();
    if (rt.hasPrefs()) {
        rt.prefs().setString(keys::kOpening, "1");
        // Written at once: a kill in the game's first second must not show the story again.
        if (!rt.prefs().flush()) spdlog::warn("The opening's end could not be written yet");
    }
    rt.loadScene(scenes::kMain);
}

}  // namespace game
