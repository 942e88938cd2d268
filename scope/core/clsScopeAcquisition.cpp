/*
 * Drives scope captures as a state machine: put the setup, arm, force the trigger if asked, poll a
 * status page over HTTP, download the capture and hand it on for storage. susScopeState is the
 * step in hand, susScopeNextState a step that waits to be taken, and lngScopeMode tells a stop (1)
 * from a run that awaits its trigger (2) or forces it (3). The timer tick starts a step, and put
 * completions and download results move the state on. Downloads, status texts and the Start
 * button's state go through m_ports.
 */
#include "scope/core/clsScopeAcquisition.h"

#include "common/modNumeric.h"
#include "common/modNumericText.h"
#include "protocols/modVexa.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {

const QString AutoTrigger = QStringLiteral("Auto-Trigger");
const QString CaptureMarker = QStringLiteral("Download Captured Data:<BR><a href=");

// A box's text read as a whole 32-bit number, halves to even; nothing when
// it is not a number or does not fit.
std::optional<qint32> WholeNumber(const QString& text) {
  double d = 0;
  if (!modNumericText::ParseNumber(text, d)) return std::nullopt;
  const auto v = modNumeric::RoundHalfEven(d, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
  if (!v) return std::nullopt;
  return qint32(*v);
}

// Control characters made visible, so an offered name cannot break a log line.
QString Printable(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('?');
  return out;
}

}  // namespace

// ---------------------------------------------------------------- owner

void clsScopeAcquisition::ProgramGetList(const std::function<qint16(const QString&)>& lookup) {
  // PutSingleFinished knows its two completions by these indexes, so they are looked up before
  // m_connected lets completions in.
  intScopeActionIndex = lookup(QStringLiteral("Scope Action"));
  intScopeTriggerValueIndex = lookup(QStringLiteral("Scope Trigger Value"));
  m_connected = true;
}

void clsScopeAcquisition::Disconnect() {
  m_connected = false;
  m_setupRefused = false;
  lngScopeMode = 0;
  susScopeState = 0;
  susScopeNextState = 0;
  m_ports.SetStatus(QStringLiteral("Scope: Stopped"));
}

void clsScopeAcquisition::EndRun(const QString& why) {
  m_ports.Log(QStringLiteral("PutSingleFinished - ") + why);
  m_setupRefused = false;
  lngScopeMode = 1;
  susScopeState = 0;
  susScopeNextState = 0;
  m_ports.SetStatus(QStringLiteral("Scope: Stopped"));
  m_ports.SetStartEnabled(true);
  Restart();
}

void clsScopeAcquisition::PutSingleFinished(qint16 index, bool boolSuccess) {
  // Completions that reach a disconnected scope belong to a run that
  // Disconnect has already ended.
  if (!m_connected || index < 0) return;
  // Of all the puts, only the trigger value, sent last in a setup, and the scope action move the
  // state; other completions are ignored here.
  const bool triggerValue = index == intScopeTriggerValueIndex;
  const bool action = index == intScopeActionIndex;
  if (!triggerValue && !action) return;
  if (!boolSuccess) {
    // A refused arm, trigger, stop or setup value cannot be taken as done.
    EndRun(QStringLiteral("Put Failed: ") +
           (action ? QStringLiteral("Scope Action") : QStringLiteral("Scope Trigger Value")) +
           QStringLiteral(", Index: ") + QString::number(index));
    return;
  }
  // In state 1 this means the whole setup went out, so arming comes next. In another state the
  // completion is out of step and the scope is reset.
  if (triggerValue) {
    if (susScopeState == 1) {
      susScopeState = 2;
      Restart();
    } else {
      ResetScope();
    }
    return;
  }
  // A stop asked for during the put wins over the run: state 0 lets the next tick take the waiting
  // 4.
  if (susScopeNextState == 4) {
    susScopeState = 0;
  } else if ((susScopeState == 2 && lngScopeMode == 2) || (susScopeState == 3 && lngScopeMode == 3)) {
    // A run that waits for its trigger (mode 2) goes through states 2 and 5; one that forces it
    // (mode 3) goes through 2, 3 and 5.
    m_ports.SetStatus(QStringLiteral("Scope: Getting Status"));
    susScopeState = 5;
  } else if (susScopeState == 2 && lngScopeMode == 3) {
    susScopeState = 3;
  } else if (susScopeState == 4 && lngScopeMode == 1) {
    m_ports.SetStatus(QStringLiteral("Scope: Stopped"));
    m_ports.SetStartEnabled(true);
    susScopeState = 0;
  } else {
    ResetScope();
  }
  Restart();
}

