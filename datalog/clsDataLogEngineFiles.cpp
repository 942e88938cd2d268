// The file side of clsDataLogEngine: naming, refusals, opening, headers,
// record lines, roll-over and the disk-space stop.
#include "common/modClock.h"
#include "common/modDialogs.h"
#include "common/modMain.h"
#include "common/modProgram.h"
#include "datalog/clsDataLogEngine.h"
#include "datalog/clsDiskSpace.h"

#include <QLocale>
#include <QTimer>

namespace {
// Ends every written line and separates the two parts of an error box's text.
const QString CrLf = QStringLiteral("\r\n");
// A negative length, which Length() gives for a file that is not open, counts as 0. For example
// 1536 bytes becomes "1.500" and -1 becomes "0.000".
QString Kilobytes(qint64 bytes) { return QLocale::c().toString(double(bytes < 0 ? 0 : bytes) / 1024.0, 'f', 3); }
// Cuts after the last slash or backslash, whichever comes later. With neither in the path both
// searches give -1, so mid(0) returns the whole text.
QString NameOnly(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return path.mid(cut + 1);
}
}  // namespace

void clsDataLogEngine::Warn(const QString& title, const QString& text) {
  modDialogs::Service().MessageBox(nullptr, IDialogService::Icon::Warning, modProgram::BoxTitle(title), text,
                                   IDialogService::Buttons::Ok);
}

void clsDataLogEngine::NoticeLater(const QString& title, const QString& text) {
  // Shown from the event loop, after the stop, and never stacked: the
  // owner's value call that hit the failure returns first.
  if (m_noticePending) return;
  m_noticePending = true;
  // The engine is the timer's context object, so a notice still waiting when the engine is
  // destroyed is dropped instead of running on a dead object.
  QTimer::singleShot(0, this, [this, title, text] {
    m_noticePending = false;
    Warn(title, text);
  });
}

void clsDataLogEngine::Tell(const QString& title, const QString& text) {
  if (m_valueCalls > 0)
    NoticeLater(title, text);
  else
    Warn(title, text);
}

// Builds the full path from the folder and base name, a number or a time stamp, and the extension.
// An unknown naming code sets ok to false and returns an empty name, which OpenLoggingFile turns
// into a refusal.
QString clsDataLogEngine::NewFileName(bool& ok) {
  ok = true;
  const QString base = m_s.DirectoryAndFileName();
  const QString ext = m_s.FileExtension();
  // Examine tells what a path names, not only files, so a folder or device of that name also
  // counts as taken.
  const auto exists = [](const QString& p) { return clsDataLogFile::Examine(p).kind != clsDataLogFile::Kind::Missing; };
  switch (m_s.FileNaming()) {
    case 0:
      // Takes the lowest free number and so fills gaps: with LogFile_1.csv and LogFile_3.csv on
      // disk the next name is LogFile_2.csv.
      for (qint64 n = 1;; ++n) {
        const QString name = base + QString::number(n) + QLatin1Char('.') + ext;
        if (!exists(name)) return name;
      }
    case 1: {
      // Twelve-hour time with hyphens: 14:07:09 on 5 March 2024 gives "05-Mar-24 02-07-09 PM".
      const QString stamp =
          QLocale::c().toString(modClock::Clock().Now(), QStringLiteral("dd-MMM-yy hh-mm-ss AP"));
      QString name = base + stamp + QLatin1Char('.') + ext;
      // A roll-over within the second of the file it closed must not open
      // that file again: it takes the first free " (n)" name.
      for (int n = 2; m_rollingOver && exists(name); ++n)
        name = base + stamp + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").") + ext;
      // Outside a roll-over a name that already exists is returned as it is; the file is then
      // appended to, because Open never truncates.
      return name;
    }
    default:
      ok = false;
      return QString();
  }
}

