// The step rules: which texts make a text, delay or byte step, what each
// step shows, sends and stores, and which box a refusal names.
#include "terminaltools/RecipeStep.h"

#include <QLocale>
#include <QTest>

// Feeds tables of texts to the functions that make a step and compares the refusal and, on
// success, the fields of the filled step. A table function fills the rows that the test of the
// same name reads, and the delay rows run twice, once under a German default locale, through one
// shared check. A refusal must come back as an enum value and an accepted text must survive as
// typed, since shown row, sent text and stored value are all derived from it. Declaring the enum
// as a metatype lets the tables carry it in a column.
Q_DECLARE_METATYPE(RecipeStepRefusal)

class tst_RecipeStep : public QObject {
  Q_OBJECT
 private slots:
  void textRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("append");
    QTest::addColumn<RecipeStepRefusal>("why");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("file");
    using R = RecipeStepRefusal;
    // The shown row and the stored value spell the carriage return as (CR), while the sent text
    // holds the real character.
    QTest::newRow("append") << "HELLO" << true << R::None << "Step 1: Text = HELLO(CR)" << "HELLO\r" << "HELLO(CR)";
    QTest::newRow("no append") << "AT" << false << R::None << "Step 1: Text = AT" << "AT" << "AT";
    // Nothing is trimmed: of the two blanks after the equals sign one belongs to the label and one
    // to the text.
    QTest::newRow("blanks kept") << " a b " << false << R::None << "Step 1: Text =  a b " << " a b " << " a b ";
    QTest::newRow("lower-case marker is text") << "x(cr)" << true << R::None << "Step 1: Text = x(cr)(CR)"
                                               << "x(cr)\r" << "x(cr)(CR)";
    // Asking for a carriage return does not rescue an empty text, so a lone carriage return can
    // not be made this way.
    QTest::newRow("empty") << "" << true << R::EmptyText << "" << "" << "";
    QTest::newRow("empty, no append") << "" << false << R::EmptyText << "" << "" << "";
    QTest::newRow("marker at the end") << "AB(CR)" << false << R::CarriageReturnMarker << "" << "" << "";
    // The marker is refused wherever it stands and whatever the append flag says. A typed AB(CR)
    // would be stored exactly like AB with the flag on, and a reader could not tell them apart.
    QTest::newRow("marker inside") << "A(CR)B" << true << R::CarriageReturnMarker << "" << "" << "";
    QTest::newRow("marker alone") << "(CR)" << true << R::CarriageReturnMarker << "" << "" << "";
  }
  void textRule() {
    QFETCH(QString, text);
    QFETCH(bool, append);
    QFETCH(RecipeStepRefusal, why);
    RecipeStep s;
    // A known value in the output step shows that a refusal leaves the caller's step unwritten.
    s.DisplayText = QStringLiteral("untouched");
    QCOMPARE(RecipeStep::MakeTextStep(text, append, s), why);
    if (why != RecipeStepRefusal::None) {
      QCOMPARE(s.DisplayText, QStringLiteral("untouched"));
      return;
    }
    QTEST(RecipeStep::RowText(0, s), "row");
    QTEST(s.SendText, "send");
    QTEST(s.FileValue, "file");
    QCOMPARE(s.StepType, RecipeStepType::Text);
    QCOMPARE(s.TypeName, QStringLiteral("text"));
    // Fields that belong to the other step kinds stay at zero.
    QCOMPARE(s.ByteValue, quint8(0));
    QCOMPARE(s.DelaySeconds, 0.0f);
  }

  void delayRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<RecipeStepRefusal>("why");
    QTest::addColumn<float>("seconds");
    using R = RecipeStepRefusal;
    QTest::newRow("lowest") << "0.001" << R::None << 0.001f;
    QTest::newRow("highest") << "36000" << R::None << 36000.0f;
    QTest::newRow("as typed") << "1.000" << R::None << 1.0f;
    QTest::newRow("exponent") << "2e1" << R::None << 20.0f;
    // Both bounds are inclusive: 0.001 and 36000 pass, 0.0009 and 36000.5 do not.
    QTest::newRow("below") << "0.0009" << R::DelayOutOfRange << 0.0f;
    QTest::newRow("zero") << "0" << R::DelayOutOfRange << 0.0f;
    QTest::newRow("negative") << "-1" << R::DelayOutOfRange << 0.0f;
    QTest::newRow("above") << "36000.5" << R::DelayOutOfRange << 0.0f;
    // Too large for a float, whose limit is near 3.4e38, yet still reported as a range error
    // because the text is a number.
    QTest::newRow("beyond a float") << "1e40" << R::DelayOutOfRange << 0.0f;
    QTest::newRow("infinite") << "inf" << R::DelayOutOfRange << 0.0f;
    QTest::newRow("letters") << "abc" << R::DelayNotANumber << 0.0f;
    QTest::newRow("empty") << "" << R::DelayNotANumber << 0.0f;
    // NaN compares false with both bounds, so a range test alone does not settle it; it must count
    // as not a number.
    QTest::newRow("not a number") << "nan" << R::DelayNotANumber << 0.0f;
    QTest::newRow("comma") << "1,5" << R::DelayNotANumber << 0.0f;
    QTest::newRow("grouped") << "1,500" << R::DelayNotANumber << 0.0f;
    QTest::newRow("hex") << "0x10" << R::DelayNotANumber << 0.0f;
  }
  void delayRule() { CheckDelay(); }

  // A recipe file reads the same on a desktop that writes "1,5".
  void delayRuleOnACommaLocale_data() { delayRule_data(); }
  void delayRuleOnACommaLocale() {
    // A default-constructed QLocale holds the current default, which is put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A failed comparison returns from CheckDelay only, so the locale below is restored even then.
    CheckDelay();
    QLocale::setDefault(saved);
  }

  void byteRule_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("file");
    // One digit is padded to two in the row and the file, and the letter case stays as typed.
    QTest::newRow("a") << "a" << true << "Step 1: Byte = 0x0a" << 10 << "0a";
    QTest::newRow("0A") << "0A" << true << "Step 1: Byte = 0x0A" << 10 << "0A";
    QTest::newRow("ff") << "ff" << true << "Step 1: Byte = 0xff" << 255 << "ff";
    QTest::newRow("1B") << "1B" << true << "Step 1: Byte = 0x1B" << 27 << "1B";
    QTest::newRow("0d") << "0d" << true << "Step 1: Byte = 0x0d" << 13 << "0d";
    QTest::newRow("0x0A") << "0x0A" << false << "" << 0 << "";
    QTest::newRow("&H0A") << "&H0A" << false << "" << 0 << "";
    QTest::newRow("100") << "100" << false << "" << 0 << "";
    QTest::newRow("G1") << "G1" << false << "" << 0 << "";
    QTest::newRow("blank A") << " A" << false << "" << 0 << "";
    QTest::newRow("A blank") << "A " << false << "" << 0 << "";
    QTest::newRow("empty") << "" << false << "" << 0 << "";
    // U+FF11 is a digit to Unicode, so a general digit test would let it through; only plain hex
    // digits count.
    QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << false << "" << 0 << "";
  }
  void byteRule() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    RecipeStep s;
    const RecipeStepRefusal why = RecipeStep::MakeByteStep(text, s);
    QCOMPARE(why, accepted ? RecipeStepRefusal::None : RecipeStepRefusal::ByteInvalid);
    if (!accepted) return;
    QTEST(RecipeStep::RowText(0, s), "row");
    QTEST(int(s.ByteValue), "value");
    QTEST(s.FileValue, "file");
    QCOMPARE(s.TypeName, QStringLiteral("byte"));
    QVERIFY(s.SendText.isEmpty());
  }

  void rowsAreNumberedFromOne() {
    RecipeStep s;
    QCOMPARE(RecipeStep::MakeDelayStep(QStringLiteral("2"), s), RecipeStepRefusal::None);
    // RowText takes an index from zero: 11 is shown as step 12.
    QCOMPARE(RecipeStep::RowText(11, s), QStringLiteral("Step 12: Delay = 2"));
  }

 private:
  // Shared by both delay tests, so the same rows must give the same results under either locale.
  // The fetches work here because they read the row of the running test.
  void CheckDelay() {
    QFETCH(QString, text);
    QFETCH(RecipeStepRefusal, why);
    QFETCH(float, seconds);
    RecipeStep s;
    QCOMPARE(RecipeStep::MakeDelayStep(text, s), why);
    if (why != RecipeStepRefusal::None) return;
    QCOMPARE(s.DelaySeconds, seconds);
    QCOMPARE(s.DisplayText, QStringLiteral("Delay = ") + text);
    QCOMPARE(s.FileValue, text);
    QCOMPARE(s.TypeName, QStringLiteral("delay"));
    QCOMPARE(s.StepType, RecipeStepType::Delay);
  }
};

QTEST_GUILESS_MAIN(tst_RecipeStep)
#include "tst_RecipeStep.moc"
