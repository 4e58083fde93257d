#pragma once
namespace game::media {
// The back key while the file picker is open: it closes the picker (true), and nothing else.
bool closeFileBrowser();
}  // namespace game::media
