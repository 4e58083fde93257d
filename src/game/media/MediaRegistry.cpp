/*
 * Makes the media components known to the engine's registry and ties method names to the member
 * functions that scene buttons call. Each name is a plain string that the compiler does not check
 * against the function beside it, so a renamed function needs its string considered too.
 */
#include "game/media/MediaRegistry.h"

#include "engine/Registry.h"
#include "game/media/ContentPlaylistScript.h"
#include "game/media/ExternalMusicManager.h"
#include "game/media/testFileBrowser.h"
#include "game/ui/UIManager.h"

namespace game {

void registerMediaComponents(eng::ComponentRegistry& r) {
    // UIManager only gets method names in this function, no add().
    r.method<UIManager>("requestPermissionBeforeCapture", &UIManager::requestPermissionBeforeCapture);
    r.method<UIManager>("prepareCapture", &UIManager::prepareCapture);
    r.method<UIManager>("clickCapture", &UIManager::clickCapture);
    r.method<UIManager>("showPopupUIPlaylistMusic", &UIManager::showPopupUIPlaylistMusic);
    r.method<UIManager>("togglePopupUIPlaylistMusic", &UIManager::togglePopupUIPlaylistMusic);
    r.method<UIManager>("requestPermissionBeforeFileBrowser", &UIManager::requestPermissionBeforeFileBrowser);
    r.method<UIManager>("openExternalMusicBrowser", &UIManager::openExternalMusicBrowser);
    r.add<ExternalMusicManager>();
    r.method<ExternalMusicManager>("ReloadSounds", &ExternalMusicManager::ReloadSounds);
    // The entry has no named methods: its buttons get their listeners in code.
    r.add<ContentPlaylistScript>();
    r.add<testFileBrowser>();
    r.method<testFileBrowser>("goUp", &testFileBrowser::goUp);
    r.method<testFileBrowser>("goMusicFolder", &testFileBrowser::goMusicFolder);
    r.method<testFileBrowser>("goHome", &testFileBrowser::goHome);
    r.method<testFileBrowser>("cancel", &testFileBrowser::cancel);
}

}  // namespace game
