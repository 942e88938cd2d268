/*
 * Prints text and pictures through clsPrinter to PDF files, then checks them with outside tools:
 * pdftotext for the words, pdfinfo for the page count and pdftoppm for the pixels. PdfPrinter has
 * to prepare a QPrinter before each such print, because it sets the output file and clears earlier
 * results. Further tests cover the names of copies, the choice of an unknown printer, and the size
 * and colour of a window captured by frmCapture.
 */
#include "common/clsPrinter.h"
#include "common/frmCapture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QVBoxLayout>
#include <QtTest>

namespace {
QString OutDir() {
  const QString dir = qEnvironmentVariable("TESSALINE_TEST_OUTPUT") + QStringLiteral("/common");
  QDir().mkpath(dir);
  return dir;
}

// The final "-" sends the text to standard output. If the tool doesn't finish, the marker text
// comes back, which fails the content checks and shows up as their message.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext failed>");
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Without a "Pages:" line the result is -1, which fails both the check for exactly one page and
// the check for more than one.
int PdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(30000);
  for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// Files from an earlier run are removed first, up to copy 3, since the copies test also checks
// which files must not exist. At 72 dots per inch one device unit is one point.
void PdfPrinter(QPrinter& printer, const QString& file) {
  QFile::remove(file);
  QFile::remove(clsPrinter::CopyFileName(file, 2));
  QFile::remove(clsPrinter::CopyFileName(file, 3));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setResolution(72);
}
}  // namespace

