// Both table loaders on thousands of random and mutated images, run under
// the sanitizers: whatever a unit sends, a load reads nothing outside the
// image, and a load that succeeds leaves tables that account for it.
#include <QRandomGenerator>
#include <QtTest>

#include "ParserFixture.h"
#include "common/clsErrorLog.h"

class tst_VexaTableImagesRandom : public QObject {
  Q_OBJECT

  static QByteArray Mutated(QRandomGenerator& rng, QByteArray img) {
    switch (rng.bounded(4)) {
      case 0:  // cut short
        return img.left(rng.bounded(img.size() + 1));
      case 1:  // trailing bytes
        return img + QByteArray(rng.bounded(100), char(rng.bounded(256)));
      case 2:  // a byte changed
        if (!img.isEmpty()) img[rng.bounded(img.size())] = char(rng.bounded(256));
        return img;
      default: {  // an arbitrary count in front
        const quint32 count = rng.generate();
        for (int i = 0; i < 4 && i < img.size(); ++i) img[i] = char((count >> (8 * i)) & 0xFF);
        return img;
      }
    }
  }

 private slots:
  void loadersStayInsideTheImage() {
    QRandomGenerator rng(20261216);
    auto log = std::make_shared<clsErrorLog>();
    const QByteArray commands = ParserFixture::CommandImage();
    const QByteArray faults = ParserFixture::FaultImage();
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
      clsVexaCommandTable t;
      t.setErrorLogObj(log);
      QByteArray img = round % 3 == 0 ? Mutated(rng, commands) : Mutated(rng, commands.left(4 + 42 * 5));
      if (round % 7 == 0) {
        img = QByteArray(rng.bounded(300), '\0');
        for (char& c : img) c = char(rng.bounded(256));
      }
      if (t.LoadGetPutTables(img)) {
        ++loaded;
        const qint64 records = 42LL * (t.GetTableSize() + t.PutTableSize());
        QVERIFY(records <= img.size() - 4);
        QVERIFY(img.size() - 4 - records <= 42);  // what rounds away in each section
      }
      for (qint16 i = 0; i < t.GetTableSize(); ++i) (void)t.GetTableEntryDescription(i);

      clsVexaFltWrnTable f;
      f.setErrorLogObj(log);
      const QByteArray fimg = Mutated(rng, faults);
      if (f.LoadFaultWarningTables(fimg)) {
        const qint64 records = 39LL * (f.FaultTableSize() + f.WarningTableSize());
        QVERIFY(records <= fimg.size() - 4);
      }
    }
    QVERIFY(loaded > 0);
  }
};

QTEST_GUILESS_MAIN(tst_VexaTableImagesRandom)
#include "tst_VexaTableImagesRandom.moc"
