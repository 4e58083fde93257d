// One entry of the upgrade panel: drawing the item and buying one step of it.
#include "game/progression/UIContentUpgrade.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/progression/MultipleImage.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/progression/VenueTexts.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace game {

namespace {

// Must stay above the highest slot index below, which is 7.
constexpr std::size_t kAchievementSlots = 9;
constexpr std::size_t kSlotFactoryRoute = 3, kSlotTownSquareRoute = 4, kSlotVocalLessons = 6, kSlotSalon = 7;
// Missions counted by a purchase, per kind of item.
constexpr int kMissionCharUpgrade = 4, kMissionStageUpgrade = 5, kMissionRouteUpgrade = 6;
// Seconds between closing the panel and showing the announcement popup.
constexpr float kAnnounceDelay = 3.0f;
constexpr float kNoticeSeconds = 5.0f;

// Takes only a text on the named object itself; its children are not searched. Null when the
// object or its text is missing.
eng::Text* textIn(eng::GameObject* base, const char* path) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    return o ? o->getComponent<eng::Text>() : nullptr;
}

void setText(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Six significant digits: a sum of single-precision steps reads "1.3", not "1.3000001".
std::string fmt(float v) { return eng::num::formatDouble(static_cast<double>(v), 6); }

}  // namespace

// Marks the slot, then reports full progress to the game service. The mark is also the guard: a
// second call for the same slot returns before reporting, so callers need not check first.
void unlockAchievementSlot(std::size_t slot, const char* achievementId) {
    auto& slots = GameScene::get().db.arrayAchievementsUnlocked;
    // A shorter list is filled up with zeros, keeping the marks it has, so that indexing by slot
    // stays in range.
    if (slots.size() < kAchievementSlots) slots.resize(kAchievementSlots, 0);
    if (slots[slot] != 0) return;
    slots[slot] = 1;
    // The callback keeps its own copy, since the answer may arrive after this function has
    // returned.
    std::string id = achievementId;
    platform::gameService().reportProgress(id, 100.0, [id](bool ok) {
        if (ok) spdlog::debug("achievement sukses ({})", id);
        else spdlog::info("Achievement {} was not accepted", id);
    });
}

void UIContentUpgrade::load(const nlohmann::json& d, eng::SceneLoader& loader) { loader.ref(d, "sourceGO", sourceGO); }

void UIContentUpgrade::visitRefs(eng::RefVisitor& v) {
    v(sourceGO);
    v(sourceGOScript);
    v(txt_name);
    v(txt_des);
    v(txt_level);
    v(txt_price);
    v(txt_labelBtn);
    v(icon);
    v(icon_new);
    v(icon_baru);
    v(btn_upgrade);
}

void UIContentUpgrade::findWidgets() {
    eng::GameObject* o = gameObject();
    txt_name = textIn(o, "txt_name");
    txt_des = textIn(o, "txt_des");
    txt_level = textIn(o, "txt_lvl");
    txt_price = textIn(o, "btn_upgrade/txt_price");
    txt_labelBtn = textIn(o, "btn_upgrade/Text");
    eng::GameObject* ic = o->find("icon");
    icon = ic ? ic->getComponent<eng::Image>() : nullptr;
    icon_new = o->find("icon_new");
    icon_baru = o->find("icon_baru");
    eng::GameObject* b = o->find("btn_upgrade");
    btn_upgrade = b ? b->getComponent<eng::Button>() : nullptr;
}

void UIContentUpgrade::awake() { findWidgets(); }

// The order matters: bind finds the item that the other two read. The achievement check here
// covers an item that is already at its top level when the entry starts.
void UIContentUpgrade::start() {
    bind();
    updateMyUI();
    cekMyAchievements();
}

// Connects the entry to its item once. start, updateMyUI and fungsiUpgrade can each be the first
// to need it, so all of them call it.
void UIContentUpgrade::bind() {
    // A panel refresh may arrive before awake has looked up the widgets.
    if (!btn_upgrade) findWidgets();
    if (bound_) return;
    // Set before the lookup, so an entry without an item warns once and is not tried again. The
    // other methods then return on the null sourceGOScript.
    bound_ = true;
    sourceGOScript = sourceGO ? sourceGO->getComponent<UpgradeGOManager>() : nullptr;
    if (!sourceGOScript) {
        spdlog::warn("Upgrade entry {} has no item to show", gameObject()->name());
        return;
    }
    upgradeTab = sourceGOScript->upgradeTab;
    if (icon && !sourceGOScript->myIcon.empty()) icon->sprite = sourceGOScript->myIcon;
    // The icon's disc tells the kind at a glance: performer pink, stage amber, route teal.
    if (eng::GameObject* disc = gameObject()->find("IconBG")) {
        static const eng::Color kDisc[] = {eng::Color{1.0f, 0.56f, 0.72f, 1}, eng::Color{1.0f, 0.72f, 0.01f, 1},
                                           eng::Color{0.16f, 0.62f, 0.56f, 1}};
        // Tabs count from 1 and the colours from 0, so tab 3 takes kDisc[2]. A tab outside 1 to 3
        // keeps the scene's colour.
        if (auto* img = disc->getComponent<eng::Image>(); img && upgradeTab >= 1 && upgradeTab <= 3)
            img->color = kDisc[upgradeTab - 1];
    }
    // The bound_ guard keeps this to a single listener; with two, one press would buy twice.
    if (btn_upgrade) btn_upgrade->addListener([this] { fungsiUpgrade(); });
}

