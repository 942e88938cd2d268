// The block-loader download against the simulated VEXA unit over loopback
// TCP and over a pty: the unit is unlocked with the key from the secrets
// file, its loader started, the length announced at index 6, and the image
// it keeps equals the file's data bytes.
#include "common/modDialogs.h"
#include "downloads/clsSecretsFile.h"
#include "downloads/clsSharcDspDownload.h"
#include "io/modSerialDevices.h"
#include "protocols/modVexa.h"
#include "tests/downloads/DownloadTestSupport.h"
#include "tests/protocols/PeerChannel.h"

#include <QTemporaryDir>
#include <QtTest>

using Target = clsSharcDspDownload::Target;

namespace {
constexpr int PtyPortNumber = 14;
const QString Key = QStringLiteral("86420135");  // a dummy key

// Records carry 32 bytes and end in a bare LF, unlike the helper's defaults of 16 and CRLF. A
// 1300-byte image gives 40 full data records, one of 20 bytes and the end record.
QByteArray HexText(const QByteArray& image) { return downloadtest::IntelHexText(image, 32, "\n"); }
}  // namespace

class tst_SharcDspDownloadLive : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this after each row, even one that ended early at a failed check, so no device
  // override for the pty port number reaches the next row.
  void cleanup() { modSerialDevices::SetDeviceOverride(PtyPortNumber, QString()); }

  void downloadsToTheUnit_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("product");
    // The target travels as an int and is cast back for Download. The transport name doubles as
    // the peer's option, "--tcp" or "--pty".
    QTest::newRow("fpga over tcp") << "tcp" << int(Target::PyranceCompensatorFpga) << "image.mcs" << "LOD1"
                                   << "Pyrance Compensator FPGA";
    QTest::newRow("dsp over pty") << "pty" << int(Target::PyranceCompensatorDsp) << "image.ldr" << "LOD0"
                                  << "Pyrance Compensator DSP";
    QTest::newRow("caldrix over tcp") << "tcp" << int(Target::CaldrixDsp) << "image.ldr" << ""
                                      << "Caldrix DSP";
  }
  void downloadsToTheUnit() {
    QFETCH(QString, transport);
    QFETCH(int, target);
    QFETCH(QString, file);
    QFETCH(QString, load);
    QFETCH(QString, product);
    QTemporaryDir dir;
    const QString sink = dir.filePath("sink.bin"), transcript = dir.filePath("transcript.txt");
    PeerProcess peer;
    const QString first = peer.startPython(
        "vexa_unit.py", {"--" + transport, "--unit-key", Key, "--length-put-index", "6", "--download-sink", sink,
                         "--transcript", transcript});
    auto channel = ChannelToPeer(transport, first, PtyPortNumber);
    QVERIFY2(channel, qPrintable(first));
    downloadtest::RecordedLog log;
    channel->setErrorLogObj(log.log);
    channel->setPortOpen(true);
    QVERIFY(channel->PortOpen());

    QByteArray image;
    // Every fifth byte is an odd value from 0x8F to 0x9F (i = 0 gives 0x8F, i = 5 gives 0x99); the
    // others follow i * 11 modulo 256.
    for (int i = 0; i < 1300; ++i) image.append(char(i % 5 == 0 ? 0x8F + 2 * (i % 9) : (i * 11) & 0xFF));
    const QString path = dir.filePath(file);
    QVERIFY(downloadtest::WriteFile(path, HexText(image)));
    // This must be the key the peer was started with, as the transcript is expected to show "KEY
    // ok".
    QVERIFY(clsSecretsFile(dir.filePath("Secrets.ini"))
                .Save(clsSharcDspDownload::SecretsSection, clsSharcDspDownload::UnitKeyName, Key));

    clsScriptedDialogService dialogs;
    dialogs.fileAnswers << path;
    modMain::DialogState cdl;
    {
      clsSharcDspDownload dl;
      dl.setSecretsPath(dir.filePath("Secrets.ini"));
      dl.setErrorLogObj(log.log);
      dl.setIOChannelObj(channel.get());
      dl.Download(Target(target), cdl);
    }
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY2(dialogs.boxes[0].title == product + " Download Success - Tessaline",
             qPrintable(dialogs.boxes[0].title + "\n" + log.entries.join('\n')));
    // The peer is a separate process and may write its files after Download returns, so both are
    // polled. Until the sink exists ReadFile yields "<missing>", which cannot equal the image.
    QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(sink) == image; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return downloadtest::ReadFile(transcript).contains("DOWNLOAD 1300"); }, 10000));
    const QStringList lines = QString::fromLatin1(downloadtest::ReadFile(transcript)).split('\n', Qt::SkipEmptyParts);
    // The six steps must follow each other with nothing between them. The length is 1300 = 0x0514,
    // sent low byte first as 14 05 00 00. An empty load leaves "QCL " with its trailing blank.
    QCOMPARE(lines.mid(lines.indexOf("ESC"), 6),
             (QStringList{"ESC", "QCL KEY ok", "QCL " + load, "VEXA", "PUT 6 Image Length 14050000", "DOWNLOAD 1300"}));
    // The unit key must not appear in any log entry.
    QVERIFY(!log.entries.join('\n').contains(Key));
    channel->setPortOpen(false);
  }
};

QTEST_MAIN(tst_SharcDspDownloadLive)
#include "tst_SharcDspDownloadLive.moc"
