#pragma once
// The first start's language panel: each of its two buttons passes its
// language ("indonesia" or "english"); the choice is set and stored, and the
// opening follows. Any other identifier stores nothing, so the opening sends
// the player back here.
#include <string>

#include "engine/Component.h"

namespace game {

class PopupLanguageAwal : public eng::ComponentT<PopupLanguageAwal> {
public:
    static constexpr const char* kTypeName = "PopupLanguageAwal";

    // Sets and stores the language, then shows the opening.
    void changeLanguage(const std::string& _id);
};

}  // namespace game
