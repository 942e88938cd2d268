/*
 * Keeps an ordered list of buttons in memory and mirrors it to an XML file shaped by a template.
 * Position carries meaning: a recipe button that moves takes the numbered file name of its new
 * place, so removing and swapping also copy recipe files. The constructor reads the list, adding,
 * replacing, removing and swapping write it back, and the destructor writes it a last time.
 * Failures go to the log, and lines from before a log is handed over are held and repeated to it.
 */
#include "terminaltools/clsMacroButtons.h"

#include "common/modMain.h"
#include "terminaltools/modPositionalXml.h"
#include "terminaltools/modSystemFolder.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {
const QString ClassPrefix = QStringLiteral("clsMacroButtons: ");
// The order of the child elements in a button's entry. Reading and writing both go by these
// positions and not by element names, so the template must keep the same order.
constexpr int TypePosition = 0;
constexpr int CaptionPosition = 1;
constexpr int DataPosition = 2;
constexpr int FieldCount = 3;
}  // namespace

clsMacroButtons::clsMacroButtons()
    : clsMacroButtons(modMain::GetDataFolder(), modSystemFolder::SystemFilePath(TemplateName)) {}

clsMacroButtons::clsMacroButtons(const QString& strDataFolder, const QString& strTemplateFileName,
                                 ErrorLogPtr objErrorLog)
    : m_dataFolder(strDataFolder), m_templateFileName(strTemplateFileName) {
  // Set before the list is read, so that a read failure below reaches this log directly.
  if (objErrorLog) setErrorLogObj(std::move(objErrorLog));
  if (m_dataFolder.isEmpty()) {
    // Never fall back to the current directory: the numbered recipe files
    // would land wherever the last file dialog left it.
    Log(QStringLiteral("Class_Initialize"), QStringLiteral("No Data Folder, The List Is Kept In Memory Only"));
    return;
  }
  OpenXml(ListFilePath());
}

clsMacroButtons::~clsMacroButtons() {
  // A list that is empty here writes nothing, because SaveXmlAs refuses it. A list file that could
  // not be read at the start is therefore not overwritten unless buttons were added since.
  if (!m_dataFolder.isEmpty()) SaveXmlAs(ListFilePath());
}

void clsMacroButtons::setErrorLogObj(ErrorLogPtr objNewErrorLog) {
  // A null log is ignored and the present one stays in use.
  if (!objNewErrorLog) return;
  m_log.Set(std::move(objNewErrorLog));
  // From here on Log stops collecting lines, so the held ones are replayed once, in their order,
  // and a second log does not receive them again.
  m_logHandedOver = true;
  for (const QString& line : std::as_const(m_earlyLines)) m_log.LogError(line);
  m_earlyLines.clear();
}

void clsMacroButtons::Log(const QString& strProcedure, const QString& strDetail) {
  const QString line = ClassPrefix + strProcedure + QStringLiteral(" - ") + strDetail;
  m_log.LogError(line);
  if (!m_logHandedOver) m_earlyLines << line;
}

QString clsMacroButtons::ListFilePath() const {
  return m_dataFolder.isEmpty() ? QString() : m_dataFolder + ListFileName;
}

QString clsMacroButtons::NumberedFileName(qint32 lngIndex) {
  return QStringLiteral("Recipe") + QString::number(lngIndex) + QStringLiteral(".xml");
}

QString clsMacroButtons::NumberedFilePath(qint32 lngIndex) const {
  return m_dataFolder.isEmpty() ? QString() : m_dataFolder + NumberedFileName(lngIndex);
}

// A shortened caption is again 10 characters long: "Disconnect" (10) stays whole, "Disconnects"
// (11) becomes "Disconne..".
QString clsMacroButtons::ShownCaption(const QString& strCaption) {
  if (strCaption.size() <= WholeCaptionLength) return strCaption;
  return strCaption.left(ShortCaptionLength) + QStringLiteral("..");
}

