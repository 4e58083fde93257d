#include "app/HeadlessDriver.h"

namespace app {

// Until the SDL back end is in the tree nothing can be rendered.
std::unique_ptr<FrameCapture> makeOffscreenCapture(int, int) { return nullptr; }

}  // namespace app
