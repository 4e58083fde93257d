#pragma once
namespace eng {
class ComponentRegistry;
}
namespace game {
// The playlist, the file picker and the screenshot: components and the methods scene buttons call.
void registerMediaComponents(eng::ComponentRegistry& r);
}  // namespace game
