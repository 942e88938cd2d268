#include "common/clsErrorLog.h"
#include "common/modProgram.h"

#include <QApplication>
#include <QMainWindow>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(modProgram::ProgramTitle);
  auto log = std::make_shared<clsErrorLog>();
  QMainWindow w;
  w.setWindowTitle(modProgram::ProgramTitle + QStringLiteral(" - ") + modProgram::CompanyName);
  w.resize(800, 600);
  w.show();
  const int rc = QApplication::exec();
  return rc;
}
