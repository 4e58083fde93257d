#pragma once
// The game's scenes, by the names the runtime loads them with.
namespace game::scenes {

inline constexpr const char* kLoading = "scn_loading";
inline constexpr const char* kOpening = "scn_opening";
inline constexpr const char* kLanguage = "scn_language";
inline constexpr const char* kMain = "MainScene";

}  // namespace game::scenes
