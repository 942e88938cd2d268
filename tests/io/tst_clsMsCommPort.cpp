// The serial channel against a real pseudo-terminal: the channel opens the
// slave side through the device override, the test drives the master.
#include "common/modClock.h"
#include "common/modSettings.h"
#include "io/clsMsCommPort.h"
#include "io/modSerialDevices.h"
#include "tests/io/ChannelTestSupport.h"
#include "tests/support/PtyPair.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QtTest>
#include <sys/ioctl.h>

// Device overrides and the PortHandle record are kept in modSettings, outside the channel, so what
// one test sets there can be seen by the next. Tests that set an override clear it when they end.
// Where a clsTestClock is used, hold and reopen times move only with Advance, while QTRY macros
// and AwaitWaiting still wait in real time.
class tst_clsMsCommPort : public QObject {
  Q_OBJECT

  struct Fixture {
    // The members are destroyed in reverse order, so the channel goes first, while its device and
    // its log still exist.
    PtyPair pty;
    ErrorLogPtr log = std::make_shared<clsErrorLog>();
    clsMsCommPort ch;
    explicit Fixture(int number = 3) {
      pty.holdSlaveOpen();
      // The channel looks the device up when it opens, so the override has to be in place before a
      // test calls setPortOpen(true). Setting it later affects the next open, which
      // failedReopenIsLoggedAndNotRetried uses.
      modSerialDevices::SetDeviceOverride(number, pty.slavePath());
      ch.setErrorLogObj(log);
      ch.setPort(number);
    }
    ~Fixture() { modSerialDevices::SetDeviceOverride(ch.Port(), QString()); }
  };

