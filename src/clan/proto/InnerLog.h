#pragma once
// The clan log sink: every clan class writes its diagnostic lines here; the lines go to the
// handler when one is set and are dropped otherwise. Called from the main and socket threads.
// No line carries chat text, tokens or user ids.

#include <functional>
#include <string>

namespace Clan {

class InnerLog {
public:
    using LogHandler = std::function<void(const std::string&)>;
    static void SetLogHandler(LogHandler handler);
    static void d(const std::string& message);
};

}  // namespace Clan
