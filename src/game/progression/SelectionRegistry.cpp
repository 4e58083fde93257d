/*
 * Makes the selection screens known to the component registry. It first adds the popup, page,
 * portrait and shop entry types, then binds under text names the methods that buttons call. Each
 * name is matched as text, so renaming a C++ method leaves its bound name as it was.
 */
#include "engine/Registry.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/progression/ProgressionRegistry.h"
#include "game/progression/SelectionPortrait.h"
#include "game/progression/UIContentSelection.h"
#include "game/ui/UIManager.h"

namespace game {

void registerSelectionComponents(eng::ComponentRegistry& r) {
    r.add<PopupSelectionScript>();
    r.add<SelectionPageLayout>();
    r.add<SelectionPortrait>();
    r.add<UIContentCharacter>();
    r.add<UIContentStage>();
    r.method<PopupSelectionScript>("changeCharacter", &PopupSelectionScript::changeCharacter);
    r.method<PopupSelectionScript>("changeStage", &PopupSelectionScript::changeStage);
    r.method<UIContentCharacter>("confirmChangeCharacter", &UIContentCharacter::confirmChangeCharacter);
    r.method<UIContentStage>("confirmChangeStage", &UIContentStage::confirmChangeStage);
    r.method<UIContentCharacter>("refreshContent", &UIContentCharacter::refreshContent);
    r.method<UIContentStage>("refreshContent", &UIContentStage::refreshContent);
    // For UIManager only these two methods are bound here, not the type.
    r.method<UIManager>("showPopupCharSelect", &UIManager::showPopupCharSelect);
    r.method<UIManager>("showPopupStageSelect", &UIManager::showPopupStageSelect);
}

}  // namespace game
