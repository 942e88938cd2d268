/*
 * Keeps the terminal options in three places: the dialog's controls, the pending numbers parsed
 * from its text boxes, and the applied set the rest of the class reads. Load fills controls and
 * pending numbers from the settings table, replacing what it cannot use, and applies them.
 * ValidateAndSave checks the controls, stops at the first failure, and otherwise writes the store
 * and applies. Restore goes the other way and puts the applied set back into the controls.
 * Settings describes the stored rows for both reading and writing, so keys, defaults and ranges
 * have one home.
 */
#include "terminaltools/clsTerminalOptions.h"

#include "common/modColorSwatches.h"
#include "common/modNumericText.h"
#include "common/modProgram.h"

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
  const auto r = modNumericText::ReadNumber(text.trimmed(), modNumericText::NumberForm::CLocale);
  if (!r) return std::nullopt;
  return r.value;
}

// Compares the whole 32-bit value, so a colour that differs from a swatch in one bit does not
// count as one.
bool IsSwatch(uint32_t c) {
  for (int i = 0; i < modColorSwatches::Count; ++i)
    if (modColorSwatches::Color(i) == c) return true;
  return false;
}

// Pads to two digits: 10 gives "0A" and 143 gives "8F", the form IsLineFeedText accepts.
QString ItemHex(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

// Drops the last three characters, so the text passed in must end in " - ": "Invalid Startup
// Window Option - " becomes "Invalid Startup Window Option".
QString WarnTitle(const char* t) { return modProgram::BoxTitle(QString::fromLatin1(t).chopped(3)); }
}  // namespace

// The position is the startup index: Settings, Load and Save pair entry i with startup[i].
// Reordering the keys without the matching indexes would give one window's flag to another.
const std::array<const char*, clsTerminalOptions::StartupCount> clsTerminalOptions::StartupKeys = {
    "StartupWindowTerminal",          "StartupWindowRfWorkStation",  "StartupWindowVexaWorkStation",
    "StartupWindowVexaStripChart",    "StartupWindowVexaScatterPlot", "StartupWindowVexaPulseEdgePlot",
    "StartupWindowVexaSmithChart",    "StartupWindowVexaScope",       "StartupWindowVexaDataLogging"};

// Must stay in ascending order, because Settings takes the first and last entries as the range of
// the stored size. A size inside that range may still be absent here, such as 11, which Load
// replaces with 8.
const std::array<int, 9> clsTerminalOptions::FontSizes = {6, 7, 8, 9, 10, 12, 14, 20, 24};

// Each entry pairs a label with its byte. LineFeedCandidate builds its text from the byte and not
// from the label, so the two have to be kept in step by hand.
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

// Focus::None, because a failed write belongs to no single control.
clsTerminalOptions::Failure clsTerminalOptions::StoreNotWritten(const QString& strReason) {
  // 75: the path/file access error of the platform's numbering.
  return Failure{-1, Icon::Warning, WarnTitle("Terminal Options Error - "),
                 QStringLiteral("There was an error applying the terminal options.\r\n\r\n75: ") + strReason,
                 Focus::None};
}

// The fullest combinations are tested first; were the single flags tested earlier, date with time
// would return 1 and never reach 4. The result is a code and not a bit mask: tick alone is 3,
// while date with tick is 5 and time with tick is 6.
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

// One or two hex digits with nothing around them, so "A" and "0a" pass while an empty text, "0x0A"
// and "100" fail. The \z anchor also refuses a trailing line break, which $ would let through.
bool clsTerminalOptions::IsLineFeedText(const QString& text) {
  static const QRegularExpression re(QStringLiteral("\\A[0-9A-Fa-f]{1,2}\\z"));
  return re.match(text).hasMatch();
}

// Seven significant digits hide the tail of a float: 1.1f widens to about 1.10000002 and still
// reads "1.1". The C locale keeps the decimal point a point on every system, as Number expects
// when the text is read back.
QString clsTerminalOptions::SingleText(float value) {
  return QLocale::c().toString(double(value), 'g', 7);
}

