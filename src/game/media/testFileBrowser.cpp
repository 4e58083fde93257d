/*
 * Shows the folders and songs of a platform::FilePicker as rows to press, and hands the chosen
 * song to the playlist. Enabling the component opens the screen and disabling it closes it, so
 * onDisable() has to undo what onEnable() did to the ray casters. A move to another folder only
 * sets dirty_, and update() then rebuilds the rows. A choice or a cancel ends in finish(), which
 * disables the component and, for a song, starts the load after a short delay.
 */
#include "game/media/testFileBrowser.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLayout.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/GameScene.h"
#include "game/media/ExternalMusicManager.h"
#include "game/media/MediaUi.h"
#include "game/media/MusicFolder.h"
#include "game/ui/UIManager.h"
#include "platform/FilePicker.h"
#include "platform/UserFolders.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The loading popup's text while a chosen song loads, in both languages.
constexpr const char* kLoadingText = "memuat data...";
// The loading popup shows for a frame or so before the song loads.
constexpr float kLoadDelaySeconds = 0.1f;
// The longest folder path shown (its end is what matters).
constexpr std::size_t kMaxPathChars = 90;
constexpr const char* kUpName = "..";

// Keeps the last n bytes behind an ellipsis: "/music" with n = 3 becomes "…sic".
std::string tail(const std::string& s, std::size_t n) { return s.size() <= n ? s : "\u2026" + s.substr(s.size() - n); }

}  // namespace

testFileBrowser::testFileBrowser() = default;

// picker_, dirty_ and placed_ are left out: a unique_ptr cannot be copied, and the copy makes its
// own picker when it first needs one. A new scene reference has to be added here by hand.
testFileBrowser::testFileBrowser(const testFileBrowser& o)
    : eng::ComponentT<testFileBrowser>(o),
      screen(o.screen),
      listContent(o.listContent),
      list(o.list),
      entryTemplate(o.entryTemplate),
      txtPath(o.txtPath),
      blockedCanvases(o.blockedCanvases),
      output(o.output) {}

// Defined here because the header only declares FilePicker, and unique_ptr needs the full type to
// delete it.
testFileBrowser::~testFileBrowser() = default;

// Called by each method that may be the first to need the picker; later calls keep the picker and
// its folder. The error code keeps an unreadable music folder from throwing, and the home folder
// is used instead.
void testFileBrowser::ensurePicker() {
    if (picker_) return;
    const fs::path music = media::musicFolder();
    std::error_code ec;
    const fs::path start = fs::is_directory(music, ec) ? music : platform::homeFolder();
    picker_ = std::make_unique<platform::FilePicker>(start, media::songExtensions());
}

void testFileBrowser::setRaycasters(bool on) {
    for (eng::GameObject* c : blockedCanvases)
        if (auto* r = c ? c->getComponent<eng::GraphicRaycaster>() : nullptr) r->setEnabled(on);
}

void testFileBrowser::onEnable() {
    setRaycasters(false);
    ensurePicker();
    picker_->reset();
    output = "no file";
    if (placed_) picker_->setFolder(picker_->folder());  // what changed on disk while it was closed
    if (screen) screen->setActive(true);
    rebuild();
}

void testFileBrowser::onDisable() {
    setRaycasters(true);
    if (screen) screen->setActive(false);
}

void testFileBrowser::start() {
    ensurePicker();
    placed_ = true;
}

void testFileBrowser::update() {
    if (!picker_) return;
    if (picker_->done()) {
        finish();
        return;
    }
    // A press on a row is drawn from here and not from the press itself, because rebuild()
    // destroys the very row whose listener is then running.
    if (dirty_) rebuild();
}

void testFileBrowser::finish() {
    const auto chosen = picker_->chosen();
    output = chosen ? chosen->string() : "cancel hit";
    picker_->reset();
    GameScene& scene = GameScene::get();
    if (!chosen) {
        setEnabled(false);
        return;
    }
    UIManager& ui = scene.ui;
    if (ui.UIPopupLoading) {
        ui.UIPopupLoading->setActive(true);
        media::setTextAt(ui.UIPopupLoading, "txt_content", kLoadingText);
    }
    // This runs onDisable(), so the picker's screen is gone and touches work again before the song
    // loads.
    setEnabled(false);
    const std::string path = chosen->string();
    // The path is captured by value and the scene is looked up anew, since the locals of finish()
    // are gone when this runs.
    eng::Runtime::get().tweens().delayedCall(gameObject(), kLoadDelaySeconds, [path] {
        GameScene& s = GameScene::get();
        if (s.ui.panelUIPlaylistMusic) s.ui.panelUIPlaylistMusic->setActive(true);
        if (auto* music = s.sounds.gameObject()->getComponent<ExternalMusicManager>()) music->LoadFile(path);
        else spdlog::warn("No playlist in the scene for {}", path);
    });
}

