#pragma once
// A like token a finishing passenger dropped: tapped, it pays a few average
// fares into the gold count and shows them with a floating gold label.
#include <cstdint>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class ClickAndGetMoney : public eng::ComponentT<ClickAndGetMoney> {
public:
    static constexpr const char* kTypeName = "ClickAndGetMoney";

    std::int64_t moneyGet = 0;
    eng::GameObject* tapEffect = nullptr;  // template, optional
    eng::GameObject* textUI = nullptr;

    void clicked();
    void getMoney();
    void showGoldGetUI();
    void updateGoldGetUI();
    void removeGoldGetUI();

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool paid_ = false;  // a second tap in the same frame must not pay again
};

}  // namespace game