// Picture 0 is the coin and 1 the star, as updateMyUI uses them.
void UIContentUpgrade::setBuyIcon(int id) {
    if (!btn_upgrade) return;
    eng::GameObject* ic = btn_upgrade->gameObject()->find("icon");
    if (auto* mi = ic ? ic->getComponent<MultipleImage>() : nullptr) mi->setImageID(id);
}

// Redraws the whole entry from its item. The description and price are built up in local strings,
// later steps replace what earlier ones chose, and both are written to the widgets at the end. The
// order of the steps therefore decides which text wins.
void UIContentUpgrade::updateMyUI() {
    if (!bound_) bind();  // a panel refresh may come before the entry's first frame
    UpgradeGOManager* it = sourceGOScript;
    if (!it) return;
    const DatabaseScript* db = &GameScene::get().db;

    // 1-3: name, description, price with the coin.
    std::string name = it->nama;
    // An item with a single level, or one not bought yet, shows its bare name.
    if (it->levelMax > 1 && it->level > 0) name += " Lv." + std::to_string(it->level);
    setText(txt_name, name);
    std::string des = it->deskripsiDefault;
    std::string priceText = db ? db->formatNumber(it->priceForUnlocking + it->price)
                               : eng::num::formatInt(it->priceForUnlocking + it->price);
    // Undoes the star picture that an earlier draw may have left for a star-paid level-up.
    setBuyIcon(0);
    eng::GameObject* btnIcon = btn_upgrade ? btn_upgrade->gameObject()->find("icon") : nullptr;
    if (btnIcon) btnIcon->setActive(true);

    // 4: locked, in progress, or finished.
    bool isFinished = false;
    // Level 0 means the item is not bought yet, so there is no sublevel count to show.
    if (it->level <= 0) {
        setText(txt_labelBtn, LEManager::text("btnUpgradeBuy"));
        setText(txt_level, "");
        // The prices are cleared on the item itself, not just in the text, so fungsiUpgrade also
        // asks for 0.
        if (it->gratisan) {
            it->priceForUnlocking = 0;
            it->price = 0;
        }
    } else {
        // From level 5 on, a level has one sublevel. A level-up sets sublevel to 1, so the entry
        // reads (1/1) and the next purchase is a level-up again.
        if (it->level >= 5) it->sublevelMax = 1;
        setText(txt_labelBtn, LEManager::text("btnUpgrade"));
        setText(txt_level, "(" + std::to_string(it->sublevel) + "/" + std::to_string(it->sublevelMax) + ")");
        // The top level alone is not enough; its sublevels must be full too.
        isFinished = it->level >= it->levelMax && it->sublevel >= it->sublevelMax;
        if (isFinished) {
            setText(txt_labelBtn, LEManager::text("btnUpgradeMax"));
            priceText.clear();
            setText(txt_level, "");
            if (btnIcon) btnIcon->setActive(false);
            if (btn_upgrade) {
                // bind adds the listener only once, so it does not come back after this.
                btn_upgrade->removeAllListeners();
                btn_upgrade->interactable = false;
            }
        }
    }

    // 5: what the next step brings.
    if (it->upgradeTab == 3) {
        // While sublevels remain, the next purchase raises the fare. Once they are full it is a
        // level-up, and the text names what that level brings.
        if (it->sublevel < it->sublevelMax) {
            des = LEManager::text("textTambahTarifPenontonB") + " " + it->nama + " + " + fmt(it->value);
        } else if (!isFinished) {
            // The list counts from 0, so the current level is the index of the next level's text.
            // At level 1 this shows entry 1, the same one fungsiUpgrade announces on reaching
            // level 2. A level past the end of the list gives an empty text.
            const auto lv = static_cast<std::size_t>(std::max(0, it->level));
            des = LEManager::text("popupNewItemPenontonBaru") + ": " +
                  (lv < it->fiturUnlock.size() ? it->fiturUnlock[lv] : std::string());
        }
    } else if (it->upgradeTab == 2) {
        des += "\n" + venueText("textTambahTarifPenontonA", db ? db->stageID : 0) + " + " + fmt(it->value);
    } else if (it->upgradeTab == 1) {
        const float cbm = db ? db->characterBonusMultiplier : 1.0f;
        // Shows the multiplier before and after the purchase: 1.2 with a step of 0.1 reads "1.2 ->
        // 1.3".
        des += "\n" + LEManager::text("textTambahPopularitas") + " " + fmt(cbm) + " -> " + fmt(cbm + it->value);
    }

    // 6-9: the button, free items, the affordable and level-up marks.
    if (btn_upgrade) btn_upgrade->gameObject()->setActive(true);
    const std::int64_t cost = it->price + it->priceForUnlocking;
    if (cost <= 0) priceText = LEManager::text("labelFree");
    if (icon_new) icon_new->setActive(db && db->gold >= cost);
    // Full sublevels mean the next purchase is a level-up, which icon_baru marks.
    if (it->sublevel < it->sublevelMax) {
        if (icon_baru) icon_baru->setActive(false);
    } else {
        if (icon_baru) icon_baru->setActive(true);
        if (it->unlockLevelWithStars) {
            // Stars pay for priceForUnlocking alone, without price, matching what fungsiUpgrade
            // asks of checkStarsCukup.
            priceText = db ? db->formatNumber(it->priceForUnlocking) : eng::num::formatInt(it->priceForUnlocking);
            setBuyIcon(1);
        }
    }

    // 10: a route stop opens only after the one before it.
    if (it->upgradeTab == 3 && it->reqToUnlockFromPreviousUpdate > 0 && db) {
        // The item's id doubles as its index in the route list. Stop 3 with a requirement of 2
        // looks at entry 2: at level 1 the button stays hidden, at level 2 it shows. Stop 0 has
        // none before it and is not held back.
        const int prev = it->myID - 1;
        if (prev >= 0 && prev < static_cast<int>(db->arrayGOUpgRoute.size()) && db->arrayGOUpgRoute[prev] &&
            db->arrayGOUpgRoute[prev]->level < it->reqToUnlockFromPreviousUpdate) {
            des = LEManager::text("textRequiredLevelAudience") + std::to_string(it->reqToUnlockFromPreviousUpdate);
            if (btn_upgrade) btn_upgrade->gameObject()->setActive(false);
            if (icon_new) icon_new->setActive(false);
        }
    }

    // 11: nothing left to buy.
    if (it->level >= it->levelMax && it->sublevel >= it->sublevelMax) {
        // Comes after every other step so that it replaces whatever description they chose.
        des = LEManager::text("textMaxUpgrade");
        if (icon_new) icon_new->setActive(false);
        if (icon_baru) icon_baru->setActive(false);
    }
    setText(txt_des, des);
    setText(txt_price, priceText);
}