void testFileBrowser::rebuild() {
    // Cleared before the early returns, so a missing list or template does not make update() try
    // again every frame.
    dirty_ = false;
    if (!picker_) return;
    if (txtPath) txtPath->text = tail(picker_->folder().string(), kMaxPathChars);
    if (!listContent) return;
    auto& rt = eng::Runtime::get();
    for (auto& ch : listContent->children()) {
        ch->setActive(false);
        rt.scene().destroy(ch.get());
    }
    if (!entryTemplate) {
        spdlog::warn("File picker: no entry template");
        return;
    }
    const std::vector<std::string> names = shownNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        eng::GameObject* e = rt.resources().instantiate(*entryTemplate, listContent);
        e->setLocalPosition({});
        e->setLocalEuler({});
        e->setLocalScale(eng::Vec3::one());
        const bool up = hasUp() && i == 0;
        // The ".." row shifts the others by one: with it, row 3 is entries()[2], without it
        // entries()[3]. Testing up first matters, as row 0 would otherwise wrap below zero.
        const bool folder = !up && picker_->entries()[i - (hasUp() ? 1 : 0)].folder;
        if (eng::GameObject* o = e->find("Up")) o->setActive(up);
        if (eng::GameObject* o = e->find("Folder")) o->setActive(folder);
        if (eng::GameObject* o = e->find("Song")) o->setActive(!up && !folder);
        media::setTextAt(e, "txt_name", names[i]);
        if (auto* b = e->getComponent<eng::Button>()) b->addListener([this, i] { pressEntry(i); });
        e->setActive(true);
    }
    if (list) list->setScroll({0, 0});
}

std::vector<std::string> testFileBrowser::shownNames() const {
    std::vector<std::string> names;
    if (!picker_) return names;
    if (hasUp()) names.push_back(kUpName);
    for (const auto& e : picker_->entries()) names.push_back(e.name);
    return names;
}

bool testFileBrowser::hasUp() const {
    if (!picker_) return false;
    const fs::path& f = picker_->folder();
    // The root is its own parent, so the second test is what leaves ".." out there.
    return f.has_parent_path() && f.parent_path() != f;
}

fs::path testFileBrowser::folder() const { return picker_ ? picker_->folder() : fs::path(); }

// The index counts rows as shownNames() does, ".." included. Once the picker is done a press is
// ignored without a sound; an index past the end makes the sound but opens nothing.
void testFileBrowser::pressEntry(std::size_t i) {
    if (!picker_ || picker_->done()) return;
    SoundEffectsHelper& sounds = GameScene::get().sounds;
    sounds.MakeSound(sounds.ButtonSound);
    if (i >= shownNames().size()) return;
    if (hasUp() && i == 0) {
        goUp();
        return;
    }
    picker_->open(hasUp() ? i - 1 : i);
    if (picker_->done()) finish();
    else dirty_ = true;
}

void testFileBrowser::goUp() {
    ensurePicker();
    if (picker_->up()) dirty_ = true;
}

// A folder that cannot be made is only logged; setFolder() then decides whether the list changes.
void testFileBrowser::goMusicFolder() {
    ensurePicker();
    const fs::path music = media::musicFolder();
    media::makeMusicFolder(music);
    if (picker_->setFolder(music)) dirty_ = true;
}

void testFileBrowser::goHome() {
    ensurePicker();
    if (picker_->setFolder(platform::homeFolder())) dirty_ = true;
}

// Finishes at once without waiting for update(), so the screen is closed when this returns. The
// back key relies on that.
void testFileBrowser::cancel() {
    ensurePicker();
    picker_->cancel();
    finish();
}

void testFileBrowser::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "screen", screen);
    loader.ref(d, "listContent", listContent);
    loader.ref(d, "list", list);
    loader.ref(d, "entryTemplate", entryTemplate);
    loader.ref(d, "txtPath", txtPath);
    loader.refList(d, "blockedCanvases", blockedCanvases);
}

// The pointers are passed by reference so that the visitor can change them. A reference read in
// load() belongs here as well.
void testFileBrowser::visitRefs(eng::RefVisitor& v) {
    v(screen);
    v(listContent);
    v(list);
    v(entryTemplate);
    v(txtPath);
    for (auto*& c : blockedCanvases) v(c);
}

}  // namespace game
