#pragma once
// The desktop's clipboard through SDL (needs the video subsystem, so a window).
#include "platform/Clipboard.h"

namespace app {

class SdlClipboard : public platform::Clipboard {
public:
    bool setText(const std::string& text) override;
    std::optional<std::string> text() override;
};

}  // namespace app