 private slots:
  // Numbers 1 to 4 map to ttyS(n-1) and 5 to 16 to ttyUSB(n-5), so 16 gives ttyUSB11. The rows
  // take both ends of each range and the first number outside on either side, which has no device.
  void defaultDeviceMap_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << 1 << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "/dev/ttyS3";
    QTest::newRow("COM5") << 5 << "/dev/ttyUSB0";
    QTest::newRow("COM16") << 16 << "/dev/ttyUSB11";
    QTest::newRow("COM0") << 0 << "";
    QTest::newRow("COM17") << 17 << "";
  }
  void defaultDeviceMap() {
    QFETCH(int, number);
    QFETCH(QString, device);
    QCOMPARE(modSerialDevices::DefaultDevicePath(number), device);
    QCOMPARE(modSerialDevices::DevicePath(number), device);
    // An override also works for a number without a default device, since the rows 0 and 17 pass
    // through here too. It is stored under the key DevicePath plus the number.
    modSerialDevices::SetDeviceOverride(number, "/tmp/elsewhere");
    QCOMPARE(modSerialDevices::DevicePath(number), QString("/tmp/elsewhere"));
    QCOMPARE(modSettings::GetSetting("MsCommPortSettings", "DevicePath" + QString::number(number)),
             QString("/tmp/elsewhere"));
    // An empty path removes the override instead of assigning an empty device, so the default
    // shows again.
    modSerialDevices::SetDeviceOverride(number, "");
    QCOMPARE(modSerialDevices::DevicePath(number), device);
  }

  void newChannelDefaults() {
    clsMsCommPort ch;
    QCOMPARE(ch.Port(), 1);
    QCOMPARE(ch.Settings(), QString("115200,0,8,0,0"));
    QCOMPARE(ch.LineSettings(), QString("115200,N,8,1"));
    QVERIFY(!ch.PortOpen());
  }

  void allByteValuesBothWays() {
    Fixture f;
    QVERIFY(f.pty.isValid());
    EventRecorder rec(&f.ch);
    f.ch.setPortOpen(true);
    QVERIFY2(f.ch.PortOpen(), qPrintable(f.log->GetErrorLog()));
    QCOMPARE(rec.events, QStringList{"Opened"});

    QVERIFY(f.ch.SendBytes(AllByteValues()));
    QCOMPARE(f.pty.read(256, 5000), AllByteValues());

    QVERIFY(f.pty.write(AllByteValues()));
    // The macro runs the event loop while it waits, and the channel reads the device from that
    // loop. A plain compare here could look before the bytes have been read.
    QTRY_COMPARE(f.ch.BytesBuffered(), 256);
    QVERIFY(rec.dataAvailable >= 1);
    QByteArray got;
    QVERIFY(f.ch.ReadBytes(got));
    QCOMPARE(got, AllByteValues());

    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once. Each character up to 0xFF goes out as one byte.
    QVERIFY(f.ch.SendString(QString::fromLatin1("\x00\xFFok", 4)));
    QCOMPARE(f.pty.read(4, 5000), QByteArray("\x00\xFFok", 4));
  }

  // Bytes the device holds for the channel, seen without running the loop
  // (which would read them).
  static int Waiting(clsMsCommPort& ch) {
    int n = 0;
    // A failed ioctl gives -1, which is below any count AwaitWaiting is asked for, so a failure
    // reads as nothing having arrived yet.
    return ::ioctl(int(ch.MsCommObject()->handle()), FIONREAD, &n) == 0 ? n : -1;
  }
  // Polls about once a millisecond for some five seconds of real time and runs no event loop, so
  // the channel cannot take the bytes in between. The test clock stands still meanwhile, so a hold
  // under test does not age.
  static bool AwaitWaiting(clsMsCommPort& ch, int n) {
    for (int i = 0; i < 5000; ++i) {
      if (Waiting(ch) >= n) return true;
      QThread::usleep(1000);
    }
    return false;
  }

  // A hold lasts as long as the line takes to carry the bytes at the port's
  // settings (or maxMs), then reports what came in one go; a line that
  // carried fewer is held again.
  void aHoldLastsTheLineTimeOfTheBytes_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<int>("ms");
    // One start bit, eight data bits and one stop bit make 10 bits a byte: 48 * 10 / 1200 s = 400
    // ms.
    QTest::newRow("1200 8N1: 10 bits a byte") << "1200,0,8,0,0" << 48 << 5000 << 400;
    // One start, seven data, one parity and two stop bits make 11 bits a byte: 48 * 11 / 1200 s =
    // 440 ms.
    QTest::newRow("1200 7E2: 11 bits a byte") << "1200,2,7,2,0" << 48 << 5000 << 440;
    // 41 * 10 / 9600 s is 42.7 ms; the fraction is dropped, so the hold ends at 42 ms.
    QTest::newRow("9600 8N1, rounded down") << "9600,0,8,0,0" << 41 << 5000 << 42;
    // The line would need 400 ms for the 48 bytes, but the caller allows only 50, and the smaller
    // value wins.
    QTest::newRow("cut to maxMs") << "1200,0,8,0,0" << 48 << 50 << 50;
  }
  void aHoldLastsTheLineTimeOfTheBytes() {
    QFETCH(QString, settings);
    QFETCH(int, bytes);
    QFETCH(int, maxMs);
    QFETCH(int, ms);
    // Declared before the fixture so that it outlives the channel whose hold is timed by it.
    clsTestClock clock;
    Fixture f;
    f.ch.setSettings(settings);
    f.ch.setPortOpen(true);
    QVERIFY2(f.ch.PortOpen(), qPrintable(f.log->GetErrorLog()));
    QSignalSpy arrivals(&f.ch, &IIOChannel::DataAvailable);
    QVERIFY(f.ch.HoldArrivals(bytes, maxMs));
    QVERIFY(f.pty.write("abcde"));
    // The bytes must be in the device before time moves. Waiting without the event loop shows that
    // they arrived and that the hold, not a late delivery, keeps them from being reported.
    QVERIFY(AwaitWaiting(f.ch, 5));
    // One millisecond before the end nothing may have been reported, even after a pass of the
    // loop. The half-way point has gone by too, but only five of the bytes asked for are in, so
    // the hold goes on.
    clock.Advance(ms - 1);
    QCoreApplication::processEvents();
    QCOMPARE(arrivals.count(), 0);
    QVERIFY(f.ch.Holding());
    // Advance itself runs the end of the hold; no processEvents follows, so the checks below show
    // that reading and reporting happen inside that step.
    clock.Advance(1);
    QVERIFY(!f.ch.Holding());
    QCOMPARE(f.ch.BytesBuffered(), 5);  // read as the hold ends, not a pass of the loop later
    QCOMPARE(arrivals.count(), 1);
    // The five bytes are still unread in the channel's buffer. That does not stop a new hold; only
    // bytes waiting in the device do.
    QVERIFY(f.ch.HoldArrivals(bytes, maxMs));
  }

  // A close that comes during a hold (the program's exit while a reply
  // trickles in): the closing event's handlers still read what arrives, as
  // the VEXA station's disconnect waits there for the unit's answer.
  void aCloseDuringAHoldStillReadsWhileClosing() {
    // This clock is never advanced, so the hold cannot run out by itself. If it is over in the
    // handler, the close ended it.
    clsTestClock clock;
    Fixture f;
    f.ch.setSettings("1200,0,8,0,0");
    f.ch.setPortOpen(true);
    QVERIFY2(f.ch.PortOpen(), qPrintable(f.log->GetErrorLog()));
    QVERIFY(f.ch.HoldArrivals(48, 1000));
    QByteArray readWhileClosing;
    // The handler runs inside setPortOpen(false), before the device is closed. The wait in it runs
    // a nested event loop, and the channel has to go on reading from that loop or the answer never
    // reaches the buffer.
    connect(&f.ch, &IIOChannel::PortClosing, this, [&] {
      QVERIFY(!f.ch.Holding());
      QVERIFY(f.pty.write("answer"));
      QTRY_VERIFY(f.ch.BytesBuffered() >= 6);
      QString text;
      QVERIFY(f.ch.ReadString(text));
      readWhileClosing = text.toLatin1();
    });
    f.ch.setPortOpen(false);
    // A failed check in the lambda leaves only the lambda, so the result is compared once more out
    // here, where it ends the test.
    QCOMPARE(readWhileClosing, QByteArray("answer"));
    QVERIFY(!f.ch.PortOpen());
  }

  // All the bytes in before the line could have carried them: the device
  // does not run at its baud rate (a pty, a USB device), so it is read as
  // bytes come until the port is opened again.
  void aLineFasterThanItsBaudRateIsNotHeld() {
    clsTestClock clock;
    Fixture f;
    f.ch.setSettings("1200,0,8,0,0");
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.HoldArrivals(48, 1000));  // 400 ms
    QVERIFY(f.pty.write(QByteArray(48, 'y')));
    QVERIFY(AwaitWaiting(f.ch, 48));
    // 48 bytes take 400 ms at 1200 baud, so the look half way falls at 200 ms. At 199 ms all the
    // bytes are already in the device, yet the hold still stands because nothing checks earlier.
    clock.Advance(199);
    QVERIFY(f.ch.Holding());
    clock.Advance(1);  // half way: all in, where the line can have carried 24
    QVERIFY(!f.ch.Holding());
    QCOMPARE(f.ch.BytesBuffered(), 48);
    // Finding the line too fast is remembered: later holds are refused in this session, although
    // the same call was accepted before.
    QVERIFY(!f.ch.HoldArrivals(48, 1000));
    // Closing and opening again forgets that finding, so the next session may hold until it is
    // found too fast in its turn.
    f.ch.setPortOpen(false);
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.HoldArrivals(48, 1000));
  }

  // A refused hold returns false and leaves the channel reading as bytes come, so a caller can go
  // on without one. Every refusal here is made under settings at which 48 bytes with enough time
  // are accepted.
  void aHoldIsRefusedOrEndsEarly() {
    clsTestClock clock;
    Fixture f;
    f.ch.setSettings("1200,0,8,0,0");
    QVERIFY(!f.ch.HoldArrivals(48, 1000));  // closed
    f.ch.setPortOpen(true);
    // The count decides here, not the time: 39 bytes would take 325 ms at 1200 baud, far longer
    // than the 42 ms hold accepted for 41 bytes at 9600.
    QVERIFY(!f.ch.HoldArrivals(39, 1000));  // too few to be worth it
    QVERIFY(!f.ch.HoldArrivals(48, 0));     // no time left
    QVERIFY(!f.ch.HoldArrivals(48, 1));     // no time to look half way
    QVERIFY(f.pty.write("ab"));
    // Waits without running the loop, so that the two bytes are still in the device when the next
    // hold is asked for.
    QVERIFY(AwaitWaiting(f.ch, 2));
    QVERIFY(!f.ch.HoldArrivals(48, 1000));  // bytes waiting are read first
    QTRY_COMPARE(f.ch.BytesBuffered(), 2);
    QVERIFY(f.ch.HoldArrivals(48, 1000));
    QVERIFY(f.pty.write("c"));
    QVERIFY(AwaitWaiting(f.ch, 1));
    // Asking for zero bytes is the way to end a running hold. The call returns false, as no hold
    // is in force afterwards, and reads what the device has, so the buffer grows from two bytes to
    // three before it returns.
    QVERIFY(!f.ch.HoldArrivals(0, 0));  // ends at once: no clock time passes
    QVERIFY(!f.ch.Holding());
    QCOMPARE(f.ch.BytesBuffered(), 3);
    QVERIFY(f.ch.HoldArrivals(48, 1000));
    f.ch.setPortOpen(false);
    QVERIFY(!f.ch.Holding());
    f.ch.setPortOpen(true);
    QVERIFY(f.pty.write("d"));
    // The count is one and not four: the three bytes left unread before the close were dropped
    // when the port opened again. It also shows that the hold of the old session does not reach
    // into the new one.
    QTRY_COMPARE(f.ch.BytesBuffered(), 1);  // the new session reads as bytes come
  }

  // Closing leaves the receive buffer alone, so a caller can still fetch the last bytes. They are
  // given up only when the port next opens.
  void bytesBufferedBeforeACloseStayReadable() {
    Fixture f;
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(f.pty.write("kept"));
    QTRY_COMPARE(f.ch.BytesBuffered(), 4);
    f.ch.setPortOpen(false);
    QString s;
    QVERIFY(f.ch.ReadString(s));
    QCOMPARE(s, QString("kept"));
  }

  void bytesSentWhileClosedDoNotReachTheNextSession() {
    Fixture f;
    f.ch.setPortOpen(true);
    f.ch.setPortOpen(false);
    QVERIFY(f.pty.write("stale"));
    f.pty.read(1, 50);  // let the bytes settle in the slave's queue
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(f.pty.write("new"));
    // Were the five stale bytes passed on, the buffer would go on to hold eight. The content is
    // compared below as well, so a mix of old and new bytes would show.
    QTRY_COMPARE(f.ch.BytesBuffered(), 3);
    QByteArray got;
    QVERIFY(f.ch.ReadBytes(got));
    QCOMPARE(got, QByteArray("new"));
  }

  void unreadBytesOfTheLastSessionAreDroppedAtTheNext() {
    Fixture f;
    f.ch.setPortOpen(true);
    QVERIFY(f.pty.write("old"));
    QTRY_COMPARE(f.ch.BytesBuffered(), 3);
    f.ch.setPortOpen(false);
    QCOMPARE(f.ch.BytesBuffered(), 3);
    // Starts at -1, a count the buffer cannot have, so a PortOpened that is never raised is told
    // apart from an empty buffer.
    int bufferedAtOpened = -1;
    // The count is taken inside the event because the buffer has to be empty before PortOpened is
    // raised. A handler that reads at once would otherwise get bytes of the last session.
    connect(&f.ch, &IIOChannel::PortOpened, this, [&] { bufferedAtOpened = int(f.ch.BytesBuffered()); });
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    QCOMPARE(bufferedAtOpened, 0);
    QCOMPARE(LogCount(f.log, "clsMsCommPort: ClearReceiveBuffers - Byte Count Cleared: 3"), 1);
  }

  // The five fields are baud rate, parity, data bits, stop bits and handshaking. Stop code 0 means
  // one stop bit, 1 means one and a half and 2 means two. Each row gives the string set, the
  // string read back, the port's line, the handshaking, whether SettingsChanged is raised and the
  // log text.
  void settings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("handshaking");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("logged");
    QTest::newRow("same as default") << "115200,0,8,0,0" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false << "";
    QTest::newRow("even 7 two xon") << "9600,2,7,2,1" << "9600,2,7,2,1" << "9600,E,7,2" << 1 << true << "";
    QTest::newRow("odd rts") << "19200,1,8,0,2" << "19200,1,8,0,2" << "19200,O,8,1" << 2 << true << "";
    QTest::newRow("mark") << "300,3,8,0,0" << "300,3,8,0,0" << "300,M,8,1" << 0 << true << "";
    // A parity, stop or flow code outside the known ones becomes 0, and the string read back shows
    // the 0, not the number that was given.
    QTest::newRow("parity 4 is none") << "9600,4,8,0,0" << "9600,0,8,0,0" << "9600,N,8,1" << 0 << true << "";
    QTest::newRow("stop 3 and flow 3") << "9600,0,8,3,3" << "9600,0,8,0,0" << "9600,N,8,1" << 0 << true << "";
    // The bound in the log is the last index, not the count: four fields give 3 and an empty
    // string gives -1.
    QTest::newRow("four fields") << "1,2,3,4" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false
                                 << "clsMsCommPort: Settings - Incorrect UBound On Split - UBound: 3, Settings String: 1,2,3,4";
    QTest::newRow("empty") << "" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false
                           << "clsMsCommPort: Settings - Incorrect UBound On Split - UBound: -1, Settings String: ";
    // The string is taken as a whole or not at all. The 9600 before the bad field is valid, but
    // the baud rate stays 115200.
    QTest::newRow("letter") << "9600,x,8,0,0" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false
                            << "clsMsCommPort: Settings - Field Is Not A Whole Number - Settings String: 9600,x,8,0,0";
    // 70000 is above 65535, so a field of digits only can still be refused, with the same message
    // as a letter.
    QTest::newRow("too wide for 16 bits") << "9600,0,70000,0,0" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false
                                          << "Field Is Not A Whole Number";
    QTest::newRow("fraction") << "9600.5,0,8,0,0" << "115200,0,8,0,0" << "115200,N,8,1" << 0 << false
                              << "Field Is Not A Whole Number";
    // The port refuses these; the numbers are kept, the port keeps its line.
    QTest::newRow("one and a half stop") << "9600,0,8,1,0" << "9600,0,8,1,0" << "115200,N,8,1" << 0 << false
                                         << "clsMsCommPort: SetSettings - 1.5 stop bits are not supported";
    QTest::newRow("nine data bits") << "9600,0,9,0,0" << "9600,0,9,0,0" << "115200,N,8,1" << 0 << false
                                    << "clsMsCommPort: SetSettings - Invalid data bits: 9";
  }
  void settings() {
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    QFETCH(QString, line);
    QFETCH(int, handshaking);
    QFETCH(bool, changed);
    QFETCH(QString, logged);
    clsMsCommPort ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    EventRecorder rec(&ch);
    ch.setSettings(text);
    QCOMPARE(ch.Settings(), readBack);
    QCOMPARE(ch.LineSettings(), line);
    QCOMPARE(ch.Handshaking(), handshaking);
    // The event follows the port's line and not the stored text: where the port refuses the
    // numbers, Settings() reads back the new string but nothing is raised.
    QCOMPARE(rec.events, changed ? QStringList{"SettingsChanged"} : QStringList{});
    if (logged.isEmpty())
      QCOMPARE(log->GetErrorLog(), QString());
    else
      QCOMPARE(LogCount(log, logged), 1);
  }

  // The settings reach the QSerialPort object at once, with the port closed, and do not wait for
  // the next open.
  void portGetsTheLineSettings() {
    clsMsCommPort ch;
    ch.setSettings("9600,2,7,2,1");
    QSerialPort* p = ch.MsCommObject();
    QCOMPARE(p->baudRate(), 9600);
    QCOMPARE(p->parity(), QSerialPort::EvenParity);
    QCOMPARE(p->dataBits(), QSerialPort::Data7);
    QCOMPARE(p->stopBits(), QSerialPort::TwoStop);
    QCOMPARE(p->flowControl(), QSerialPort::SoftwareControl);
  }

  void changesCloseAnOpenPort_data() {
    QTest::addColumn<bool>("settingsChange");
    QTest::newRow("settings") << true;
    QTest::newRow("port number") << false;
  }
  void changesCloseAnOpenPort() {
    QFETCH(bool, settingsChange);
    Fixture f;
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    // Attached after the open so that the list starts empty and holds only what the changes raise.
    EventRecorder rec(&f.ch);
    // Equal values change nothing.
    f.ch.setSettings(f.ch.Settings());
    f.ch.setPort(f.ch.Port());
    QVERIFY(f.ch.PortOpen());
    QVERIFY(rec.events.isEmpty());
    if (settingsChange)
      f.ch.setSettings("9600,2,7,2,1");
    else
      f.ch.setPort(4);
    // The port is closed first and the change is announced last. Nothing opens it again; that is
    // left to the caller.
    QCOMPARE(rec.events, QStringList({"Closing", "Closed", "SettingsChanged"}));
    QVERIFY(!f.ch.PortOpen());
  }

  void invalidPortNumberIsRefused() {
    Fixture f;
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    f.ch.setPort(70000);
    // The close comes before the number is checked, so a refused number still costs the open port.
    // SettingsChanged is not raised because the old number stays.
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QCOMPARE(f.ch.Port(), 3);
    QCOMPARE(LogCount(f.log, "clsMsCommPort: Port - Invalid Port Number: 70000"), 1);
  }

  void lineErrorClosesAndReopens_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("logged");
    QTest::newRow("break") << 1001 << "clsMsCommPort: comPort_OnComm Error - 1001, Break signal received";
    QTest::newRow("framing") << 1004 << "clsMsCommPort: comPort_OnComm Error - 1004, Framing error";
    QTest::newRow("rx overflow") << 1008 << "clsMsCommPort: comPort_OnComm Error - 1008, Receive buffer overflow";
    QTest::newRow("parity") << 1009 << "clsMsCommPort: comPort_OnComm Error - 1009, Parity error";
    QTest::newRow("dcb") << 1011
                         << "clsMsCommPort: comPort_OnComm Error - 1011, Unexpected error retrieving Device Control "
                            "Block (DCB) for the port";
    // A code the channel has no text for is treated like a line error: logged, closed and
    // reopened.
    QTest::newRow("unknown") << 4242 << "clsMsCommPort: comPort_OnComm Error - 4242, Unknown OnComm Event";
  }
  void lineErrorClosesAndReopens() {
    QFETCH(int, code);
    QFETCH(QString, logged);
    clsTestClock clock;
    Fixture f;
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    EventRecorder rec(&f.ch);
    // The handler is called directly with the code, so the whole path from log line to reopen runs
    // without a real line fault.
    f.ch.comPort_OnComm(code);
    QCOMPARE(LogCount(f.log, logged), 1);
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QVERIFY(!f.ch.PortOpen());
    // The reopen is due 500 ms after the error: at 499 the port is still closed, and one
    // millisecond more opens it.
    clock.Advance(499);
    QVERIFY(!f.ch.PortOpen());
    clock.Advance(1);
    QVERIFY(f.ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed", "Opened"}));
    clock.Advance(2000);  // once only
    QCOMPARE(rec.events.size(), 3);
    // The reopened port must also read again, not merely report itself open.
    QVERIFY(f.pty.write("x"));
    QTRY_COMPARE(f.ch.BytesBuffered(), 1);
  }

  void closeWithinTheReopenDelayStaysClosed_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("user close") << 0;
    QTest::newRow("settings change") << 1;
    QTest::newRow("port change") << 2;
  }
  void closeWithinTheReopenDelayStaysClosed() {
    QFETCH(int, how);
    clsTestClock clock;
    Fixture f;
    f.ch.setPortOpen(true);
    f.ch.comPort_OnComm(1004);
    QVERIFY(f.ch.ReopenPending());
    clock.Advance(200);
    EventRecorder rec(&f.ch);
    // The error has already closed the port, so this close has nothing left to shut, but it must
    // still cancel the pending reopen. Otherwise the port would come back 300 ms later against the
    // user's wish.
    if (how == 0) f.ch.setPortOpen(false);
    if (how == 1) f.ch.setSettings("9600,0,8,0,0");
    if (how == 2) f.ch.setPort(4);
    QVERIFY(!f.ch.ReopenPending());
    clock.Advance(2000);
    QVERIFY(!f.ch.PortOpen());
    // Only Opened is ruled out, because a change of settings or port may raise an event of its
    // own.
    QVERIFY(!rec.events.contains("Opened"));
  }

  void failedReopenIsLoggedAndNotRetried() {
    clsTestClock clock;
    Fixture f;
    f.ch.setPortOpen(true);
    f.ch.comPort_OnComm(1009);
    // Changed between the error and the reopen, so the first open succeeds and the second finds no
    // such device.
    modSerialDevices::SetDeviceOverride(3, "/nonexistent/tty");
    clock.Advance(500);
    QVERIFY(!f.ch.PortOpen());
    QCOMPARE(LogCount(f.log, "clsMsCommPort: OpenPort - "), 1);
    // Ten times the reopen delay passes, and the count of open failures stays at one.
    clock.Advance(5000);
    QCOMPARE(LogCount(f.log, "clsMsCommPort: OpenPort - "), 1);
  }

  // Two of these codes are logged as errors, the other four as plain events, but none touches the
  // port: it stays open and no reopen is planned.
  void logOnlyEvents_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("logged");
    QTest::newRow("overrun") << 1006 << "clsMsCommPort: comPort_OnComm Error - 1006, Port overrun";
    QTest::newRow("tx full") << 1010 << "clsMsCommPort: comPort_OnComm Error - 1010, Transmit buffer full";
    QTest::newRow("send threshold") << 1 << "clsMsCommPort: comPort_OnComm Event - 1";
    QTest::newRow("cts") << 3 << "clsMsCommPort: comPort_OnComm Event - 3";
    QTest::newRow("ring") << 6 << "clsMsCommPort: comPort_OnComm Event - 6";
    QTest::newRow("eof") << 7 << "clsMsCommPort: comPort_OnComm Event - 7";
  }
  void logOnlyEvents() {
    QFETCH(int, code);
    QFETCH(QString, logged);
    clsTestClock clock;
    Fixture f;
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    f.ch.comPort_OnComm(code);
    QCOMPARE(LogCount(f.log, logged), 1);
    QVERIFY(f.ch.PortOpen());
    QVERIFY(!f.ch.ReopenPending());
    QVERIFY(rec.events.isEmpty());
  }

  // While the port is open its handle is stored as decimal text, and closing puts -1 in its place.
  void portHandleRecord() {
    Fixture f;
    f.ch.setPortOpen(true);
    const QString h = modSettings::GetSetting("MsCommPortSettings", "PortHandle");
    QVERIFY(!h.isEmpty());
    QVERIFY(h != "-1");
    QCOMPARE(h.toLongLong(), qint64(f.ch.MsCommObject()->handle()));
    f.ch.setPortOpen(false);
    QCOMPARE(modSettings::GetSetting("MsCommPortSettings", "PortHandle"), QString("-1"));
  }

  void openFailures_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no device for the number") << 20 << "" << "clsMsCommPort: OpenPort - No device is assigned to port number 20";
    // Only the start of the line is compared, since the rest is the reason given for the failed
    // open.
    QTest::newRow("missing device") << 9 << "/nonexistent/ttyX" << "clsMsCommPort: OpenPort - ";
  }
  void openFailures() {
    QFETCH(int, number);
    QFETCH(QString, device);
    QFETCH(QString, logged);
    modSerialDevices::SetDeviceOverride(number, device);
    clsMsCommPort ch;
    auto log = std::make_shared<clsErrorLog>();
    ch.setErrorLogObj(log);
    ch.setPort(number);
    EventRecorder rec(&ch);
    ch.setPortOpen(true);
    QVERIFY(!ch.PortOpen());
    // A failed open raises nothing at all, not even a close, because the port never left the
    // closed state.
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(LogCount(log, logged), 1);
    modSerialDevices::SetDeviceOverride(number, "");
  }

  void floodingPeerIsCutOff() {
    Fixture f;
    f.ch.setReceiveBufferLimit(1000);
    f.ch.setPortOpen(true);
    EventRecorder rec(&f.ch);
    QVERIFY(f.pty.write(QByteArray(5000, 'z')));
    QTRY_VERIFY(!f.ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    // The channel keeps exactly up to the limit and then closes. What it took before stays
    // readable, and unlike after a line error no reopen is planned.
    QCOMPARE(f.ch.BytesBuffered(), 1000);
    QCOMPARE(LogCount(f.log, "clsMsCommPort: Receive Buffer Full - Limit: 1000 Bytes"), 1);
    QVERIFY(!f.ch.ReopenPending());
  }

  void destroyingAnOpenChannelRaisesNothing() {
    PtyPair pty;
    pty.holdSlaveOpen();
    modSerialDevices::SetDeviceOverride(8, pty.slavePath());
    // Held by a plain pointer so that the channel can be deleted in mid-test while the recorder
    // and the pseudo-terminal live on.
    auto* ch = new clsMsCommPort();
    ch->setPort(8);
    ch->setPortOpen(true);
    QVERIFY(ch->PortOpen());
    EventRecorder rec(ch);
    delete ch;
    QVERIFY(rec.events.isEmpty());
    // The destructor does close the port, as the handle record shows, but raises no events, so no
    // handler is called with a half-destroyed channel.
    QCOMPARE(modSettings::GetSetting("MsCommPortSettings", "PortHandle"), QString("-1"));
    modSerialDevices::SetDeviceOverride(8, QString());
  }

  void vanishedDeviceClosesWithoutReopen() {
    clsTestClock clock;
    // Kept on the heap so the test can destroy it while the channel is open. The slave side is not
    // held open here, unlike in the fixture.
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    modSerialDevices::SetDeviceOverride(7, pty->slavePath());
    auto log = std::make_shared<clsErrorLog>();
    clsMsCommPort ch;
    ch.setErrorLogObj(log);
    ch.setPort(7);
    ch.setPortOpen(true);
    QVERIFY(ch.PortOpen());
    EventRecorder rec(&ch);
    pty.reset();  // the other end hangs up, as a pulled adapter does
    QTRY_VERIFY(!ch.PortOpen());
    QCOMPARE(rec.events, QStringList({"Closing", "Closed"}));
    QCOMPARE(LogCount(log, "clsMsCommPort: comPort_OnComm - "), 1);
    QVERIFY(!ch.ReopenPending());
    clock.Advance(2000);
    QCOMPARE(rec.events.size(), 2);
    modSerialDevices::SetDeviceOverride(7, QString());
  }

  // A send to an idle port goes to the device at once and leaves no write
  // notifier armed (each one costs the event loop wake-ups); a send larger
  // than the device takes at once arrives whole and in order.
  void sendsGoStraightToAnIdleDevice() {
    Fixture f;
    f.ch.setPortOpen(true);
    QVERIFY(f.ch.PortOpen());
    // Counts the enabled write notifiers among the port's children. An armed one would mean that
    // part of the send is still waiting for the event loop.
    auto armed = [&f] {
      int n = 0;
      for (QSocketNotifier* s : f.ch.MsCommObject()->findChildren<QSocketNotifier*>())
        n += s->type() == QSocketNotifier::Write && s->isEnabled() ? 1 : 0;
      return n;
    };
    QVERIFY(f.ch.SendBytes("abc"));
    QCOMPARE(armed(), 0);
    QCOMPARE(f.ch.MsCommObject()->bytesToWrite(), 0);
    QCOMPARE(f.pty.read(3, 5000), QByteArray("abc"));

    QByteArray big;
    // The pattern repeats every 251 bytes, which divides no power of two, so a lost or swapped
    // block of such a size changes the data.
    for (int i = 0; i < 200000; ++i) big.append(char(i % 251));
    QVERIFY(f.ch.SendBytes(big));
    // Sent while the large block may still be queued, so these four bytes have to line up behind
    // it and not overtake it.
    QVERIFY2(f.ch.SendBytes("tail"), qPrintable(f.log->GetErrorLog()));
    big += "tail";
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // Both ends live in this thread, so the loop has to take turns: processEvents lets the channel
    // write more, and the read makes room for it. Doing only one of them would stall with the
    // device full.
    while (got.size() < big.size() && t.elapsed() < 20000) {
      QCoreApplication::processEvents();
      got += f.pty.read(int(big.size() - got.size()), 5);
    }
    QVERIFY2(got.size() == big.size(), qPrintable(f.log->GetErrorLog()));
    QVERIFY(got == big);
    QTRY_COMPARE(f.ch.MsCommObject()->bytesToWrite(), 0);
  }

  // The channel reads the device itself: more than a read's worth arrives
  // whole and in order, and a hold pauses
  // only the channel's own reading (the port has no reader of its own that
  // could take the bytes meanwhile).
  void aBurstOfSeveralReadsArrivesWholeAndInOrder() {
    clsTestClock clock;
    Fixture f;
    f.ch.setSettings("1200,0,8,0,0");
    f.ch.setPortOpen(true);
    QVERIFY2(f.ch.PortOpen(), qPrintable(f.log->GetErrorLog()));
    QCOMPARE(f.ch.MsCommObject()->openMode(), QIODevice::WriteOnly);
    QByteArray burst;
    // Two full reads and 100 bytes more, so at least three reads are needed whatever
    // ReceiveBufferSize is.
    for (int i = 0; i < 2 * clsMsCommPort::ReceiveBufferSize + 100; ++i) burst.append(char('a' + i % 23));
    QVERIFY(f.ch.HoldArrivals(48, 1000));
    QVERIFY(f.pty.write(burst.left(40)));
    QVERIFY(AwaitWaiting(f.ch, 40));
    QCoreApplication::processEvents();
    QCOMPARE(f.ch.BytesBuffered(), 0);  // held
    QVERIFY(!f.ch.HoldArrivals(0, 0));
    QCOMPARE(f.ch.BytesBuffered(), 40);
    // A pty takes a few kilobytes ahead of its reader.
    for (qsizetype at = 40; at < burst.size(); at += 2000) {
      QVERIFY(f.pty.write(burst.mid(at, 2000)));
      // Nothing is taken from the channel meanwhile, so the count adds up over the pieces: 2040
      // after the first, then 4040, and the full size after the last, shorter one.
      QTRY_COMPARE(f.ch.BytesBuffered(), std::min(at + 2000, burst.size()));
    }
    QByteArray got;
    QVERIFY(f.ch.ReadBytes(got));
    QVERIFY(got == burst);
  }

  // Each send reports failure by its return value, also on a channel that never had a log
  // attached.
  void sendsFailWhenClosed() {
    clsMsCommPort ch;
    QVERIFY(!ch.SendByte(1));
    QVERIFY(!ch.SendBytes("a"));
    QVERIFY(!ch.SendString("a"));
  }
};

// A core application is enough here: the tests need an event loop but no widgets.
QTEST_GUILESS_MAIN(tst_clsMsCommPort)
#include "tst_clsMsCommPort.moc"
