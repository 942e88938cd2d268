#pragma once
// The terminal window's toolbar: 22 buttons along the top edge, each with
// a key, a description and a tooltip (the description, four blanks and the
// shortcut) and the picture of its key (modToolbarPictures). A click
// raises ButtonClick with the key; the window runs the command the key
// names. Owners enable buttons by key.
#include <QHash>
#include <QList>
#include <QString>
#include <QToolBar>

class QAction;

class clsTerminalToolbar : public QToolBar {
  Q_OBJECT
 public:
  struct ButtonDef {
    QString Key;
    QString ToolTip;
  };
  // In order; an empty key stands for a separator.
  static const QList<ButtonDef>& Layout();
  // The tooltip without its shortcut.
  static QString Description(const QString& strToolTip);

  explicit clsTerminalToolbar(QWidget* parent = nullptr);

  QAction* Button(const QString& strKey) const { return m_buttons.value(strKey); }
  QStringList Keys() const;
  void setButtonEnabled(const QString& strKey, bool boolEnabled);
  bool ButtonEnabled(const QString& strKey) const;

 signals:
  void ButtonClick(const QString& strKey);

 private:
  QHash<QString, QAction*> m_buttons;
  QStringList m_keys;
};
