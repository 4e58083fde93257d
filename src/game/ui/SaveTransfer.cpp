/*
 * Carries the whole save out as a text code and back in. exportSave brings the store up to date,
 * encodes it and gives the code to the clipboard and to a file beside the store. importSave takes
 * a code from either, decodes and checks it, and asks the player; the confirm button calls apply,
 * which backs up the store, replaces its values and reloads the scene. Two values bridge that
 * reload: pending_ lets onDestroy write the entries once more, and noticeAfterImport lets the next
 * start report success.
 */
#include "game/ui/SaveTransfer.h"

#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/StoreBackup.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/cloud/DocumentApply.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/media/MediaUi.h"
#include "game/persistence/SaveCodeValues.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"
#include "platform/Clipboard.h"

namespace game {

namespace fs = std::filesystem;
namespace sp = persistence;

namespace {

// Long enough to read the folder's name.
constexpr float kNoticeSeconds = 4.0f;
// The store's folder is in the data folder's backups.
constexpr const char* kBackupFolder = "backups";

// Said by the scene that follows an import, once it runs.
std::optional<std::string> noticeAfterImport;

// Replaces the first "{0}" only; a text without one comes back unchanged.
std::string withValue(std::string text, const std::string& with) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, with);
    return text;
}

// Export and import both take the path from here, so an import finds the file that an export
// wrote.
fs::path saveFileOf(const eng::PrefStore& prefs) { return prefs.path().parent_path() / SaveTransfer::kFileName; }

// The file's code, at most as long as a code may be; empty when there is no file.
std::string readSaveFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    char buf[64 * 1024];
    // The last block is usually short and puts the stream in a failed state, but gcount still
    // tells how much arrived, so that part is kept. The size test stops an oversized file from
    // being read whole.
    while (in && text.size() <= sp::kMaxSaveCodeChars && in.read(buf, sizeof buf).gcount() > 0)
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    return text;
}

// Tests only the start of the text, after trimming. It tells a pasted code from unrelated
// clipboard text; whether the code is intact is for decodeSaveCode to find out.
bool looksLikeCode(const std::string& text) { return eng::num::trim(text).starts_with("LPSAVE"); }

std::string faultText(sp::SaveCodeFault fault) {
    switch (fault) {
        case sp::SaveCodeFault::NotACode: return LEManager::text("saveCodeNotACode");
        case sp::SaveCodeFault::Newer: return LEManager::text("saveCodeNewer");
        case sp::SaveCodeFault::Damaged: return LEManager::text("saveCodeDamaged");
        // None leads to the last text, for a code that decoded but held an entry which the check
        // refused.
        case sp::SaveCodeFault::None: break;
    }
    return LEManager::text("saveCodeBadValue");
}

// Gold is stored as text, so an entry of another type or one that does not parse is passed over,
// and "0" is shown when none fits.
std::string goldShown(const std::vector<sp::SaveEntry>& entries) {
    for (const auto& e : entries)
        if (e.key == keys::kGold)
            if (const auto* s = std::get_if<std::string>(&e.value))
                if (const auto gold = eng::num::parseInt64(*s)) return GameScene::get().db.formatNumber(*gold);
    return "0";
}

}  // namespace

void registerSaveTransfer(eng::ComponentRegistry& r) {
    r.add<SaveTransfer>();
    r.method<SaveTransfer>("exportSave", &SaveTransfer::exportSave);
    r.method<SaveTransfer>("importSave", &SaveTransfer::importSave);
}

void SaveTransfer::load(const nlohmann::json&, eng::SceneLoader&) {}

void SaveTransfer::start() {
    // The notice lives outside the component, because the one that set it is gone after the
    // reload. It is cleared once shown, so later scene starts stay silent.
    if (!noticeAfterImport) return;
    GameScene::get().ui.showNotifGeneric(*noticeAfterImport, kNoticeSeconds);
    noticeAfterImport.reset();
}

void SaveTransfer::exportSave() {
    GameScene& scene = GameScene::get();
    scene.sounds.makeButtonSound();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    // Comes before the encoding, because the code is made from the store; without it the code
    // would hold the values of the last regular save.
    scene.db.saveAllData();
    prefs->flush();
    const std::string code = sp::encodeSaveCode(sp::storeEntries(*prefs));
    // Clipboard and file are tried independently, so one can fail and the player still gets the
    // code through the other.
    const bool copied = !code.empty() && platform::clipboard().setText(code);
    const fs::path file = saveFileOf(*prefs);
    bool written = false;
    if (!code.empty()) {
        // The code goes to a side file that is renamed when complete, so a write that breaks off
        // leaves an earlier export intact.
        const fs::path part = file.string() + ".part";
        std::error_code ec;
        {
            // The inner scope closes the stream before the rename, since Windows can refuse to
            // rename a file that is still open. The flush brings write errors to light while they
            // can still be noted in written.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            written = static_cast<bool>(out << code << "\n") && static_cast<bool>(out.flush());
        }
        if (written) fs::rename(part, file, ec);
        // A failed rename counts as not written too, and the side file is removed; whether that
        // removal works does not change the result.
        if (!written || ec) {
            written = false;
            fs::remove(part, ec);
        }
    }
    spdlog::info("Save code exported: {} characters, clipboard {}, file {} {}", code.size(), copied ? "yes" : "no",
                 file.string(), written ? "written" : "not written");
    const std::string key = copied && written ? "saveCodeExported"
                            : written         ? "saveCodeExportedFileOnly"
                            : copied          ? "saveCodeExportedClipboardOnly"
                                              : "saveCodeExportFailed";
    scene.ui.showNotifGeneric(withValue(LEManager::text(key), file.string()), kNoticeSeconds);
}

