#include "charts/widgets/modGraphFiles.h"

#include <QImageWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace modGraphFiles {
bool ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& title, int& copies) {
  QPrintDialog dlg(&printer, parent);
  dlg.setWindowTitle(title);
  dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dlg.exec() != QDialog::Accepted) return false;
  copies = printer.copyCount();
  return true;
}

QString WriteBitmap(const QString& path, const QPixmap& picture, int* number) {
  int n = 0;
  QString fault;
  QSaveFile out(path);
  out.setDirectWriteFallback(false);
  if (picture.isNull()) {
    n = int(QFileDevice::WriteError);
    fault = QStringLiteral("There is no picture of the window.");
  } else if (!out.open(QIODevice::WriteOnly)) {
    n = int(out.error());
    fault = out.errorString();
  } else {
    QImageWriter writer(&out, "bmp");
    if (!writer.write(picture.toImage())) {
      n = int(writer.error()) + 100;
      fault = writer.errorString();
      out.cancelWriting();
      out.commit();
    } else if (!out.flush() || !out.commit()) {
      n = int(out.error());
      fault = out.errorString();
    }
  }
  if (number) *number = n;
  return fault;
}
}  // namespace modGraphFiles
