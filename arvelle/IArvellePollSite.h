#pragma once
// What the status poll needs around it: the QCL host it sends through, and
// the station that shows the status, lends the channel to its recipe and
// shows a refused command. The station implements both; tests fake them.
#include "arvelle/modArvelleStatus.h"

#include <QString>

class IArvelleCommandHost {
 public:
  virtual ~IArvelleCommandHost() = default;
  // True when the host took the command.
  virtual bool SendCommand(const QString& strCommand, bool boolAppendCr) = 0;
  virtual void StopCommand(bool boolRaiseCommandFinished) = 0;
};

class IArvellePollSite : public modArvelleStatus::IArvelleStatusSink {
 public:
  // Whether a recipe of the station's recipe builder runs (its Stop Recipe
  // is enabled).
  virtual bool RecipeRunning() const = 0;
  virtual void setRecipeHalt(bool boolHalt) = 0;
  // The About window's product panel.
  virtual void SetProductInfo(const QString& /*strProductInfo*/) {}
  virtual void ProductInfoUnknown() {}
  // A queued command the QCL host refused: a warning box.
  virtual void ShowCommandFailure(const QString& /*strTitle*/, const QString& /*strText*/) {}
  // Replies of the service-key ("k...") and data-mode ("D...") commands.
  // A site that handles one returns true and says in boolStartPoll whether
  // the poll goes on; otherwise the reply is treated as a control command's.
  virtual bool HandleKeyReply(const QString& /*strCommand*/, bool /*boolSuccess*/, const QString& /*strData*/,
                              const QString& /*strUnstrippedData*/, bool& /*boolStartPoll*/) {
    return false;
  }
  virtual bool HandleDataModeReply(const QString& /*strCommand*/, bool /*boolSuccess*/, const QString& /*strData*/,
                                   const QString& /*strUnstrippedData*/, bool& /*boolStartPoll*/) {
    return false;
  }
};
