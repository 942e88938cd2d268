/*
 * Holds the recipe being edited: its steps, the selected row, the loop setting and the list of
 * step numbers offered as the loop step. Changes from the user and from a file go through the same
 * add methods, and signals tell the view what changed. Opening reads elements by position and
 * feeds them to the add methods one by one; saving fills a template with the steps' file values.
 * Failures are logged or shown in a box, and a quiet call leaves out the box.
 */
#include "terminaltools/clsRecipeModel.h"

#include "common/modProgram.h"
#include "terminaltools/modPositionalXml.h"
#include "terminaltools/modSystemFolder.h"

#include <QDomDocument>
#include <algorithm>

namespace {
using Icon = IDialogService::Icon;

const QString LogPrefix = QStringLiteral("frmRecipeBuilder: ");
const QString CrLf = QStringLiteral("\r\n");
const QChar Quote = QLatin1Char('"');

// Root children by position; each step element holds the type, then the value.
constexpr int LoopFlagPosition = 0;
constexpr int LoopStepPosition = 1;
// From this position to the last sibling the root's children are steps, so their number is open.
constexpr int FirstStepPosition = 2;
constexpr int StepTypePosition = 0;
constexpr int StepValuePosition = 1;

// A read failure: the number and description the read-failure box shows.
constexpr int MissingElementError = 1;

QString T(const char* s) { return QString::fromLatin1(s); }

QString OpenStepBoxText(const QString& what, const QString& label, const QString& value) {
  return T("A recipe step with ") + what + T(" was found in the file.  The step will ") +
         T("be skipped and will not be added to the recipe.  ") + label + T(": ") + value;
}
}  // namespace

// Stores just the path of the template. It is loaded at saving, so a missing template shows up
// there and not here.
clsRecipeModel::clsRecipeModel(QObject* parent)
    : QObject(parent), m_templateFileName(modSystemFolder::SystemFilePath(TemplateName)) {}

QStringList clsRecipeModel::Rows() const {
  QStringList rows;
  rows.reserve(m_steps.size());
  // Row numbers come from the current positions, so after a move or deletion the rows have to be
  // fetched again.
  for (int i = 0; i < m_steps.size(); ++i) rows << RecipeStep::RowText(i, m_steps.at(i));
  return rows;
}

void clsRecipeModel::setSelectedRow(int row) {
  // A row outside the list means no selection, unlike setLoopStepIndex, which ignores an index
  // outside its list.
  if (row < -1 || row >= m_steps.size()) row = -1;
  if (row == m_selectedRow) return;
  m_selectedRow = row;
  emit SelectedRowChanged(row);
}

void clsRecipeModel::setLoopStepIndex(int index) {
  // An unchanged value emits nothing, here and in the other setters, so a view that hands back the
  // value it was just told does not start an endless exchange of signals.
  if (index < 0 || index >= m_loopEntries.size() || index == m_loopIndex) return;
  m_loopIndex = index;
  emit LoopStepIndexChanged(index);
}

QString clsRecipeModel::LoopStepText() const {
  return m_loopIndex >= 0 && m_loopIndex < m_loopEntries.size() ? m_loopEntries.at(m_loopIndex) : QString();
}

void clsRecipeModel::setLoop(bool boolLoop) {
  if (boolLoop == m_loop) return;
  m_loop = boolLoop;
  emit LoopChanged(boolLoop);
}

void clsRecipeModel::setAppendCarriageReturn(bool boolAppend) {
  if (boolAppend == m_appendCr) return;
  m_appendCr = boolAppend;
  emit AppendCarriageReturnChanged(boolAppend);
}