void SaveTransfer::importSave() {
    GameScene& scene = GameScene::get();
    scene.sounds.makeButtonSound();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    std::string code;
    // The clipboard goes first. A damaged code there is still chosen over the file, since only its
    // start is tested, and is then refused below.
    if (auto pasted = platform::clipboard().text(); pasted && looksLikeCode(*pasted)) code = *pasted;
    else code = readSaveFile(saveFileOf(*prefs));
    if (eng::num::trim(code).empty()) {
        scene.ui.showPopupGeneric(withValue(LEManager::text("saveCodeNone"), saveFileOf(*prefs).string()),
                                  LEManager::text("btnOkFormal"));
        return;
    }
    sp::DecodedSave decoded = sp::decodeSaveCode(code);
    std::string why = decoded.error;
    // The entries are checked only when decoding gave no error. Up to here nothing has been
    // stored, so a refusal can truthfully say that nothing changed.
    if (why.empty()) {
        const cloud::CheckContext ctx = cloud::checkContextOfGame();
        why = sp::checkSaveEntries(decoded.entries, &ctx);
    }
    if (!why.empty()) {
        spdlog::warn("Save code refused: {}", why);
        scene.ui.showPopupGeneric(faultText(decoded.fault) + "\n" + LEManager::text("saveCodeNothingChanged"),
                                  LEManager::text("btnOkFormal"));
        return;
    }
    eng::GameObject* popup = scene.ui.UIPopupYesNo;
    if (!popup) return;
    popup->setActive(true);
    media::setTextAt(popup, "txt_content", withValue(LEManager::text("saveCodeConfirm"), goldShown(decoded.entries)));
    media::setTextAt(popup, "btn_ok/Text", LEManager::text("btnOkFormal"));
    // The action runs after this method has returned, so it owns the entries. They are moved,
    // which is why the confirmation text that shows their gold has to be made before this line.
    media::replaceAction(popup, "btn_ok", [this, entries = std::move(decoded.entries)] {
        GameScene& s = GameScene::get();
        s.sounds.makeButtonSound();
        if (s.ui.UIPopupYesNo) s.ui.UIPopupYesNo->setActive(false);
        apply(entries);
    });
    scene.hub.giveBounceEffect(popup, 1.1f);
}

// Returns false with the store's file backed up or untouched by the import; true means that the
// values are replaced and a scene load is requested.
bool SaveTransfer::apply(const std::vector<sp::SaveEntry>& entries) {
    GameScene& scene = GameScene::get();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return false;
    // What is replaced goes into a backup first, as it stands now.
    scene.db.saveAllData();
    std::string why;
    // The backup is made from the file, so the values in memory must reach it first. If the flush
    // fails no backup is tried, and why stays empty in the warning.
    const bool backedUp = prefs->flush() && eng::StoreBackups(prefs->path().parent_path() / kBackupFolder)
                                                .make(prefs->path(), eng::Runtime::get().clock().nowLocalTicks(), why)
                                                .has_value();
    if (!backedUp) {
        spdlog::warn("Save code not imported: no backup of the store ({})", why);
        scene.ui.showPopupGeneric(LEManager::text("saveCodeNoBackup"), LEManager::text("btnOkFormal"));
        return false;
    }
    if (!sp::replaceStore(*prefs, entries, why)) {
        spdlog::warn("Save code not imported: {}", why);
        scene.ui.showPopupGeneric(LEManager::text("saveCodeNotWritten"), LEManager::text("btnOkFormal"));
        return false;
    }
    spdlog::info("Save code imported: {} stored values; the scene starts again", entries.size());
    // Until the old scene is gone its components can still write to the store, as PlayRecord does
    // with its totals. The copy kept here lets onDestroy put the imported values back over them.
    pending_ = entries;
    noticeAfterImport = LEManager::text("saveCodeImported");
    eng::Runtime::get().loadScene(eng::Runtime::get().sceneName());
    return true;
}

void SaveTransfer::onDestroy() {
    // Empty on an ordinary end of the scene, when the store must stay as the game left it; only a
    // successful apply fills it.
    if (!pending_) return;
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    std::string why;
    if (prefs && !sp::replaceStore(*prefs, *pending_, why)) spdlog::warn("Save code written again: {}", why);
    pending_.reset();
}

}  // namespace game
