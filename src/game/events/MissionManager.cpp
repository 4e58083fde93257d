/*
 * Keeps one mission active at a time, from drawing a template to paying its prize. init loads the
 * templates and either restores the stored mission or draws one; progress reports then reach
 * addPoint, which stores the count and redraws the page. claimPrize pays a complete mission and
 * draws the next through resetMissionContent. The state shared by these steps is the active token,
 * its index in arrayMission and currentPrize, which has to be computed before the page is drawn
 * because the page prints it. init must run before missions can be selected, since selection
 * indexes the loaded templates.
 */
#include "game/events/MissionManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionToken.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/MultipleImage.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

namespace {

// Gold prizes are the template's prize times this and the performer's popularity.
constexpr float kGoldPrizeFactor = 2.0f;
// Pictures of the prize icon's switcher.
constexpr int kPrizeIconGold = 0, kPrizeIconStar = 1;
// Mixed into the run's seed for the draws' own stream.
constexpr std::uint32_t kOwnStream = 0x6d697373u;

// A broken template file must not stop the game: it is logged and there are no missions.
std::vector<eng::GameObject*> loadTemplates(const std::string& folder) {
    try {
        return eng::Runtime::get().resources().loadAllTemplates(folder);
    } catch (const std::exception& e) {
        spdlog::error("Mission templates of {} cannot be loaded: {}", folder, e.what());
        // An empty list makes every index unusable, so init ends in the branch of
        // resetMissionContent that leaves no mission active.
        return {};
    }
}

void setText(eng::GameObject* o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->getComponentInChildren<eng::Text>(true)) t->text = s;
}

}  // namespace

void MissionManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "uiContentGO", uiContentGO);
}

void MissionManager::visitRefs(eng::RefVisitor& v) { v(uiContentGO); }

// The probes capture this and read the live fields whenever they are asked, so onDestroy has to
// remove them before the object goes away.
void MissionManager::awake() {
    auto& probes = eng::Probes::instance();
    // -1: no mission is active.
    probes.add("mission.id", this,
               [this] { return eng::num::formatInt(currentActiveMissionToken ? currentActiveMissionToken->ID : -1); });
    probes.add("mission.point", this, [this] {
        return eng::num::formatInt(currentActiveMissionToken ? currentActiveMissionToken->point : 0);
    });
    probes.add("mission.pointMax", this, [this] {
        return eng::num::formatInt(currentActiveMissionToken ? currentActiveMissionToken->pointMax : 0);
    });
    probes.add("mission.prize", this, [this] { return eng::num::formatInt(currentPrize); });
}

void MissionManager::onDestroy() { eng::Probes::instance().removeOwner(this); }

// Gives null for an index out of range, an empty slot or a template without a MissionToken, so
// callers can pass a stored or unknown id without checking it first.
MissionToken* MissionManager::token(int i) const {
    if (i < 0 || i >= static_cast<int>(arrayMission.size()) || !arrayMission[static_cast<std::size_t>(i)])
        return nullptr;
    return arrayMission[static_cast<std::size_t>(i)]->getComponent<MissionToken>();
}

bool MissionManager::isUsable(int i) const {
    const MissionToken* t = token(i);
    return t && t->isActive;
}

// Marks the stream as seeded, so a seed set before init is kept instead of being replaced by the
// one derived from the run's seed.
void MissionManager::reseedDraws(std::uint32_t seed) {
    rng_.reseed(seed);
    seeded_ = true;
}

void MissionManager::init() {
    if (!eng::Runtime::exists()) return;
    if (!seeded_) reseedDraws(eng::Runtime::get().seed() ^ kOwnStream);
    arrayMission = loadTemplates(kTemplateFolder);
    for (int i = 0; i < static_cast<int>(arrayMission.size()); ++i)
        if (MissionToken* t = token(i)) t->updateLocalized();
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !prefs->hasKey(keys::kCurrentMission)) {
        resetMissionContent();
        return;
    }
    currentMissionID = prefs->getInt(keys::kCurrentMission);
    // An index that is no longer usable makes this call draw and store another mission, which
    // changes currentMissionID; the checks below look at the outcome for that reason.
    setMissionContent(currentMissionID);
    // A stored mission that could not be restored was drawn anew with no progress.
    if (!currentActiveMissionToken || currentActiveMissionToken->ID != currentMissionID ||
        currentMissionID != prefs->getInt(keys::kCurrentMission))
        return;
    MissionToken& m = *currentActiveMissionToken;
    if (prefs->hasKey(keys::kCurrentMissionPoint)) {
        // A count the game cannot have written reads as none.
        const std::int32_t stored = prefs->getInt(keys::kCurrentMissionPoint);
        m.point = stored >= 0 && stored <= m.pointMax ? stored : 0;
        // setMissionContent drew the page before the stored count was put back, so the text, the
        // bar and the claim button need a second pass.
        refreshContentUI();
    } else {
        m.point = 0;
    }
}

