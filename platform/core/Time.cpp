/*
 * Forwards the static accessors to the TimeState of the current engine, except
 * realtimeSinceStartup, which asks its clock. Engine::Current() is dereferenced without a check,
 * so an engine must exist before any of them is called.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
TimeState& State() { return Engine::Current()->time(); }
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
double Time::time() { return State().gameTime; }
float Time::timeScale() { return State().timeScale; }
// A negative scale such as -2 is stored as 0.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::realtimeSinceStartup() { return Engine::Current()->clock().Now(); }
std::uint64_t Time::frameCount() { return State().frameCount; }

}  // namespace engine
