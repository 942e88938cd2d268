/*
 * Builds a panel together with the command table of a simulated unit, so that a test can bind the
 * two and examine the result. Fixture JSON is read, edited and passed through a Python script that
 * writes a binary image, which the real table class then loads. Bench holds the objects and
 * collects the log; its constructor leaves the panel loaded but disconnected, and bind() must be
 * called before there is a binding to look at. Check() then tests one textual expectation, and
 * Dump() writes the whole state as text for comparison.
 */
#pragma once
// A Pyrance panel bound to a fixture unit: the fixture tables of
// tests/pyrance/fixtures, edited as a case asks, made into the table image
// by the simulated unit (tests/peers/vexa_unit.py --dump-images) and loaded
// with the real command table; the panel loaded, disconnected, with its
// parser, list model and debug log. Check() reads one expectation.
#include "clsFakeVexaOwner.h"
#include "common/clsXTimer.h"
#include "protocols/clsVexaCommandTable.h"
#include "protocols/clsVexaParser.h"
#include "pyrance/clsPyranceBinding.h"
#include "tests/support/PeerProcess.h"
#include "vexachildren/clsVexaListModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace PyranceUnitBench {

using namespace modPyranceColors;

// A file that cannot be opened gives an empty array, the same as an empty file, so callers see the
// failure only in what they make of the bytes.
inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// TESSALINE_SOURCE_DIR must be set in the environment; when it is unset the path starts at /tests.
inline QString FixturePath(const QString& name) {
  return qEnvironmentVariable("TESSALINE_SOURCE_DIR") + QStringLiteral("/tests/pyrance/fixtures/") + name;
}

// The unit "multistate" reads pyrance_multistate.json. A missing or malformed file gives an empty
// object, not an error.
inline QJsonObject Fixture(const QString& unit) {
  return QJsonDocument::fromJson(ReadFile(FixturePath(QStringLiteral("pyrance_%1.json").arg(unit)))).object();
}

// Edits of a fixture table: "-get:NAME", "-put:NAME", "get:OLD=>NEW",
// "put:OLD=>NEW", "puts:none".
inline void Edit(QJsonObject& table, const QStringList& edits) {
  // Edits apply in order, each to the result of the one before, so a later edit must use the new
  // name of a renamed entry.
  for (const QString& e : edits) {
    if (e == QLatin1String("puts:none")) {
      table[QStringLiteral("puts")] = QJsonArray();
      continue;
    }
    const bool remove = e.startsWith(QLatin1Char('-'));
    const QString body = remove ? e.mid(1) : e;
    // With a leading minus removed, "get:" selects the gets and any other prefix is taken as puts.
    // Both prefixes are four characters long, which is what mid(4) skips.
    const QString section = body.startsWith(QLatin1String("get:")) ? QStringLiteral("gets") : QStringLiteral("puts");
    const QString what = body.mid(4);
    // For "get:A=>B" the parts are from = A and to = B; a removal uses the whole remaining text as
    // the name.
    const QString from = remove ? what : what.section(QStringLiteral("=>"), 0, 0);
    const QString to = what.section(QStringLiteral("=>"), 1);
    QJsonArray out;
    bool found = false;
    // The array is rebuilt in its old order, and every entry with the description is changed, not
    // just the first. A removal moves the later entries up.
    for (const QJsonValue& v : table[section].toArray()) {
      QJsonObject o = v.toObject();
      if (o[QStringLiteral("description")].toString() == from) {
        found = true;
        if (remove) continue;
        o[QStringLiteral("description")] = to;
      }
      out.append(o);
    }
    // Stops the run when a fixture no longer holds the name, since the case would otherwise test
    // an unedited table.
    if (!found) qFatal("fixture edit finds nothing: %s", qPrintable(e));
    table[section] = out;
  }
}

