// A button tints the graphic on its own object every frame; the graphic it
// found is kept only while the object's components stay the same.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace {

using eng::Color;

TEST(ButtonLook, TintFollowsTheGraphicThatIsOnTheObjectNow) {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::GameObject* o = rt.scene().createObject("btn");
    auto* first = o->addComponent<eng::Image>();
    auto* button = o->addComponent<eng::Button>();
    button->interactable = false;
    rt.frame(0.01f);
    EXPECT_EQ(first->tint, button->disabledColor);

    // The first graphic goes and another comes: the next frames tint the new one.
    rt.scene().destroy(first);
    rt.frame(0.01f);
    auto* second = o->addComponent<eng::Text>();
    second->tint = Color{0, 0, 0, 1};
    rt.frame(0.01f);
    rt.frame(0.01f);
    EXPECT_EQ(second->tint, button->disabledColor);

    button->interactable = true;
    rt.frame(0.01f);
    EXPECT_EQ(second->tint, button->normalColor);
}

}  // namespace
