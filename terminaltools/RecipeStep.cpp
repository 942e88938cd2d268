/*
 * Checks a text against the rule of its kind and, when it passes, builds a whole step in a local
 * before copying it out. The step then carries separate forms of the same value: one to show, one
 * to send or wait for, and one to write to a file.
 */
#include "terminaltools/RecipeStep.h"

#include "common/modNumericText.h"

#include <QLocale>
#include <cfloat>
#include <cmath>

namespace {
bool IsHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}
}  // namespace

RecipeStepRefusal RecipeStep::MakeTextStep(const QString& strText, bool boolAppendCarriageReturn, RecipeStep& step) {
  // Tested before the carriage return is added, so a carriage return alone can not be a text step.
  if (strText.isEmpty()) return RecipeStepRefusal::EmptyText;
  if (strText.contains(CarriageReturnMarker)) return RecipeStepRefusal::CarriageReturnMarker;
  RecipeStep s;
  s.StepType = RecipeStepType::Text;
  s.TypeName = QStringLiteral("text");
  s.DisplayText = QStringLiteral("Text = ") + strText;
  s.SendText = strText;
  s.FileValue = strText;
  if (boolAppendCarriageReturn) {
    s.DisplayText += CarriageReturnMarker;
    // "AT" is sent as "AT" and character 13, but shown and filed as "AT(CR)".
    s.SendText += QChar(13);
    s.FileValue += CarriageReturnMarker;
  }
  step = s;
  return RecipeStepRefusal::None;
}

RecipeStepRefusal RecipeStep::MakeDelayStep(const QString& strDelay, RecipeStep& step) {
  using modNumericText::NumberRefusal;
  const auto r = modNumericText::ReadNumber(strDelay, modNumericText::NumberForm::CUngrouped, -double(FLT_MAX),
                                            double(FLT_MAX));
  if (r.refusal == NumberRefusal::NotANumber) return RecipeStepRefusal::DelayNotANumber;
  if (r.refusal == NumberRefusal::OutOfRange) return RecipeStepRefusal::DelayOutOfRange;
  // The FLT_MAX limits given to ReadNumber keep this narrowing within the range of a float.
  const float d = float(r.value);
  if (d < MinDelaySeconds || d > MaxDelaySeconds) return RecipeStepRefusal::DelayOutOfRange;
  RecipeStep s;
  s.StepType = RecipeStepType::Delay;
  s.TypeName = QStringLiteral("delay");
  s.DelaySeconds = d;
  s.DisplayText = QStringLiteral("Delay = ") + strDelay;
  s.FileValue = strDelay;
  step = s;
  return RecipeStepRefusal::None;
}

RecipeStepRefusal RecipeStep::MakeByteStep(const QString& strHex, RecipeStep& step) {
  const qsizetype n = strHex.size();
  if (n < 1 || n > 2) return RecipeStepRefusal::ByteInvalid;
  for (QChar ch : strHex)
    if (!IsHexDigit(ch)) return RecipeStepRefusal::ByteInvalid;
  // "a" becomes "0a", which gives ByteValue 10 and is also the form shown and filed.
  const QString h = n == 1 ? QStringLiteral("0") + strHex : strHex;
  RecipeStep s;
  s.StepType = RecipeStepType::Byte;
  s.TypeName = QStringLiteral("byte");
  s.ByteValue = quint8(h.toUInt(nullptr, 16));
  s.DisplayText = QStringLiteral("Byte = 0x") + h;
  s.FileValue = h;
  step = s;
  return RecipeStepRefusal::None;
}

QString RecipeStep::RowText(int index, const RecipeStep& step) {
  return QStringLiteral("Step ") + QString::number(index + 1) + QStringLiteral(": ") + step.DisplayText;
}