// The table image that the simulated unit makes of the table, loaded.
inline std::shared_ptr<clsVexaCommandTable> LoadTable(const QJsonObject& table) {
  // The directory is deleted on return, which is why the image is read into memory and loaded
  // before then.
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("table.json"));
  QFile f(json);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the table");
  f.write(QJsonDocument(table).toJson());
  // Closing flushes the buffered JSON, so the script started below reads the complete file.
  f.close();
  QProcess dump;
  dump.start(QStringLiteral("/usr/bin/python3"), {PeerProcess::peersDir() + QStringLiteral("/vexa_unit.py"),
                                                   QStringLiteral("--table"), json, QStringLiteral("--dump-images"),
                                                   dir.path()});
  // waitForFinished() is also false when the program could not be started, so a missing
  // interpreter ends here as well as a run of over 20 seconds.
  if (!dump.waitForFinished(20000) || dump.exitCode() != 0) qFatal("vexa_unit.py --dump-images failed");
  auto t = std::make_shared<clsVexaCommandTable>();
  if (!t->LoadGetPutTables(ReadFile(dir.filePath(QStringLiteral("getput.bin"))))) qFatal("table image refused");
  return t;
}

// A panel never loaded (one colour timer, empty Tags) with its log.
struct UnloadedPanel {
  clsTestClock clock;
  clsPyrancePanel panel;
  std::shared_ptr<clsErrorLog> log = std::make_shared<clsErrorLog>();
  QStringList lines;
  UnloadedPanel() {
    // Connected before the panel gets the log, so whatever it logs from then on is collected.
    QObject::connect(log.get(), &clsErrorLog::LineLogged, log.get(), [this](const QString& l) { lines << l; });
    panel.setErrorLogObj(log);
  }
};

// A loaded panel after Disconnect, with its parser, list model and log.
struct Bench {
  // Its constructor runs Form_Load() before the log is attached in the Bench constructor, so lines
  // from loading are not collected.
  clsFakeOwnedPanel p;
  std::shared_ptr<clsErrorLog> log = std::make_shared<clsErrorLog>();
  std::shared_ptr<clsVexaCommandTable> table;
  clsVexaParser parser;
  clsVexaListModel model;
  QStringList lines;

  explicit Bench(const QString& unit = QStringLiteral("multistate"), const QStringList& edits = {}) {
    QObject::connect(log.get(), &clsErrorLog::LineLogged, log.get(), [this](const QString& l) { lines << l; });
    p.panel.setErrorLogObj(log);
    parser.setErrorLogObj(log);
    QJsonObject t = Fixture(unit);
    Edit(t, edits);
    table = LoadTable(t);
    parser.setCommandTableObj(table);
    // The order matters: puts recorded during loading or disconnecting are cleared last, so that a
    // test counts only those it causes itself.
    p.panel.Binding().Disconnect();
    p.vexa.puts.clear();
  }
  // The log may outlive the bench (a host still holds it).
  ~Bench() { log->disconnect(); }
  clsPyrancePanel& panel() { return p.panel; }
  clsPyranceControls& r() { return p.panel.Controls(); }
  // An unknown key ends the run at once, since FindKey() reports it with a negative id that must
  // not reach At().
  const PyranceControl& c(const QString& key) {
    const int id = r().FindKey(key);
    if (id < 0) qFatal("no control %s", qPrintable(key));
    return r().At(id);
  }
  void bind(bool pulsing = true, bool arc = true, bool match = true, int algorithm = 0) {
    p.panel.Binding().AddItems(parser, 0, model, pulsing, arc, match, algorithm);
  }
  // Indices are given as text because Check() compares strings. Looking them up by name keeps an
  // expectation valid when an edit shifts the entries.
  QString get(const QString& name) const { return QString::number(table->SearchGetTableForIndex(name)); }
  QString put(const QString& name) const { return QString::number(table->SearchPutTableForIndex(name)); }
  QStringList bindingLines() const {
    QStringList out;
    for (const QString& l : lines)
      if (l.contains(QLatin1String("frmPyranceWorkStation: AddItem"))) out << l;
    return out;
  }
  // Counts exact caption matches, so a command listed twice gives 2.
  int listCount(const QString& name) const {
    int n = 0;
    for (int i = 0; i < model.Count(); ++i) n += model.Item(i).strCaption == name;
    return n;
  }
};

