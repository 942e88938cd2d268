#include "charts/widgets/modGraphFiles.h"

#include "common/clsPrinter.h"
#include "common/frmCapture.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QApplication>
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

void PrintWindowPicture(QWidget* window, const PrintRequest& request) {
  if (request.boolBusyFromCapture) QApplication::setOverrideCursor(Qt::WaitCursor);
  QPixmap picture;
  {
    frmCapture capture;
    picture = capture.CaptureForm(window);
  }
  QPrinter printer(QPrinter::HighResolution);
  clsPrinter::UseCurrentPrinter(printer);
  int copies = 1;
  const PrintDialog& dialog = request.dialog ? request.dialog : PrintDialog(ShowPrintDialog);
  bool printed = true;
  if (dialog(window, printer, request.strDialogTitle, copies)) {
    if (request.beforePrint) request.beforePrint(printer);
    if (!request.boolBusyFromCapture) QApplication::setOverrideCursor(Qt::WaitCursor);
    printed = !picture.isNull() && clsPrinter(printer).PrintPicture(picture.toImage(), copies);
    if (!request.boolBusyFromCapture) QApplication::restoreOverrideCursor();
  }
  if (request.boolBusyFromCapture) QApplication::restoreOverrideCursor();
  if (printed) return;
  const QString fault = picture.isNull() ? QStringLiteral("There is no picture of the window.")
                                         : QStringLiteral("The printer did not accept the picture.");
  if (request.logFault) request.logFault(fault);
  modDialogs::Service().MessageBox(window, IDialogService::Icon::Warning, modProgram::BoxTitle(request.strErrorHeading),
                                   request.strErrorText + fault);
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
