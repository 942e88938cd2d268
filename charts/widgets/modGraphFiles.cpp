/*
 * Prints a picture of a window and writes such a picture to a bitmap file. Printing runs in a
 * fixed order: capture, printer choice, dialog, print, then the report of a fault. The dialog step
 * is replaceable through the request, and the code after it first checks that the window still
 * exists.
 */
#include "charts/widgets/modGraphFiles.h"

#include "common/clsPrinter.h"
#include "common/clsWholeFileTarget.h"
#include "common/frmCapture.h"
#include "common/modDialogs.h"
#include "common/modProgram.h"

#include <QApplication>
#include <QImageWriter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>

namespace modGraphFiles {
bool ShowPrintDialog(QWidget* parent, QPrinter& printer, const QString& title, int& copies) {
  // On the heap: an exit during the dialog may unload the parent, which
  // then deletes the dialog with its other children.
  QPointer<QPrintDialog> dlg = new QPrintDialog(&printer, parent);
  dlg->setWindowTitle(title);
  dlg->setOption(QAbstractPrintDialog::PrintSelection, false);
  dlg->setOption(QAbstractPrintDialog::PrintPageRange, false);
  dlg->setOption(QAbstractPrintDialog::PrintToFile, false);
  const int answer = dlg->exec();
  // The guarded pointer is null when the parent deleted the dialog during exec, which counts as a
  // cancel.
  if (!dlg) return false;
  delete dlg.data();
  if (answer != QDialog::Accepted) return false;
  copies = printer.copyCount();
  return true;
}

void PrintWindowPicture(QWidget* window, const PrintRequest& requestIn) {
  // The request is the owner's, and the dialog's loop may release the owner
  // and the window (an exit meanwhile): this works on a copy, and prints
  // nothing and shows no box once the window has gone.
  const PrintRequest request = requestIn;
  const QPointer<QWidget> alive(window);
  if (request.boolBusyFromCapture) QApplication::setOverrideCursor(Qt::WaitCursor);
  QPixmap picture;
  {
    // The capture comes before the dialog opens, so the dialog cannot cover the window in the
    // picture.
    frmCapture capture;
    picture = capture.CaptureForm(window);
  }
  QPrinter printer(QPrinter::HighResolution);
  clsPrinter::UseCurrentPrinter(printer);
  int copies = 1;
  // The conditional yields a temporary copy, which the const reference keeps alive to the end of
  // the function.
  const PrintDialog& dialog = request.dialog ? request.dialog : PrintDialog(ShowPrintDialog);
  bool printed = true;
  const bool accepted = dialog(window, printer, request.strDialogTitle, copies);
  // A null window passed in from the start is not taken for one that has gone. The wait cursor is
  // still taken off here, since Qt stacks override cursors and each set needs its restore.
  if (window && !alive) {
    if (request.boolBusyFromCapture) QApplication::restoreOverrideCursor();
    return;
  }
  if (accepted) {
    if (request.beforePrint) request.beforePrint(printer);
    if (!request.boolBusyFromCapture) QApplication::setOverrideCursor(Qt::WaitCursor);
    printed = !picture.isNull() && clsPrinter(printer).PrintPicture(picture.toImage(), copies);
    if (!request.boolBusyFromCapture) QApplication::restoreOverrideCursor();
  }
  if (request.boolBusyFromCapture) QApplication::restoreOverrideCursor();
  // printed starts as true, so a cancelled dialog also leaves here without a box.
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
  clsWholeFileTarget file(path);
  QFileDevice& out = file.Device();
  if (picture.isNull()) {
    n = int(QFileDevice::WriteError);
    fault = QStringLiteral("There is no picture of the window.");
  } else if (!file.Open()) {
    n = int(out.error());
    fault = out.errorString();
  } else {
    QImageWriter writer(&out, "bmp");
    if (!writer.write(picture.toImage())) {
      // The offset keeps writer errors apart from file errors: writer error 0 becomes 100, so it
      // can't look like success.
      n = int(writer.error()) + 100;
      fault = writer.errorString();
      file.Discard();
    } else if (!out.flush() || !file.Replace()) {
      // The flush comes before Replace, so buffered bytes that cannot be written are noticed while
      // the old file is still in place.
      n = int(out.error());
      fault = out.errorString();
    }
  }
  if (number) *number = n;
  return fault;
}
}  // namespace modGraphFiles
