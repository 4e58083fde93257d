/*
 * Builds and ends the context through which the main scene's components reach each other. A scene
 * is searched for one component of each type, the result is checked for gaps, and only a complete
 * set becomes the current context. The owning pointer here and the raw one read by get() change
 * together in open and close. The advert manager alone may be absent; a blank one then takes its
 * place, so users of the context need no null check.
 */
#include "game/core/GameScene.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/AdsManager.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Owns the context, while current_ is a plain pointer to the same object for the inline get().
std::unique_ptr<GameScene> g_current;

// The advert manager of a scene that has none: outside any scene, it never wakes, so no advert is ever ready.
AdsManager& noAdverts() {
    // Kept to the end of the process: it must not go before a scene that still points at it.
    static eng::GameObject* const holder = new eng::GameObject("NoAdverts");
    // One blank manager serves every scene that lacks its own.
    static AdsManager* const blank = holder->addComponent<AdsManager>();
    return *blank;
}

template <class T>
T* firstOfType(const eng::Scene& scene) {
    return scene.sceneRoot()->getComponentInChildren<T>(true);
}

}  // namespace

void GameScene::noScene() { throw std::logic_error("no main scene is running"); }

GameScene::Pieces GameScene::find(const eng::Scene& scene) {
    Pieces p;
    p.hub = firstOfType<MainScript>(scene);
    p.db = firstOfType<DatabaseScript>(scene);
    p.ui = firstOfType<UIManager>(scene);
    p.miniGames = firstOfType<MiniGameManager>(scene);
    p.missions = firstOfType<MissionManager>(scene);
    p.sounds = firstOfType<SoundEffectsHelper>(scene);
    p.texts = firstOfType<LEManager>(scene);
    p.shake = firstOfType<ShakeControler>(scene);
    p.ads = firstOfType<AdsManager>(scene);
    return p;
}

// Lists all absent types in one text instead of stopping at the first. The advert manager is not
// in the table because open fills that gap.
std::string GameScene::missing(const Pieces& p) {
    const struct {
        bool present;
        const char* type;
    } required[] = {
        {p.hub != nullptr, MainScript::kTypeName},
        {p.db != nullptr, DatabaseScript::kTypeName},
        {p.ui != nullptr, UIManager::kTypeName},
        {p.miniGames != nullptr, MiniGameManager::kTypeName},
        {p.missions != nullptr, MissionManager::kTypeName},
        {p.sounds != nullptr, SoundEffectsHelper::kTypeName},
        {p.texts != nullptr, LEManager::kTypeName},
        {p.shake != nullptr, ShakeControler::kTypeName},
    };
    std::string names;
    for (const auto& r : required) {
        if (r.present) continue;
        if (!names.empty()) names += ", ";
        names += r.type;
    }
    return names.empty() ? std::string() : "the main scene has no " + names;
}

GameScene& GameScene::open(const Pieces& p) {
    // Checked before anything is replaced, so a failed open leaves an earlier context as it was.
    if (std::string problem = missing(p); !problem.empty()) throw std::runtime_error(problem);
    // Replacing the context destroys the previous one, so a GameScene reference must not be kept
    // across an open.
    g_current.reset(new GameScene{*p.hub, *p.db, *p.ui, *p.miniGames, *p.missions, *p.sounds, *p.texts, *p.shake,
                                  p.ads ? *p.ads : noAdverts()});
    current_ = g_current.get();
    return *g_current;
}

GameScene& GameScene::open(const eng::Scene& scene) { return open(find(scene)); }

void GameScene::close(const MainScript& hub) {
    // Another hub's call is ignored: when a new scene has already opened its context, the
    // destructor of the old hub must not end it.
    if (!g_current || &g_current->hub != &hub) return;
    current_ = nullptr;
    g_current.reset();
}

}  // namespace game