// ---------------------------------------------------------------- the tick

void clsScopeAcquisition::tmrScopeUpdate_Timer() {
  // Each tick is a single shot. A branch that sends a put or starts a download does not call
  // Restart, as that is left to the put's completion or the download's result.
  m_ports.SetTimerEnabled(false);
  if (m_ports.FormUnloaded()) return;
  try {
    switch (susScopeState) {
      case 0:
        susScopeState = susScopeNextState;
        susScopeNextState = 0;
        Restart();
        break;
      case 1: SendScopeSetup(); break;
      case 2:
        Put(intScopeActionIndex, qint32(2));
        m_ports.SetStatus(QStringLiteral("Scope: Arming"));
        break;
      case 3:
        Put(intScopeActionIndex, qint32(3));
        m_ports.SetStatus(QStringLiteral("Scope: Triggering"));
        break;
      case 4:
        m_ports.DownloadCancel();
        Put(intScopeActionIndex, qint32(1));
        m_ports.SetStatus(QStringLiteral("Scope: Stopping"));
        break;
      case 5:
        // A waiting stop or setup is taken here: requesting the page again
        // would lead back to state 5 with every "Armed" answer, for ever.
        if (susScopeNextState != 0) {
          susScopeState = susScopeNextState;
          susScopeNextState = 0;
          Restart();
          break;
        }
        // Set before the request, because netScope_DownloadSuccess takes the bytes for a status
        // page only in state 6.
        susScopeState = 6;
        m_ports.DownloadStart(StatusUrl(), StatusPageLimits);
        break;
      case 6:
      case 7:
        // A waiting step is taken without the answer to the read; once the state has left 6 and 7,
        // a late success is ignored.
        if (susScopeNextState != 0) {
          m_ports.Log(QStringLiteral("tmrScopeUpdate_Timer: Exit Scope Download Early, susScopeState: ") +
                      QString::number(susScopeState) + QStringLiteral(", Scope Next State: ") +
                      QString::number(susScopeNextState));
          susScopeState = susScopeNextState;
          susScopeNextState = 0;
        }
        Restart();
        break;
      case 8:
        // While a CSV export runs this returns with state 8 kept, so a later tick tries again.
        StoreCapture();
        Restart();
        break;
      default:
        throw std::runtime_error("Unknown Scope State: " + std::to_string(susScopeState));
    }
  } catch (const std::exception& e) {
    m_ports.Log(QStringLiteral("tmrScopeUpdate_Timer - ") + QString::fromLocal8Bit(e.what()));
    ResetScope();
  }
}

void clsScopeAcquisition::PutDescription(const char* description, const Variant& v) {
  m_ports.SendVexaPutCommandDescription(QLatin1String(description), v);
}

bool clsScopeAcquisition::Refuse(ScopeSettingBox box, const QString& title, const QString& text) {
  // cmdScopeStop_Click reads this flag: the state stays 1 after a refusal, and without the flag a
  // stop would wait in susScopeNextState for a completion that does not come.
  m_setupRefused = true;
  m_ports.SetupRefused(box, title, text);
  return false;
}

