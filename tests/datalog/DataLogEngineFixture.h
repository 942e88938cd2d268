#pragma once
// A logging engine on plain settings, a test clock, scripted boxes, a
// stand-in disk and a temporary log folder, with the lines it wrote.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "datalog/IDataLogSettings.h"
#include "datalog/clsDataLogEngine.h"
#include "datalog/clsDiskSpace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <functional>
#include <stdexcept>

// Every setting a plain field; the manual-trigger setter applies (and so
// resets the engine) only when it changes something, as the options do.
class FakeDataLogSettings final : public IDataLogSettings {
 public:
  QStringList Descriptions{QStringLiteral("A")};
  QVector<bool> Checked{true};
  bool Date = false, Time = false, Relative = true;
  int Trigger = 0, TriggerIndex = 0, Edge = 1;
  bool BooleanThreshold = true;
  float High = 0, Low = 0, Delay = 0;
  bool Pre = false, Post = false;
  int PreSize = 100, PostSize = 100;
  int Rate = 0;
  float Period = 1;
  int Naming = 0;
  QString Name = QStringLiteral("LogFile_");
  QString Folder;
  int ExtensionIndex = 0;
  int Creation = 1, Header = 0;
  int MaxKb = 10240, MaxAction = 1;
  QString Separator = QStringLiteral(",");
  QString Comments;
  clsDataLogEngine* Engine = nullptr;
  int ManualCalls = 0;
  bool PeriodUnreadable = false;  // SamplingPeriod throws

  int ListCount() const override { return int(Descriptions.size()); }
  // value() gives an empty text or, for a tick, false when the index is out of range, so a Checked
  // list shorter than Descriptions reads as unticked.
  QString ItemDescription(int i) const override { return Descriptions.value(i); }
  int ListCheckedCount() const override { return int(Checked.count(true)); }
  bool ItemChecked(int i) const override { return Checked.value(i); }
  bool LogDate() const override { return Date; }
  bool LogTime() const override { return Time; }
  bool LogRelativeTime() const override { return Relative; }
  int TriggerType() const override { return Trigger; }
  int TriggerDescriptionIndex() const override { return TriggerIndex; }
  bool TriggerBooleanThreshold() const override { return BooleanThreshold; }
  int TriggerEdge() const override { return Edge; }
  float HighThreshold() const override { return High; }
  float LowThreshold() const override { return Low; }
  float TriggerDelay() const override { return Delay; }
  // Pre and Post count only while Trigger is 1. A switch to manual thus turns both off without
  // clearing the fields.
  bool PreTriggerEnabled() const override { return Trigger == 1 && Pre; }
  int PreTriggerSize() const override { return PreSize; }
  bool PostTriggerEnabled() const override { return Trigger == 1 && Post; }
  int PostTriggerSize() const override { return PostSize; }
  int SamplingRate() const override { return Rate; }
  float SamplingPeriod() const override {
    if (PeriodUnreadable) throw std::runtime_error("sampling period unreadable");
    return Period;
  }
  int FileNaming() const override { return Naming; }
  QString FileName() const override { return Name; }
  QString DirectoryAndFileName() const override { return Folder + QLatin1Char('/') + Name; }
  QString FileExtension() const override {
    return ExtensionIndex == 0 ? QStringLiteral("csv") : ExtensionIndex == 1 ? QStringLiteral("txt") : QStringLiteral("xyz");
  }
  int FileExtensionIndex() const override { return ExtensionIndex; }
  int FileCreation() const override { return Creation; }
  int AppendHeader() const override { return Header; }
  int MaxFileSize() const override { return MaxKb; }
  int MaxFileSizeReachedAction() const override { return MaxAction; }
  // Index 0 gives a comma whatever Separator holds; a test of Separator has to set another index.
  QString ColumnSeparator() const override { return ExtensionIndex == 0 ? QStringLiteral(",") : Separator; }
  QString HeaderComments() const override { return Comments; }
  void SetTriggerTypeToManual(bool) override {
    ++ManualCalls;
    if (Trigger == 0) return;
    // Changed before the reset, so that the engine reads the manual trigger during it and a nested
    // call stops at the check above.
    Trigger = 0;
    if (Engine) Engine->ApplyReset();
  }
};

// A disk whose free space a test sets, or computes at each query.
class FakeDiskSpace final : public clsDiskSpace {
 public:
  FakeDiskSpace() { clsDiskSpace::SetInstance(this); }
  ~FakeDiskSpace() override { clsDiskSpace::SetInstance(nullptr); }
  qint64 FreeBytes(const QString&) const override {
    // Counted first, so Rule gets 1 at the first query; a rule can let the disk run full at, say,
    // the third.
    ++Queries;
    return Rule ? Rule(Queries) : Free;
  }
  // One TiB. The cast comes before the shift because a 32-bit int cannot hold 1 << 40.
  qint64 Free = qint64(1) << 40;
  std::function<qint64(int)> Rule;
  mutable int Queries = 0;
};

struct DataLogEngineFixture {
  QTemporaryDir dir;
  clsTestClock clock;
  clsScriptedDialogService boxes;
  FakeDiskSpace disk;
  FakeDataLogSettings s;
  clsDataLogEngine engine{s};
  QVector<int> events;

  DataLogEngineFixture() {
    s.Folder = dir.path();
    s.Engine = &engine;
    // The lambda runs within the emit, so events holds the states in the order raised, without an
    // event loop.
    QObject::connect(&engine, &clsDataLogEngine::LoggingStateChanged, [this](int st) { events << st; });
  }
  // Descriptions A, B, C …, all ticked unless told.
  void List(int n, QVector<bool> checked = {}) {
    s.Descriptions.clear();
    for (int i = 0; i < n; ++i) s.Descriptions << QString(QChar('A' + i));
    s.Checked = checked.isEmpty() ? QVector<bool>(n, true) : checked;
  }
  void Threshold(int edge, float low, float high) {
    s.Trigger = 1;
    s.Edge = edge;
    s.Low = low;
    s.High = high;
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The lines after the column header of a log without repeated headers.
  static QStringList Records(const QString& path) {
    const QString text = QString::fromLatin1(Read(path));
    const qsizetype at = text.lastIndexOf(QStringLiteral("<DATA>\r\n"));
    if (at < 0) return {};
    // Skips the 8 characters of the marker. "<DATA>\r\nT,A\r\n0,1\r\n" splits into "T,A", "0,1"
    // and an empty last piece; the first and last are dropped and "0,1" is left.
    QStringList lines = text.mid(at + 8).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty()) lines.removeFirst();  // the column header
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Names in plain code-point order.
  QStringList LogFiles() const {
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // LogFile_10.csv therefore comes before LogFile_2.csv.
    std::sort(names.begin(), names.end());
    return names;
  }
  void Events() { QCoreApplication::processEvents(); }
};
