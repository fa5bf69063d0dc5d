/*
 * Holds the single command table, built on the first call and returned by reference from then on.
 */
#include "tools/Commands.h"

namespace feedtool {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      EncodeIdCommand(),   DecodeIdCommand(), EncodeTextCommand(),
      DecodeTextCommand(), MakeFeedCommand(), ReadFeedCommand(),
  };
  return commands;
}

}  // namespace feedtool
