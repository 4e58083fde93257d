#pragma once
// The arisan shake lottery: counts the shakes it is given.
#include <cstdint>

#include "engine/Component.h"

namespace game {

class ArisanScript : public eng::ComponentT<ArisanScript> {
public:
    static constexpr const char* kTypeName = "ArisanScript";
    std::int32_t shakes = 0;
    void countShake() { ++shakes; }
};

}  // namespace game
