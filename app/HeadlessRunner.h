#pragma once
#include "app/CommandLine.h"

// Steps the chosen scene on the fixed clock for the asked time; returns the exit code.
int RunHeadless(const CommandLine& cl);
