#pragma once
#include <string>

class RequestsManager;

// What the full-screen units reach through the manager's single instance.
// The manager's console line (printx), when there is a manager.
void LogToConsole(const std::string& line);
// The manager's re-request scheduler; null before its start-up or without a manager.
RequestsManager* AdScheduler();