// The order here (date, time, relative time, then ticked items by index) must stay the same as in
// RecordFields, or the headings stand over the wrong columns.
QStringList clsDataLogEngine::HeaderFields() const {
  QStringList f;
  if (m_s.LogDate()) f << QStringLiteral("Date");
  if (m_s.LogTime()) f << QStringLiteral("Time");
  if (m_s.LogRelativeTime()) f << QStringLiteral("Relative Time (sec)");
  const int n = m_s.ListCount();
  for (int i = 0; i < n; ++i)
    if (m_s.ItemChecked(i)) f << m_s.ItemDescription(i);
  return f;
}

QStringList clsDataLogEngine::RecordFields(const DataLogRecord& record) const {
  QStringList f;
  if (m_s.LogDate() || m_s.LogTime()) {
    // Formatting is the dear part of a line; records come many a second.
    // A record waits in the cache before it is written: its local time is
    // the offset in force when it was sampled (a clock change may lie
    // between), looked up once per record second.
    const IClock& clock = modClock::Clock();
    // The wall-clock time now less the age of the sample. With the monotonic clock at 90,000 ms
    // and a stamp of 88,000 ms the record is dated 2,000 ms before now.
    const qint64 utcMs =
        clock.Now().toMSecsSinceEpoch() - (clock.MonotonicNs() / 1000000 - record.StampNs / 1000000);
    // Rounds down, also before 1970: -1 ms and -1000 ms both belong to second -1, and -1001 ms to
    // second -2. Plain division would round towards zero and put -999 ms in second 0.
    const qint64 second = utcMs >= 0 ? utcMs / 1000 : -((-utcMs - 1) / 1000) - 1;
    if (second != m_textSecond) {
      // Both texts are made whichever column is on, so switching the other column on within the
      // same second still finds its text ready.
      m_textSecond = second;
      const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, clock.OffsetSecondsAt(utcMs));
      m_dateText = QLocale::c().toString(stamp.date(), QStringLiteral("M/d/yyyy"));
      m_timeText = QLocale::c().toString(stamp.time(), QStringLiteral("h:mm:ss AP"));
    }
    if (m_s.LogDate()) f << m_dateText;
    if (m_s.LogTime()) f << m_timeText;
  }
  if (m_s.LogRelativeTime()) f << modDataLogFormat::RelativeTimeText(record.RelativeTime);
  const int n = m_s.ListCount();
  // A ticked item beyond the record's stored values gets a default value instead of being left
  // out, so each line keeps as many columns as the header.
  for (int i = 0; i < n; ++i)
    if (m_s.ItemChecked(i)) f << modDataLogFormat::ValueText(record.Values.value(i));
  return f;
}

// The line end is joined on before the single Append call, so a failed write is cut back with its
// line end and the next line cannot run on from it.
bool clsDataLogEngine::WriteLine(const QString& line) { return m_file.Append((line + CrLf).toLatin1()); }

// Also sets the column width for text files, which WriteRecord uses for the lines that follow.
// When an append skips the header, the records use the width already held.
bool clsDataLogEngine::WriteHeader(bool text) {
  const QStringList fields = HeaderFields();
  QString column;
  if (text) {
    QStringList ticked;
    const int n = m_s.ListCount();
    for (int i = 0; i < n; ++i)
      if (m_s.ItemChecked(i)) ticked << m_s.ItemDescription(i);
    // Worked out from the descriptions of the ticked items alone; the date and time headings do
    // not go into it.
    m_textColumnWidth = modDataLogFormat::TextColumnWidth(ticked);
    column = modDataLogFormat::TextLine(fields, m_textColumnWidth, m_s.ColumnSeparator());
  } else {
    column = modDataLogFormat::CsvLine(fields);
  }
  // Header and column header in one write: a file never holds half of it.
  return WriteLine(modMain::MakeFileHeader(QStringLiteral("Data Log File"), m_s.HeaderComments()) + column);
}

void clsDataLogEngine::ShowFileSize() { m_fileSizeText = Kilobytes(m_file.Length()); }

