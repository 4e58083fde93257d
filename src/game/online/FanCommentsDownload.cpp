/*
 * Fetches two text lists over the network at start and stores each under its own preference key.
 * Both go through download as independent requests, so one can fail while the other is stored.
 * Only the Indonesian one also writes the online flag, so the two answers never compete over it.
 */
#include "game/online/FanCommentsDownload.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/online/ServerConnection.h"
#include "game/online/ServerTexts.h"
#include "game/persistence/StoreKeys.h"

namespace game::online {

namespace {

// One list: where it comes from, where it is kept, and whether it tells the online flag.
void download(eng::GameObject* owner, const char* file, const char* key, bool recordsOnline) {
    // The callback keeps file and key as bare pointers, so both must outlive the request, as
    // string literals do.
    fetchServerText(std::string("LintarParuvel/") + file,
                    [owner = owner->weak(), file, key, recordsOnline](eng::WebResult r) {
                        if (owner.expired()) return;
                        eng::PrefStore* prefs = eng::Runtime::currentPrefs();
                        if (r.isNetworkError) {
                            logFailure(std::string("load ") + file + " gagal", r);
                            if (prefs && recordsOnline) prefs->setInt(keys::kCheckOnline, 0);
                            return;
                        }
                        // The server was reached, whatever it answered.
                        if (prefs && recordsOnline) prefs->setInt(keys::kCheckOnline, 1);
                        // A refused answer becomes nullopt as well, so the next test covers a bad
                        // status, an unreadable text and an empty one.
                        const auto body = r.ok ? readableText(r.body) : std::nullopt;
                        // Trimming only decides whether the list is empty; what gets stored below
                        // is the untrimmed text.
                        if (!body || trimmedBody(*body).empty()) {
                            spdlog::warn("load {} gagal: {}; the stored comments stay", file,
                                         !r.ok  ? r.error
                                         : body ? "an empty list"
                                                : "not a readable text");
                            // The online flag is already 1 here: a 404 still shows that the server
                            // was reached.
                            return;
                        }
                        spdlog::info("load {} berhasil", file);
                        if (prefs) prefs->setString(key, std::string(*body));
                    });
}

}  // namespace

void FanCommentsDownload::start() {
    loadDataKomentarFansID();
    loadDataKomentarFansEN();
}

void FanCommentsDownload::loadDataKomentarFansID() {
    download(gameObject(), "dataKomentarFansID.txt", keys::kCommentsID, true);
}

void FanCommentsDownload::loadDataKomentarFansEN() {
    download(gameObject(), "dataKomentarFansEN.txt", keys::kCommentsEN, false);
}

}  // namespace game::online
