#pragma once
// The coupon box: a text field and an OK button bound to Check(). The typed
// code goes to the game's server, which decides: a prize (paid once per
// account), already redeemed, or no such code. The fixed developer codes act
// on the device only for an account the server gives the developers' role;
// for every other account they are ordinary coupon attempts.
//
// Scene data: {"type": "KuponChecker", "inputText": "path of the InputField's object"}
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
}

namespace game {

class KuponChecker : public eng::ComponentT<KuponChecker> {
public:
    static constexpr const char* kTypeName = "KuponChecker";

    // How long the waiting popup stays at most (seconds).
    static constexpr float kLoadingSeconds = 8.0f;
    // The longest code the server keeps (bytes): a longer one is no coupon.
    static constexpr std::size_t kMaxCodeBytes = 64;
    // The role that lets the developer codes act.
    static constexpr const char* kDeveloperRole = "developer";

    eng::GameObject* inputText = nullptr;
    std::string codeFromServer;  // the code the server last paid
    std::int64_t prize = 0;      // the prize it paid
    std::string kodeDariInput;   // the code as typed, exact

    // The OK button of the box.
    void Check();
    // The coupon attempt through the server.
    void CheckInfoFunction();
    // The four outcomes; each closes the waiting popup and the box.
    void fungsiGiveReward();
    void fungsiKoneksiGagal();
    void fungsiKuponTidakCocok();
    void fungsiSudahPernahRedeem();

    // One of the fixed developer codes (a "rewinddaycnt" with anything after it included).
    static bool isDeveloperCode(const std::string& code);
    // Performs a developer code; false when it did nothing (a "rewinddaycnt" without a number).
    bool performDeveloperCode(const std::string& code);

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
    void onDestroy() override;

private:
    void showLoading();
    void closeWaiting();
    void closeAll();
    std::string typedText() const;
    void clearInput();
    int attempt_ = 0;  // the attempt whose answer counts; an earlier one's answer is dropped
    eng::TweenId loadingCall_ = 0;
};

}  // namespace game