// Turns the reason for a refusal into the title and text of its box. None clears both, so no text
// of an earlier refusal is left in the caller's strings.
void clsRecipeModel::RefusalBox(RecipeStepRefusal why, QString& strTitle, QString& strText) {
  const QString notAdded = T(".  It will not be added to the recipe.");
  switch (why) {
    case RecipeStepRefusal::None:
      strTitle.clear();
      strText.clear();
      return;
    case RecipeStepRefusal::EmptyText:
      strTitle = modProgram::BoxTitle(T("No Recipe Text Entered"));
      strText = T("The text is empty") + notAdded;
      return;
    case RecipeStepRefusal::CarriageReturnMarker:
      strTitle = modProgram::BoxTitle(T("Invalid Recipe Text Step"));
      strText = T("The string ") + Quote + RecipeStep::CarriageReturnMarker + Quote +
                T(" was found in the text.  This is the only character ") +
                T("sequence that is not allowed embedded in a recipe text step.  If you need to send this string "
                  "use ") +
                T("byte steps to send each character individually.");
      return;
    case RecipeStepRefusal::DelayNotANumber:
      strTitle = modProgram::BoxTitle(T("Recipe Delay Not A Number"));
      strText = T("The delay is not a number") + notAdded;
      return;
    case RecipeStepRefusal::DelayOutOfRange:
      strTitle = modProgram::BoxTitle(T("Recipe Delay Out Of Range"));
      // The lower limit is written with "." whatever the desktop's locale,
      // as the delay must be typed.
      strText = T("The delay is not in the available range of ") + T("0.001") + T(" to ") + T("36000") + notAdded;
      return;
    case RecipeStepRefusal::ByteInvalid:
      strTitle = modProgram::BoxTitle(T("Recipe Byte Invalid Or Out Of Range"));
      strText =
          T("The byte is invalid or not in the available range of 0x") + T("00") + T(" to 0x") + T("FF") + notAdded;
      return;
  }
}

// The common end of the three add methods, which pass on the result of their RecipeStep maker. A
// refused step leaves the list, selection and loop entries untouched.
bool clsRecipeModel::AddStep(RecipeStepRefusal why, const RecipeStep& step, bool boolQuiet) {
  if (why != RecipeStepRefusal::None) {
    if (!boolQuiet) {
      QString title, text;
      RefusalBox(why, title, text);
      Box(Icon::Information, title, text);
    }
    return false;
  }
  m_steps.append(step);
  const int index = int(m_steps.size()) - 1;
  // The step is announced before it is selected, so a view has the row by the time
  // SelectedRowChanged names it.
  emit StepAdded(index);
  setSelectedRow(index);
  AddLoopStepEntry(QString::number(index + 1));
  return true;
}

bool clsRecipeModel::AddTextStep(const QString& strText, bool boolQuiet) {
  RecipeStep s;
  // The carriage return comes from the model's present setting, so a caller must set it before
  // adding the text.
  const RecipeStepRefusal why = RecipeStep::MakeTextStep(strText, m_appendCr, s);
  return AddStep(why, s, boolQuiet);
}

bool clsRecipeModel::AddDelayStep(const QString& strDelay, bool boolQuiet) {
  RecipeStep s;
  const RecipeStepRefusal why = RecipeStep::MakeDelayStep(strDelay, s);
  return AddStep(why, s, boolQuiet);
}

bool clsRecipeModel::AddByteStep(const QString& strHex, bool boolQuiet) {
  RecipeStep s;
  const RecipeStepRefusal why = RecipeStep::MakeByteStep(strHex, s);
  return AddStep(why, s, boolQuiet);
}

void clsRecipeModel::AddLoopStepEntry(const QString& strNumber) {
  // The first step replaces the placeholder entry, so the list goes from the placeholder to "1",
  // then "1", "2". After that it holds one entry for each step, and entry i names step i + 1. The
  // loop index 0 stays valid through the replacement.
  if (m_loopEntries.isEmpty() || m_loopEntries.first() != QLatin1String("1")) {
    if (m_loopEntries.isEmpty())
      m_loopEntries << QStringLiteral("1");
    else
      m_loopEntries[0] = QStringLiteral("1");
  } else {
    m_loopEntries << strNumber;
  }
  emit LoopStepEntriesChanged();
}