void clsScopeAcquisition::SendScopeSetup() {
  using B = ScopeSettingBox;
  const ScopeSetupValues v = m_ports.SetupValues();
  m_setupRefused = false;
  // Every value that can stop the setup is checked before the first put,
  // so a wrong one never sends half a setup.
  const std::optional<qint32> points = WholeNumber(v.NumberOfPoints);
  if (!points) {
    Refuse(B::NumberOfPoints, QStringLiteral("Scope Number of Points Not a Number"),
           QStringLiteral("The scope number of points is not a number. Please enter a number."));
    return;
  }
  if (*points < 0) {
    Refuse(B::NumberOfPoints, QStringLiteral("Scope Number of Points Out of Range"),
           QStringLiteral("The scope number of points is less than 0. Please enter a number greater than 0."));
    return;
  }
  const std::optional<qint32> pretrigger = WholeNumber(v.Pretrigger);
  if (!pretrigger) {
    Refuse(B::Pretrigger, QStringLiteral("Scope Pretrigger Not a Number"),
           QStringLiteral("The scope pretrigger is not a number. Please enter a number."));
    return;
  }
  if (*pretrigger < 0) {
    Refuse(B::Pretrigger, QStringLiteral("Scope Pretrigger Out of Range"),
           QStringLiteral("The scope pretrigger is less than 0. Please enter a number between 0 and 99."));
    return;
  }
  if (*pretrigger >= 100) {
    Refuse(B::Pretrigger, QStringLiteral("Scope Pretrigger Out of Range"),
           QStringLiteral("The scope pretrigger is greater than 99. Please enter a number between 0 and 99."));
    return;
  }
  // Stands when the maximum is chosen; the samples box is then not read, so wrong text in it
  // cannot refuse the setup.
  qint32 samples = 500000;
  if (!v.UseMaxSamplesPerSecond) {
    const std::optional<qint32> typed = WholeNumber(v.SamplesPerSecond);
    if (!typed) {
      Refuse(B::SamplesPerSecond, QStringLiteral("Scope Samples Per Second Not a Number"),
             QStringLiteral("The scope samples per second is not a number. Please enter a number."));
      return;
    }
    samples = *typed;
  }

  PutDescription("Scope Setup", qint32(16));
  static const char* const channels[] = {"Actual Setpoint", "Forward Power", "Reverse Power", "Gamma Real",
                                         "Gamma Imag",      "Pulse State",   "PA Drive Setpoint", "Frequency"};
  // Fills channels 1 to 8 in the order of the list. Forward Power, Reverse Power, Gamma Real,
  // Gamma Imag and Frequency are spelled as clsSbfReader::ParseHeader looks for them in a file, so
  // keep the two spellings alike.
  for (int i = 0; i < 8; ++i)
    m_ports.SendVexaPutCommandDescription(QStringLiteral("Scope Channel %1").arg(i + 1),
                                          QString::fromLatin1(channels[i]));
  for (int i = 9; i <= 16; ++i)
    m_ports.SendVexaPutCommandDescription(QStringLiteral("Scope Channel %1").arg(i), QStringLiteral("Disabled"));
  Put(v.TagSamplesPerSecond, samples);
  Put(v.TagNumberOfPoints, *points);
  Put(v.TagPretrigger, *pretrigger);
  const bool slow = v.TriggerSource == QLatin1String("Pulsing") || v.TriggerSource == QLatin1String("Fault");
  PutDescription("Scope Fast Collection", qint32(slow ? 0 : 1));
  const bool autoTrigger = v.TriggerKind == -1;
  Put(v.TagTriggerSource, autoTrigger ? QStringLiteral("Disabled") : v.TriggerSource);

  Variant value;
  switch (v.TriggerKind) {
    case -1: break;  // empty: the owner's conversion makes it zero
    case 4: value = qint32(1); break;
    case 0: {
      const std::optional<qint32> whole = WholeNumber(v.TriggerValue);
      if (!whole) {
        Refuse(B::TriggerValue, QStringLiteral("Scope Trigger Value Not a Number"),
               QStringLiteral("The scope trigger value is not a number. Please enter a number."));
        return;
      }
      value = *whole;
      break;
    }
    case 1: {
      double d = 0;
      // Tested as a float, the width that is sent: 1E39 is a valid double but becomes infinite as
      // a float and is refused.
      const bool ok = modNumericText::ParseNumber(v.TriggerValue, d) && std::isfinite(float(d));
      if (!ok) {
        Refuse(B::TriggerValue, QStringLiteral("Scope Trigger Value Not a Number"),
               QStringLiteral("The scope trigger value is not a number. Please enter a number."));
        return;
      }
      // The float's bit pattern goes out as a 32-bit integer.
      value = modVexa::BytesToLong(modVexa::SingleToBytes(float(d)));
      break;
    }
    default:
      m_setupRefused = true;
      m_ports.Log(QStringLiteral("cboScopeTriggerSource_Click - Unknown Data Source Type: ") +
                  QString::number(v.TriggerKind));
      return;
  }
  if (!autoTrigger) {
    // Two kinds of trigger share one code: a boolean one sends 0 for "True" and 1 otherwise, a
    // numeric one 2 for ">" and 3 otherwise. With an automatic trigger no type is sent at all.
    const qint32 type = v.TriggerKind == 4 ? (v.TriggerBoolean == QLatin1String("True") ? 0 : 1)
                                           : (v.TriggerCompare == QLatin1String(">") ? 2 : 3);
    PutDescription("Scope Trigger Type", type);
  }
  // Has to stay the last put: PutSingleFinished takes its completion in state 1 as the end of the
  // setup and moves on to arming.
  Put(intScopeTriggerValueIndex, value);
  m_ports.SetStatus(QStringLiteral("Scope: Setting Up"));
}

// ---------------------------------------------------------------- buttons