// Selects a template without touching its point count or the store; init restores the count
// afterwards. An unusable index falls through to a fresh draw, which does reset and store.
void MissionManager::setMissionContent(int _id) {
    currentMissionID = _id;
    if (!isUsable(_id)) {
        resetMissionContent();
        return;
    }
    currentActiveMissionToken = token(_id);
    // The token's ID is its index in arrayMission. progressMissionID compares reports with it and
    // storeState saves it, so the order of the templates ties both reports and saved missions to
    // their content.
    currentActiveMissionToken->ID = _id;
    refreshCurrentPrize();
    refreshContentUI();
    showTabMarker();
}

// Collects the templates that may come next and picks one at random. With five templates, number 2
// claimed last, number 4 inactive and no sharing mission, the candidates are 0, 1 and 3.
void MissionManager::resetMissionContent() {
    std::vector<int> candidates;
    const int n = static_cast<int>(arrayMission.size());
    for (int i = 0; i < n; ++i)
        if (i != lastMissionID && isUsable(i) && !token(i)->isShareMission()) candidates.push_back(i);
    // Only the mission claimed last qualifies: it comes again rather than none.
    if (candidates.empty() && isUsable(lastMissionID) && !token(lastMissionID)->isShareMission())
        candidates.push_back(lastMissionID);
    if (candidates.empty()) {
        spdlog::warn("No mission template can be drawn; no mission is active");
        currentActiveMissionToken = nullptr;
        refreshContentUI();
        return;
    }
    currentMissionID = candidates[static_cast<std::size_t>(rng_.range(0, static_cast<int>(candidates.size())))];
    currentActiveMissionToken = token(currentMissionID);
    currentActiveMissionToken->ID = currentMissionID;
    currentActiveMissionToken->point = 0;
    storeState();
    // The prize is computed before the page is refreshed, because refreshContentUI prints
    // currentPrize as it stands.
    refreshCurrentPrize();
    refreshContentUI();
    showTabMarker();
}

// Star prizes are paid as written in the template; gold is scaled and rounded up. A prize of 25
// with a multiplier of 1.25 gives 1.25 * 25 * 2 = 62.5, so 63 gold.
void MissionManager::refreshCurrentPrize() {
    const MissionToken* m = currentActiveMissionToken;
    if (!m) {
        currentPrize = 0;
        return;
    }
    if (m->prizeIsStar) {
        currentPrize = m->prize;
        return;
    }
    const float multiplier = GameScene::get().db.characterBonusMultiplier;
    const double scaled = std::ceil(static_cast<double>(multiplier * static_cast<float>(m->prize) * kGoldPrizeFactor));
    // Half the 64-bit maximum leaves room for the rounding of the conversion to double; the full
    // maximum would round up to a value that no longer fits when cast back.
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
    currentPrize = static_cast<std::int64_t>(std::clamp(scaled, 0.0, kMax));
}

void MissionManager::updateLocalized() {
    if (currentActiveMissionToken) currentActiveMissionToken->updateLocalized();
}

