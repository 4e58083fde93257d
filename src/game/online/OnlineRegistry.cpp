/*
 * Makes the online components known to the component registry and ties method names to member
 * functions, so that scene data can bind buttons to them.
 */
#include "game/online/OnlineRegistry.h"

#include "engine/Registry.h"
#include "game/online/AnalyticsSender.h"
#include "game/online/BoardScreens.h"
#include "game/online/FanCommentsDownload.h"
#include "game/online/KuponChecker.h"
#include "game/online/OnlinePopup.h"
#include "game/online/ServerConnection.h"
#include "game/online/ServerGameService.h"
#include "game/ui/UIManager.h"

namespace game {

void registerOnlineComponents(eng::ComponentRegistry& r) {
    r.add<online::ServerConnection>();
    r.add<online::FanCommentsDownload>();
    r.add<KuponChecker>();
    // The string is a name of its own: renaming the C++ method does not change it, and the scene
    // data must use this spelling.
    r.method<KuponChecker>("Check", &KuponChecker::Check);
    r.add<OnlinePopup>();
    r.method<OnlinePopup>("showPopupOnline", &OnlinePopup::showPopupOnline);
    r.method<OnlinePopup>("showPopupGantiNama", &OnlinePopup::showPopupGantiNama);
    r.method<OnlinePopup>("showPopupKupon", &OnlinePopup::showPopupKupon);
    // UIManager gets only two methods here; its type is not added by this function.
    r.method<UIManager>("checkInfoTerbaru", &UIManager::checkInfoTerbaru);
    r.method<UIManager>("openFBFanpage", &UIManager::openFBFanpage);
    r.add<online::ServerGameService>();
    r.add<online::LeaderboardBoard>();
    r.add<online::AchievementsBoard>();
    r.add<online::AnalyticsSender>();
}

}  // namespace game