void clsScopeAcquisition::cmdScopeStart_Click(int lngVexaPortType) {
  // On another port type only the notice appears; a run in progress goes on unchanged.
  if (lngVexaPortType != 1) {
    m_ports.ShowTcpIpRequired();
    return;
  }
  // A disabled Start marks a continuous run: StoreCapture and TriggerSourceChosen both read it
  // back.
  m_ports.SetStartEnabled(false);
  lngScopeMode = m_ports.SetupValues().TriggerSource == AutoTrigger ? 3 : 2;
  susScopeNextState = 1;
  Restart();
}

void clsScopeAcquisition::cmdScopeForce_Click(int lngVexaPortType) {
  if (lngVexaPortType != 1) {
    m_ports.ShowTcpIpRequired();
    return;
  }
  // Start is left as it is, which decides what follows the capture: if it is enabled, StoreCapture
  // stops after this one; if a run had disabled it, StoreCapture sets the mode from the trigger
  // source again, so the forced trigger serves one capture.
  lngScopeMode = 3;
  susScopeNextState = 1;
  Restart();
}

void clsScopeAcquisition::cmdScopeStop_Click() {
  if (!m_ports.StopEnabled()) return;
  m_ports.DownloadCancel();
  lngScopeMode = 1;
  if (susScopeState == 1 && m_setupRefused) {
    // The setup never went out: nothing waits for a completion, so the
    // stop put is next (running the setup again would show its box again).
    m_setupRefused = false;
    susScopeState = 4;
    susScopeNextState = 0;
  } else {
    // For a stop during arming, state is 2 with 4 waiting: the completion sets state 0, the tick
    // takes 4 and then sends the stop, and that completion ends with "Scope: Stopped" and Start
    // enabled.
    susScopeNextState = 4;
  }
  Restart();
}

void clsScopeAcquisition::ResetScope() {
  // A trigger source chosen while the form loads must not begin a setup or a stop.
  if (m_ports.FormLoading()) return;
  m_ports.SetStatus(QStringLiteral("Scope: Resetting"));
  susScopeState = 0;
  m_setupRefused = false;
  // A run (mode 2 or 3) starts over from its setup; in any other mode the reset leads to a stop
  // put.
  if (lngScopeMode == 2 || lngScopeMode == 3) {
    susScopeNextState = 1;
  } else {
    lngScopeMode = 1;
    susScopeNextState = 4;
  }
  Restart();
}

void clsScopeAcquisition::TriggerSourceChosen(bool boolAutoTrigger) {
  // With Start disabled a run is on, and mode 3 makes the reset below start it again with a forced
  // trigger.
  if (boolAutoTrigger && !m_ports.StartEnabled()) lngScopeMode = 3;
  ResetScope();
}

// ---------------------------------------------------------------- HTTP

QUrl clsScopeAcquisition::FileUrl(const QString& strFileName) const {
  // A capture named a b#1.sbf gives the path /a%20b%231.sbf; without the encoding the # would
  // begin a fragment and cut the name short.
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(m_ipAddress);
  if (m_httpPort != DefaultHttpPort) url.setPort(m_httpPort);
  // Decoded mode: every character of the name that a URL path cannot hold
  // as it is ('%', '#', '?', blanks) is percent-encoded.
  url.setPath(QStringLiteral("/") + strFileName, QUrl::DecodedMode);
  return url;
}

QUrl clsScopeAcquisition::StatusUrl() const { return FileUrl(QStringLiteral("scope.xml")); }

std::optional<QString> clsScopeAcquisition::BareFileName(const QString& strOffered) {
  QString name = strOffered;
  for (QChar q : {QLatin1Char('"'), QLatin1Char('\'')}) {
    if (name.size() >= 2 && name.startsWith(q) && name.endsWith(q)) {
      name = name.mid(1, name.size() - 2);
      break;
    }
  }
  if (name.isEmpty() || name.size() > MaxFileNameLength) return std::nullopt;
  // The name is joined to the data folder, so .. must not lead to its parent; a name like a..b is
  // refused as well.
  if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String(".."))) return std::nullopt;
  for (QChar c : name) {
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7F || u > 0xFF || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
        c == QLatin1Char(':') || c == QLatin1Char('"') || c == QLatin1Char('\''))
      return std::nullopt;
  }
  return name;
}

void clsScopeAcquisition::netScope_DownloadSuccess(const QByteArray& bytBytes) {
  if (m_ports.FormUnloaded()) return;
  try {
    // The state alone tells what the bytes are; in a state other than 6 or 7 they are dropped, as
    // no step waits for them.
    if (susScopeState == 6) {
      StatusPage(bytBytes);
    } else if (susScopeState == 7) {
      strScopeFileData = bytBytes;
      susScopeState = 8;
      Restart();
    }
  } catch (const std::exception& e) {
    m_ports.Log(QStringLiteral("netScope_DownloadSuccess - ") + QString::fromLocal8Bit(e.what()));
    ResetScope();
  }
}

