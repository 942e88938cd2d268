#pragma once
// Waits with the event loop running until a condition holds or a time
// limit passes, so a wait for a peer (a port that should close) can never
// hang the program.
#include <functional>

namespace modEventWait {
// Processes events until done() is true (returns true) or intLimitMs have
// passed (returns false). done() is checked first, so a condition that
// already holds returns at once.
bool ProcessEventsUntil(const std::function<bool()>& done, int intLimitMs);
}  // namespace modEventWait