// Eight digits, padded with zeros and in upper case: 255 becomes &H000000FF. A "fill" expectation
// must be written in this form.
inline QString Hex(uint32_t v) { return QStringLiteral("&H") + QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper(); }

// Every control, the flags, tabs, menus, colour timers and list model.
inline QString Dump(Bench& b) {
  QString out;
  QTextStream s(&out);
  clsPyranceControls& r = b.r();
  for (int id = 0; id < r.Count(); ++id) {
    const PyranceControl& c = r.At(id);
    s << c.Key();
    // Pages and lamps have a line of their own form and skip the tag and enabled fields written
    // for the other kinds.
    if (c.kind == PyranceControlKind::Page) {
      s << " visible=" << int(c.visible) << '\n';
      continue;
    }
    if (c.kind == PyranceControlKind::Lamp) {
      s << " fill=" << Hex(c.fillColor) << '\n';
      continue;
    }
    s << " tag=" << c.tag << " enabled=" << int(c.enabled);
    if (c.kind == PyranceControlKind::ValueLabel) s << " text=\"" << c.text << '"';
    s << '\n';
  }
  clsPyrancePanel& p = b.panel();
  s << "boolMultiStateFrequency=" << int(p.boolMultiStateFrequency) << '\n'
    << "boolMultiStatePulsing=" << int(p.boolMultiStatePulsing) << '\n'
    << "boolPulsingModeGet=" << int(p.boolPulsingModeGet) << '\n'
    << "boolPulsingModePut=" << int(p.boolPulsingModePut) << '\n'
    << "boolPulsingPeriodGet=" << int(p.boolPulsingPeriodGet) << '\n'
    << "currentTab=" << p.CurrentTab() << '\n';
  for (int t = 0; t < 6; ++t) s << "tab(" << t << ") enabled=" << int(p.TabEnabled(t)) << '\n';
  for (int i = 0; i <= 6; ++i)
    if (i != 5) s << "mnuControl(" << i << ") enabled=" << int(p.MenuEnabled(QStringLiteral("mnuControl(%1)").arg(i))) << '\n';
  s << "lngColorTimerCount=" << p.lngColorTimerCount << '\n';
  for (int i = 0; i < p.lngColorTimerCount; ++i) s << "tmrControlColorChange(" << i << ") tag=" << p.ColorTimerTag(i) << '\n';
  for (int i = 0; i < b.model.Count(); ++i) {
    const clsVexaListItem it = b.model.Item(i);
    s << "list(" << i << ") " << it.intCommandIndex << ',' << it.intCommandWord << ",\"" << it.strCaption << "\","
      << int(it.boolBoolean) << ',' << int(it.boolString) << ',' << int(it.boolStripActive) << ',' << it.intStripYAxis
      << ',' << int(it.boolLoggingTrigger) << '\n';
  }
  // Drops everything up to the first ", " and keeps the rest, later commas included: "a, b, c" is
  // written as "b, c".
  for (const QString& l : b.bindingLines()) s << "log: " << l.section(QStringLiteral(", "), 1, -1) << '\n';
  return out;
}

