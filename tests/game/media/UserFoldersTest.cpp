// The user's folders as the desktop's user-dirs.dirs names them.
#include <gtest/gtest.h>

#include <string>

#include "platform/UserFolders.h"

namespace {

TEST(UserFolders, TheEntryOfUserDirsIsReadAsTheDesktopWritesIt) {
    struct Case {
        const char* file;
        const char* want;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# comment\nXDG_MUSIC_DIR=\"/srv/music\"\nXDG_PICTURES_DIR=\"/data/Foto Saya\"\r\n", "/data/Foto Saya"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},  // not the file's form: ignored
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
        {"XDG_PICTURESX_DIR=\"/x\"\nXDG_MUSIC_DIR=\"/m\"\n", ""},
        {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},  // the last one counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(platform::userDirsEntry(c.file, "PICTURES", "/home/ana"), c.want);
    }
}

}  // namespace