void clsRecipeModel::DeleteAllSteps() {
  m_steps.clear();
  // The loop list is not left empty: with no steps it holds the placeholder, and index 0 points to
  // it.
  m_loopEntries = QStringList{NoLoopStepEntry};
  m_loopIndex = 0;
  emit StepsCleared();
  emit LoopStepEntriesChanged();
  // Emitted even when the index was 0 before, because the entry behind it has changed. The loop
  // flag and the carriage return setting are kept.
  emit LoopStepIndexChanged(0);
  setSelectedRow(-1);
}

void clsRecipeModel::MoveStep(int from, int to) {
  const int n = int(m_steps.size());
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return;
  m_steps.move(from, to);
  // The lower of the two rows is the first whose text changes: moving row 4 to row 1 gives
  // RowsChanged(1). The selected row and the loop index keep their positions and do not follow the
  // moved step.
  emit RowsChanged(std::min(from, to));
}

void clsRecipeModel::DeleteStep(int index) {
  if (index < 0 || index >= m_steps.size()) return;
  // Removing the only entry below would leave the loop list empty. DeleteAllSteps puts the
  // placeholder back instead.
  if (m_steps.size() == 1) {
    DeleteAllSteps();
    return;
  }
  m_steps.remove(index);
  // The entries are plain numbers, so the last one goes whichever step is deleted: four steps less
  // the one at index 1 leave "1", "2", "3".
  m_loopEntries.removeLast();
  emit RowsChanged(index);
  emit LoopStepEntriesChanged();
  // Happens when the last entry was chosen: with three entries left, index 3 falls back to 0, the
  // first step.
  if (m_loopIndex >= m_loopEntries.size()) {
    m_loopIndex = 0;
    emit LoopStepIndexChanged(0);
  }
  if (m_selectedRow >= m_steps.size()) setSelectedRow(-1);
}

void clsRecipeModel::SaveErrorBox(const QString& description, QString& strTitle, QString& strText) {
  strTitle = modProgram::BoxTitle(T("Save Recipe Error"));
  strText = T("There was an error saving the recipe.  The recipe can not be saved.  ") +
            T("Please contact the manufacturer or the responsible engineer.") + CrLf + CrLf + description;
}

void clsRecipeModel::Log(const QString& strLine) { m_log.LogError(LogPrefix + strLine); }

void clsRecipeModel::Box(Icon icon, const QString& strTitle, const QString& strText) {
  modDialogs::Service().MessageBox(m_dialogParent, icon, strTitle, strText);
}