QString clsMacroButtons::TextDataOf(const QString& strData) {
  static const QString marker = QStringLiteral("(CR)");
  // Just the last marker is turned into a character: "AT(CR)(CR)" gives "AT(CR)" followed by
  // character 13. A marker elsewhere in the text is sent as written.
  if (!strData.endsWith(marker)) return strData;
  return strData.left(strData.size() - marker.size()) + QChar(13);
}

// ---- Reading and writing the list file ----

bool clsMacroButtons::OpenXml(const QString& strFileName) {
  // Cleared before anything can fail, so a failed read leaves an empty list and not the former
  // one.
  m_buttons.clear();
  if (strFileName.isEmpty()) {
    Log(QStringLiteral("OpenXml"), QStringLiteral("Empty File Name"));
    return false;
  }
  QDomDocument doc;
  QString reason;
  if (!modPositionalXml::LoadFile(strFileName, doc, reason)) {
    Log(QStringLiteral("OpenXml"), QStringLiteral("Load Error"));
    return false;
  }
  int number = 0;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    ++number;
    // One short entry rejects the whole file, and the buttons already read from it are dropped
    // too. The file on disk stays as it is until a button is added.
    if (modPositionalXml::ChildElementCount(e) < FieldCount) {
      Log(QStringLiteral("OpenXml"), QStringLiteral("Entry %1 Has Fewer Than Three Elements").arg(number));
      m_buttons.clear();
      return false;
    }
    // AddButton changes the list in memory alone. AddTextButton or AddRecipeButton would write the
    // file again for each entry while it is still being read.
    AddButton(modPositionalXml::ChildElementAt(e, TypePosition).text(),
              modPositionalXml::ChildElementAt(e, CaptionPosition).text(),
              modPositionalXml::ChildElementAt(e, DataPosition).text());
  }
  return true;
}

bool clsMacroButtons::SaveXmlAs(const QString& strFileName) {
  const QString proc = QStringLiteral("SaveXmlAs");
  if (strFileName.isEmpty()) {
    Log(proc, QStringLiteral("Empty File Name"));
    return false;
  }
  // An empty list is never written. RemoveButton and RemoveAllButtons delete the list file
  // instead.
  if (m_buttons.isEmpty()) {
    Log(proc, QStringLiteral("No Buttons To Save"));
    return false;
  }
  QDomDocument doc;
  QString reason;
  // The template is loaded anew for each save and filled in memory, so the template file itself is
  // not changed here.
  if (!modPositionalXml::LoadFile(m_templateFileName, doc, reason)) {
    Log(proc, QStringLiteral("Load Error"));
    return false;
  }
  QDomElement root = doc.documentElement();
  // The single button element is the pattern repeated for the buttons, and its first three
  // children receive the type, caption and data.
  if (modPositionalXml::ChildElementCount(root) != 1 ||
      modPositionalXml::ChildElementCount(root.firstChildElement()) < FieldCount) {
    Log(proc, QStringLiteral("The Template Must Hold One Button Element With Three Elements"));
    return false;
  }
  // XML 1.0 cannot hold most control characters; a file written with one
  // could not be read again, so the old file stays.
  for (int i = 0; i < m_buttons.size(); ++i) {
    const Button& b = m_buttons.at(i);
    // All fields are checked before the document is filled. TextData is left out because it is not
    // written: AddButton derives it again from Data on reading.
    for (const QString& field : {b.Type, b.Caption, b.Data}) {
      const int at = modPositionalXml::FirstUnstorableCharacter(field);
      if (at >= 0) {
        Log(proc, QStringLiteral("Button %1 Holds A Character The File Can Not Store (Code %2)")
                      .arg(i)
                      .arg(field.at(at).unicode()));
        return false;
      }
    }
  }
  modPositionalXml::FillRepeated(root, 0, int(m_buttons.size()), [this](QDomElement& element, int i) {
    const Button& b = m_buttons.at(i);
    QDomElement type = modPositionalXml::ChildElementAt(element, TypePosition);
    QDomElement caption = modPositionalXml::ChildElementAt(element, CaptionPosition);
    QDomElement data = modPositionalXml::ChildElementAt(element, DataPosition);
    modPositionalXml::SetElementText(type, b.Type);
    modPositionalXml::SetElementText(caption, b.Caption);
    modPositionalXml::SetElementText(data, b.Data);
  });
  if (!modPositionalXml::SaveFile(doc, strFileName, reason)) {
    Log(proc, reason);
    return false;
  }
  return true;
}