// Only these three count; a plot or chart window selected alone does not satisfy the rule. Load
// and ValidateAndSave both rely on it.
bool clsTerminalOptions::HasMainStartupWindow(const std::array<bool, StartupCount>& startup) {
  return startup[Terminal] || startup[RfWorkStation] || startup[VexaWorkStation];
}

// Size 12 gives 5; a size that is not in the list gives -1.
int clsTerminalOptions::FontSizeIndex(qint32 size) {
  for (size_t i = 0; i < FontSizes.size(); ++i)
    if (FontSizes[i] == size) return int(i);
  return -1;
}

// Reads the applied text and not the control, so an edit in progress has no effect. Text that does
// not parse, an empty one included, gives 0x0A.
quint8 clsTerminalOptions::AsciiPrintLineFeedByte() const {
  bool ok = false;
  const uint v = m_applied.lineFeedText.toUInt(&ok, 16);
  return ok && v <= 0xFF ? quint8(v) : quint8(0x0A);
}

void clsTerminalOptions::LogLoad(const QString& key, const QString& stored, const QString& used) {
  m_log.LogError(QStringLiteral("clsTerminalOptions: Load - Stored %1 \"%2\" is invalid, using %3")
                     .arg(key, stored, used));
}

// Built afresh on each call. Load reads through these rows and Save writes through them, so a new
// option needs a row here, a read in Load and an entry in Save, besides its place in the controls
// and the applied set.
clsSettingsTable clsTerminalOptions::Settings(const QString& section) {
  using R = SettingsRow;
  const auto k = [](const char* key) { return QString::fromLatin1(key); };
  // A check box takes 0 or 1. A row that does not read takes its default
  // at load, and says so.
  const auto flag = [&](const char* key, bool def) { return R::Whole(k(key), def ? 1 : 0, 0, 1).KeepingOnFault(); };
  const auto whole = [&](const char* key, int64_t def, int64_t lo, int64_t hi) {
    return R::Whole(k(key), def, lo, hi).KeepingOnFault();
  };
  // In the order a save writes them.
  std::vector<SettingsRow> rows{
      whole("TerminalCharPrintMode", 0, 0, 2),
      whole("HistoryCharPrintMode", 0, 0, 2),
      flag("DisableCharPrintMode", true),
      flag("CarriageReturnPrintLineFeed", false),
      flag("PrintLineFeed", true),
      R::Text(k("PrintLineFeedByte"), QStringLiteral("0A")),
      flag("PrintDateStamp", false),
      flag("PrintTimeStamp", false),
      flag("PrintTimerTick", false),
      whole("TransmitDelayMsec", 1, 0, 3600000),
      whole("TransmitDelayBytes", 8, 1, 2048),
      flag("SendLineFeeds", true),
      R::Number(k("VexaProtocolTimeout"), 5, {1, 10}).KeepingOnFault(),
      flag("VexaProgramPyranceWorkStation", false),
      flag("VexaProgramPulseEdgePlot", false),
      flag("VexaProgramSmithChart", false),
      whole("BackgroundColor", 0, 0, 0xFFFFFFFF),
      whole("FontColor", 0x0000FFFF, 0, 0xFFFFFFFF),
      whole("FontSize", 8, FontSizes.front(), FontSizes.back()),
  };
  // Of the startup windows only the terminal is on by default, which by itself satisfies
  // HasMainStartupWindow.
  for (int i = 0; i < StartupCount; ++i) rows.push_back(flag(StartupKeys[size_t(i)], i == Terminal));
  return clsSettingsTable(section, std::move(rows));
}

