#pragma once
#include <vector>

#include "tools/Command.h"

namespace feedtool {

Command EncodeIdCommand();
Command DecodeIdCommand();
Command EncodeTextCommand();
Command DecodeTextCommand();
Command MakeFeedCommand();
Command ReadFeedCommand();

// Every command, in the order the overall help lists them. A new command is a file of
// its own with a function like the ones above, added here.
const std::vector<Command>& Commands();

}  // namespace feedtool
