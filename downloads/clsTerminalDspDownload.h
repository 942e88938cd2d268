#pragma once
// Puts a new DSP program into an Arvelle or Pyrance unit over the terminal
// port: the unit's S-record loader takes the ".elf.S" text file sent in
// small paced chunks. The unit's configuration and calibration values are
// read before and written back after, and a closing box reports each write.
//
// It works on what the terminal window lends it (ITerminalDspDownloadSite):
// the terminal channel, the window's QCL host, its paced sender and its
// send progress window. The whole download runs inside the first tick of a
// 1 ms timer started as the modal progress window shows, letting events run
// while it pauses, collects the unit's text and waits for QCL replies.
//
// A calibration value goes back only when it was read as a number of 0 or
// more; a negative one, or a reply without a number, is not written. WHO
// and SER texts go back without control characters, so a reply cannot
// carry further commands. When the unit was not found before the download,
// the report says that its values were not restored.
#include "terminal/ITerminalDspDownload.h"

#include "common/clsErrorLog.h"
#include "common/clsHighResTimer.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class IQclHost;
class clsXTimer;
class frmWaitCancelProgress;

class clsTerminalDspDownload : public QObject, public ITerminalDspDownload {
  Q_OBJECT
 public:
  // Where the download is; raised as each phase begins (tests act on it).
  enum class Phase {
    Reading, Searching, ReadingValues, StartingLoader, PowerCycleWait, PreSendPause, Sending, WaitingForLoaded,
    Settling, SearchingAgain, WritingBack, Reported
  };
  Q_ENUM(Phase)

  inline static const QString LoaderBanner = QStringLiteral("Motorola Inc. S-Record loader.");
  inline static const QString LoadedText = QStringLiteral("Loaded");
  static constexpr double SearchTimeout = 5.0;   // for the "*" prompt
  static constexpr double LoaderTimeout = 5.0;   // for the loader's answer to "LOD"
  static constexpr double LoadedTimeout = 5.0;   // for "Loaded" after the last chunk
  static constexpr double SettleTime = 5.0;      // the new program starts
  static constexpr double PreSendPause = 2.0;
  static constexpr qint32 ChunkSize = 5;
  static constexpr double ChunkDelay = 0.001;
  // How often the power-cycle wait looks round when the port is quiet (the
  // program closing, another channel handed over, a port without a data
  // signal).
  static constexpr int LookRoundMs = 100;

  explicit clsTerminalDspDownload(QObject* parent = nullptr);
  ~clsTerminalDspDownload() override;

  void mnuToolsDownloadDeRUroDspSoftware_Click(ITerminalDspDownloadSite& site) override;

  // The number after the last blank of a reply; -1 (and a log line) when
  // there is none. ok, when given, tells the two apart.
  float ExtractQclCal(const QString& strData, bool* ok = nullptr);
  // What the closing box showed (or would show) of the last download.
  const QString& Report() const { return m_report; }
  // How much of the unit's text a wait keeps: what the awaited text can
  // still need, and at most this many characters for the debug log.
  static constexpr qsizetype LoggedTail = 512;
  // The most received text the last power-cycle wait held at once (its
  // kept tail and the read in hand), however long the unit talked.
  qsizetype HeldTextPeak() const { return HeldTextPeak(Phase::PowerCycleWait); }
  // The same for the wait of a phase: Searching (the first unit search),
  // StartingLoader (the answer to "LOD"), PowerCycleWait, WaitingForLoaded
  // and SearchingAgain; 0 for the others or when it did not run.
  qsizetype HeldTextPeak(Phase phase) const;
  // A WHO or SER text as it is written back: control characters removed.
  static QString CleanWriteBackText(const QString& strText);

 signals:
  void PhaseStarted(clsTerminalDspDownload::Phase phase);

 public slots:
  void tmrDownloadDeRUroDspSoftware_Timer();
  void objQclHost_CommandFinished(const QString& strCommand, bool boolSuccess, const QString& strData,
                                  const QString& strUnstrippedData);
  void frmSendProgress_Canceled();

 private:
  // The unit's "*" prompt after ETX and three CRs, within 5 s; false on
  // time-out or Cancel (which closes the progress window).
  bool SearchForUnit();
  // False only when cancelled (the window is then closed). A command the
  // host refuses counts as finished without success.
  bool SendQclCommandAndWait(const QString& strCommand);
  void RunDownload();
  // Text received in a wait: only its tail is kept between reads, so a
  // unit that talks fast fills no memory; the count of all of it and the
  // tail go into a log line.
  struct HeldText {
    explicit HeldText(qsizetype keep) : keep(keep) {}
    // peak is the most text held at once: the kept tail and the part just
    // read, before the cut.
    void Add(const QString& part);
    // Drops all but the last `keep` characters.
    void Trim();
    QString ForLog() const;
    qsizetype keep;
    QString text;
    qsizetype total = 0;
    qsizetype peak = 0;
  };
  // Reads the channel into held until done(its text), or limit seconds on
  // the delay stopwatch (none when negative); false on Cancel (window
  // closed). The text that made done true is kept whole.
  bool Collect(HeldText& held, const std::function<bool(const QString&)>& done, double limit);
  void NotePeak(Phase phase, const HeldText& held);
  // The wait for the loader's banner after the power-cycle request, with no
  // time limit: sleeps until the port delivers, Cancel or a look-round, and
  // keeps only the tail that could still begin the banner. False on Cancel
  // or the program closing (window closed).
  bool WaitForBanner();
  void Pause(double seconds);
  void Pump();
  void Status(const QString& strStatus);
  void Enter(Phase phase) { emit PhaseStarted(phase); }
  void CloseWindow();
  void Log(const QString& text);
  IIOChannel* Channel() const;

  ITerminalDspDownloadSite* m_site = nullptr;
  QPointer<IQclHost> m_host;
  QPointer<frmWaitCancelProgress> m_progress;
  clsXTimer* tmrDownloadDeRUroDspSoftware = nullptr;
  clsHighResTimer m_delay;
  clsErrorLogRef m_log;

  QString m_filePath;
  QString m_fileTitle;
  HeldText m_search{LoggedTail};
  QString m_report;
  // CAL1, CAL4, CAL7, CALA; empty until read.
  std::array<std::optional<float>, 4> m_cal;
  std::optional<QString> m_who;
  std::optional<QString> m_ser;
  bool m_commandFinished = false;
  bool m_cancel = false;
  QPointer<QEventLoop> m_wake;  // the power-cycle wait's sleep, ended by Cancel
  std::array<qsizetype, std::size_t(Phase::Reported) + 1> m_heldPeak{};  // by phase
};
