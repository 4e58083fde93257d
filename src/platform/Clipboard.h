#pragma once
// The system clipboard as the game sees it: one text put on it or read back.
// A window sets the desktop's (SDL's); without one a recorded clipboard keeps
// the text in memory, so a headless run can copy and paste like a player.
#include <optional>
#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts text on the clipboard; true when it did.
    virtual bool setText(const std::string& text) = 0;
    // The text on the clipboard; nullopt when it holds none or cannot be read.
    virtual std::optional<std::string> text() = 0;
};

// The clipboard of a run without a window: what was put there last.
class RecordedClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override;
    std::optional<std::string> text() override;

private:
    std::optional<std::string> text_;
};

Clipboard& clipboard();
void setClipboard(Clipboard* c);  // nullptr: back to the recorded one

}  // namespace platform
