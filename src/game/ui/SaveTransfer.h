#pragma once
// The options' Export and Import of the save code. Export stores the running
// game, puts its code on the clipboard and writes it to "lintarparuvel-save.txt"
// in the data folder. Import takes a code from the clipboard, else from that
// file, checks all of it against the running game, asks, backs the store up,
// writes the code's keys in one transaction and starts the scene again, so
// everything on screen comes from the imported store.
//
// Scene data: {"type": "SaveTransfer"} (on "UI")
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/persistence/SaveCode.h"

namespace eng {
class ComponentRegistry;
}

namespace game {

// The component and the two methods its buttons call.
void registerSaveTransfer(eng::ComponentRegistry& r);

class SaveTransfer : public eng::ComponentT<SaveTransfer> {
public:
    static constexpr const char* kTypeName = "SaveTransfer";
    // The file beside the store that an export writes and an import falls back on.
    static constexpr const char* kFileName = "lintarparuvel-save.txt";

    // The options' "Export" button.
    void exportSave();
    // The options' "Import" button: the question, when a code reads.
    void importSave();

    void start() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    // Backs the store up, writes the entries and asks for the scene again; false when it told the player why not.
    bool apply(const std::vector<persistence::SaveEntry>& entries);

    // The imported entries while the scene is replaced: written again when it goes, over
    // anything the old scene stored in its last moments.
    std::optional<std::vector<persistence::SaveEntry>> pending_;
};

}  // namespace game