bool clsRecipeModel::RecipeOpen(const QString& strFileName, bool boolQuiet, bool boolAskAppend) {
  QDomDocument doc;
  QString reason;
  // Loaded before the present recipe is touched, so a file that can not be read leaves the steps
  // as they were.
  if (!modPositionalXml::LoadFile(strFileName, doc, reason)) {
    Log(T("OpenRecipe - XML Load Error - ") + reason);
    if (!boolQuiet)
      Box(Icon::Warning, modProgram::BoxTitle(T("Recipe File Error")),
          T("There was an error opening the recipe file.  The file may have been moved or may ") +
              T("be in an incorrect format.  Please check that the file exists and it is in the correct ") +
              T("format."));
    return false;
  }

  if (!m_steps.isEmpty()) {
    // Quiet asks nothing and replaces, as not asking does.
    bool replace = true;
    if (boolAskAppend && !boolQuiet) {
      const auto answer = modDialogs::Service().MessageBox(
          m_dialogParent, Icon::Question, modProgram::BoxTitle(T("Open Recipe - Delete Current Recipe?")),
          T("There are steps already in the recipe.  The new steps from the file will be appended ") +
              T("to the end of the recipe.  Do you wish to delete the current recipe before adding the new ") +
              T("recipe steps from the file?") + CrLf + CrLf + T("Yes: Delete Recipe") + CrLf +
              T("No: Append To Recipe"),
          IDialogService::Buttons::YesNo);
      // An answer other than Yes appends, so the present steps are deleted on a clear Yes alone.
      replace = answer == IDialogService::Result::Yes;
    }
    if (replace) DeleteAllSteps();
  }

  const QDomElement root = doc.documentElement();
  // Logs, shows the box unless quiet, and returns false so that a caller can return its result
  // directly. Steps added before the failure stay in the recipe.
  auto readFailure = [&](const QString& description) {
    Log(T("OpenRecipe - ") + description);
    if (!boolQuiet)
      Box(Icon::Warning, modProgram::BoxTitle(T("Recipe File Error")),
          T("There was an error opening the recipe file.  The file may have been moved, may ") +
              T("be in an incorrect format, or may contain invalid data.  Please check that the file ") +
              T("exists and it is in the correct format.") + CrLf + CrLf + QString::number(MissingElementError) +
              T(": ") + description);
    return false;
  };

  int stepNumber = 0;
  for (QDomElement e = modPositionalXml::ChildElementAt(root, FirstStepPosition); !e.isNull();
       e = e.nextSiblingElement()) {
    // Counts the steps of the file, skipped ones included, so the number in a message can differ
    // from the row number in the recipe.
    ++stepNumber;
    const QDomElement typeElement = modPositionalXml::ChildElementAt(e, StepTypePosition);
    const QDomElement valueElement = modPositionalXml::ChildElementAt(e, StepValuePosition);
    if (typeElement.isNull()) return readFailure(T("Step %1 of the file has no type element").arg(stepNumber));
    if (valueElement.isNull()) return readFailure(T("Step %1 of the file has no value element").arg(stepNumber));
    const QString type = typeElement.text();
    QString value = valueElement.text();

    // A refused step is skipped with its log line and box; reading goes on.
    auto skipped = [&](const char* logWhat, const char* title, const char* what, const char* label,
                       const QString& shown) {
      Log(T("OpenRecipe - ") + T(logWhat) + shown);
      if (!boolQuiet) Box(Icon::Warning, modProgram::BoxTitle(T(title)), OpenStepBoxText(T(what), T(label), shown));
    };
    if (type == QLatin1String("text")) {
      // The first marker decides. "AT(CR)" has it at 2, which is 6 - 4, so it ends the text and is
      // cut off. "A(CR)B(CR)" has it at 1 and not at 6, so the value stays whole and MakeTextStep
      // refuses it. A bare "(CR)" is cut to an empty text and refused too.
      const qsizetype at = value.indexOf(RecipeStep::CarriageReturnMarker);
      const bool endsInMarker = at >= 0 && at == value.size() - RecipeStep::CarriageReturnMarker.size();
      // AddTextStep reads this setting, so it must be set first. After opening, it keeps the value
      // of the last text step in the file.
      setAppendCarriageReturn(endsInMarker);
      if (endsInMarker) value.chop(RecipeStep::CarriageReturnMarker.size());
      // One box serves every refused text value.
      if (!AddTextStep(value, true))
        skipped("Bad Text: ", "Empty Recipe Text String", "an empty text string", "Text", value);
    } else if (type == QLatin1String("delay")) {
      // Added quietly, because the box of AddStep speaks of typed input. The skipped helper shows
      // the one for files, with the value that was refused.
      if (!AddDelayStep(value, true))
        skipped("Bad Delay: ", "Bad Recipe Delay String", "a bad delay string", "Delay", value);
    } else if (type == QLatin1String("byte")) {
      if (!AddByteStep(value, true))
        skipped("Bad Byte: ", "Bad Recipe Byte String", "a bad byte string", "Byte", value);
    } else {
      skipped("Unknown Recipe Step Type: ", "Unknown Recipe Step Type", "an unknown type", "Type", type);
    }
  }

  // The loop elements come first in the file but are read last, since the loop step is looked up
  // among entries that arise as the steps are added.
  const QDomElement loopFlag = modPositionalXml::ChildElementAt(root, LoopFlagPosition);
  if (loopFlag.isNull()) return readFailure(T("The file has no loop flag element"));
  const QDomElement loopStep = modPositionalXml::ChildElementAt(root, LoopStepPosition);
  if (loopStep.isNull()) return readFailure(T("The file has no loop step element"));
  // Only the exact text "True" switches looping on; "true" or "1" switches it off.
  setLoop(loopFlag.text() == QLatin1String("True"));
  // A number the list does not hold leaves the selection as it was.
  const int entry = int(m_loopEntries.indexOf(loopStep.text()));
  if (entry >= 0) setLoopStepIndex(entry);

  // Counts the whole recipe, so steps kept from before an append make this true as well.
  return !m_steps.isEmpty();
}

