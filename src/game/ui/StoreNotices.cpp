// What the player is told about the local store: the notice line while
// progress cannot be saved, and the message at start-up when a damaged store
// was restored from a backup or had to start afresh.
#include <string>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The save notice has no time of its own: a save that works takes it down.
constexpr float kSaveNoticeSeconds = 24 * 60 * 60;
// "Progress is being saved again" shows briefly.
constexpr float kSavedAgainSeconds = 3;

const char* noticeKey(eng::PrefStore::SaveProblem problem) {
    switch (problem) {
        case eng::PrefStore::SaveProblem::DiskFull: return "storeTidakBisaSimpanPenuh";
        case eng::PrefStore::SaveProblem::ReadOnly: return "storeTidakBisaSimpanBaca";
        default: return "storeTidakBisaSimpan";
    }
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void UIManager::noteSaveResult(const eng::PrefStore& prefs) {
    const bool lineUp = UINotif && UINotif->gameObject()->activeSelf();
    const bool ours = lineUp && UINotif->text == saveNoticeText_;
    if (prefs.saveProblem() != eng::PrefStore::SaveProblem::None) {
        const std::string text = LEManager::text(noticeKey(prefs.saveProblem()));
        // Shown when saving starts failing, again once another notice has had its time,
        // and replaced when the reason changes; another notice on the line keeps it meanwhile.
        if (!saveNoticeUp_ || !lineUp || (ours && text != saveNoticeText_)) {
            if (!saveNoticeUp_) spdlog::info("Notice: {}", text);
            saveNoticeText_ = text;
            showNotifGeneric(text, kSaveNoticeSeconds);
        }
        saveNoticeUp_ = true;
        return;
    }
    if (!saveNoticeUp_) return;
    saveNoticeUp_ = false;
    if (ours || !lineUp) showNotifGeneric(LEManager::text("storeBisaSimpanLagi"), kSavedAgainSeconds);
    saveNoticeText_.clear();
}

void UIManager::tellStoreRestored() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const DatabaseScript& db = GameScene::get().db;
    if (db.documentRecovered) {
        const auto gold = eng::num::parseInt64(prefs->getString(keys::kGold, "0"));
        showPopupGeneric(replaceAll(LEManager::text("storeDiselamatkan"), "{1}", db.formatNumber(gold.value_or(0))),
                         "Manteb!");
    } else if (!prefs->restoredFrom().empty()) {
        // Gold is read from the restored store itself: the game loads it later in start-up.
        const std::string stored = prefs->getString(keys::kGold, "0");
        const auto gold = eng::num::parseInt64(stored);
        const std::string amount = gold ? db.formatNumber(*gold) : stored;
        std::string text = replaceAll(LEManager::text("storeDipulihkan"), "{0}", prefs->restoredFrom());
        showPopupGeneric(replaceAll(text, "{1}", amount), "Manteb!");
    } else if (!prefs->movedAsideTo().empty()) {
        showPopupGeneric(LEManager::text("storeMulaiBaru"), "Manteb!");
    }
}

}  // namespace game
