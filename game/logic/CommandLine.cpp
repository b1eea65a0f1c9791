/*
 * Walks the arguments once, filling GameArguments and failing with a sentence at the first
 * unknown, repeated or valueless option, then checks which options may go together.
 */
#include "CommandLine.h"

std::optional<GameArguments> ParseGameArguments(const std::vector<std::string>& arguments,
                                                std::string& error) {
  GameArguments parsed;
  const auto fail = [&](std::string why) -> std::optional<GameArguments> {
    error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--join" && parsed.server) return fail("--join and --server cannot go together");
    if (a == "--server" && parsed.join) return fail("--join and --server cannot go together");
    if (a == "--replay" || a == "--join" || a == "--server" || a == "--code" || a == "--name") {
      if (!hasValue) return fail(a + " needs a value");
      // The next argument is taken as the value whatever it is, so in --join --watch the address
      // is "--watch".
      const std::string& value = arguments[++i];
      // --join and --server share address, so giving --join twice fails as given twice because
      // address is already filled.
      std::string& field = a == "--replay"                    ? parsed.replay
                           : a == "--join" || a == "--server" ? parsed.address
                           : a == "--code"                    ? parsed.code
                                                              : parsed.name;
      if (!field.empty()) return fail(a + " is given twice");
      if (value.empty()) return fail(a + " needs a value");
      field = value;
      if (a == "--join") parsed.join = true;
      if (a == "--server") parsed.server = true;
    } else if (a == "--watch") {
      parsed.watch = true;
    } else {
      return fail("unknown argument " + a);
    }
  }
  // --name with --replay passes this check but fails the last one below, since neither --join nor
  // --server is set.
  if (!parsed.replay.empty() &&
      (parsed.join || parsed.server || !parsed.code.empty() || parsed.watch)) {
    return fail("--replay cannot go with joining a table");
  }
  if (parsed.server && (!parsed.code.empty() || parsed.watch)) {
    return fail("--code and --watch go with --join ADDRESS");
  }
  // For example --join host --watch fails here, while --join host --code 7 passes.
  if (parsed.join && parsed.code.empty()) return fail("--join needs --code CODE");
  if (!parsed.join && !parsed.server &&
      (!parsed.code.empty() || !parsed.name.empty() || parsed.watch)) {
    return fail("--code, --name and --watch go with --join ADDRESS");
  }
  return parsed;
}
