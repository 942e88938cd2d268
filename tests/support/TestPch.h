// The headers nearly every test parses, compiled once for all of them. The
// registry comes last so that its QTEST_MAIN stands.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
#include <QtTest>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/TestRegistry.h"
