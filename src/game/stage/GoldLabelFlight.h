#pragma once
// The floating gold label's life after it was placed: a pop of its number and
// the flight to the gold counter, at whose end the counter is refreshed and the
// label goes away. Shared by everything that pays with a label of its own.
namespace eng {
class GameObject;
}

namespace game {

class UIManager;

// How long the label flies to the counter, and how small it gets on the way.
inline constexpr float kLabelFlightSeconds = 1.0f;
inline constexpr float kLabelFlightScale = 0.2f;

// Pops the label's "txt_value": from half size to full and back once.
void popGoldLabel(eng::GameObject* label);
// Flies the label to the gold counter of ui (a little left of it), shrinking; then
// refreshes the counter and destroys the label.
void flyGoldLabel(eng::GameObject* label, UIManager* ui);

}  // namespace game
