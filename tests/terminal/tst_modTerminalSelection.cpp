// A pane selection maps back onto the text the pane was given: CR LF pairs
// (one line break in the pane) come back whole, so a saved selection is
// byte for byte what the engine rendered.
#include "terminal/modTerminalSelection.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtTest>

class tst_modTerminalSelection : public QObject {
  Q_OBJECT
 private slots:
  void sourceText_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    const QString s = "ab\r\ncd\ref\ngh";
    QTest::newRow("nothing") << s << 3 << 3 << "";
    QTest::newRow("first line") << s << 0 << 2 << "ab";
    QTest::newRow("the pair whole") << s << 2 << 3 << "\r\n";
    QTest::newRow("across the pair") << s << 1 << 5 << "b\r\ncd";
    QTest::newRow("lone CR") << s << 5 << 6 << "\r";
    QTest::newRow("lone LF") << s << 8 << 9 << "\n";
    QTest::newRow("all") << s << 0 << 11 << s;
    QTest::newRow("reversed") << s << 5 << 1 << "b\r\ncd";
    QTest::newRow("past the end") << s << 9 << 100 << "gh";
    QTest::newRow("beyond") << s << 50 << 60 << "";
    QTest::newRow("every byte") << QString("\x01\xFF\t") << 0 << 3 << QString("\x01\xFF\t");
  }

  void sourceText() {
    QFETCH(QString, source);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    QCOMPARE(modTerminalSelection::SourceText(source, start, end), expected);
  }

  // The positions are those of a real plain-text box given the text.
  void matchesAPlainTextBox() {
    QPlainTextEdit box;
    const QString s = "line 1\r\nline 2\rline 3\nline 4\r\n";
    box.setPlainText(s);
    QTextCursor c = box.textCursor();
    c.setPosition(3);
    c.setPosition(17, QTextCursor::KeepAnchor);
    QCOMPARE(c.selectedText(), QString("e 1\u2029line 2\u2029lin"));
    QCOMPARE(modTerminalSelection::SourceText(s, c.selectionStart(), c.selectionEnd()),
             QString("e 1\r\nline 2\rlin"));
  }
};

QTEST_MAIN(tst_modTerminalSelection)
#include "tst_modTerminalSelection.moc"
