#pragma once
// Puts a new software image into a unit over its VEXA port: the FPGA or the
// DSP image of a Pyrance compensator, or the DSP image of a Caldrix unit.
// The image is an Intel-hex file (modIntelHex); it goes through the unit's
// block loader after a QCL dialogue has unlocked the unit and started its
// loader.
//
// Use: create one object per download, set ErrorLogObj and IOChannelObj
// (the VEXA channel, lent: the owner has disconnected its own engines and
// keeps them off the channel), call one of the three download methods with
// the owner's dialog state; each returns once its modal progress window has
// closed. Then release the object (its VEXA host and loader each send the
// abort byte as they go).
//
// The whole download runs inside the first tick of a 1 ms timer started as
// the modal progress window shows; it waits on the engines by letting
// events run until their completion handler or Cancel sets a flag.
//
// The unit's eight-digit key lives in the per-user secrets file
// (clsSecretsFile), section "UnitSoftwareDownload", key "UnitKey", or is
// asked for (clsSecretEntry) and kept there when "Save" was ticked and the
// unit took it; without a valid key nothing is sent. Logged lines carry the
// key masked.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"
#include "common/modMain.h"

class IIOChannel;
class clsQclHost;
class clsSecretEntry;
class clsVexaHost;
class clsVexaHostLoader;
class clsXTimer;
class frmWaitCancelProgress;

class clsSharcDspDownload : public QObject {
  Q_OBJECT
 public:
  enum class Target { PyranceCompensatorFpga, PyranceCompensatorDsp, CaldrixDsp };
  // What the three downloads differ in.
  struct Variant {
    QString method;       // the download method's name, for the log
    QString product;      // names the target in the boxes
    QString extension;    // expected, without the dot, compared exactly
    QString loadCommand;  // QCL command that starts the unit's loader
    QString filter;
    QString software;     // "Pyrance Compensator FPGA Software" in titles
  };
  static const Variant& VariantOf(Target target);

  inline static const QString SecretsSection = QStringLiteral("UnitSoftwareDownload");
  inline static const QString UnitKeyName = QStringLiteral("UnitKey");
  // The command index of the image-length put.
  static constexpr qint16 LengthPutIndex = 6;
  // The pauses after leaving and after entering VEXA mode, seconds.
  static constexpr double ModePause = 1.0;

  // Eight decimal digits, nothing else.
  static bool IsValidUnitKey(const QString& strKey);

  explicit clsSharcDspDownload(QObject* parent = nullptr);
  ~clsSharcDspDownload() override;

  void setIOChannelObj(IIOChannel* objNewIOChannel);
  void setErrorLogObj(ErrorLogPtr objNewErrorLog);

  void DownloadPyranceCompensatorFpga(modMain::DialogState& cdlFiles);
  void DownloadPyranceCompensatorDsp(modMain::DialogState& cdlFiles);
  void DownloadCaldrixDsp(modMain::DialogState& cdlFiles);
  void Download(Target target, modMain::DialogState& cdlFiles);

  frmWaitCancelProgress* ProgressWindow() const { return frmProgress; }
  // For tests: the secrets file the key is read from (the default one
  // beside the settings store when empty).
  void setSecretsPath(const QString& strPath) { m_secretsPath = strPath; }

 public slots:
  void tmrDownloadCaldrixDsp_Tick();
  void frmProgress_Update();
  void frmProgress_Canceled();
  void objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                                  const QString& strUnstrippedData);
  void objVexaHost_PutSingleFinished(bool boolSuccess, qint16 intCommandIndex);
  void objVexaHostLoader_DownloadFinished(bool boolSuccess);

 private:
  enum class Box { Reading, Qcl, Request, Data };
  void RunDownload();
  // Lets events run until an engine finished or the user cancelled.
  void WaitForEngine();
  // One engine step, started just before with the flags cleared: waits for
  // it; false when the download ends here (not started or failed: the
  // step's box; cancelled: stopStep ends it without a completion event).
  bool RunStep(bool boolStarted, const std::function<void()>& stopStep, Box failBox, bool boolNeedSuccess);
  void Pause(double seconds);
  void ClearFlags();
  void ErrorBox(Box box);
  QString BoxTitle(const QString& words) const;
  void Log(const QString& text) { m_log.LogError(QStringLiteral("clsSharcDspDownload: ") + text); }

  QPointer<IIOChannel> m_channel;
  clsErrorLogRef m_log;
  clsQclHost* objQclHost = nullptr;
  clsVexaHost* objVexaHost = nullptr;
  clsVexaHostLoader* objVexaHostLoader = nullptr;
  clsXTimer* tmrDownloadCaldrixDsp = nullptr;
  frmWaitCancelProgress* frmProgress = nullptr;
  clsHighResTimer m_stopwatch;

  const Variant* m_variant = nullptr;
  QString m_filePath;
  std::unique_ptr<clsSecretEntry> m_key;
  QString m_secretsPath;
  QByteArray m_image;
  bool m_finished = false;
  bool m_success = false;
  bool m_canceled = false;
};
