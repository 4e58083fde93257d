#pragma once
// The first-run tutorial: its object is active exactly while it runs, and it
// holds the step number that the performance reads and advances.
#include <cstdint>

#include "engine/Component.h"

namespace game {

class TutorialScript : public eng::ComponentT<TutorialScript> {
public:
    static constexpr const char* kTypeName = "TutorialScript";
    std::int32_t tutorialStep = 0;
    void setNextTutorialStep() { ++tutorialStep; }
    bool running() const;
};

}  // namespace game
