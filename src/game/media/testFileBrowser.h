#pragma once
// The file picker screen: open exactly while this component is enabled. It
// shows the picker's folder (folders and songs), lets the player move into a
// folder, up, to the music folder or home, scroll, and pick a song or cancel.
// While it is open the rest of the interface takes no touches. A picked song
// shows the loading popup and goes to the playlist.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
class ScrollView;
}  // namespace eng

namespace platform {
class FilePicker;
}

namespace game {

class testFileBrowser : public eng::ComponentT<testFileBrowser> {
public:
    static constexpr const char* kTypeName = "testFileBrowser";

    testFileBrowser();
    testFileBrowser(const testFileBrowser& o);
    ~testFileBrowser() override;

    eng::GameObject* screen = nullptr;              // the picker's interface, shown while open
    eng::GameObject* listContent = nullptr;         // the entries' parent (a vertical layout)
    eng::ScrollView* list = nullptr;                // the scrolling viewport of the entries
    eng::GameObject* entryTemplate = nullptr;       // one entry: "Icon" (folder, song, up), "txt_name"
    eng::Text* txtPath = nullptr;                   // the folder shown
    std::vector<eng::GameObject*> blockedCanvases;  // their ray casters are off while open
    std::string output = "no file";                 // the chosen file's path, or "cancel hit"

    // To the parent folder.
    void goUp();
    // To the music folder (made when missing).
    void goMusicFolder();
    // To the home folder.
    void goHome();
    // Closes the picker with no file.
    void cancel();

    // The folder shown now.
    std::filesystem::path folder() const;
    // The names of the entries shown, in order ("..", then folders, then songs).
    std::vector<std::string> shownNames() const;
    // Presses entry i of shownNames() as the player would.
    void pressEntry(std::size_t i);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void ensurePicker();
    bool hasUp() const;  // the folder has a parent: the ".." entry comes first
    void rebuild();
    void setRaycasters(bool on);
    void finish();

    std::unique_ptr<platform::FilePicker> picker_;
    bool dirty_ = false;
    bool placed_ = false;  // the start folder is set (the first frame)
};

}  // namespace game