void clsMacroButtons::SaveList() {
  // Written at once, so a crash loses no button whose recipe file exists.
  if (!m_dataFolder.isEmpty()) SaveXmlAs(ListFilePath());
}

void clsMacroButtons::DeleteListFile() {
  const QString path = ListFilePath();
  if (!path.isEmpty()) QFile::remove(path);
}

// ---- Changing the list ----

void clsMacroButtons::AddButton(const QString& strType, const QString& strCaption, const QString& strData) {
  // The type must match exactly, in case too. An unknown one is logged and adds no button. A text
  // button gets its send text worked out here, a recipe button has none.
  if (strType == TextType)
    m_buttons.append({TextType, strCaption, strData, TextDataOf(strData)});
  else if (strType == RecipeType)
    m_buttons.append({RecipeType, strCaption, strData, QString()});
  else
    Log(QStringLiteral("AddButton"), QStringLiteral("Unknown Type: ") + strType);
}

void clsMacroButtons::AddTextButton(const QString& strCaption, const QString& strData) {
  AddButton(TextType, strCaption, strData);
  SaveList();
}

void clsMacroButtons::AddRecipeButton(const QString& strCaption, const QString& strRecipeFileName) {
  AddButton(RecipeType, strCaption, strRecipeFileName);
  SaveList();
}

bool clsMacroButtons::ReplaceRecipeButton(qint32 lngIndex, const QString& strCaption,
                                          const QString& strRecipeFileName) {
  if (!Valid(lngIndex)) return false;
  // Only the list entry changes: the recipe file it names must be written by the caller.
  m_buttons[lngIndex] = {RecipeType, strCaption, strRecipeFileName, QString()};
  SaveList();
  return true;
}

void clsMacroButtons::CopyRecipeFile(const QString& strProcedure, const QString& strFrom, const QString& strTo,
                                     bool boolReport) {
  QFile source(strFrom);
  QString error;
  bool ok = source.open(QIODevice::ReadOnly);
  if (ok) {
    const QByteArray bytes = source.readAll();
    // readAll returns no failure flag, so the file's error state is asked before the bytes are
    // written. A partly read recipe thus does not replace the target.
    ok = source.error() == QFileDevice::NoError && modMain::SaveBytesAtomically(strTo, bytes, &error);
  } else {
    error = source.errorString();
  }
  if (ok) return;
  // The place keeps no file rather than another button's recipe.
  const bool removed = !QFileInfo::exists(strTo) || QFile::remove(strTo);
  // A failure the caller expects passes silently, but a target that could not be removed is logged
  // in any case, as it still holds a recipe that does not belong there.
  if (!boolReport && removed) return;
  Log(strProcedure,
      QStringLiteral("Recipe File Not Copied: ") + QFileInfo(strFrom).fileName() + QStringLiteral(" To ") +
          QFileInfo(strTo).fileName() + QStringLiteral(" (") + error +
          (removed ? QStringLiteral("), The Old File Is Removed") : QStringLiteral("), The Old File Stays")));
}