// Closes the panel and shows the text in a popup after the delay. The text is captured by value
// because the caller's string is gone by then.
void UIContentUpgrade::announce(const std::string& popupText) {
    UIManager* ui = &GameScene::get().ui;
    ui->hideUpgradeUI();
    ui->refreshToggleTabSprites();
    // Owned by the shell, not the entry: the list may be rebuilt before it shows.
    eng::Runtime::get().tweens().delayedCall(ui->gameObject(), kAnnounceDelay, [ui, popupText] {
        ui->showPopupGeneric(popupText, "Manteb!");  // the popup's own translated OK label
    });
}

// Buys one step: a sublevel while any remain, otherwise a new level. Payment comes first, then the
// item changes, then what depends on its new state is brought up to date, and saving comes last.
void UIContentUpgrade::fungsiUpgrade() {
    // Cleared at the start, so every early return leaves it false and only a paid purchase sets
    // it.
    lastPaid_ = false;
    if (!bound_) bind();
    UpgradeGOManager* it = sourceGOScript;
    if (!it) return;
    GameScene& scene = GameScene::get();
    MainScript* hub = &scene.hub;
    DatabaseScript* db = &scene.db;
    UIManager* ui = &scene.ui;

    // 1: pay, in stars for a star-paid level-up.
    const bool levelUp = it->sublevel >= it->sublevelMax;
    // levelUp is fixed before the item changes, so the currency asked for and the branch taken
    // below agree.
    const bool paid = (it->unlockLevelWithStars && levelUp)
                          ? db->checkStarsCukup(static_cast<std::int32_t>(it->priceForUnlocking))
                          : db->checkDuitCukup(it->price + it->priceForUnlocking);
    // Nothing on the item has been touched yet, so a failed payment leaves it as it was.
    if (!paid) return;
    lastPaid_ = true;

    // 2: notice and sound.
    ui->showNotifGeneric(LEManager::text("notifUpgradeSukses"), kNoticeSeconds);
    scene.sounds.MakeSound(scene.sounds.upgradeSound);

    // May be null when there is no performer on stage; the purchase then goes through without the
    // visuals.
    CharacterScript* performer = hub->mainChar ? hub->mainChar->getComponent<CharacterScript>() : nullptr;
    if (!levelUp) {
        // 3: one more sublevel.
        ++it->sublevel;
        if (it->upgradeTab == 1 && performer) performer->refreshUpgradeVisuals();
    } else {
        // 4: a new level, with its effect and announcement.
        it->justUpgraded = true;
        // A new level starts with its first sublevel filled: an item at level 2 with 3/3 goes to
        // level 3 with 1/3.
        it->sublevel = 1;
        ++it->level;
        // Must follow the new level, since it compares level with levelMax.
        cekMyAchievements();
        if (it->upgradeTab == 1) {
            if (performer) {
                performer->refreshUpgradeVisuals();
                performer->showUpgradeEffect();
            }
            announce(it->nama + " " + LEManager::text("popupNewItemChar"));
        } else if (it->upgradeTab == 2) {
            if (BusScript* bus = hub->mainBus ? hub->mainBus->getComponent<BusScript>() : nullptr)
                bus->updateTextureLevel();
            announce(it->nama + " " + venueText("popupNewItemStage", db->stageID));
        } else if (it->upgradeTab == 3) {
            // Level 1 is the stop's opening, which brings a new passenger type; later levels add a
            // feature to it.
            if (it->level == 1) {
                it->gratisan = false;
                db->updatePenumpangMax();
                // Uses the maximum that updatePenumpangMax has just worked out, so the two calls
                // cannot be swapped.
                hub->addPenonton(db->penumpangMax - 2);  // the new passenger type takes a seat now
                announce(LEManager::text("popupNewItemPenonton") + " " + it->nama);
                // By the item's key: the display name differs between languages.
                if (it->NamaLocalizedID == "upgRutePabrik") {
                    unlockAchievementSlot(kSlotFactoryRoute, platform::achievements::kFactoryRoute);
                } else if (it->NamaLocalizedID == "upgRuteAlunAlun") {
                    unlockAchievementSlot(kSlotTownSquareRoute, platform::achievements::kTownSquareRoute);
                    // This route also grants the factory one; if that slot is already marked the
                    // call does nothing.
                    unlockAchievementSlot(kSlotFactoryRoute, platform::achievements::kFactoryRoute);
                }
            } else {
                // level has already been raised, so level - 1 is the entry updateMyUI promised
                // before the purchase.
                const auto i = static_cast<std::size_t>(it->level - 1);
                announce(LEManager::text("popupNewItemPenontonBaru") + "\n" +
                         (i < it->fiturUnlock.size() ? it->fiturUnlock[i] : std::string()));
            }
            // Only passengers whose type matches this stop show the effect; empty places in the
            // list are skipped.
            for (eng::GameObject* m : hub->arrayPenonton) {
                auto* p = m ? m->getComponent<PenontonScript>() : nullptr;
                if (p && p->myID == it->myID) p->showUpgradeEffect();
            }
        }
    }

    // 5-7: the next price, missions, the HUD and the store.
    it->updateUpgradePrice();
    MissionManager& missions = scene.missions;
    if (it->upgradeTab == 1) {
        // Needed after either kind of step, as a sublevel alone also changes what the performer's
        // upgrades are worth.
        db->updateCharacterStats();
        missions.progressMissionID(kMissionCharUpgrade);
    } else if (it->upgradeTab == 2) {
        missions.progressMissionID(kMissionStageUpgrade);
    } else if (it->upgradeTab == 3) {
        missions.progressMissionID(kMissionRouteUpgrade);
    }
    db->getGoldTotalTarif();
    ui->updateUI();
    // Saved last, so the stored item has its new level, sublevel and price together.
    it->saveToDatabase();
}

// Grants the achievement of a performer item that has reached its top level. Full sublevels are
// not required, and items of the other tabs are ignored. Repeated calls are stopped by the slot's
// mark.
void UIContentUpgrade::cekMyAchievements() {
    UpgradeGOManager* it = sourceGOScript;
    if (!it || it->upgradeTab != 1 || it->level < it->levelMax) return;
    // By the item's key: the display name differs between languages.
    if (it->NamaLocalizedID == "upgCharLesVocal")
        unlockAchievementSlot(kSlotVocalLessons, platform::achievements::kVocalLessons);
    if (it->NamaLocalizedID == "upgCharNyalon") unlockAchievementSlot(kSlotSalon, platform::achievements::kSalon);
}

}  // namespace game
