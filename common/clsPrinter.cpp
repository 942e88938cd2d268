/*
 * Both print methods hand EachCopy a lambda that paints one complete document; it runs the lambda
 * once per copy and stops at the first failure. The selected printer is a name shared by the whole
 * process, and it reaches a QPrinter only through UseCurrentPrinter, so that call has to come
 * before printing for the selection to count.
 */
#include "common/clsPrinter.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace {
QString g_currentPrinter;
}  // namespace

void clsPrinter::SetDefaultPrinter(const QString& strDeviceName) {
  if (strDeviceName != g_currentPrinter) SelectPrinter(strDeviceName);
}

bool clsPrinter::SelectPrinter(const QString& strDeviceName) {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (!names.contains(strDeviceName, Qt::CaseSensitive)) return false;
  g_currentPrinter = strDeviceName;
  return true;
}

QString clsPrinter::CurrentPrinterName() { return g_currentPrinter; }

void clsPrinter::UseCurrentPrinter(QPrinter& printer) {
  if (!g_currentPrinter.isEmpty()) printer.setPrinterName(g_currentPrinter);
}

QString clsPrinter::CopyFileName(const QString& outputFileName, int copy) {
  if (copy <= 1 || outputFileName.isEmpty()) return outputFileName;
  const QFileInfo fi(outputFileName);
  const QString suffix = fi.suffix();
  // The extra 1 drops the dot: for copy 2, "out.pdf" gives the base "out" and the result
  // "out-2.pdf", while "out" becomes "out-2".
  const QString base = suffix.isEmpty() ? outputFileName : outputFileName.left(outputFileName.size() - suffix.size() - 1);
  return base + QLatin1Char('-') + QString::number(copy) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

template <typename PrintOne>
bool clsPrinter::EachCopy(int32_t copies, PrintOne printOne) {
  const QString file = m_printer.outputFileName();
  const int savedCount = m_printer.copyCount();
  m_printer.setCopyCount(1);
  // Stays true when the count is 0 or less, since the loop then never runs.
  bool ok = true;
  for (int32_t n = 1; n <= copies && ok; ++n) {
    if (!file.isEmpty()) m_printer.setOutputFileName(CopyFileName(file, n));
    ok = printOne();
  }
  // Put back after a failed copy too, so the caller's printer does not keep the name of a numbered
  // copy.
  if (!file.isEmpty()) m_printer.setOutputFileName(file);
  m_printer.setCopyCount(savedCount);
  return ok;
}

bool clsPrinter::PrintText(const QString& strPrintText, int32_t lngCopies) {
  return EachCopy(lngCopies, [&] {
    QPainter p;
    if (!p.begin(&m_printer)) return false;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&m_printer);  // the printer's font metrics
    doc.setDocumentMargin(0);
    doc.setPlainText(strPrintText + QLatin1Char('\n'));
    const QSizeF page = m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size();
    doc.setPageSize(page);
    for (int i = 0; i < doc.pageCount(); ++i) {
      if (i > 0 && !m_printer.newPage()) return false;
      p.save();
      // Brings page i of the one tall document up to the sheet's origin: with pages 1000 high, i =
      // 1 shifts by -1000 and draws the strip from 1000 to 2000.
      p.translate(0, -i * page.height());
      doc.drawContents(&p, QRectF(0, i * page.height(), page.width(), page.height()));
      p.restore();
    }
    return p.end();
  });
}

bool clsPrinter::PrintPicture(const QImage& picPicture, int32_t lngCopies) {
  return EachCopy(lngCopies, [&] {
    QPainter p;
    if (!p.begin(&m_printer)) return false;
    const QRect page(QPoint(0, 0), m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(page, picPicture);
    return p.end();
  });
}