void clsMacroButtons::RemoveButton(qint32 lngIndex) {
  const QString proc = QStringLiteral("RemoveButton");
  if (m_buttons.isEmpty()) {
    Log(proc, QStringLiteral("No Buttons To Remove"));
    return;
  }
  if (!Valid(lngIndex)) return;
  // Moves the later buttons down one place. Removing 1 of four buttons puts 2 into 1, then 3 into
  // 2; a recipe moved from 2 becomes "Recipe1.xml" and its file is copied there. The order must be
  // ascending, so that file i + 1 is read before the next round overwrites it.
  for (qint32 i = lngIndex; i < Size() - 1; ++i) {
    m_buttons[i] = m_buttons.at(i + 1);
    if (m_buttons.at(i).Type == RecipeType) {
      m_buttons[i].Data = NumberedFileName(i);
      if (!m_dataFolder.isEmpty()) CopyRecipeFile(proc, NumberedFilePath(i + 1), NumberedFilePath(i), true);
    }
  }
  m_buttons.removeLast();
  // SaveXmlAs refuses an empty list, so without the deletion the removed button would come back at
  // the next start.
  if (m_buttons.isEmpty())
    DeleteListFile();
  else
    SaveList();
}

void clsMacroButtons::RemoveAllButtons() {
  m_buttons.clear();
  DeleteListFile();
}

QString clsMacroButtons::ButtonType(qint32 lngIndex) const {
  // An index outside the list gives an empty string, here and in the three getters below, and logs
  // nothing.
  return Valid(lngIndex) ? m_buttons.at(lngIndex).Type : QString();
}
QString clsMacroButtons::ButtonCaption(qint32 lngIndex) const {
  return Valid(lngIndex) ? m_buttons.at(lngIndex).Caption : QString();
}
QString clsMacroButtons::ButtonData(qint32 lngIndex) const {
  return Valid(lngIndex) ? m_buttons.at(lngIndex).Data : QString();
}
QString clsMacroButtons::ButtonTextData(qint32 lngIndex) const {
  return Valid(lngIndex) ? m_buttons.at(lngIndex).TextData : QString();
}

void clsMacroButtons::SetMacroButton(IMacroButtonCaptionSink* cmdMacro, qint32 lngIndex, const QString& strCaption) {
  // Without a sink nothing is shown, so SwapButtons can also run with a null one. The sink gets
  // the shortened caption and the whole one.
  if (cmdMacro) cmdMacro->SetMacroButtonCaption(lngIndex, ShownCaption(strCaption), strCaption);
}

void clsMacroButtons::SwapButtons(IMacroButtonCaptionSink* cmdMacro, qint32 lngIndex1, qint32 lngIndex2) {
  const QString proc = QStringLiteral("SwapButtons");
  if (!Valid(lngIndex1) || !Valid(lngIndex2)) {
    Log(proc, QStringLiteral("Index Out Of Range: %1, %2").arg(lngIndex1).arg(lngIndex2));
    return;
  }
  std::swap(m_buttons[lngIndex1], m_buttons[lngIndex2]);
  SetMacroButton(cmdMacro, lngIndex1, m_buttons.at(lngIndex1).Caption);
  SetMacroButton(cmdMacro, lngIndex2, m_buttons.at(lngIndex2).Caption);
  // Runs after the swap, so each recipe button is named after the place it now holds. The file
  // copies below must bring the contents into line with these names.
  for (qint32 i : {lngIndex1, lngIndex2})
    if (m_buttons.at(i).Type == RecipeType) m_buttons[i].Data = NumberedFileName(i);
  if (!m_dataFolder.isEmpty()) {
    // A scratch file left by an earlier swap must never stand in for a
    // missing one.
    const QString scratch = m_dataFolder + SwapFileName;
    QFile::remove(scratch);
    // A missing file matters only where a recipe button now stands.
    auto isRecipe = [this](qint32 i) { return m_buttons.at(i).Type == RecipeType; };
    // The files change places through the scratch file. For 0 and 2: file 0 goes to scratch, file
    // 2 to file 0, scratch to file 2. If file 0 is missing, no scratch file arises, the last copy
    // fails, and file 2 is removed, so the button now at 2 does not run the recipe that moved to
    // 0.
    CopyRecipeFile(proc, NumberedFilePath(lngIndex1), scratch, false);
    CopyRecipeFile(proc, NumberedFilePath(lngIndex2), NumberedFilePath(lngIndex1), isRecipe(lngIndex1));
    CopyRecipeFile(proc, scratch, NumberedFilePath(lngIndex2), isRecipe(lngIndex2));
  }
  SaveList();
}