// Chooses the name, examines the target, opens it and writes the header, in that order. The shown
// texts and m_newFileRequired change only when all of it succeeds, so after a failure a pending
// new file is still pending. Each failure stops logging through StopCommand and returns false.
bool clsDataLogEngine::OpenLoggingFile() {
  const auto refuse = [this](const QString& title, const QString& text, const QString& line) {
    // Stopped before the box: read-backs that arrive while it is up find
    // the trigger off and cannot open another.
    StopCommand();
    LogError(line);
    Tell(title, text);
    return false;
  };
  const auto openFailed = [this]() {
    // Path, number and description are copied before StopCommand, so the log entry and the box
    // report this error whatever the stop does to the file object.
    const QString path = m_logFileName;
    const int number = m_file.ErrorNumber();
    const QString description = m_file.ErrorText();
    StopCommand();
    LogError(QStringLiteral("OpenLoggingFile - ") + description);
    Tell(QStringLiteral("Data Logging - Open Logging File Error"),
         QStringLiteral("There was an error opening the data logging file ") + path +
             QStringLiteral(".  Data logging can not be started.  ") +
             QStringLiteral("Please check that the data logging file and options are valid, and that you have "
                            "permission to write to the ") +
             QStringLiteral("specified directory.") + CrLf + CrLf + QString::number(number) + QStringLiteral(": ") +
             description);
    return false;
  };

  // File creation 1 asks for a new name at every opening. Otherwise the last name is used again
  // until something, such as a roll-over, sets m_newFileRequired.
  const bool newName = m_s.FileCreation() == 1 || m_newFileRequired;
  if (newName) {
    bool ok = false;
    const QString name = NewFileName(ok);
    if (!ok) {
      const QString value = QString::number(m_s.FileNaming());
      return refuse(QStringLiteral("Data Logging - Invalid File Naming Option"),
                    QStringLiteral("The file naming option ") + value +
                        QStringLiteral(" is unknown.  Data logging can not be ") +
                        QStringLiteral("started.  Please check that the data logging options are valid."),
                    QStringLiteral("OpenLoggingFile - Unknown File Naming: ") + value);
    }
    // Assigned only once the naming code is accepted; a refused code leaves the earlier name in
    // place.
    m_logFileName = name;
  }
  const QString path = m_logFileName;
  const clsDataLogFile::Probe probe = clsDataLogFile::Examine(path);
  if (probe.kind != clsDataLogFile::Kind::Missing) {
    // A target with no write permission bit, or one that is not a regular
    // file (device, FIFO, socket, folder), is left alone.
    const bool readOnly = probe.readOnly;
    if (readOnly || probe.kind == clsDataLogFile::Kind::Other)
      return refuse(readOnly ? QStringLiteral("Data Logging - Read-Only File Error")
                             : QStringLiteral("Data Logging - System File Error"),
                    QStringLiteral("The file ") + path +
                        (readOnly ? QStringLiteral(" is a read only file.") : QStringLiteral(" is a system file.")) +
                        QStringLiteral("  Data logging can not be started.  Please choose a different ") +
                        QStringLiteral("data log file destination."),
                    (readOnly ? QStringLiteral("OpenLoggingFile - Read-Only File: ")
                              : QStringLiteral("OpenLoggingFile - System File: ")) +
                        path);
  }
  if (!m_file.Open(path)) return openFailed();
  // A newly chosen name always gets a header. A file continued under its old name gets another
  // only when AppendHeader is 1.
  if (newName || m_s.AppendHeader() == 1) {
    const int index = m_s.FileExtensionIndex();
    // Index 0 writes CSV and 1 fixed-width text. Another index is refused before any byte goes
    // into the file.
    if (index != 0 && index != 1) {
      const QString ext = m_s.FileExtension();
      return refuse(QStringLiteral("Data Logging - Invalid File Extension"),
                    QStringLiteral("The file extension ") + ext +
                        QStringLiteral(" is unknown.  Data logging can not be started.  ") +
                        QStringLiteral("Please make sure that the data logging options are valid."),
                    QStringLiteral("OpenLoggingFile - Unknown File Extension: ") + ext);
    }
    if (!WriteHeader(index == 1)) return openFailed();
  }
  m_fileNameText = NameOnly(path);
  ShowFileSize();
  m_newFileRequired = false;
  return true;
}

