/*
 * Lists one folder at a time and turns the opening of an entry into either a move or a final
 * choice. Each move goes through setFolder, which builds the new listing aside and swaps it in
 * only once the folder could be opened. After a choice or a cancel, open() does nothing until
 * reset().
 */
#include "platform/FilePicker.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

FilePicker::FilePicker(fs::path start, std::vector<std::string> extensions) {
    // Must be filled before setFolder runs, because the listing filters files through shows().
    for (std::string& e : extensions) extensions_.push_back(lower(e));
    // An unreadable start is still remembered, with no entries and error_ set, so up() can try its
    // parent.
    if (!setFolder(start)) folder_ = start;
}

bool FilePicker::shows(const std::string& fileName) const {
    if (extensions_.empty()) return true;
    // The extension keeps its dot: "Song.MP3" gives ".mp3", so the wanted extensions need the dot
    // too.
    const std::string ext = lower(fs::path(fileName).extension().string());
    return std::find(extensions_.begin(), extensions_.end(), ext) != extensions_.end();
}

bool FilePicker::setFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path where = fs::weakly_canonical(folder, ec);
    if (ec) where = folder;
    fs::directory_iterator it(where, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        error_ = ec.message();
        return false;
    }
    std::vector<Entry> found;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code sec;
        // Links count as what they point at; broken ones are left out.
        if (fs::is_directory(it->path(), sec)) found.push_back({name, true});
        else if (fs::is_regular_file(it->path(), sec) && shows(name)) found.push_back({name, false});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        const std::string la = lower(a.name), lb = lower(b.name);
        // Names that differ only in case fall back to the exact comparison, which keeps their
        // order fixed.
        return la != lb ? la < lb : a.name < b.name;
    });
    // Cut after sorting, so files go before folders do: 503 found entries leave 500 shown and
    // leftOut_ at 3.
    leftOut_ = found.size() > kMaxEntries ? found.size() - kMaxEntries : 0;
    if (leftOut_) found.resize(kMaxEntries);
    folder_ = where;
    entries_ = std::move(found);
    error_.clear();
    return true;
}

bool FilePicker::up() {
    const fs::path parent = folder_.parent_path();
    // A root is its own parent, and a bare relative name has an empty one.
    if (parent.empty() || parent == folder_) return false;
    return setFolder(parent);
}

void FilePicker::open(std::size_t index) {
    if (done_ || index >= entries_.size()) return;
    const Entry e = entries_[index];
    if (e.folder) {
        setFolder(folder_ / e.name);
        return;
    }
    chosen_ = folder_ / e.name;
    done_ = true;
}

void FilePicker::cancel() {
    chosen_.reset();
    done_ = true;
}

void FilePicker::reset() {
    chosen_.reset();
    done_ = false;
}

}  // namespace platform
