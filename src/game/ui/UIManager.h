#pragma once
// The interface shell of the main scene: references to every HUD element and
// popup, the HUD refresh, the once-per-second game clock with its guard
// against a clock set back, the fever gauge and banner, and the per-frame
// input that is not a stroke (the back key, taps on clickable objects).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
class PrefStore;
class Image;
class Text;
}  // namespace eng

namespace game {

class UIManager : public eng::ComponentT<UIManager> {
public:
    static constexpr const char* kTypeName = "UIManager";

    // --- HUD
    eng::GameObject* btnCheat = nullptr;
    eng::Text* UIDebugger = nullptr;
    eng::Text* UINotif = nullptr;
    eng::GameObject* MainUI = nullptr;
    eng::GameObject* MainUICaptureButton = nullptr;
    eng::GameObject* blackScreen = nullptr;
    eng::GameObject* btnLeftPanel = nullptr;
    eng::GameObject* btnIconKendang = nullptr;
    eng::GameObject* btnDailyRewards = nullptr;
    eng::GameObject* btnOptions = nullptr;
    eng::GameObject* btnExternalMusic = nullptr;
    eng::GameObject* UIPopupFeverMode = nullptr;
    eng::Image* UIFeverTimer = nullptr;
    eng::Text* UITimerMain = nullptr;
    eng::Text* UITimerWaitKendang = nullptr;
    eng::GameObject* UIContentTukangKendang = nullptr;
    eng::GameObject* mainCamera = nullptr;
    eng::Text* textDuit = nullptr;
    eng::Text* textStars = nullptr;
    eng::GameObject* goldGetPrefab = nullptr;  // template of the floating gold label
    std::string spriteIconCoin, spriteIconStars;
    eng::GameObject* iconGold = nullptr;
    eng::GameObject* iconGoldBG = nullptr;
    eng::GameObject* panelButtonCapture = nullptr;

    // --- upgrade panel and tabs (filled in by the upgrade panel)
    eng::GameObject* UpgradeUI = nullptr;
    eng::GameObject* UpgradeUIParent = nullptr;
    eng::GameObject* tabCharBtn = nullptr;
    eng::GameObject* tabBusBtn = nullptr;
    eng::GameObject* tabRouteBtn = nullptr;
    eng::GameObject* tabIAPBtn = nullptr;
    eng::GameObject* tabMissionBtn = nullptr;
    std::string toggleTabActive, toggleTabNormal;
    eng::GameObject* panelUICharUpgrade = nullptr;
    eng::GameObject* panelUIStageUpgrade = nullptr;
    eng::GameObject* panelUIRouteUpgrade = nullptr;
    eng::GameObject* panelUIIAPUpgrade = nullptr;
    eng::GameObject* PrefabUpgContent = nullptr;
    std::vector<eng::GameObject*> tabButtons;
    eng::GameObject* lastBtnTab = nullptr;

    // --- popups (each may be absent: a missing one is skipped)
    eng::GameObject* PopupUI = nullptr;
    eng::GameObject* UIPopupLoadGame = nullptr;
    eng::GameObject* UIPopupArisan = nullptr;
    eng::GameObject* UIPopupHasilKendang = nullptr;
    eng::GameObject* UIPopupHasilKendangNoAds = nullptr;
    eng::GameObject* UIPopupDuitKurang = nullptr;
    eng::GameObject* UIPopupOption = nullptr;
    eng::GameObject* UIPopupQuit = nullptr;
    eng::GameObject* UIPopupYesNo = nullptr;
    eng::GameObject* UIPopupYes = nullptr;
    eng::GameObject* UIPopupYesBig = nullptr;
    eng::GameObject* UIPopupYesBtnLong = nullptr;
    eng::GameObject* UIPopupYesForce = nullptr;
    eng::GameObject* UIPopupInput = nullptr;
    eng::GameObject* UIPopupTutorialArisan = nullptr;
    eng::GameObject* UIPopupTutorialMiniGame1 = nullptr;
    eng::GameObject* UIPopupTutorialMiniGame2 = nullptr;
    eng::GameObject* UIPopupCredits = nullptr;
    eng::GameObject* UIPopupLoading = nullptr;
    eng::GameObject* UIPopupPermission = nullptr;
    eng::GameObject* UIPopupDailyReward = nullptr;
    eng::GameObject* UIPopupStats = nullptr;
    eng::GameObject* UIWheelOfFortune = nullptr;
    eng::GameObject* UIBalloonText = nullptr;
    eng::GameObject* UIPopupCharacterSelect = nullptr;
    eng::GameObject* UIPopupStageSelect = nullptr;
    eng::GameObject* UIContentCharacterRamadan = nullptr;
    eng::GameObject* UIPopupLanguage = nullptr;
    eng::GameObject* UIPopupMasKendangAktif = nullptr;
    eng::GameObject* panelUIPlaylistMusic = nullptr;

    // --- state
    std::vector<std::string> fbLink;
    std::string socialPageAddress = "https://www.facebook.com/lintarparuvel";
    std::int32_t countBeforeCheckInvalid = 3;
    double lastTickSaved = 0;
    eng::TweenId IDUpdatePerSec = 0;
    eng::GameObject* balloonTarget = nullptr;
    eng::TweenId idDelayedCall = 0;
    float musicMute = 0, soundMute = 0, vibrateMute = 0, vfxMute = 0;
    eng::GameObject* currentActivePopup = nullptr;
    std::int64_t bonusShareHarian = 0;
    bool clockStopped() const { return clockStopped_; }  // a failed clock check stopped the tick

    // --- HUD (ui/UIManager.cpp)
    void init();
    void updateUI();
    void updateUIGold();
    static std::string formatToHHMMSS(float _value);
    void updateUIFeverTimer();
    void togglePopupFeverUI();
    void updateSortingGoldGetUI();
    bool IsPointerOverUIObject() const;
    void updateUITimerKendang();

