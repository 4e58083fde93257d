#pragma once
// Off-screen targets by renderer, so that the scene renderer can fill their
// surfaces itself instead of going through SDL's slower software path.
struct SDL_Renderer;
struct SDL_Surface;

namespace eng::sdl {

void registerOffscreenSurface(SDL_Renderer* renderer, SDL_Surface* surface);
void forgetOffscreenSurface(SDL_Renderer* renderer);
SDL_Surface* offscreenSurfaceOf(SDL_Renderer* renderer);

}  // namespace eng::sdl