// Works on a local set of controls and hands it over whole at the end. Each bad value is logged
// and replaced on its own, so one damaged entry does not cost the others.
void clsTerminalOptions::Load() {
  Controls c;
  const clsSettingsTable table = Settings(m_section);
  const clsSettingsTable::Values v = table.Read();
  const clsSettingsReader reader(m_section);
  // Null means the table delivered no value for the key; the helpers below then fall back and log.
  const auto stored = [&](const QString& key) -> const SettingsValue* {
    const auto it = v.constFind(key);
    return it == v.constEnd() ? nullptr : &*it;
  };
  // Fetches the stored text again through the reader, because a refused row has no value in v and
  // the log line should show what was found.
  const auto refuse = [&](const QString& key, const QString& used) {
    LogLoad(key, reader.Text(key, table.Row(key)->defText), used);
  };
  // Numbers of every kind pass through here as double. That loses nothing for the whole rows,
  // whose largest limit, 0xFFFFFFFF, is far below the 2^53 up to which a double holds each whole
  // number exactly.
  const auto value = [&](const char* name) -> double {
    const QString key = QString::fromLatin1(name);
    if (const SettingsValue* s = stored(key)) return s->number;
    refuse(key, table.Row(key)->defText);
    return table.Row(key)->def;
  };
  const auto flag = [&](const char* key) { return value(key) != 0; };
  const auto whole = [&](const char* key) { return qint64(value(key)); };
  // Stricter than the table's range: the value must also be one of the swatches, or the chooser
  // could not show it.
  const auto color = [&](const char* name) -> uint32_t {
    const QString key = QString::fromLatin1(name);
    const SettingsValue* s = stored(key);
    // The chooser stays on its first swatch, white, for a colour it lacks.
    if (s && IsSwatch(uint32_t(s->number))) return uint32_t(s->number);
    refuse(key, QString::number(modColorSwatches::Color(0)));
    return modColorSwatches::Color(0);
  };

  c.fontColor = color("FontColor");
  c.backColor = color("BackgroundColor");
  // Equal colours would make the text invisible. This also catches two refused colours, which both
  // fall back to swatch 0. The pair set here is the same as the table's defaults.
  if (c.fontColor == c.backColor) {
    c.backColor = 0;
    c.fontColor = 0x0000FFFF;
  }
  for (int i = 0; i < StartupCount; ++i) c.startup[size_t(i)] = flag(StartupKeys[size_t(i)]);
  // The dialog's own rule: with no main window to start, nothing would lead
  // back to the options, so the terminal starts.
  if (!HasMainStartupWindow(c.startup)) {
    m_log.LogError(QStringLiteral("clsTerminalOptions: Load - No Main Startup Window Stored, Showing The Terminal"));
    c.startup[Terminal] = true;
  }
  c.disablePrintModes = flag("DisableCharPrintMode");
  c.terminalMode = qint32(whole("TerminalCharPrintMode"));
  c.historyMode = qint32(whole("HistoryCharPrintMode"));
  c.carriageReturnLineFeed = flag("CarriageReturnPrintLineFeed");
  c.printLineFeed = flag("PrintLineFeed");
  c.lineFeedText = stored(QStringLiteral("PrintLineFeedByte"))->text;
  // The table holds this row as plain text, so its form is checked here; "0A" is also the row's
  // default.
  if (!IsLineFeedText(c.lineFeedText)) {
    LogLoad(QStringLiteral("PrintLineFeedByte"), c.lineFeedText, QStringLiteral("0A"));
    c.lineFeedText = QStringLiteral("0A");
  }
  // No list entry is picked, so LineFeedCandidate returns the loaded text. An index left at 0 or
  // above would override it.
  c.lineFeedItem = -1;
  c.dateStamp = flag("PrintDateStamp");
  c.timeStamp = flag("PrintTimeStamp");
  c.timerTick = flag("PrintTimerTick");
  // The pending number is set along with the text, because ApplyOptions takes the delay, the chunk
  // size and the timeout from the pending members and does not parse the boxes.
  m_pendingDelay = qint32(whole("TransmitDelayMsec"));
  c.delayText = QString::number(m_pendingDelay);
  m_pendingBytes = qint32(whole("TransmitDelayBytes"));
  c.bytesText = QString::number(m_pendingBytes);
  c.sendLineFeeds = flag("SendLineFeeds");
  m_pendingTimeout = float(value("VexaProtocolTimeout"));
  c.timeoutText = SingleText(m_pendingTimeout);
  c.programPyrance = flag("VexaProgramPyranceWorkStation");
  c.programPulseEdge = flag("VexaProgramPulseEdgePlot");
  c.programSmith = flag("VexaProgramSmithChart");
  {
    const qint32 size = qint32(whole("FontSize"));
    // The table has already limited the size to 6 to 24; this refuses the gaps in the list, such
    // as 11 or 13.
    if (FontSizeIndex(size) >= 0) {
      c.fontSizeText = QString::number(size);
    } else {
      refuse(QStringLiteral("FontSize"), QStringLiteral("8"));
      c.fontSizeText = QStringLiteral("8");
    }
  }
  // Must come before ApplyOptions, which reads m_controls.
  m_controls = c;
  ApplyOptions();
}