    // --- the game clock (ui/GameClock.cpp)
    void UpdatePerSecond();
    void pauseUpdatePerSecond();
    void resumeUpdatePerSecond();
    // The drummer's three timers, once a second (events/DrummerTick.cpp).
    void tickKendang();

    // --- the upgrade panel (progression/UpgradePanel.cpp)
    void showUpgradeUI();
    void hideUpgradeUI();
    void toggleUpgradeUI();
    void ShowUpgradeUI(eng::GameObject* obj);  // a tab page: make it the last child, then show it
    void showUpgradeUILastSibling();
    void refreshToggleTabSprites();
    void checkToggleCurrentTab(eng::GameObject* tabBtn);
    void reloadUpgradeUICharacter();
    void reloadUpgradeUIStage();

    // --- character and stage selection (progression/SelectionScreens.cpp)
    void showPopupCharSelect();
    void showPopupStageSelect();

    // --- the shared popups, the balloon and the small screens reached from here
    void hidePopupUIPlaylistMusic();
    void showPopupQuit();
    void hidePopupQuit();
    void quitGame();  // the quit popup's confirming button
    void showPopupTutorialKendang();
    void showPopupTutorialArisan();
    void showPopupHasilKendang(bool withAds);
    void showPopupMasKendangAktif();
    void showPopupGeneric(const std::string& _txt, const std::string& _btntxt);
    void showPopupDuitKurang(std::int64_t _howMuch, bool _isStars);
    void showBalloonText(eng::GameObject* target, const std::string& text);
    void updatePosBalloonText();
    void hideBalloonText();
    void showNotifGeneric(const std::string& _txt, float _delay);
    void hideNotifGeneric();
    void showPopupLoadGame();
    void showPopupInput();
    void showPopupLanguage();
    // The gift button: the wheel while its free spin waits, else the calendar (rewards/DailyGifts.cpp).
    void showUIPopupDailyReward();

    // --- screenshots and sharing (media/ScreenshotShare.cpp)
    // The capture button: asks for storage access first when it is missing.
    void requestPermissionBeforeCapture();
    // Offers today's sharing bonus, or opens the shutter panel.
    void prepareCapture();
    // The shutter: the panel goes, then the picture is taken.
    void clickCapture();
    // Takes the picture, shares it and pays today's bonus once.
    void TakeScreenShotAndShare();
    // The answers of the storage permission request.
    void PermissionWriteCallbacks_PermissionGranted(const std::string& permissionName);
    void PermissionWriteCallbacks_PermissionDenied(const std::string& permissionName);
    void PermissionWriteCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);

    // --- the music playlist and the file picker (media/PlaylistPanel.cpp)
    // The add-a-song control: asks for storage access first when it is missing.
    void requestPermissionBeforeFileBrowser();
    // Opens the file picker; the first time in a run after a hint.
    void openExternalMusicBrowser();
    // The playlist panel on the HUD's music button.
    void showPopupUIPlaylistMusic();
    void togglePopupUIPlaylistMusic();

    // --- news and addresses in the browser (online/ServerChecks.cpp)
    void checkInfoTerbaru();
    void CheckInfoFunction();
    void openURL(const std::string& _url);
    void openFBFanpage();

    // --- language (ui/LanguageSwitch.cpp)
    void changeLanguage(const std::string& _id);

    // --- what the player is told about the store (ui/StoreNotices.cpp)
    // After each clock save: a notice while progress cannot be saved, taken down once a save works.
    void noteSaveResult(const eng::PrefStore& prefs);
    // At start-up: a damaged store restored from a backup, or started afresh.
    void tellStoreRestored();

    // --- saved data and options (ui/SavedData.cpp)
    void resetAllData();
    void refreshSoundsOption();
    // Flip one option switch (0 on, 1 off) and apply it.
    void toggleMusic();
    void toggleSound();
    void toggleVibrate();
    void toggleVfx();
    void refreshToggleOption();
    // --- the options, statistics and credits popups (ui/OptionsPopup.cpp, ui/PopupStats.cpp,
    // ui/CreditsPopup.cpp)
    // Opens the options with their switches drawn and the account's name.
    void showPopupOption();
    // Opens the statistics.
    void showPopupStats();
    // Opens the credits with the build's version and reports it to analytics.
    void showPopupCredits();
    // Flip the analytics switch, store it and redraw its button (ui/AnalyticsSwitch.cpp).
    void toggleAnalytics();
    // Redraws the analytics switch's button from the stored choice.
    void refreshAnalyticsOption();

    // --- the options popup's online entries (cloud/CloudButtons.cpp, online/BoardButtons.cpp)
    // Stamps the save document and copies it to the player's cloud save.
    void saveDataToCloudManual();
    // Asks for confirmation, then replaces the local progress with the cloud save.
    void loadDataFromCloudManual();
    // Posts the gold to the leaderboard and shows the leaderboard screen.
    void postScoreToLeaderboard();
    // Shows the achievements screen.
    void showAchievementsBoard();
    bool postingScore = false;  // a score report waits for its answer: another press does nothing

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void handleBackKey();
    void dispatchClick(eng::Vec2 screenPoint);
    bool clockSetBack();
    // A failed clock check: the game stops behind the forced popup, its state stored.
    void stopForSetBackClock();
    void saveClockWhileStopped();
    bool clockStopped_ = false;
    bool saveNoticeUp_ = false;   // saving fails and the player has been told
    std::string saveNoticeText_;  // the notice shown for it
    // balloonTarget may be destroyed while the balloon shows; this tells.
    std::weak_ptr<eng::GameObject> balloonWatch_;
};

}  // namespace game
