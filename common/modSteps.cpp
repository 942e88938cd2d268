/*
 * Turns a caught failure into one line of the error log. CaughtReason rethrows the exception being
 * handled to reach its text, and LogSkipped joins it to the owner, the function name and the line.
 */
#include "common/modSteps.h"

namespace modSteps {

QString FunctionName(const char* signature) {
  // "void frmTerminal::Form_Load()" or "frmTerminal::Form_Load()::<lambda()>":
  // the last name before the first parenthesis.
  QString name = QString::fromLatin1(signature);
  const qsizetype paren = name.indexOf(QLatin1Char('('));
  if (paren >= 0) name.truncate(paren);
  // The arguments must be gone by now, as they can hold spaces and scopes of their own. "void
  // frmTerminal::Form_Load" becomes "frmTerminal::Form_Load" here, then "Form_Load".
  const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
  if (space >= 0) name = name.mid(space + 1);
  const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
  if (scope >= 0) name = name.mid(scope + 2);
  return name.isEmpty() ? QStringLiteral("Step") : name;
}

void LogSkipped(clsErrorLog& log, const QString& owner, const std::source_location& where, const QString& reason) {
  log.LogError(owner + QStringLiteral(": ") + FunctionName(where.function_name()) + QStringLiteral(" - Step Skipped (Line ") +
               QString::number(where.line()) + QStringLiteral("): ") +
               (reason.isEmpty() ? QStringLiteral("Unknown Failure") : reason));
}

QString CaughtReason() {
  try {
    throw;
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    return what.isEmpty() ? QStringLiteral("Unknown Failure") : what;
  } catch (...) {
    return QStringLiteral("Unknown Failure");
  }
}

}  // namespace modSteps
