#pragma once
// The file picker's model: one folder's listing at a time (folders first, then
// the files it shows, each group by name, hidden entries left out), moving
// into a folder, up to the parent and to the picker's places, and the
// answer: a chosen file or a cancel. The game draws it with its own interface.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FilePicker {
public:
    struct Entry {
        std::string name;
        bool folder = false;
    };
    // A folder of more entries shows only this many (the rest are counted).
    static constexpr std::size_t kMaxEntries = 500;

    // extensions: the files shown, compared without regard to case (".mp3");
    // empty shows every file.
    FilePicker(std::filesystem::path start, std::vector<std::string> extensions);

    // Lists folder; false (with error) when it cannot be read: the picker stays where it was.
    bool setFolder(const std::filesystem::path& folder);
    bool up();                                                       // to the parent folder; false at the top
    const std::filesystem::path& folder() const { return folder_; }  // the folder listed
    const std::vector<Entry>& entries() const { return entries_; }   // its entries as shown
    std::size_t leftOut() const { return leftOut_; }                 // entries past kMaxEntries
    const std::string& error() const { return error_; }              // why the last folder could not be read

    // Opens a folder entry, or chooses a file entry (the picker is then done).
    void open(std::size_t index);
    // Ends the picker with no file.
    void cancel();
    bool done() const { return done_; }  // a file was chosen or the picker cancelled
    // The chosen file; none after a cancel.
    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }
    // Back to browsing (a picker opened again).
    void reset();

    // A file of this name is listed (its extension is one of the shown ones).
    bool shows(const std::string& fileName) const;

private:
    std::filesystem::path folder_;
    std::vector<std::string> extensions_;
    std::vector<Entry> entries_;
    std::size_t leftOut_ = 0;
    std::string error_;
    bool done_ = false;
    std::optional<std::filesystem::path> chosen_;
};

}  // namespace platform
