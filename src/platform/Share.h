#pragma once
// The platform's "send" request as the game sees it: a text and a picture
// handed to another application. A desktop has no such hand-over: the text
// goes on the clipboard and the picture opens in the desktop's viewer.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ShareRequest {
    std::string type;  // "image/*"
    std::string subject;
    std::string title;
    std::string text;
    std::filesystem::path stream;  // the picture; empty when there is none
};

class Share {
public:
    virtual ~Share() = default;
    // Hands the request over; true when it was started.
    virtual bool send(const ShareRequest& request) = 0;
};

// The desktop: the text on the clipboard (when the front end gives one), the
// picture opened by xdg-open when a display is there.
class DesktopShare : public Share {
public:
    bool send(const ShareRequest& request) override;
};

Share& share();
void setShare(Share* s);  // nullptr: back to the desktop's

// Puts a text on the clipboard; true when it did. Set by a front end with a window.
using ClipboardWriter = std::function<bool(const std::string& text)>;
void setClipboardWriter(ClipboardWriter writer);

// Starts program with args (no shell) and lets it run on; false when it cannot start.
bool startDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace platform
