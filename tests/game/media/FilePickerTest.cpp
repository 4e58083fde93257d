// The file picker's model on a real folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FilePicker.h"

namespace {

namespace fs = std::filesystem;

// Lists a real temporary folder through the picker and walks it by index: into a folder, back up,
// then to a song, with a leading slash marking folders in the compared names.
std::vector<std::string> names(const platform::FilePicker& p) {
    std::vector<std::string> out;
    for (const auto& e : p.entries()) out.push_back((e.folder ? "/" : "") + e.name);
    return out;
}

TEST(FilePicker, FoldersFirstThenSongsByNameAndOnlyTheAnswerEndsIt) {
    const fs::path root = fs::temp_directory_path() / ("lp-picker-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* d : {"zeta", "Alpha", ".hidden"}) fs::create_directories(root / d);
    for (const char* f : {"b.MP3", "a.ogg", "notes.txt", ".secret.mp3", "c.flac"}) std::ofstream(root / f) << "x";
    // A link to nothing: its extension fits, but it must not be listed.
    fs::create_symlink(root / "gone", root / "broken.mp3");

    platform::FilePicker p(root, {".ogg", ".mp3", ".wav", ".flac"});
    EXPECT_EQ(names(p), (std::vector<std::string>{"/Alpha", "/zeta", "a.ogg", "b.MP3", "c.flac"}));
    p.open(1);  // a folder: moves in, not done
    EXPECT_EQ(p.folder(), root / "zeta");
    EXPECT_FALSE(p.done());
    EXPECT_FALSE(p.setFolder(root / "missing"));  // stays where it was, and says why
    EXPECT_EQ(p.folder(), root / "zeta");
    EXPECT_FALSE(p.error().empty());
    ASSERT_TRUE(p.up());
    // Indices count folders and songs together: Alpha 0, zeta 1, a.ogg 2, b.MP3 3.
    p.open(3);
    ASSERT_TRUE(p.done());
    EXPECT_EQ(p.chosen(), root / "b.MP3");
    // Clears the answer, so that cancel() is seen to end the picker by itself and without a chosen
    // file.
    p.reset();
    p.cancel();
    EXPECT_TRUE(p.done());
    EXPECT_FALSE(p.chosen().has_value());
    fs::remove_all(root);
}

}  // namespace
