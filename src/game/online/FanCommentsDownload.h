#pragma once
// Downloads the two lists of fan comments (Indonesian, English) when the game
// starts and keeps each in the preference store, where the audience's speech
// balloons take them from the next time their list is built. A download that
// is still running when its scene goes is dropped; one that completes stores
// its body whenever it arrives. Only a 2xx answer with some text replaces the
// stored list.
#include "engine/Component.h"

namespace game::online {

class FanCommentsDownload : public eng::ComponentT<FanCommentsDownload> {
public:
    static constexpr const char* kTypeName = "FanCommentsDownload";

    // The Indonesian list; it also records whether the server was reached.
    void loadDataKomentarFansID();
    // The English list.
    void loadDataKomentarFansEN();

    void start() override;
};

}  // namespace game::online
