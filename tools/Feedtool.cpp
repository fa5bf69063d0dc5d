/*
 * Dispatches a command line: the first argument picks an entry from Commands(), the rest is parsed
 * against that entry's options, and its run function supplies the exit code. Help that was asked
 * for goes to out, while help printed because of a usage error goes to err.
 */
#include "tools/Feedtool.h"

#include <ostream>

#include "platform/core/Log.h"
#include "tools/Commands.h"

namespace feedtool {
namespace {

void PrintOverallHelp(std::ostream& out) {
  out << "Usage: feedtool COMMAND [OPTIONS] [ARGUMENTS]\n"
         "\n"
         "The studio's tool for encoded ad unit ids and the house-ad feed.\n"
         "\n"
         "Commands:\n";
  for (const auto& command : Commands()) {
    // Capping the length at 13 keeps the subtraction from wrapping: "read-feed" gets 5 spaces, and
    // a name of 13 or more characters still gets one.
    out << "  " << command.name << std::string(14 - std::min<std::size_t>(13, command.name.size()), ' ')
        << command.summary << "\n";
  }
  out << "\n"
         "Run 'feedtool COMMAND --help' for the options of a command.\n"
         "Exit codes: 0 done, 1 failed, 2 usage error.\n";
}

// The game code's debug log lines (such as why an id does not decode) go to stderr.
class DebugLogToStream {
 public:
  // The sink keeps a reference to err, so the stream must outlive this object; the destructor
  // removes the sink before that reference can dangle.
  explicit DebugLogToStream(std::ostream& err) {
    engine::Debug::SetSink(
        [&err](engine::LogLevel, std::string_view text) { err << "feedtool: " << text << "\n"; });
  }
  ~DebugLogToStream() { engine::Debug::SetSink(nullptr); }
  DebugLogToStream(const DebugLogToStream&) = delete;
  DebugLogToStream& operator=(const DebugLogToStream&) = delete;
};

}  // namespace

int RunFeedtool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) {
    PrintOverallHelp(err);
    return kExitUsage;
  }
  const std::string& name = arguments.front();
  if (name == "--help" || name == "-h" || name == "help") {
    PrintOverallHelp(out);
    return kExitOk;
  }
  for (const auto& command : Commands()) {
    if (command.name != name) continue;
    const auto parsed = ParseArguments(arguments.subspan(1), command.options);
    if (!parsed.error.empty()) {
      err << "feedtool " << name << ": " << parsed.error << "\n" << command.help;
      return kExitUsage;
    }
    if (parsed.help) {
      out << command.help;
      return kExitOk;
    }
    // This needs a name: an unnamed temporary would be destroyed at the semicolon, before the
    // command runs.
    DebugLogToStream logToErr(err);
    return command.run(parsed, out, err);
  }
  err << "feedtool: unknown command '" << name << "'\n\n";
  PrintOverallHelp(err);
  return kExitUsage;
}

}  // namespace feedtool
