#include "terminaltools/clsTerminalOptions.h"

#include "common/modColorSwatches.h"
#include "common/modProgram.h"
#include "common/modSettings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
const QString Ok0 = QStringLiteral("0");
const QString Ok1 = QStringLiteral("1");

QString BoolText(bool b) { return b ? Ok1 : Ok0; }

// The platform's numeric test: C-locale digits with an optional sign,
// fraction and exponent, blanks around allowed; no infinities.
std::optional<double> Number(const QString& text) {
  bool ok = false;
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsSwatch(uint32_t c) {
  for (int i = 0; i < modColorSwatches::Count; ++i)
    if (modColorSwatches::Color(i) == c) return true;
  return false;
}

QString ItemHex(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

QString WarnTitle(const char* t) { return modProgram::BoxTitle(QString::fromLatin1(t).chopped(3)); }
}  // namespace

const std::array<const char*, clsTerminalOptions::StartupCount> clsTerminalOptions::StartupKeys = {
    "StartupWindowTerminal",          "StartupWindowRfWorkStation",  "StartupWindowVexaWorkStation",
    "StartupWindowVexaStripChart",    "StartupWindowVexaScatterPlot", "StartupWindowVexaPulseEdgePlot",
    "StartupWindowVexaSmithChart",    "StartupWindowVexaScope",       "StartupWindowVexaDataLogging"};

const std::array<int, 9> clsTerminalOptions::FontSizes = {6, 7, 8, 9, 10, 12, 14, 20, 24};

const std::array<clsTerminalOptions::LineFeedItem, 15> clsTerminalOptions::LineFeedItems = {{
    {"08 (Backspace)", 8},
    {"09 (Tab)", 9},
    {"0A (Line Feed)", 10},
    {"0D (Carriage Return)", 13},
    {"18 (Cancel - Ctrl+X)", 24},
    {"1B (Escape)", 27},
    {"8F (VEXA Bad Data)", 143},
    {"91 (VEXA Error)", 145},
    {"93 (VEXA NACK)", 147},
    {"95 (VEXA ACK)", 149},
    {"97 (VEXA End Of Block)", 151},
    {"99 (VEXA Start Of Block)", 153},
    {"9B (VEXA End Of Transmission)", 155},
    {"9D (VEXA Start Of Transmission)", 157},
    {"9F (VEXA Escape)", 159},
}};

clsTerminalOptions::clsTerminalOptions(QObject* parent) : QObject(parent) {}

clsTerminalOptions::Failure clsTerminalOptions::StoreNotWritten(const QString& strReason) {
  // 75: the path/file access error of the platform's numbering.
  return Failure{-1, Icon::Warning, WarnTitle("Terminal Options Error - "),
                 QStringLiteral("There was an error applying the terminal options.\r\n\r\n75: ") + strReason,
                 Focus::None};
}

qint32 clsTerminalOptions::LineHeaderModeFor(bool date, bool time, bool tick) {
  if (date && time && tick) return 7;
  if (time && tick) return 6;
  if (date && tick) return 5;
  if (date && time) return 4;
  if (tick) return 3;
  if (time) return 2;
  if (date) return 1;
  return 0;
}

bool clsTerminalOptions::IsLineFeedText(const QString& text) {
  static const QRegularExpression re(QStringLiteral("\\A[0-9A-Fa-f]{1,2}\\z"));
  return re.match(text).hasMatch();
}

QString clsTerminalOptions::SingleText(float value) {
  return QLocale::c().toString(double(value), 'g', 7);
}

bool clsTerminalOptions::HasMainStartupWindow(const std::array<bool, StartupCount>& startup) {
  return startup[Terminal] || startup[RfWorkStation] || startup[VexaWorkStation];
}

int clsTerminalOptions::FontSizeIndex(qint32 size) {
  for (size_t i = 0; i < FontSizes.size(); ++i)
    if (FontSizes[i] == size) return int(i);
  return -1;
}

quint8 clsTerminalOptions::AsciiPrintLineFeedByte() const {
  bool ok = false;
  const uint v = m_applied.lineFeedText.toUInt(&ok, 16);
  return ok && v <= 0xFF ? quint8(v) : quint8(0x0A);
}

void clsTerminalOptions::LogLoad(const QString& key, const QString& stored, const QString& used) {
  m_log.LogError(QStringLiteral("clsTerminalOptions: Load - Stored %1 \"%2\" is invalid, using %3")
                     .arg(key, stored, used));
}

void clsTerminalOptions::Load() {
  Controls c;
  auto text = [&](const char* key, const QString& def) {
    return modSettings::GetSetting(m_section, QString::fromLatin1(key), def);
  };
  // A whole number in [lo, hi], else the default (logged).
  auto whole = [&](const char* key, qint64 def, qint64 lo, qint64 hi) -> qint64 {
    const QString s = text(key, QString::number(def));
    const auto n = Number(s);
    if (n && std::trunc(*n) >= double(lo) && std::trunc(*n) <= double(hi)) return qint64(std::trunc(*n));
    LogLoad(QString::fromLatin1(key), s, QString::number(def));
    return def;
  };
  auto flag = [&](const char* key, bool def) {
    const QString s = text(key, BoolText(def));
    if (s == Ok0 || s == Ok1) return s == Ok1;
    LogLoad(QString::fromLatin1(key), s, BoolText(def));
    return def;
  };
  auto color = [&](const char* key, uint32_t def) -> uint32_t {
    const QString s = text(key, QString::number(def));
    const auto n = Number(s);
    // The chooser stays on its first swatch, white, for a colour it lacks.
    if (n && *n >= 0 && *n <= 4294967295.0 && IsSwatch(uint32_t(*n))) return uint32_t(*n);
    LogLoad(QString::fromLatin1(key), s, QString::number(modColorSwatches::Color(0)));
    return modColorSwatches::Color(0);
  };

  c.fontColor = color("FontColor", 0x0000FFFF);
  c.backColor = color("BackgroundColor", 0);
  if (c.fontColor == c.backColor) {
    c.backColor = 0;
    c.fontColor = 0x0000FFFF;
  }
  for (int i = 0; i < StartupCount; ++i) c.startup[size_t(i)] = flag(StartupKeys[size_t(i)], i == Terminal);
  // The dialog's own rule: with no main window to start, nothing would lead
  // back to the options, so the terminal starts.
  if (!HasMainStartupWindow(c.startup)) {
    m_log.LogError(QStringLiteral("clsTerminalOptions: Load - No Main Startup Window Stored, Showing The Terminal"));
    c.startup[Terminal] = true;
  }
  c.disablePrintModes = flag("DisableCharPrintMode", true);
  c.terminalMode = qint32(whole("TerminalCharPrintMode", 0, 0, 2));
  c.historyMode = qint32(whole("HistoryCharPrintMode", 0, 0, 2));
  c.carriageReturnLineFeed = flag("CarriageReturnPrintLineFeed", false);
  c.printLineFeed = flag("PrintLineFeed", true);
  c.lineFeedText = text("PrintLineFeedByte", QStringLiteral("0A"));
  if (!IsLineFeedText(c.lineFeedText)) {
    LogLoad(QStringLiteral("PrintLineFeedByte"), c.lineFeedText, QStringLiteral("0A"));
    c.lineFeedText = QStringLiteral("0A");
  }
  c.lineFeedItem = -1;
  c.dateStamp = flag("PrintDateStamp", false);
  c.timeStamp = flag("PrintTimeStamp", false);
  c.timerTick = flag("PrintTimerTick", false);
  m_pendingDelay = qint32(whole("TransmitDelayMsec", 1, 0, 3600000));
  c.delayText = QString::number(m_pendingDelay);
  m_pendingBytes = qint32(whole("TransmitDelayBytes", 8, 1, 2048));
  c.bytesText = QString::number(m_pendingBytes);
  c.sendLineFeeds = flag("SendLineFeeds", true);
  {
    const QString s = text("VexaProtocolTimeout", QStringLiteral("5"));
    const auto n = Number(s);
    const float f = n ? float(*n) : 0.0f;
    if (n && f >= 1.0f && f <= 10.0f) {
      m_pendingTimeout = f;
    } else {
      LogLoad(QStringLiteral("VexaProtocolTimeout"), s, QStringLiteral("5"));
      m_pendingTimeout = 5.0f;
    }
    c.timeoutText = SingleText(m_pendingTimeout);
  }
  c.programPyrance = flag("VexaProgramPyranceWorkStation", false);
  c.programPulseEdge = flag("VexaProgramPulseEdgePlot", false);
  c.programSmith = flag("VexaProgramSmithChart", false);
  {
    const QString s = text("FontSize", QStringLiteral("8"));
    const auto n = Number(s);
    // The range first: a huge stored number does not fit an int.
    if (n && *n == std::trunc(*n) && *n >= FontSizes.front() && *n <= FontSizes.back() &&
        FontSizeIndex(qint32(*n)) >= 0) {
      c.fontSizeText = QString::number(qint32(*n));
    } else {
      LogLoad(QStringLiteral("FontSize"), s, QStringLiteral("8"));
      c.fontSizeText = QStringLiteral("8");
    }
  }
  m_controls = c;
  ApplyOptions();
}

QString clsTerminalOptions::LineFeedCandidate() const {
  const int i = m_controls.lineFeedItem;
  if (i >= 0 && i < int(LineFeedItems.size())) return ItemHex(LineFeedItems[size_t(i)].byte);
  return m_controls.lineFeedText;
}

void clsTerminalOptions::ApplyOptions() {
  AppliedSet& a = m_applied;
  const Controls& c = m_controls;
  a.terminalMode = c.terminalMode;
  a.historyMode = c.historyMode;
  a.disablePrintModes = c.disablePrintModes;
  a.carriageReturnLineFeed = c.carriageReturnLineFeed;
  a.printLineFeed = c.printLineFeed;
  a.lineFeedText = LineFeedCandidate();
  a.dateStamp = c.dateStamp;
  a.timeStamp = c.timeStamp;
  a.timerTick = c.timerTick;
  a.delayMsec = m_pendingDelay;
  a.delayBytes = m_pendingBytes;
  a.sendLineFeeds = c.sendLineFeeds;
  a.timeout = m_pendingTimeout;
  a.programPyrance = c.programPyrance;
  a.programPulseEdge = c.programPulseEdge;
  a.programSmith = c.programSmith;
  a.fontSize = c.fontSizeText.toInt();
  a.fontColor = c.fontColor;
  a.backColor = c.backColor;
  a.startup = c.startup;
  emit Applied();
}

std::optional<clsTerminalOptions::Failure> clsTerminalOptions::ValidateAndSave() {
  Controls& c = m_controls;
  // 1. The line-feed byte.
  QString lineFeed;
  if (c.printLineFeed) {
    lineFeed = LineFeedCandidate();
    if (!IsLineFeedText(lineFeed))
      return Failure{0, Icon::Information, WarnTitle("ASCII Character Code Invalid Or Out Of Range - "),
                     QStringLiteral("The print line feed ASCII character code byte is invalid or not in the "
                                    "available range of 0x00 to 0xFF.  Please enter a valid ASCII character "
                                    "code and try again."),
                     Focus::LineFeedCombo};
  } else {
    c.lineFeedText = m_applied.lineFeedText;
    c.lineFeedItem = -1;
    lineFeed = c.lineFeedText;
  }
  // 2, 3. The delay and the chunk size: truncated toward zero.
  struct WholeCheck {
    QString* box;
    qint32* pending;
    qint32 lo, hi;
    const char* title;
    const char* name;
    const char* unit;
    Focus focus;
  };
  const WholeCheck wholes[] = {
      {&c.delayText, &m_pendingDelay, 0, 3600000, "Invalid Transmit Delay Option - ", "transmit delay",
       "milliseconds", Focus::DelayBox},
      {&c.bytesText, &m_pendingBytes, 1, 2048, "Invalid Transmit Delay Number Of Bytes Option - ",
       "transmit delay number of bytes", "bytes", Focus::BytesBox},
  };
  for (const WholeCheck& w : wholes) {
    const QString name = QString::fromLatin1(w.name);
    const auto n = Number(*w.box);
    if (!n)
      return Failure{1, Icon::Warning, WarnTitle(w.title),
                     QStringLiteral("The %1 option is not a number.  Please try again.").arg(name), w.focus};
    const double t = std::trunc(*n);
    if (t < w.lo || t > w.hi)
      return Failure{1, Icon::Warning, WarnTitle(w.title),
                     QStringLiteral("The %1 option is out of range.  It must be between %2 and %3 %4.  Please "
                                    "try again.")
                         .arg(name)
                         .arg(w.lo)
                         .arg(w.hi)
                         .arg(QString::fromLatin1(w.unit)),
                     w.focus};
    *w.pending = qint32(t);
    *w.box = QString::number(*w.pending);
  }
  // 4. The timeout, as a Single.
  {
    const char* title = "Invalid VEXA Protocol Timeout Option - ";
    const auto n = Number(c.timeoutText);
    if (!n)
      return Failure{1, Icon::Warning, WarnTitle(title),
                     QStringLiteral("The VEXA protocol timeout option is not a number.  Please try again."),
                     Focus::TimeoutBox};
    const float f = float(*n);
    if (!(f >= 1.0f && f <= 10.0f))
      return Failure{1, Icon::Warning, WarnTitle(title),
                     QStringLiteral("The VEXA protocol timeout option is out of range.  It must be between 1 "
                                    "and 10 seconds.  Please try again."),
                     Focus::TimeoutBox};
    m_pendingTimeout = f;
    c.timeoutText = SingleText(f);
  }
  // 5. One of the main windows shows at start-up.
  if (!HasMainStartupWindow(c.startup))
    return Failure{2, Icon::Warning, WarnTitle("Invalid Startup Window Option - "),
                   QStringList{QStringLiteral("At least one of the main program windows must be selected to "
                                              "show on startup.  These windows include:"),
                               QString(), QStringLiteral("Terminal"), QStringLiteral("RF Work Station"),
                               QStringLiteral("VEXA Work Station"), QString(), QStringLiteral("Please try again.")}
                       .join(QStringLiteral("\r\n")),
                   Focus::StartupTerminal};
  Save(lineFeed);
  ApplyOptions();
  return std::nullopt;
}

void clsTerminalOptions::Save(const QString& lineFeed) {
  const Controls& c = m_controls;
  auto put = [&](const char* key, const QString& v) { modSettings::SaveSetting(m_section, QString::fromLatin1(key), v); };
  put("TerminalCharPrintMode", QString::number(c.terminalMode));
  put("HistoryCharPrintMode", QString::number(c.historyMode));
  put("DisableCharPrintMode", BoolText(c.disablePrintModes));
  put("CarriageReturnPrintLineFeed", BoolText(c.carriageReturnLineFeed));
  put("PrintLineFeed", BoolText(c.printLineFeed));
  put("PrintLineFeedByte", lineFeed);
  put("PrintDateStamp", BoolText(c.dateStamp));
  put("PrintTimeStamp", BoolText(c.timeStamp));
  put("PrintTimerTick", BoolText(c.timerTick));
  put("TransmitDelayMsec", QString::number(m_pendingDelay));
  put("TransmitDelayBytes", QString::number(m_pendingBytes));
  put("SendLineFeeds", BoolText(c.sendLineFeeds));
  put("VexaProtocolTimeout", SingleText(m_pendingTimeout));
  put("VexaProgramPyranceWorkStation", BoolText(c.programPyrance));
  put("VexaProgramPulseEdgePlot", BoolText(c.programPulseEdge));
  put("VexaProgramSmithChart", BoolText(c.programSmith));
  put("BackgroundColor", QString::number(c.backColor));
  put("FontColor", QString::number(c.fontColor));
  put("FontSize", QString::number(c.fontSizeText.toInt()));
  for (int i = 0; i < StartupCount; ++i) put(StartupKeys[size_t(i)], BoolText(c.startup[size_t(i)]));
}

void clsTerminalOptions::Restore() {
  const AppliedSet& a = m_applied;
  Controls& c = m_controls;
  c.disablePrintModes = a.disablePrintModes;
  c.carriageReturnLineFeed = a.carriageReturnLineFeed;
  c.printLineFeed = a.printLineFeed;
  c.lineFeedText = a.lineFeedText;
  c.lineFeedItem = -1;
  m_pendingDelay = a.delayMsec;
  c.delayText = QString::number(a.delayMsec);
  m_pendingBytes = a.delayBytes;
  c.bytesText = QString::number(a.delayBytes);
  c.sendLineFeeds = a.sendLineFeeds;
  m_pendingTimeout = a.timeout;
  c.timeoutText = SingleText(a.timeout);
  c.programPyrance = a.programPyrance;
  c.programPulseEdge = a.programPulseEdge;
  c.programSmith = a.programSmith;
  c.dateStamp = a.dateStamp;
  c.timeStamp = a.timeStamp;
  c.timerTick = a.timerTick;
  c.terminalMode = a.terminalMode;
  c.historyMode = a.historyMode;
  c.fontSizeText = QString::number(a.fontSize);
  c.fontColor = a.fontColor;
  c.backColor = a.backColor;
  c.startup = a.startup;
}
