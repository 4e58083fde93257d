/*
 * Keeps the analytics choice as a number in the preference store and mirrors it on a switch in the
 * options popup. A toggle writes the opposite of the current answer and then redraws by reading it
 * back, so the switch shows what the store holds.
 */
#include "game/ui/AnalyticsSwitch.h"

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr int kRefused = 0;  // the stored value of a switch turned off; anything else allows
}

// A key never written reads as 1, so the answer is yes until a 0 is stored.
bool analyticsAllowed(const eng::PrefStore& prefs) { return prefs.getInt(keys::kAnalytics, 1) != kRefused; }

bool analyticsAllowed() {
    const eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    return !prefs || analyticsAllowed(*prefs);
}

void setAnalyticsAllowed(bool allowed) {
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setInt(keys::kAnalytics, allowed ? 1 : kRefused);
}

void UIManager::toggleAnalytics() {
    setAnalyticsAllowed(!analyticsAllowed());
    refreshAnalyticsOption();
}

void UIManager::refreshAnalyticsOption() {
    eng::GameObject* b = UIPopupOption ? UIPopupOption->find("btn_analytics") : nullptr;
    if (!b) return;
    const bool on = analyticsAllowed();
    if (auto* img = b->getComponent<eng::Image>()) img->sprite = on ? toggleTabActive : toggleTabNormal;
    showSwitchState(b, on);
}

}  // namespace game
