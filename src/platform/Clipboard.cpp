/*
 * Sends clipboard use to the object that was set, which is not owned here, or to an in-memory one
 * built on first use.
 */
#include "platform/Clipboard.h"

namespace platform {

namespace {

RecordedClipboard& recorded() {
    static RecordedClipboard c;
    return c;
}

Clipboard* current = nullptr;

}  // namespace

bool RecordedClipboard::setText(const std::string& text) {
    text_ = text;
    return true;
}

// Holds nullopt until the first setText; an empty string put there still counts as text.
std::optional<std::string> RecordedClipboard::text() { return text_; }

Clipboard& clipboard() { return current ? *current : recorded(); }

void setClipboard(Clipboard* c) { current = c; }

}  // namespace platform
