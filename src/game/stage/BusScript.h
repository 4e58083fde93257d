#pragma once
// One stage (the bus, the warung, the park, the concert hall): where the performer, driver,
// cats, drummer and arisan box stand, the decoration that follows the levels
// of the stage's items, the white flash on a part just upgraded, and the
// fever look with its 0.3 s texture cycles.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
class MeshRenderer;
struct Material;
}  // namespace eng

namespace game {

enum class StageDecor;  // the kinds of decoration rows (BusScript.cpp)

class BusScript : public eng::ComponentT<BusScript> {
public:
    static constexpr const char* kTypeName = "BusScript";
    using Family5 = std::array<std::string, 5>;  // image names of levels 1..5
    using Family3 = std::array<std::string, 3>;  // levels 1..3, or the steps of a fever cycle

    bool isPrize = false, isStarsPrize = false, showPromoPrice = false;
    std::int64_t price = 0;
    bool isUnlocked = false;
    std::int32_t myID = 0;

    eng::GameObject* posChar = nullptr;
    eng::GameObject* posSupir = nullptr;
    eng::GameObject* posKucing = nullptr;
    eng::GameObject* posKucingEvent = nullptr;
    eng::GameObject* posTukangKendang = nullptr;
    eng::GameObject* posBoxArisan = nullptr;
    // Camera position while the upgrade panel is open.
    eng::Vec3 posZoomPlayer{0, 2.6f, -12.0f};

    // Decorated parts; a stage lacks some of them.
    eng::GameObject *GOTV = nullptr, *frontWindow = nullptr, *GOKursi = nullptr, *GOKorden = nullptr,
                    *GOKorden2 = nullptr, *GOLantaiA = nullptr, *GOLantaiB = nullptr, *GOIntAWall = nullptr,
                    *GOIntBRoof = nullptr, *GOIntCWindow = nullptr, *GOIntDDoorStair = nullptr, *GOPendingin = nullptr,
                    *GOLampu = nullptr, *GODekor = nullptr, *GODekorB = nullptr, *GODekorC = nullptr,
                    *GODekorD = nullptr, *GOMeja = nullptr, *GOTanah = nullptr;

    // Level textures ("TKursiLv1".."TKursiLv5" in the scene).
    Family5 TKursiLv, TKordenLv, TDekorLv, TDekorBLv, TDekorCLv, TDekorDLv, TLantaiALv, TLantaiBLv, TIntAWallLv,
        TIntBRoofLv, TIntCWindowLv, TIntDDoorStairLv;
    Family3 TTanahLv;
    // Fever textures; the numbered families are three-step cycles.
    std::string TKursiFever, TKordenFever, TLantaiBFever, TIntAWallFever, TIntBRoofFever, TIntCWindowFever,
        TIntDDoorStairFever;
    Family3 TLantaiAFever, TPanggungFever, TDekorFever, TDekorDFever, TBushFever, TTanahFever;

    // Party extras: objects shown only in fever; renderers whose colour steps
    // through feverColors every feverCycleSeconds while the fever lasts.
    std::vector<eng::GameObject*> feverObjects;
    std::vector<eng::MeshRenderer*> feverRenderers;
    std::vector<std::string> feverColors;  // "#rrggbb"
    float feverCycleSeconds = 0.3f;

    // The flash: parts under the white overlay, pulses still due, cycle step.
    std::vector<eng::GameObject*> objectToFade;
    std::int32_t loopTime = 0;
    std::int32_t tempTextureID = 0;

    static constexpr float kCycleSeconds = 0.3f;
    static constexpr float kFlashSeconds = 3.1f;

    void updateTextureLevel();
    void updateTextureFeverMode();
    void changeTextureFeverLantai();
    void changeTextureFeverTaman();
    void fadeWhiteTexture(eng::GameObject* what);
    void FadeOut(float timer);
    // Main texture of the first renderer shown inside `what` (and of the
    // pieces sharing its texture); an empty name changes nothing.
    static void changeTexture(eng::GameObject* what, const std::string& texture);
    void checkTVAvailable();

    bool inFeverLook() const { return feverLook_; }
    // The white overlay every stage lays over a flashing part.
    static const std::shared_ptr<eng::Material>& whiteMaterial();

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    enum class Cycle { None, Floor, Garden };
    bool feverOn() const;
    // The stage's rows at the levels of its items; a part just upgraded flashes.
    void applyLevelRows();
    // One row (an effect of the stage tables) on its parts at an item's level.
    void decorate(StageDecor effect, const std::array<eng::GameObject*, 4>& parts, int level);
    void restoreBaseTextures();
    static void setWholeTexture(eng::GameObject* what, const std::string& texture);
    void stepFadeOut(float dt);
    void applyFeverColor();

    bool feverLook_ = false;
    float colorTime_ = 0;
    int colorIndex_ = 0;
    std::vector<eng::Color> palette_;       // feverColors, parsed
    std::vector<eng::Color> normalColors_;  // of feverRenderers before the fever
    Cycle cycle_ = Cycle::None;
    float cycleTime_ = 0;
    float fadeAlpha_ = 0, fadeTimer_ = 0;                                 // the running FadeOut (timer 0: none)
    int fadeRunners_ = 0;                                                 // flashes started together share the pulses
    float restoreIn_ = -1;                                                // seconds until the overlays come off
    std::vector<std::pair<eng::GameObject*, std::string>> baseTextures_;  // each part's built look
};

}  // namespace game
