#include "common/frmErrorLog.h"

#include "common/modProgram.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

frmErrorLog::frmErrorLog(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(modProgram::Caption(QStringLiteral("Debug Log")));
  txtMessage = new QPlainTextEdit(this);
  txtMessage->setReadOnly(true);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(txtMessage);
}

void frmErrorLog::setMessage(const QString& strMessage) { txtMessage->setPlainText(strMessage); }

QString frmErrorLog::Message() const { return txtMessage->toPlainText(); }
