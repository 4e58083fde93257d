/*
 * Takes a saved game out of the data folder as one text code, and puts such a code back in place
 * of the store. Both directions hold the folder's lock while they use the store, so a running game
 * cannot change it meanwhile. Importing leaves its one change of the stored values to the end: it
 * reads and checks the whole code, takes the lock, makes sure the store can be written and backs
 * it up, and only then replaces the contents.
 */
#include "app/SaveCommands.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "app/DataDir.h"
#include "app/ScriptRunner.h"
#include "engine/PrefStore.h"
#include "engine/StoreBackup.h"
#include "game/persistence/SaveCode.h"
#include "game/persistence/SaveCodeValues.h"
#include "game/persistence/StoreKeys.h"

namespace app {

namespace fs = std::filesystem;
namespace sp = game::persistence;

namespace {

constexpr const char* kStdio = "-";

// The file written whole under a temporary name, then renamed, so a failed export leaves no half code.
bool writeWhole(const fs::path& file, const std::string& text, std::string& why) {
    // Beside the target, as "save.txt.part" for "save.txt", so the rename stays within one folder.
    const fs::path tmp = file.string() + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // The flush brings out a full disk here, before the rename could put a cut-off file in
        // place. The stream closes at the end of the block, as some systems refuse to rename an
        // open file.
        if (!(f << text) || !f.flush()) {
            why = "cannot write " + tmp.string();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        why = "cannot write " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// At most one byte more than a code may hold, so an oversized input is refused without reading all of it.
std::string readLimited(std::istream& in) {
    std::string text;
    char buf[64 * 1024];
    // The size is tested before each 64 KiB read, so the text can pass the limit by up to one
    // chunk. The last, short read fails but still counts its bytes, so the loop goes by gcount and
    // not by the stream's state.
    while (text.size() <= sp::kMaxSaveCodeChars && in.read(buf, sizeof buf).gcount() > 0)
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string goldOf(const eng::PrefStore& store) {
    return store.hasKey(game::keys::kGold) ? store.getString(game::keys::kGold) : "-";
}

}  // namespace

int exportSave(const fs::path& dataDir, const std::string& file, std::ostream& out, std::ostream& err) {
    // With the code on standard output, the messages go to the error stream.
    std::ostream& say = file == kStdio ? err : out;
    std::string why;
    // Taken before the store is looked at and held until the return, so what is exported is one
    // consistent state.
    DataDirLock lock = DataDirLock::acquire(dataDir, why);
    if (!lock.held()) {
        err << why << "; export the save from the game's options, or quit it first\n";
        return kExitStartFailed;
    }
    std::error_code ec;
    // Tested before the store is opened, so a folder without a saved game gives exit code 2 and
    // not the code of an empty store.
    if (!fs::exists(storeFile(dataDir), ec)) {
        err << "There is no saved game in " << dataDir.string() << "\n";
        return kExitScriptError;
    }
    auto store = eng::PrefStore::open(storeFile(dataDir), backupFolder(dataDir));
    // Only a message: the export goes on with the values that could be opened.
    if (!store->lastOpenProblem().empty()) err << store->lastOpenProblem() << "\n";
    const auto entries = sp::storeEntries(*store);
    const std::string code = sp::encodeSaveCode(entries);
    if (code.empty()) {
        err << "Cannot make the save code: out of memory\n";
        return kExitStartFailed;
    }
    if (file == kStdio) {
        out << code << "\n";
        out.flush();
    } else if (!writeWhole(file, code + "\n", why)) {
        err << "Cannot export the save: " << why << "\n";
        return kExitStartFailed;
    }
    say << "Exported " << entries.size() << " stored values (gold " << goldOf(*store) << ")"
        << (file == kStdio ? std::string() : " to " + file) << "\n";
    return kExitOk;
}

int importSave(const fs::path& dataDir, const std::string& file, std::int64_t localTicks, std::istream& in,
               std::ostream& out, std::ostream& err) {
    std::string text;
    if (file == kStdio) text = readLimited(in);
    else {
        std::ifstream f(file, std::ios::binary);
        if (!f) {
            err << "Cannot read " << file << "\n";
            return kExitScriptError;
        }
        text = readLimited(f);
    }
    const sp::DecodedSave decoded = sp::decodeSaveCode(text);
    std::string why = decoded.error;
    // Runs only on a code that decoded, so why holds the first problem found, and an empty why
    // means the entries may be stored.
    if (why.empty()) why = sp::checkSaveEntries(decoded.entries, nullptr);
    if (!why.empty()) {
        err << "The save code is refused, nothing was changed: " << why << "\n";
        return kExitStartFailed;
    }

    DataDirLock lock = DataDirLock::acquire(dataDir, why);
    if (!lock.held()) {
        err << why << "; import the save from the game's options, or quit it first\n";
        return kExitStartFailed;
    }
    auto store = eng::PrefStore::open(storeFile(dataDir), backupFolder(dataDir));
    // Tested before the backup, so a store that cannot take the new values does not gain a backup
    // for nothing.
    if (!store->isPersistent() || store->isReadOnly()) {
        err << "Cannot import the save: " << storeFile(dataDir).string() << " cannot be written"
            << (store->lastOpenProblem().empty() ? "" : " (" + store->lastOpenProblem() + ")") << "\n";
        return kExitStartFailed;
    }
    std::string backupNote;
    // An empty store has nothing to lose, so it is replaced without a backup and the final message
    // names none.
    if (!store->keys().empty()) {
        const auto backup = eng::StoreBackups(backupFolder(dataDir)).make(storeFile(dataDir), localTicks, why);
        if (!backup) {
            err << "The save is not imported: the saved game it would replace cannot be backed up (" << why << ")\n";
            return kExitStartFailed;
        }
        backupNote = "; the saved game it replaces is backup 1 of --list-backups (" + backup->file.string() + ")";
    }
    if (!sp::replaceStore(*store, decoded.entries, why)) {
        err << "The save is not imported: " << why << "\n";
        return kExitStartFailed;
    }
    // The gold is read from the store after the replacement, so the message shows the imported
    // value, or "-" when the code had none.
    out << "Imported " << decoded.entries.size() << " stored values (gold " << goldOf(*store) << ") into "
        << storeFile(dataDir).string() << backupNote << "\n";
    return kExitOk;
}

}  // namespace app