bool clsRecipeModel::RecipeSave(const QString& strFileName, bool boolQuiet) {
  if (m_steps.isEmpty()) {
    if (!boolQuiet)
      Box(Icon::Information, modProgram::BoxTitle(T("Recipe Is Empty")),
          T("The recipe is empty and can not be saved.  Please open a recipe or ") +
              T("add steps to the recipe and try again."));
    return false;
  }

  QDomDocument doc;
  QString reason;
  // The recipe is written into a copy of the template in memory. The target file is not touched
  // until SaveFile, after the checks have passed.
  if (!modPositionalXml::LoadFile(m_templateFileName, doc, reason)) {
    Log(T("RecipeSave - XML Load Error - ") + reason);
    if (!boolQuiet)
      Box(Icon::Warning, T("Recipe Template Error"),
          T("There was an error opening the recipe template file.  ") +
              T("The file may have been moved or may be in an incorrect format.  ") +
              T("The recipe can not be saved.  Please contact the manufacturer ") + T("or the responsible engineer."));
    return false;
  }

  // Returns false for the same reason as readFailure in RecipeOpen, with the text of the general
  // save error around the description.
  auto saveFailure = [&](const QString& description) {
    Log(T("RecipeSave - ") + description);
    if (!boolQuiet) {
      QString title, text;
      SaveErrorBox(description, title, text);
      Box(Icon::Warning, title, text);
    }
    return false;
  };

  // XML 1.0 cannot hold most control characters: a file written with one
  // could never be opened again, so the old file stays instead.
  for (int i = 0; i < m_steps.size(); ++i) {
    // FileValue is checked because it is what gets written. A final carriage return stands in it
    // as the marker and so passes, while a control character within the text is reported with its
    // 1-based step number and code.
    const int at = modPositionalXml::FirstUnstorableCharacter(m_steps.at(i).FileValue);
    if (at >= 0)
      return saveFailure(T("Step %1 holds a character a recipe file can not store (code %2); send it with a byte step")
                             .arg(i + 1)
                             .arg(m_steps.at(i).FileValue.at(at).unicode()));
  }

  QDomElement root = doc.documentElement();
  QDomElement loopFlag = modPositionalXml::ChildElementAt(root, LoopFlagPosition);
  QDomElement loopStep = modPositionalXml::ChildElementAt(root, LoopStepPosition);
  QDomElement first = modPositionalXml::ChildElementAt(root, FirstStepPosition);
  // The count of the root is tested first, so the step element is known to exist when its own
  // children are counted. Exactly three children are required because the third is the pattern for
  // the steps.
  if (modPositionalXml::ChildElementCount(root) != 3 || modPositionalXml::ChildElementCount(first) < 2)
    return saveFailure(T("The recipe template does not hold the loop flag, loop step and step elements"));

  modPositionalXml::SetElementText(loopFlag, m_loop ? T("True") : T("False"));
  // Writes the entry's text, not its index: index 2 is stored as "3", which RecipeOpen looks up
  // again in its list.
  modPositionalXml::SetElementText(loopStep, LoopStepText());
  // Each step writes its type name and file value into the two positions that RecipeOpen reads, so
  // both methods must change together.
  modPositionalXml::FillRepeated(root, FirstStepPosition, int(m_steps.size()), [this](QDomElement& element, int i) {
    QDomElement type = modPositionalXml::ChildElementAt(element, StepTypePosition);
    QDomElement value = modPositionalXml::ChildElementAt(element, StepValuePosition);
    modPositionalXml::SetElementText(type, m_steps.at(i).TypeName);
    modPositionalXml::SetElementText(value, m_steps.at(i).FileValue);
  });

  if (!modPositionalXml::SaveFile(doc, strFileName, reason)) return saveFailure(reason);
  return true;
}