// Redraws the whole page from the active token and currentPrize without changing progress. Each
// widget is looked up by name and skipped when absent, so a partial page still works. With no
// active mission the claim button is switched off and the method stops before it reads the token.
void MissionManager::refreshContentUI() {
    updateLocalized();
    eng::GameObject* page = uiContentGO;
    if (!page) return;
    const MissionToken* m = currentActiveMissionToken;
    eng::GameObject* claim = page->find("btn_ambilHadiah");
    eng::GameObject* marker = claim ? claim->find("icon_new") : nullptr;
    auto* claimButton = claim ? claim->getComponent<eng::Button>() : nullptr;
    if (!m) {
        setText(page->find("txt_name"), LEManager::text("labelMissionNone"));
        setText(page->find("txt_des"), "");
        if (claimButton) claimButton->interactable = false;
        if (marker) marker->setActive(false);
        return;
    }
    if (eng::GameObject* icon = page->find("icon"))
        if (auto* img = icon->getComponent<eng::Image>()) img->sprite = m->icon;
    setText(page->find("txt_name"), m->nama);
    const bool complete = m->point >= m->pointMax;
    // An unfinished mission shows what is left, not the target: 3 of 10 appends "7x" to the
    // description.
    setText(page->find("txt_des"), complete ? LEManager::text("labelMissionSuccess")
                                            : m->description + " " + std::to_string(m->pointMax - m->point) + "x");
    if (eng::GameObject* prize = page->find("txt_content_prize")) {
        setText(prize, GameScene::get().db.formatNumber(currentPrize));
        if (eng::GameObject* icon = prize->find("img_icon"))
            if (auto* pics = icon->getComponent<MultipleImage>())
                pics->setImageID(m->prizeIsStar ? kPrizeIconStar : kPrizeIconGold);
    }
    if (eng::GameObject* bar = page->find("bar_progress")) {
        // The division relies on MissionToken::load raising pointMax to at least 1. At 3 of 10 the
        // fill is 0.3.
        if (eng::GameObject* fill = bar->find("fill"))
            if (auto* img = fill->getComponent<eng::Image>())
                img->fillAmount = static_cast<float>(m->point) / static_cast<float>(m->pointMax);
        setText(bar->find("txt_progress"), std::to_string(m->point) + " / " + std::to_string(m->pointMax));
    }
    if (claimButton) claimButton->interactable = complete;
    if (marker) marker->setActive(complete);
}

void MissionManager::progressMissionID(int _id) {
    // The range check protects the fixed array from unknown ids. The tally rises even when another
    // mission is active; the mission's own count moves only when the ids match.
    if (_id >= 0 && _id < kMissions) ++progress[static_cast<std::size_t>(_id)];
    if (currentActiveMissionToken && _id == currentActiveMissionToken->ID) addPoint(1);
}

void MissionManager::addPoint(int _howMuch) {
    MissionToken* m = currentActiveMissionToken;
    if (!m) return;
    showTabMarker();
    // The sum is made in 64 bits and capped at pointMax, so a large step cannot overflow: 4 of 5
    // plus 3 stays at 5. Zero or negative steps add nothing.
    if (m->point < m->pointMax && _howMuch > 0)
        m->point = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{m->point} + _howMuch, m->pointMax));
    else m->point = std::min(m->point, m->pointMax);
    storeState();
    refreshContentUI();
}

void MissionManager::claimPrize() {
    GameScene& scene = GameScene::get();
    scene.sounds.MakeSound(scene.sounds.upgradeSound);
    MissionToken* m = currentActiveMissionToken;
    // The button is live only for a complete mission; a press that still gets here pays nothing.
    if (!m || m->point < m->pointMax) return;
    // The prize is normally the one computed when the mission was selected, so the amount paid is
    // the amount shown; it is computed again only when none is set.
    if (currentPrize <= 0) refreshCurrentPrize();
    // addStars is given a 32-bit amount, so the 64-bit prize is capped before the cast.
    if (m->prizeIsStar)
        scene.hub.addStars(
            static_cast<std::int32_t>(std::min<std::int64_t>(currentPrize, std::numeric_limits<std::int32_t>::max())));
    else scene.hub.addGold(currentPrize);
    // The name is copied and lastMissionID set before the new draw: the draw replaces the active
    // token, and it reads lastMissionID to avoid an immediate repeat.
    const std::string claimed = m->ownName;
    lastMissionID = currentMissionID;
    resetMissionContent();
    // The prize and the next mission reach the file together: a kill now neither loses nor repeats it.
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs(); prefs && !prefs->flush())
        spdlog::warn("The mission prize could not be written yet; it stays pending");
    scene.ui.hideUpgradeUI();
    spdlog::info("Mission claimed: {}", claimed);
    platform::logAnalyticsEvent("sukses_klaim_mission", "mission_name", claimed);
}

void MissionManager::showTabMarker() {
    // Missions can be selected while no scene is current; the marker is then skipped.
    if (!GameScene::current()) return;
    eng::GameObject* tab = GameScene::get().ui.tabMissionBtn;
    if (eng::GameObject* marker = tab ? tab->find("icon_new") : nullptr) marker->setActive(true);
}

// Writes id and count together, so a restored count belongs to the restored mission. Without an
// active mission the stored values stay as they are.
void MissionManager::storeState() const {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !currentActiveMissionToken) return;
    prefs->setInt(keys::kCurrentMission, currentActiveMissionToken->ID);
    prefs->setInt(keys::kCurrentMissionPoint, currentActiveMissionToken->point);
}

}  // namespace game