// An expectation: "key.field=value" (tag, enabled, text, visible, fill),
// "flag.name=0|1", "tab(n)=0|1", "currentTab=n", "menu.key=0|1",
// "timers=n", "refs.NAME=n", "listed.NAME=n", "log~text", "logs=n".
// A value "<get:NAME>" or "<put:NAME>" is that description's index.
inline void Check(Bench& b, const QString& e) {
  QString lhs = e.section(QLatin1Char('='), 0, 0);
  // Takes everything after the first equals sign, so an expected text may itself contain one.
  QString rhs = e.section(QLatin1Char('='), 1);
  static const QRegularExpression sym(QStringLiteral("<(get|put):([^>]*)>"));
  const QRegularExpressionMatch m = sym.match(rhs);
  // The index replaces the whole right side, not just the part in angle brackets.
  if (m.hasMatch()) rhs = m.captured(1) == QLatin1String("get") ? b.get(m.captured(2)) : b.put(m.captured(2));
  clsPyrancePanel& p = b.panel();
  QString actual;
  // Handled before the other forms and cut from the whole expectation, so the text may contain
  // equals signs. It searches all collected lines, whereas "logs" counts binding lines only.
  if (e.contains(QLatin1String("log~"))) {
    const QString text = e.section(QStringLiteral("log~"), 1);
    bool found = false;
    for (const QString& l : b.lines) found = found || l.contains(text);
    QVERIFY2(found, qPrintable(QStringLiteral("no log line with: ") + text + QStringLiteral("\n") + b.lines.join('\n')));
    return;
  }
  if (lhs == QLatin1String("logs")) {
    actual = QString::number(b.bindingLines().size());
  } else if (lhs.startsWith(QLatin1String("flag."))) {
    // Four names are matched; any other name reads boolPulsingPeriodGet.
    const QString f = lhs.mid(5);
    const bool v = f == QLatin1String("multiFrequency") ? p.boolMultiStateFrequency
                   : f == QLatin1String("multiPulsing") ? p.boolMultiStatePulsing
                   : f == QLatin1String("modeGet")      ? p.boolPulsingModeGet
                   : f == QLatin1String("modePut")      ? p.boolPulsingModePut
                                                        : p.boolPulsingPeriodGet;
    actual = QString::number(int(v));
  } else if (lhs.startsWith(QLatin1String("tab("))) {
    // Takes the single character after the bracket, so "tab(3)" gives 3 and only one-digit tabs
    // can be named.
    actual = QString::number(int(p.TabEnabled(lhs.mid(4, 1).toInt())));
  } else if (lhs == QLatin1String("currentTab")) {
    actual = QString::number(p.CurrentTab());
  } else if (lhs.startsWith(QLatin1String("menu."))) {
    // The rest is the full menu key, for example "menu.mnuControl(3)" asks for mnuControl(3).
    actual = QString::number(int(p.MenuEnabled(lhs.mid(5))));
  } else if (lhs == QLatin1String("timers")) {
    actual = QString::number(p.lngColorTimerCount);
  } else if (lhs.startsWith(QLatin1String("refs."))) {
    actual = QString::number(b.parser.GetListItemReferencesByIndex(0, qint16(b.get(lhs.mid(5)).toInt())));
  } else if (lhs.startsWith(QLatin1String("listed."))) {
    actual = QString::number(b.listCount(lhs.mid(7)));
  } else {
    // Splits at the last dot, so a key that contains dots stays whole: "a.b.tag" is field tag of
    // control a.b.
    const int dot = lhs.lastIndexOf(QLatin1Char('.'));
    const PyranceControl& c = b.c(lhs.left(dot));
    const QString field = lhs.mid(dot + 1);
    if (field == QLatin1String("tag")) actual = c.tag;
    else if (field == QLatin1String("enabled")) actual = QString::number(int(c.enabled));
    else if (field == QLatin1String("text")) actual = c.text;
    else if (field == QLatin1String("toolTip")) actual = c.toolTip;
    else if (field == QLatin1String("visible")) actual = QString::number(int(c.visible));
    else if (field == QLatin1String("fill")) actual = Hex(c.fillColor);
    else QFAIL(qPrintable(QStringLiteral("unknown field in ") + e));
  }
  // A failure returns from Check() only, so the caller runs on unless it looks at the test state
  // itself. The message carries the expectation and the actual value.
  QVERIFY2(actual == rhs, qPrintable(e + QStringLiteral(" (is ") + actual + QStringLiteral(")")));
}

}  // namespace PyranceUnitBench
