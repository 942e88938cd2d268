#pragma once
// Runs the steps of a load or unload sequence each on its own: a step that
// fails (throws) is skipped and the sequence goes on, but never silently:
// one line in the debug log names the step and the reason,
// "<owner>: <function> - Step Skipped (Line <n>): <reason>".
//
//   modSteps::Run(log, "frmTerminal", [&] { RestoreGeometry(); });
//
// The step is named by where it is written (the enclosing function and the
// line), so call sites need no name of their own.
#include "common/clsErrorLog.h"

#include <QString>
#include <exception>
#include <source_location>
#include <utility>

namespace modSteps {

// "Form_Load" for a call written in frmTerminal::Form_Load or in a lambda
// inside it, from the compiler's function signature.
QString FunctionName(const char* signature);
// Writes the skipped step's line; an empty reason reads "Unknown Failure".
void LogSkipped(clsErrorLog& log, const QString& owner, const std::source_location& where, const QString& reason);
// Called inside a catch block: the text of the exception being handled,
// "Unknown Failure" for one that is not a std::exception.
QString CaughtReason();

// True when the step ran through.
template <typename F>
bool Run(clsErrorLog& log, const QString& owner, F&& step,
         const std::source_location& where = std::source_location::current()) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (...) {
    LogSkipped(log, owner, where, CaughtReason());
  }
  return false;
}

}  // namespace modSteps
