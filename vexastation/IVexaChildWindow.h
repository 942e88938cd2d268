#pragma once
// What the VEXA work station uses of each of its seven child windows (the
// Pyrance work station, strip chart, scatter plot, pulse-edge plot, Smith
// chart, scope and data logging): its settings section and log, load and
// unload, caption, the menus and toolbar buttons an owner hides, and its
// top-level window, whose position and visibility the station sets. The
// child raises Activated, Closing and its other requests through Events().
//
// A child only hides when the user closes it; it lives from the station's
// load to its unload.
#include "common/clsErrorLog.h"

#include <QString>

class QWidget;
class clsChildWindowEvents;

class IVexaChildWindow {
 public:
  virtual ~IVexaChildWindow() = default;

  virtual QWidget* Window() = 0;
  virtual clsChildWindowEvents* Events() = 0;
  // The settings section its load and unload use; set before Load. The
  // Pyrance work station keeps its own section and ignores it.
  virtual void setWinRegistrySection(const QString& strWinRegSection) = 0;
  virtual void setErrorLogObj(ErrorLogPtr objNewErrorLog) = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  virtual void setCaption(const QString& strCaption) = 0;
  // Owner-hidden controls: a menu by its name ("mnuTerminalPort"), a
  // toolbar button by its position from 1. An unknown one is ignored.
  virtual void setMenuVisible(const QString& strMenuName, bool boolVisible) = 0;
  virtual void setToolbarButtonVisible(int intButtonIndex, bool boolVisible) = 0;
};
