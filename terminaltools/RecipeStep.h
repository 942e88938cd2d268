#pragma once
// One step of a recipe, and the rules by which a step is made from its
// text, typed by the user or read from a recipe file.
#include <QString>
#include <QtGlobal>

enum class RecipeStepType : qint32 { Text = 0, Delay = 1, Byte = 2 };

// Why a step text was refused; each names the message box that says so.
enum class RecipeStepRefusal {
  None,
  EmptyText,             // "No Recipe Text Entered"
  CarriageReturnMarker,  // "Invalid Recipe Text Step": "(CR)" inside the text
  DelayNotANumber,       // "Recipe Delay Not A Number"
  DelayOutOfRange,       // "Recipe Delay Out Of Range"
  ByteInvalid,           // "Recipe Byte Invalid Or Out Of Range"
};

struct RecipeStep {
  // The marker that stands for one carriage return after a text.
  static inline const QString CarriageReturnMarker = QStringLiteral("(CR)");
  // Delays are compared as 32-bit floats; 0.001f is the float nearest 0.001.
  static constexpr float MinDelaySeconds = 0.001f;
  static constexpr float MaxDelaySeconds = 36000.0f;

  RecipeStepType StepType = RecipeStepType::Text;
  float DelaySeconds = 0.0f;
  QString DisplayText;
  QString SendText;
  quint8 ByteValue = 0;
  QString TypeName;
  QString FileValue;

  // Each fills step and returns None when the text passes its kind's rule;
  // otherwise step is left as it was.
  static RecipeStepRefusal MakeTextStep(const QString& strText, bool boolAppendCarriageReturn, RecipeStep& step);
  // The delay text is read with "." as the decimal point on every desktop,
  // so a recipe file means the same on every machine.
  static RecipeStepRefusal MakeDelayStep(const QString& strDelay, RecipeStep& step);
  // One or two hex digits, nothing else.
  static RecipeStepRefusal MakeByteStep(const QString& strHex, RecipeStep& step);

  // The step list's row for step index (0-based): "Step 1: Text = AT(CR)".
  static QString RowText(int index, const RecipeStep& step);
};
