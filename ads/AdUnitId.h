#pragma once
#include <optional>
#include <string>

// The id a full-screen unit requests with: its AdUnitID decoded by a fresh decoder from the
// manager (decoded every time, test mode or not), replaced by `testId` in test mode. nullopt
// when an encoded id does not decode, in test mode too: the unit then requests nothing.
std::optional<std::string> ResolveAdUnitId(const std::string& adUnitId, const char* testId);
