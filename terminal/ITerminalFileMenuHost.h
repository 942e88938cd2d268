#pragma once
// What the File and Edit items (clsTerminalFileMenu) use of the terminal
// window: the window their dialogs belong to, its debug log, engine, panes
// and neighbours, and its menu items by name.
#include "common/clsErrorLog.h"

class IRecipeBuilder;
class ITerminalOptionsDialog;
class QAction;
class QPlainTextEdit;
class QString;
class QWidget;
class clsScreenEngine;

class ITerminalFileMenuHost {
 public:
  virtual ~ITerminalFileMenuHost() = default;

  // The top-level terminal window: parent of the items' dialogs and windows.
  virtual QWidget* TerminalWindow() = 0;
  virtual const ErrorLogPtr& ErrorLogObj() = 0;
  virtual clsScreenEngine* ScreenEngine() const = 0;
  virtual ITerminalOptionsDialog* Options() const = 0;
  virtual IRecipeBuilder* RecipeBuilder() const = 0;
  virtual QPlainTextEdit* TerminalPane() const = 0;
  virtual QPlainTextEdit* HistoryPane() const = 0;
  virtual QAction* Action(const QString& strObjectName) const = 0;
};