// A picked list entry wins over typed text: index 3 gives "0D" whatever the text says. Any index
// outside the list means the text counts, and that text is returned unchecked.
QString clsTerminalOptions::LineFeedCandidate() const {
  const int i = m_controls.lineFeedItem;
  if (i >= 0 && i < int(LineFeedItems.size())) return ItemHex(LineFeedItems[size_t(i)].byte);
  return m_controls.lineFeedText;
}

// Copies without checking, so callers must have validated the controls and the pending numbers
// first, as Load and ValidateAndSave do.
void clsTerminalOptions::ApplyOptions() {
  AppliedSet& a = m_applied;
  const Controls& c = m_controls;
  a.terminalMode = c.terminalMode;
  a.historyMode = c.historyMode;
  a.disablePrintModes = c.disablePrintModes;
  a.carriageReturnLineFeed = c.carriageReturnLineFeed;
  a.printLineFeed = c.printLineFeed;
  // The picked entry is resolved to its hex text here; the applied set keeps only text, and
  // Restore brings it back as such.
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
  // Raised last, so a slot that reads the applied set finds all of it updated.
  emit Applied();
}

// Returns nullopt on success, otherwise the first failure with the control to focus. A failure
// leaves the store and the applied set untouched, but checks that passed before it have already
// updated their pending numbers and tidied their boxes; Restore undoes that.
std::optional<clsTerminalOptions::Failure> clsTerminalOptions::ValidateAndSave() {
  Controls& c = m_controls;
  // The line-feed byte.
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
    // With line feeds off the entry is not checked. The applied text replaces it, so a half-typed
    // value neither blocks the save nor reaches the store.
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
  // The rows point into the controls and the pending members, so the loop below both reads the
  // boxes and writes the results back through them.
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
    // Truncation comes before the range check: 2048.7 bytes becomes 2048 and passes, 0.9 bytes
    // becomes 0 and is refused, and a delay of -0.5 becomes 0 and passes.
    const double t = std::trunc(*n);
    // Compared as double, before the cast, because converting a double that does not fit qint32 is
    // undefined.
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
  // The timeout, as a Single.
  {
    const char* title = "Invalid VEXA Protocol Timeout Option - ";
    const auto n = Number(c.timeoutText);
    if (!n)
      return Failure{1, Icon::Warning, WarnTitle(title),
                     QStringLiteral("The VEXA protocol timeout option is not a number.  Please try again."),
                     Focus::TimeoutBox};
    // Narrowed first, so the range is checked on the value that is kept: 10.0000001 becomes 10 and
    // passes.
    const float f = float(*n);
    // Written as a negated range so that a NaN, for which both comparisons are false, would be
    // refused too.
    if (!(f >= 1.0f && f <= 10.0f))
      return Failure{1, Icon::Warning, WarnTitle(title),
                     QStringLiteral("The VEXA protocol timeout option is out of range.  It must be between 1 "
                                    "and 10 seconds.  Please try again."),
                     Focus::TimeoutBox};
    m_pendingTimeout = f;
    // Shows the value as kept, so extra digits the float cannot hold disappear from the box.
    c.timeoutText = SingleText(f);
  }
  // One of the main windows shows at start-up.
  if (!HasMainStartupWindow(c.startup))
    return Failure{2, Icon::Warning, WarnTitle("Invalid Startup Window Option - "),
                   QStringList{QStringLiteral("At least one of the main program windows must be selected to "
                                              "show on startup.  These windows include:"),
                               QString(), QStringLiteral("Terminal"), QStringLiteral("RF Work Station"),
                               QStringLiteral("VEXA Work Station"), QString(), QStringLiteral("Please try again.")}
                       .join(QStringLiteral("\r\n")),
                   Focus::StartupTerminal};
  // Save takes the line-feed text already resolved above. It runs before ApplyOptions, so slots of
  // Applied are called after the write.
  Save(lineFeed);
  ApplyOptions();
  return std::nullopt;
}