class tst_clsPrinter : public QObject {
  Q_OBJECT
 private slots:
  void copyFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("result");
    QTest::newRow("first") << "/o/print.pdf" << 1 << "/o/print.pdf";
    QTest::newRow("second") << "/o/print.pdf" << 2 << "/o/print-2.pdf";
    QTest::newRow("no suffix") << "/o/print" << 3 << "/o/print-3";
    // Only the last suffix counts: the number goes after "print.x" and before ".pdf".
    QTest::newRow("dotted folder") << "/o.d/print.x.pdf" << 2 << "/o.d/print.x-2.pdf";
  }

  void copyFileNames() {
    QFETCH(QString, name);
    QFETCH(int, copy);
    QFETCH(QString, result);
    QCOMPARE(clsPrinter::CopyFileName(name, copy), result);
  }

  void textCopiesAreDocumentsOfTheirOwn_data() {
    QTest::addColumn<int>("copies");
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
    // Zero and negative counts expect no file at all, yet PrintText must still report success.
    QTest::newRow("none") << 0;
    QTest::newRow("negative") << -1;
  }

  void textCopiesAreDocumentsOfTheirOwn() {
    QFETCH(int, copies);
    QPrinter printer(QPrinter::HighResolution);
    const QString file = OutDir() + QStringLiteral("/text-copies-") + QString::number(copies) + QStringLiteral(".pdf");
    PdfPrinter(printer, file);
    printer.setCopyCount(5);  // what a print dialog may leave behind
    const QString text = QStringLiteral("Terminal line one\r\nLine two: 0xFF \u00e9");
    QVERIFY(clsPrinter(printer).PrintText(text, copies));
    QCOMPARE(printer.outputFileName(), file);
    QCOMPARE(printer.copyCount(), 5);
    // With copies at 2, files 1 and 2 must exist and file 3 must not; with 0 or -1 none may.
    for (int n = 1; n <= 3; ++n) {
      const QString f = clsPrinter::CopyFileName(file, n);
      QCOMPARE(QFile::exists(f), n <= copies);
      if (n > copies) continue;
      const QString got = PdfText(f);
      QVERIFY2(got.contains(QStringLiteral("Terminal line one")), qPrintable(got));
      QVERIFY2(got.contains(QStringLiteral("Line two: 0xFF \u00e9")), qPrintable(got));
      // One page per file shows that neither the copies nor the printer's own count of 5 were
      // added as extra pages.
      QCOMPARE(PdfPages(f), 1);
    }
  }

  void longTextRunsOverPages() {
    QPrinter printer(QPrinter::HighResolution);
    const QString file = OutDir() + QStringLiteral("/text-long.pdf");
    PdfPrinter(printer, file);
    QStringList lines;
    for (int i = 1; i <= 300; ++i) lines << QStringLiteral("line %1").arg(i);
    QVERIFY(clsPrinter(printer).PrintText(lines.join(QStringLiteral("\r\n")), 1));
    QVERIFY(PdfPages(file) > 1);
    const QString got = PdfText(file);
    QVERIFY(got.contains(QStringLiteral("line 1\n")));
    QVERIFY(got.contains(QStringLiteral("line 300")));
  }

  void pictureIsStretchedOverThePage() {
    // Ten times as wide as high, so it can only fill a portrait page if its proportions are given
    // up.
    QImage wide(200, 20, QImage::Format_RGB32);
    QPainter p(&wide);
    p.fillRect(0, 0, 100, 20, Qt::red);
    p.fillRect(100, 0, 100, 20, Qt::blue);
    p.end();
    QPrinter printer(QPrinter::HighResolution);
    const QString file = OutDir() + QStringLiteral("/picture.pdf");
    PdfPrinter(printer, file);
    // Without margins the picture's edges are the page's edges, so fractions of the rendered page
    // are fractions of the picture.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QVERIFY(clsPrinter(printer).PrintPicture(wide, 2));
    QVERIFY(QFile::exists(clsPrinter::CopyFileName(file, 2)));
    // Render the page: the picture fills it in both directions, distorted.
    const QString png = OutDir() + QStringLiteral("/picture-page");
    QProcess r;
    // With -singlefile no page number is added to the name, so the result is found as
    // picture-page.png.
    r.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), file, png});
    QVERIFY(r.waitForFinished(30000));
    QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    const int w = page.width(), h = page.height();
    QVERIFY(h > w);  // a portrait page
    auto isRed = [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; };
    auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; };
    // With its proportions kept, the picture would be only a tenth of the page's width in height
    // and could not reach both the upper and the lower points.
    QVERIFY(isRed(page.pixel(w / 4, h / 10)));
    QVERIFY(isRed(page.pixel(w / 4, h * 9 / 10)));
    QVERIFY(isBlue(page.pixel(w * 3 / 4, h / 10)));
    QVERIFY(isBlue(page.pixel(w * 3 / 4, h * 9 / 10)));
  }

  void unknownPrinterChangesNothing() {
    const QString before = clsPrinter::CurrentPrinterName();
    QVERIFY(!clsPrinter::SelectPrinter(QStringLiteral("No Such Printer 42")));
    clsPrinter::SetDefaultPrinter(QStringLiteral("No Such Printer 42"));
    QCOMPARE(clsPrinter::CurrentPrinterName(), before);
    QPrinter printer;
    const QString name = printer.printerName();
    clsPrinter::UseCurrentPrinter(printer);
    // With no current printer, UseCurrentPrinter must leave the printer's own name alone.
    QCOMPARE(printer.printerName(), before.isEmpty() ? name : before);
  }

  void captureSavesWindowSizedPng() {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    lay->addWidget(new QLabel(QStringLiteral("Captured window")));
    w.setStyleSheet(QStringLiteral("background: rgb(0, 84, 136); color: white;"));
    w.resize(321, 123);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    frmCapture cap;
    const QPixmap pic = cap.CaptureForm(lay->itemAt(0)->widget());  // a child finds its window
    // Whether the frame is in the picture is known only after the capture, so the expected size is
    // chosen here.
    const QSize expected = cap.FrameIncluded() ? w.frameGeometry().size() : w.size();
    QCOMPARE(pic.size(), expected);
    const QString file = OutDir() + QStringLiteral("/capture.png");
    QVERIFY(pic.save(file, "PNG"));
    const QImage back(file);
    QCOMPARE(back.size(), expected);
    QCOMPARE(QColor(back.pixel(2, back.height() - 3)), QColor(0, 84, 136));
    QVERIFY(cap.CaptureForm(nullptr).isNull());
  }
};

// The capture test shows a real window, which needs a full QApplication.
QTEST_MAIN(tst_clsPrinter)
#include "tst_clsPrinter.moc"
