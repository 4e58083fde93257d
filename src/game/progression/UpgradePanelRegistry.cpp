/*
 * Enters the upgrade panel's component types in the registry and binds text names to the methods
 * that can be called through it.
 */
#include "engine/Registry.h"
#include "game/progression/MultipleImage.h"
#include "game/progression/ProgressionRegistry.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradePanelFit.h"
#include "game/progression/UpgradeTabButton.h"
#include "game/stage/CameraControler.h"
#include "game/ui/UIManager.h"

namespace game {

void registerUpgradePanelComponents(eng::ComponentRegistry& r) {
    r.add<UIContentUpgrade>();
    r.add<MultipleImage>();
    r.add<UpgradeTabButton>();
    r.add<UpgradePanelFit>();
    r.add<CameraControler>();
    // The compiler checks the member pointer but not the text, so a renamed method needs its
    // string kept as the callers know it.
    r.method<UIContentUpgrade>("fungsiUpgrade", &UIContentUpgrade::fungsiUpgrade);
    r.method<UpgradeTabButton>("press", &UpgradeTabButton::press);
    // UIManager gets only method names here, not its type. This is the version without an
    // argument, not ShowUpgradeUI, which differs by its capital.
    r.method<UIManager>("showUpgradeUI", &UIManager::showUpgradeUI);
    r.method<UIManager>("toggleUpgradeUI", &UIManager::toggleUpgradeUI);
    r.method<UIManager>("showUpgradeUILastSibling", &UIManager::showUpgradeUILastSibling);
    r.method<UIManager>("refreshToggleTabSprites", &UIManager::refreshToggleTabSprites);
    r.method<UIManager>("reloadUpgradeUICharacter", &UIManager::reloadUpgradeUICharacter);
    r.method<UIManager>("reloadUpgradeUIStage", &UIManager::reloadUpgradeUIStage);
}

}  // namespace game
