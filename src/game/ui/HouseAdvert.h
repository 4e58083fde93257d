#pragma once
// The screen of the house adverts: a full-screen card over the game that
// advertises one of the game's own features, a countdown in game time and a
// close button. Watching to the end earns the reward; closing before (the
// button, or the back key that switches the card off) earns nothing.
//
// Scene data: {"type": "HouseAdvertCard", "popup": "PopupUI/UIHouseAdvert",
//              "cards": ["PopupUI/UIHouseAdvert/Panel/Card0", ...],
//              "txtCountdown": "PopupUI/UIHouseAdvert/txt_countdown", "watchSeconds": 5}
// It sits on an object that stays active, so that it is the screen before any advert shows.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "platform/HouseAdverts.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class HouseAdvertCard : public eng::ComponentT<HouseAdvertCard>, public platform::HouseAdvertScreen {
public:
    static constexpr const char* kTypeName = "HouseAdvertCard";

    eng::GameObject* popup = nullptr;
    std::vector<eng::GameObject*> cards;  // shown in turn, one per advert
    eng::Text* txtCountdown = nullptr;
    float watchSeconds = 5;  // game seconds to watch before the reward is earned

    HouseAdvertCard() = default;
    HouseAdvertCard(const HouseAdvertCard& o);  // the settings; no advert showing

    // Which card the last advert showed (-1 before the first).
    int currentCard() const { return current_; }
    // The close button.
    void close() { closeByPlayer(); }

    void open(std::shared_ptr<platform::HouseAdvertSession> session) override;
    bool isOpen() const override { return session_ != nullptr; }
    float secondsLeft() const override { return left_; }
    void closeByPlayer() override;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
    unsigned callbackMask() const override { return kUpdate; }

private:
    void showCountdown();
    // Ends the showing: the session hears it was closed.
    void finish(bool hidePopup);
    std::shared_ptr<platform::HouseAdvertSession> session_;
    float left_ = 0;
    int current_ = -1;
    int shownSecond_ = -1;  // the whole second last written, so the text changes once a second
};

}  // namespace game
