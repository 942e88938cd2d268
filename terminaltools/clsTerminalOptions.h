#pragma once
// The terminal options without widgets: the 28 values of the settings
// section "TerminalOptions" in three layers (what the dialog's controls
// show, the pending numbers and print modes, the applied set that every
// reader sees), their load with checks, the validation and normalisation
// that the OK and Apply buttons run, the save, and the line-header mode.
//
// The dialog copies its controls into Controls() before it validates and
// draws Controls() back afterwards (validation rewrites the number boxes),
// and after a restore.
#include "common/clsErrorLog.h"
#include "common/clsSettingsTable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class clsTerminalOptions : public QObject {
  Q_OBJECT
 public:
  static constexpr int StartupCount = 9;
  // The start-up boxes in the order of their keys.
  enum Startup { Terminal, RfWorkStation, VexaWorkStation, VexaStripChart, VexaScatterPlot,
                 VexaPulseEdgePlot, VexaSmithChart, VexaScope, VexaDataLogging };
  static const std::array<const char*, StartupCount> StartupKeys;
  static const std::array<int, 9> FontSizes;
  struct LineFeedItem {
    const char* text;
    uint8_t byte;
  };
  static const std::array<LineFeedItem, 15> LineFeedItems;

  // What the controls show. lineFeedItem is the list item picked in the
  // line-feed combo (-1 when the text was typed).
  struct Controls {
    bool disablePrintModes = true;
    qint32 terminalMode = 0;
    qint32 historyMode = 0;
    bool carriageReturnLineFeed = false;
    bool printLineFeed = true;
    QString lineFeedText = QStringLiteral("0A");
    int lineFeedItem = -1;
    bool dateStamp = false;
    bool timeStamp = false;
    bool timerTick = false;
    QString delayText = QStringLiteral("1");
    QString bytesText = QStringLiteral("8");
    bool sendLineFeeds = true;
    QString timeoutText = QStringLiteral("5");
    bool programPyrance = false;
    bool programPulseEdge = false;
    bool programSmith = false;
    QString fontSizeText = QStringLiteral("8");
    uint32_t fontColor = 0x0000FFFF;
    uint32_t backColor = 0;
    std::array<bool, StartupCount> startup{true, false, false, false, false, false, false, false, false};
    bool operator==(const Controls&) const = default;
  };

  struct AppliedSet {
    bool disablePrintModes = true;
    qint32 terminalMode = 0;
    qint32 historyMode = 0;
    bool carriageReturnLineFeed = false;
    bool printLineFeed = true;
    QString lineFeedText = QStringLiteral("0A");
    bool dateStamp = false;
    bool timeStamp = false;
    bool timerTick = false;
    qint32 delayMsec = 1;
    qint32 delayBytes = 8;
    bool sendLineFeeds = true;
    float timeout = 5.0f;
    bool programPyrance = false;
    bool programPulseEdge = false;
    bool programSmith = false;
    qint32 fontSize = 8;
    uint32_t fontColor = 0x0000FFFF;
    uint32_t backColor = 0;
    std::array<bool, StartupCount> startup{true, false, false, false, false, false, false, false, false};
  };

  // Which control a failed check puts the focus on.
  enum class Focus { None, LineFeedCombo, DelayBox, BytesBox, TimeoutBox, StartupTerminal };
  enum class Icon { Information, Warning };
  struct Failure {
    int tab = -1;  // -1: no tab is selected
    Icon icon = Icon::Warning;
    QString title;  // with the program title
    QString text;
    Focus focus = Focus::None;
  };

  explicit clsTerminalOptions(QObject* parent = nullptr);
  // The box for a save the settings store did not take.
  static Failure StoreNotWritten(const QString& strReason);

  // The stored options, in the order a save writes them.
  static clsSettingsTable Settings(const QString& section);
  void setWinRegistrySection(const QString& strWinRegSection) { m_section = strWinRegSection; }
  QString WinRegistrySection() const { return m_section; }
  void setErrorLogObj(ErrorLogPtr objNewErrorLog) { m_log.Set(std::move(objNewErrorLog)); }

  // Reads the store into the controls and pending values (a stored value
  // that is unreadable or out of range takes its default and is logged),
  // then applies them without validation.
  void Load();
  // Checks the controls in order, normalises them, saves all keys and
  // applies; the first failing check stops it (nothing saved or applied).
  std::optional<Failure> ValidateAndSave();
  // Puts the controls and pending values back to the applied values.
  void Restore();

  Controls& ControlValues() { return m_controls; }
  const Controls& ControlValues() const { return m_controls; }
  const AppliedSet& AppliedValues() const { return m_applied; }

  // Applied values as the readers see them.
  bool AsciiPrintModesEnabled() const { return !m_applied.disablePrintModes; }
  qint32 TerminalCharacterPrintMode() const { return m_applied.disablePrintModes ? 0 : m_applied.terminalMode; }
  qint32 HistoryCharacterPrintMode() const { return m_applied.disablePrintModes ? 0 : m_applied.historyMode; }
  quint8 AsciiPrintLineFeedByte() const;
  qint32 LineHeaderMode() const { return LineHeaderModeFor(m_applied.dateStamp, m_applied.timeStamp, m_applied.timerTick); }

  static qint32 LineHeaderModeFor(bool date, bool time, bool tick);
  // True for one or two hexadecimal digits and nothing else.
  static bool IsLineFeedText(const QString& text);
  // The Single as the store and the box show it ("5.5", "10").
  static QString SingleText(float value);
  static int FontSizeIndex(qint32 size);
  // At least one of the terminal, the RF and the VEXA work station.
  static bool HasMainStartupWindow(const std::array<bool, StartupCount>& startup);

 signals:
  // A new set of applied values (at load and after each successful check).
  void Applied();

 private:
  void ApplyOptions();
  QString LineFeedCandidate() const;
  void Save(const QString& lineFeed);
  void LogLoad(const QString& key, const QString& stored, const QString& used);

  QString m_section = QStringLiteral("TerminalOptions");
  clsErrorLogRef m_log;
  Controls m_controls;
  AppliedSet m_applied;
  // Pending numbers: the last loaded or checked (the controls hold the
  // pending print modes).
  qint32 m_pendingDelay = 1;
  qint32 m_pendingBytes = 8;
  float m_pendingTimeout = 5.0f;
};