// The error is read before StopCommand, for the same reason as in openFailed, and the box is
// always left to the event loop.
void clsDataLogEngine::FailWrite(const QString& path) {
  const int number = m_file.ErrorNumber();
  const QString description = m_file.ErrorText();
  StopCommand();
  LogError(QStringLiteral("WriteRecord - ") + description + QStringLiteral(": ") + path);
  NoticeLater(QStringLiteral("Data Logging - Write Error"),
              QStringLiteral("There was an error writing to the data logging file ") + path +
                  QStringLiteral(".  Data logging has been stopped.  Every record before the error is in the "
                                 "file.  Please check that the disk is not full and that the file can be "
                                 "written.") +
                  CrLf + CrLf + QString::number(number) + QStringLiteral(": ") + description);
}

// Checks disk space, then the size limit, and writes only if logging is still on after both. The
// record is named by slot, not by pointer, because the steps before the write can open boxes or
// emit signals that lead to the arrays being re-created.
void clsDataLogEngine::WriteRecord(int slot) {
  const QString path = m_logFileName;
  const qint64 freeBytes = clsDiskSpace::Instance().FreeBytes(path);
  // An unknown amount of free space (-1) does not stop logging. Exactly 100 MB (104,857,600 bytes)
  // does.
  if (freeBytes >= 0 && freeBytes <= MinimumFreeBytes) {
    StopCommand();
    LogError(QStringLiteral("WriteRecord - Low Disk Space: ") + QString::number(freeBytes) +
             QStringLiteral(" bytes free for ") + path);
    NoticeLater(QStringLiteral("Data Logging - Low Disk Space"),
                QStringLiteral("The disk that holds the data logging file ") + path +
                    QStringLiteral(" has 100 MB or less free.  Data logging has been stopped.  Please free some "
                                   "disk space or choose another destination, and start the data logging again."));
  } else if (m_file.Length() >= qint64(m_s.MaxFileSize()) * 1024) {
    // The limit is in kilobytes: 10240 means 10,485,760 bytes. It is tested before the write, so a
    // file can pass it by part of one record. Action 0 stops logging and any other value starts a
    // new file.
    if (m_s.MaxFileSizeReachedAction() != 0) {
      m_file.Close();
      m_newFileRequired = true;
      // Tells NewFileName to avoid the file just closed. It must be set before the opening and
      // cleared after it, or ordinary starts would get the " (n)" names too.
      m_rollingOver = true;
      OpenLoggingFile();
      m_rollingOver = false;
      emit LoggingStateChanged(m_state);
    } else {
      LogError(QStringLiteral("WriteRecord - Maximum File Size Reached: ") + path);
      StopCommand();
    }
  }
  // The checks above, a failed opening or a receiver of the signal may have stopped logging; the
  // record is then not written.
  if (m_state != dlLogging && m_state != dlPostTrigger) return;
  DataLogRecord* record = Record(slot);
  if (!record) return;
  const int index = m_s.FileExtensionIndex();
  bool written = true;
  if (index == 0)
    written = WriteLine(modDataLogFormat::CsvLine(RecordFields(*record)));
  else if (index == 1)
    written = WriteLine(modDataLogFormat::TextLine(RecordFields(*record), m_textColumnWidth, m_s.ColumnSeparator()));
  else
    LogError(QStringLiteral("WriteRecord - Unknown File Extension Index: ") + QString::number(index));
  if (!written) {
    FailWrite(m_logFileName);
    return;
  }
  ShowFileSize();
  // Cleared only after a successful write; a failed one has returned above with the record
  // untouched.
  ClearRecord(*record);
  if (m_state == dlPostTrigger) {
    // The count goes up before StopLogging runs, so that call sees the record just written
    // included.
    ++m_postTriggerCount;
    StopLogging();
  }
}
