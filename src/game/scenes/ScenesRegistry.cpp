/*
 * Makes the scene components known to the registry by type and binds, under a string name, the
 * methods to be called on them.
 */
#include "game/scenes/ScenesRegistry.h"

#include "engine/Registry.h"
#include "game/scenes/ArtPreload.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/MainScriptOpening.h"
#include "game/scenes/OpeningStory.h"
#include "game/scenes/PopupLanguageAwal.h"
#include "game/scenes/SceneLoader.h"

namespace game {

void registerScenesComponents(eng::ComponentRegistry& r) {
    r.add<SceneLoader>();
    r.add<ArtPreload>();
    r.add<LoadingScreen>();
    r.add<MainScriptOpening>();
    r.method<MainScriptOpening>("gotoMainGame", &MainScriptOpening::gotoMainGame);
    r.add<OpeningStory>();
    r.method<OpeningStory>("next", &OpeningStory::next);
    r.method<OpeningStory>("skip", &OpeningStory::skip);
    r.add<PopupLanguageAwal>();
    // The argument type is spelled out because this method takes a string, such as "english"; the
    // other three bound methods take none.
    r.method<PopupLanguageAwal, const std::string&>("changeLanguage", &PopupLanguageAwal::changeLanguage);
}

}  // namespace game
