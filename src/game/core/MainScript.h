#pragma once
// The one controller of the main scene: holds the scene's objects, the shared
// lists (stages, performers, seats, audience, like tokens, comments) and the
// fever, drummer and arisan timers; runs start-up, the fever countdown and the
// save on quit. Members that belong to another subsystem are defined in that
// subsystem's folder (audience seating in stage/, the performance in core/...).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
class Material;
}  // namespace eng

namespace game {

class TutorialScript;
class KecoaManager;

class MainScript : public eng::ComponentT<MainScript> {
public:
    static constexpr const char* kTypeName = "MainScript";
    ~MainScript() override;

    // --- scene references
    std::vector<eng::GameObject*> mainStageArray;
    eng::GameObject* mainBus = nullptr;
    eng::GameObject* containerPosPenonton = nullptr;
    std::vector<eng::GameObject*> mainCharArray;
    eng::GameObject* mainChar = nullptr;
    eng::GameObject* tukangKendang = nullptr;
    eng::GameObject* pakSupir = nullptr;
    eng::GameObject* boxArisan = nullptr;
    eng::GameObject* kucingKeberuntungan = nullptr;
    eng::GameObject* kucingKeberuntunganEvent = nullptr;
    eng::GameObject* GOVfx = nullptr;
    TutorialScript* tutorialScript = nullptr;
    KecoaManager* kecoaManager = nullptr;

    // --- fever (counted in frames) and event timers (seconds)
    float feverTimerDivider = 1;
    float feverTimer = 0;
    float feverTimerMax = 180;  // scene value
    bool feverMode = false;
    float feverModeMultiplier = 3;  // scene value
    float timerArisan = 90;
    float timerWaitMasKendangAd = 0;
    float timerWaitTukangKendang = 7200;
    float timerActiveTukangKendang = 0;
    float tukangKendangMultiplier = 2;  // scene value
    std::int64_t hasilKendangan = 0;
    eng::Vec3 posDefaultTukangKendang{-2.7f, 0.5f, -6.6f};  // where the drummer is parked
    eng::Vec3 rotDefaultTukangKendang{15, 350, 328.8f};

    std::vector<eng::GameObject*> arraySeat;
    std::vector<eng::GameObject*> arrayPenonton;
    std::vector<eng::GameObject*> arrayLikeForMoney;
    eng::GameObject* debuggerGO = nullptr;
    eng::GameObject* effectCharUpgrade = nullptr;   // template
    eng::GameObject* effectAudUpgrade = nullptr;    // template
    eng::GameObject* likeForMoneyPrefab = nullptr;  // template of the like token
    std::string arrayKomentarID;                    // text asset names; their texts are read when needed
    std::string arrayKomentarEN;
    std::vector<std::string> arrayKomentarPenonton;
    bool isNewStage = false;
    bool isNewChar = false;
    std::int32_t notifGift = 0;
    bool versionChecked = false;
    bool penontonAnimations = true;
    std::int32_t jumlahPanggilMasKendang = 0;
    bool masKendangFromAds = false;
    std::int64_t goldWhileClosed = 0;
    float lastPerformance = 0;  // what the last performance gave each member (shown to scripts)

    // --- this controller (MainScript.cpp)
    void giveBounceEffect(eng::GameObject* _what, float scaleTo);
    void hideWithBounceEffect(eng::GameObject* _what);
    void showTextDebugger(const std::string& _what);
    void init();
    void functionAfterLoaded();
    // Moves the calendar on after a claimed day and lights the gift badge (rewards/DailyGifts.cpp).
    void startDailyGifts(bool newDayAfterClaim);
    void setDailySharingBonus();
    void setDailyVideoAdsBonus();
    void SettingThings();

    // --- economy (core/Economy.cpp)
    void addGold(std::int64_t _value);
    void addStars(std::int32_t _value);

    // --- performance and fever (core/Performance.cpp)
    void fungsiShaking(float _multiplier);
    void feverCountdown();

    // --- saved state at start, offline earnings (core/OfflineEarnings.cpp)
    void loadData();

    // --- audience seating and comments (stage/AudienceSeating.cpp)
    void addPenonton(int _ID);
    void fillAudience();  // the filling rule after the audience was removed
    void updateArrayKomentarPenonton();
    void stopAllPenontonAnimations();
    void playAllPenontonAnimations();
    void toggleAllPenontonAnimation();

    // --- performer and stage (stage/Performer.cpp, stage/StageSwitch.cpp)
    void refreshCurrentCharacter();
    void fungsiGantiKarakter(int _id);
    void refreshCurrentStage();
    void refreshKucingKeberuntunganPos();

    // --- drummer and arisan (events/EventTimers.cpp)
    void startTukangKendang();
    void setupTukangKendang(float duration, bool fromAds);
    void waitNextTukangKendang();
    void resetTimerArisan();

    // --- online: the server checks (online/ServerChecks.cpp)
    void checkVersionTerbaru();
    void CheckInfoFunction();
    void CheckServerDateHour();
    void CheckServerDate();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onApplicationQuit() override;
    // Schedules the reminder of the gold waiting, twenty hours ahead (replacing the last one).
    void setPushNotification();
    // Withdraws the pending reminder: the player is back.
    void cancelPushNotification();
    // The gold the reminder announces for an income of goldPerMinute.
    static std::int64_t pushNotificationAmount(std::int32_t goldPerMinute);
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
