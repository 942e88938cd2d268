#pragma once
// The list behind the terminal's macro-button bar: text buttons that send a
// fixed text and recipe buttons that run their numbered recipe file
// ("Recipe<n>.xml" in the data folder for the button at position n). The
// list lives in "DefaultMacroButtonList.xml" in the data folder, written
// from the shipped template whenever the list changes and on release.
// Without a data folder the list is kept in memory only.
#include "common/clsErrorLog.h"
#include "terminal/IMacroButtons.h"

#include <QString>
#include <QStringList>
#include <QVector>

class clsMacroButtons : public IMacroButtons {
 public:
  static inline const QString ListFileName = QStringLiteral("DefaultMacroButtonList.xml");
  static inline const QString TemplateName = QStringLiteral("MacroButtonsTemplate.xml");
  static inline const QString SwapFileName = QStringLiteral("Temp.xml");
  static inline const QString TextType = QStringLiteral("text");
  static inline const QString RecipeType = QStringLiteral("recipe");
  static constexpr int WholeCaptionLength = 10;
  static constexpr int ShortCaptionLength = 8;

  // The per-user data folder and the shipped template.
  clsMacroButtons();
  // strDataFolder ends in a path separator (or is empty: no data folder).
  // objErrorLog, when given, receives the lines of the first read.
  clsMacroButtons(const QString& strDataFolder, const QString& strTemplateFileName, ErrorLogPtr objErrorLog = {});
  ~clsMacroButtons() override;
  clsMacroButtons(const clsMacroButtons&) = delete;
  clsMacroButtons& operator=(const clsMacroButtons&) = delete;

  // Lines logged before a log was set are written to it as well.
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) override;
  qint32 Size() const override { return qint32(m_buttons.size()); }

  bool OpenXml(const QString& strFileName);
  bool SaveXmlAs(const QString& strFileName);

  void AddTextButton(const QString& strCaption, const QString& strData) override;
  void AddRecipeButton(const QString& strCaption, const QString& strRecipeFileName) override;
  bool ReplaceRecipeButton(qint32 lngIndex, const QString& strCaption, const QString& strRecipeFileName) override;
  void RemoveButton(qint32 lngIndex) override;
  void RemoveAllButtons() override;

  QString ButtonType(qint32 lngIndex) const override;
  QString ButtonCaption(qint32 lngIndex) const override;
  QString ButtonData(qint32 lngIndex) const override;
  QString ButtonTextData(qint32 lngIndex) const override;

  void SetMacroButton(IMacroButtonCaptionSink* cmdMacro, qint32 lngIndex, const QString& strCaption);
  void SwapButtons(IMacroButtonCaptionSink* cmdMacro, qint32 lngIndex1, qint32 lngIndex2) override;

  // Up to 10 characters whole, else the first 8 and "..".
  static QString ShownCaption(const QString& strCaption);
  // The text a text button sends: a trailing "(CR)" becomes one CR.
  static QString TextDataOf(const QString& strData);
  // "Recipe<n>.xml"
  static QString NumberedFileName(qint32 lngIndex);

  QString DataFolder() const { return m_dataFolder; }
  // Empty without a data folder.
  QString ListFilePath() const;
  QString NumberedFilePath(qint32 lngIndex) const;

 private:
  struct Button {
    QString Type, Caption, Data, TextData;
  };
  bool Valid(qint32 lngIndex) const { return lngIndex >= 0 && lngIndex < m_buttons.size(); }
  void AddButton(const QString& strType, const QString& strCaption, const QString& strData);
  void SaveList();
  void DeleteListFile();
  // Copies a numbered file over another; when the copy fails the target is
  // removed, so no place keeps another button's recipe. boolReport logs a
  // failure even when the target could be removed.
  void CopyRecipeFile(const QString& strProcedure, const QString& strFrom, const QString& strTo, bool boolReport);
  void Log(const QString& strProcedure, const QString& strDetail);

  QVector<Button> m_buttons;
  QString m_dataFolder;
  QString m_templateFileName;
  clsErrorLogRef m_log;
  bool m_logHandedOver = false;
  QStringList m_earlyLines;
};