void clsScopeAcquisition::netScope_DownloadFail(const QString& strErrorLog) {
  if (m_ports.FormUnloaded()) return;
  m_ports.Log(strErrorLog);
  // Only the read the run waits for ends it, and not when a stop or a new
  // setup already waits for the tick to take it.
  if ((susScopeState != 6 && susScopeState != 7) || susScopeNextState != 0) return;
  // A read that was refused or went silent would fail the same way again:
  // the run ends, as one with a refused put does, and the status says why
  // until the next Start.
  FailRun(susScopeState == 6 ? QStringLiteral("Scope: Getting Status Failed") : QStringLiteral("Scope: Download Failed"));
}

void clsScopeAcquisition::FailRun(const QString& status) {
  m_setupRefused = false;
  lngScopeMode = 1;
  susScopeState = 0;
  susScopeNextState = 0;
  strScopeFileData.clear();
  m_ports.SetStatus(status);
  m_ports.SetStartEnabled(true);
  Restart();
}

void clsScopeAcquisition::StatusPage(const QByteArray& bytes) {
  const QString page = QString::fromLatin1(bytes);
  const qsizetype p = page.indexOf(QLatin1String("<STATUS>"));
  if (p < 0) {
    Restart();
    return;
  }
  const qsizetype s = p + 23;
  auto has = [&](const char* word) { return page.indexOf(QLatin1String(word), s) >= 0; };
  if (has("Armed") || has("Logging") || has("Idle")) {
    // The words are sought in the whole rest of the page and before the capture link, so a page
    // with both counts as not yet captured. State 5 makes the next tick ask for the page again.
    m_ports.SetStatus(has("Armed") ? QStringLiteral("Scope: Armed")
                                   : has("Logging") ? QStringLiteral("Scope: Logging") : QStringLiteral("Scope: Idle"));
    susScopeState = 5;
    Restart();
    return;
  }
  const qsizetype q = page.indexOf(CaptureMarker, s);
  if (q < 0) {
    Restart();
    return;
  }
  m_ports.SetStatus(QStringLiteral("Scope: Captured Data"));
  const qsizetype n = q + CaptureMarker.size();
  // A capture the unit offers but that cannot be fetched would be offered
  // the same way again: the run ends as a failed read does, instead of
  // leaving "Captured Data" on screen with nothing more to come.
  const qsizetype r = page.indexOf(QLatin1Char('>'), n);
  if (r < 0) {
    m_ports.Log(QStringLiteral("netScope_DownloadSuccess - No End of the Capture Name: ") +
                Printable(page.mid(n, MaxFileNameLength)));
    FailRun(QStringLiteral("Scope: Download Failed"));
    return;
  }
  // For a link whose target stands in quotes, as "cap1.sbf", the quotes are still on the name here
  // and BareFileName strips them.
  const QString offered = page.mid(n, r - n);
  const std::optional<QString> name = BareFileName(offered);
  if (!name) {
    // Only a bare name may become a path in the data folder and a URL.
    m_ports.Log(QStringLiteral("netScope_DownloadSuccess - ") + Printable(offered));
    FailRun(QStringLiteral("Scope: Download Failed"));
    return;
  }
  m_ports.SetStatus(QStringLiteral("Scope: Downloading"));
  // A capture that is already the newest in the cache is not fetched twice; the page is polled
  // until another name appears. Folder and name are joined without a separator, here and in
  // StoreCapture, so the folder's text must end with one.
  if (m_ports.DataFolder() + *name == m_ports.NewestCachedPath()) {
    susScopeState = 5;
    Restart();
    return;
  }
  strScopeFileName = *name;
  strScopeFileData.clear();
  susScopeState = 7;
  m_ports.DownloadStart(FileUrl(*name), CaptureLimits);
}

void clsScopeAcquisition::StoreCapture() {
  if (m_ports.CsvExportRunning()) return;
  m_ports.StoreCapture(m_ports.DataFolder() + strScopeFileName, strScopeFileName, strScopeFileData);
  m_ports.SetStatus(QStringLiteral("Scope: Completed"));
  susScopeState = 0;
  if (!m_ports.StartEnabled()) {
    // A continuous run arms again without a new setup, skipping state 1. The mode is read anew
    // because a forced trigger may have left it at 3.
    susScopeNextState = 2;
    lngScopeMode = m_ports.SetupValues().TriggerSource == AutoTrigger ? 3 : 2;
  } else {
    cmdScopeStop_Click();
  }
}