// Does no checking of its own. The delay, chunk size and timeout come from the pending numbers, so
// ValidateAndSave must have set them from the boxes first.
void clsTerminalOptions::Save(const QString& lineFeed) {
  const Controls& c = m_controls;
  const auto n = [](qint64 v) { return QString::number(v); };
  // The hash has no order of its own; the rows in Settings decide the order of writing. Its keys
  // have to match the row names there exactly.
  QHash<QString, QString> texts{
      {QStringLiteral("TerminalCharPrintMode"), n(c.terminalMode)},
      {QStringLiteral("HistoryCharPrintMode"), n(c.historyMode)},
      {QStringLiteral("DisableCharPrintMode"), BoolText(c.disablePrintModes)},
      {QStringLiteral("CarriageReturnPrintLineFeed"), BoolText(c.carriageReturnLineFeed)},
      {QStringLiteral("PrintLineFeed"), BoolText(c.printLineFeed)},
      {QStringLiteral("PrintLineFeedByte"), lineFeed},
      {QStringLiteral("PrintDateStamp"), BoolText(c.dateStamp)},
      {QStringLiteral("PrintTimeStamp"), BoolText(c.timeStamp)},
      {QStringLiteral("PrintTimerTick"), BoolText(c.timerTick)},
      {QStringLiteral("TransmitDelayMsec"), n(m_pendingDelay)},
      {QStringLiteral("TransmitDelayBytes"), n(m_pendingBytes)},
      {QStringLiteral("SendLineFeeds"), BoolText(c.sendLineFeeds)},
      {QStringLiteral("VexaProtocolTimeout"), SingleText(m_pendingTimeout)},
      {QStringLiteral("VexaProgramPyranceWorkStation"), BoolText(c.programPyrance)},
      {QStringLiteral("VexaProgramPulseEdgePlot"), BoolText(c.programPulseEdge)},
      {QStringLiteral("VexaProgramSmithChart"), BoolText(c.programSmith)},
      {QStringLiteral("BackgroundColor"), n(c.backColor)},
      {QStringLiteral("FontColor"), n(c.fontColor)},
      {QStringLiteral("FontSize"), n(c.fontSizeText.toInt())},
  };
  for (int i = 0; i < StartupCount; ++i)
    texts.insert(QString::fromLatin1(StartupKeys[size_t(i)]), BoolText(c.startup[size_t(i)]));
  Settings(m_section).Write(texts);
}

// Drops unsaved edits. Neither the store nor the Applied signal is involved, since the applied set
// does not change.
void clsTerminalOptions::Restore() {
  const AppliedSet& a = m_applied;
  Controls& c = m_controls;
  c.disablePrintModes = a.disablePrintModes;
  c.carriageReturnLineFeed = a.carriageReturnLineFeed;
  c.printLineFeed = a.printLineFeed;
  c.lineFeedText = a.lineFeedText;
  // Clears the picked entry, which would otherwise override the restored text in
  // LineFeedCandidate.
  c.lineFeedItem = -1;
  // The pending numbers go back together with their boxes, because a ValidateAndSave that failed
  // at a later check may already have changed them.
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
