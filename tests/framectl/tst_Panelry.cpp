/*
 * Checks a frame widget by reading its properties back, by storing and loading them through a
 * property bag, and by rendering it off screen and comparing single pixels. The helpers at the top
 * supply fonts and captions of exact pixel size, a second drawing of the border to compare with,
 * and a colour conversion, so expected positions can be worked out by hand. Most data slots pass
 * the style as a plain number, which also allows values outside the set. Where a test needs its
 * own colours it sets the style first, because a style write resets some of them. Tests that
 * depend on an exact font size are skipped when the machine's fonts do not offer it.
 */
#include "framectl/Panelry.h"
#include "framectl/clsPropertyBag.h"
#include "framectl/modFrames.h"
#include "common/modContrast.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(Border)

namespace {

// Red sits in the lowest byte, so 0x00BC82 gives red 0x82, green 0xBC and blue 0. Bits above the
// low 24 are dropped, which is why 0x02885400 as set on a frame can be compared with
// Rgb(0x885400).
QColor Rgb(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// A font whose text line is exactly `height` pixels, drawn without
// antialiasing so every text pixel has the pen colour.
QFont FontOfHeight(int height) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleStrategy(QFont::NoAntialias);
  // Tries sizes 6 to 39 and takes the first whose measured line height fits. The pixel size and
  // the line height are different measures, so the height has to be searched for.
  for (int px = 6; px < 40; ++px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).height() == height) return f;
  }
  // No size fitted. The plain default font goes back, so a test that relies on the height has to
  // measure it again before using it.
  return QFont();
}

// A caption of the given width in f, when the font allows one.
QString CaptionOfWidth(const QFont& f, int width) {
  const QFontMetrics fm(f);
  const QString pieces[] = {QStringLiteral("H"), QStringLiteral("l"), QStringLiteral("n"), QStringLiteral("i"),
                            QStringLiteral("E"), QStringLiteral("t")};
  // Tries n copies of one letter followed by m copies of another and returns the first hit. If H
  // were 11 pixels wide and l 3, a width of 60 would be met by three H and nine l: 33 + 27. Since
  // m may be 0, one letter alone can also do. The whole string is measured, not the sum of its
  // letters.
  for (const QString& a : pieces)
    for (const QString& b : pieces)
      for (int n = 1; n < 30; ++n)
        for (int m = 0; m < 30; ++m) {
          const QString s = a.repeated(n) + b.repeated(m);
          if (fm.horizontalAdvance(s) == width) return s;
        }
  // An empty string means that no mix gave the width; the caller skips its test then.
  return QString();
}

// A frame with no caption on the program's background with its green border.
void SetUpUncaptioned(Panelry& f, Border style, const QFont& font, QSize size) {
  // The style goes first: writing a line-drawn style also sets the border colour, and would
  // overwrite the one given below.
  f.setFrameStyle(style);
  f.setFont(font);
  f.setBackColor(0x02885400);
  f.setXP7_BorderColor(0x0200BC82);
  f.setCaption(QString());
  f.resize(size);
}

// Grabbing draws the widget with its children without showing it on screen. The fixed 32-bit
// format makes the pixels comparable whatever format the grab had.
QImage Render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A QColor made from a pixel value is opaque, so it compares equal to the opaque colours from Rgb.
QColor At(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

// The 3-pixel line of the frame: every pixel from the start up to, not
// including, the end, widened to a 3 x 3 block.
void StampLine(QImage& mask, int x1, int y1, int x2, int y2) {
  const int sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  // Each axis steps by itself until it reaches its end, so straight and diagonal lines share the
  // loop. From (3,8) to (0,11) the centres are (3,8), (2,9) and (1,10). The end point is no
  // centre, but the block around the centre before it still covers it.
  for (int x = x1, y = y1; x != x2 || y != y2; x += (x != x2 ? sx : 0), y += (y != y2 ? sy : 0))
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (QRect(QPoint(0, 0), mask.size()).contains(x + dx, y + dy)) mask.setPixel(x + dx, y + dy, 1);
}

// The order matters: the round trip test derives its flags from an entry's position, and the
// picture sheet gives each entry the row of its position. A new entry therefore joins both without
// further changes.
const struct {
  Border style;
  const char* name;
} AllStyles[] = {
    {Border::XP_Blue_Silver, "XP_Blue_Silver"}, {Border::XP_Olive, "XP_Olive"},
    {Border::Windows_7, "Windows_7"},           {Border::RaisedOut, "RaisedOut"},
    {Border::SunkenOut, "SunkenOut"},           {Border::RaisedIn, "RaisedIn"},
    {Border::SunkenIn, "SunkenIn"},             {Border::EtchedOut, "EtchedOut"},
    {Border::EtchedIn, "EtchedIn"},             {Border::Button, "Button"},
    {Border::Control, "Control"},               {Border::None, "None"},
};

}  // namespace

// Each test slot runs once for each row its _data slot adds, or once if it has none. The slots
// build their own frames and share no members, so they can run alone or in any order.
class tst_Panelry : public QObject {
  Q_OBJECT

 private slots:
  void newFrameDefaults() {
    // The name given to the constructor serves as the caption until one is set.
    Panelry f(nullptr, QStringLiteral("fmeSample"));
    QCOMPARE(f.FrameStyle(), Border::XP_Blue_Silver);
    // The same text colours that a write of XP_Blue_Silver gives, so a new frame looks as if that
    // style had just been chosen.
    QCOMPARE(f.ForeColor(), 0x00D54600u);
    QCOMPARE(f.ForeColorDisabled(), 0x00D54600u);
    QCOMPARE(f.BackColor(), 0x8000000Fu);
    QCOMPARE(f.XP7_BorderColor(), 0x00BFD0D0u);
    QVERIFY(f.Enabled());
    QVERIFY(!f.Transparent());
    QCOMPARE(f.Caption(), QStringLiteral("fmeSample"));
    QCOMPARE(f.ScaleMode(), 3);
    // The fresh fore colours differ from the stored defaults, so they alone
    // are written.
    clsPropertyBag bag;
    f.WriteProperties(bag);
    // The map returns its keys sorted, so the list must be in alphabetical order, not in the order
    // of writing.
    QCOMPARE(bag.Values().keys(), (QStringList{QStringLiteral("ForeColor"), QStringLiteral("ForeColorDisabled")}));
  }

  void styleWriteResetsColours_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<uint>("fore");
    QTest::addColumn<uint>("foreDisabled");
    QTest::addColumn<uint>("border");
    const uint keep = 0x0200BC82;  // the border colour set before the write
    // The line-drawn styles 11 to 13 set both text colours and the border colour. The two text
    // colours come out alike, so a disabled caption keeps its colour.
    QTest::newRow("11 XP_Blue_Silver") << 11 << 0x00D54600u << 0x00D54600u << 0x00BFD0D0u;
    QTest::newRow("12 XP_Olive") << 12 << 0x000A5499u << 0x000A5499u << 0x00BFD0D0u;
    QTest::newRow("13 Windows_7") << 13 << 0u << 0u << 0x00E5DFD5u;
    // Edge styles turn the text black and the disabled text grey, but leave the border colour as
    // it was.
    for (int edge : {1, 2, 4, 8, 9, 6, 5, 10, 15})
      QTest::addRow("%d edge", edge) << edge << 0u << 0x00808080u << keep;
    // A number outside the set resets the colours as an edge style does.
    QTest::newRow("0 outside the set") << 0 << 0u << 0x00808080u << keep;
    QTest::newRow("-7 outside the set") << -7 << 0u << 0x00808080u << keep;
  }
  void styleWriteResetsColours() {
    QFETCH(int, style);
    Panelry f;
    // These start values differ from the expected results for the text colours, so a reset that
    // did not happen would show.
    f.setForeColor(0x00FFFFFF);
    f.setForeColorDisabled(0x00123456);
    f.setXP7_BorderColor(0x0200BC82);
    f.setBackColor(0x02885400);
    // The spy starts after the preparing writes, so it counts the style write alone.
    QSignalSpy changed(&f, &Panelry::PropertyChanged);
    f.setFrameStyle(static_cast<Border>(style));
    // The value is kept as given, even 0 or -7; it is not replaced by a known style.
    QCOMPARE(static_cast<int>(f.FrameStyle()), style);
    QTEST(uint(f.ForeColor()), "fore");
    QTEST(uint(f.ForeColorDisabled()), "foreDisabled");
    QTEST(uint(f.XP7_BorderColor()), "border");
    QCOMPARE(f.BackColor(), 0x02885400u);
    // One signal for the whole write: the colours change along with the style without notices of
    // their own.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("FrameStyle"));
  }

  void everyWriteNotifiesItsName() {
    Panelry f;
    // The order of the setter calls below is the order of the expected names, and a setter that
    // signalled twice or not at all would shift the list.
    QSignalSpy changed(&f, &Panelry::PropertyChanged);
    f.setTransparent(true);
    f.setBackColor(1);
    f.setCaption(QStringLiteral("x"));
    f.setEnabled(false);
    f.setFont(modFrames::FrameFont());
    f.setForeColor(2);
    f.setForeColorDisabled(3);
    f.setXP7_BorderColor(4);
    QStringList names;
    for (const auto& args : changed) names << args.at(0).toString();
    QCOMPARE(names, (QStringList{"Transparent", "BackColor", "Caption", "Enabled", "Font", "ForeColor",
                                 "ForeColorDisabled", "XP7_BorderColor"}));
  }

  void storeHoldingOnlyFrameStyle() {
    Panelry f(nullptr, QStringLiteral("fmeLoaded"));
    // Both flags are put away from their defaults first, which shows that a read resets a property
    // whose key is absent instead of leaving it alone.
    f.setEnabled(false);
    f.setTransparent(true);
    const clsPropertyBag bag(QVariantMap{{QStringLiteral("FrameStyle"), 13}});
    QVERIFY(f.ReadProperties(bag));
    QCOMPARE(f.FrameStyle(), Border::Windows_7);
    // The read defaults come after the style's reset and win over it.
    QCOMPARE(f.ForeColor(), 0u);
    // The reset by style 13 alone would give 0 here and 0x00E5DFD5 for the border. The values seen
    // are the stored defaults.
    QCOMPARE(f.ForeColorDisabled(), 0x00808080u);
    QCOMPARE(f.XP7_BorderColor(), 0x00BFD0D0u);
    QCOMPARE(f.BackColor(), 0x8000000Fu);
    QCOMPARE(f.Caption(), QStringLiteral("fmeLoaded"));
    QVERIFY(f.Enabled());
    QVERIFY(f.isEnabled());
    QVERIFY(!f.Transparent());
  }

  void saveAndLoadRoundTrip_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("transparent");
    int i = 0;
    for (const auto& s : AllStyles) {
      // The two remainders mix the flags: positions 0 to 3 give on/on, off/off, on/off and off/on
      // for enabled and transparent, so the four pairs occur within the first four rows.
      QTest::newRow(s.name) << int(s.style) << (i % 2 == 0) << (i % 3 == 0);
      ++i;
    }
    // A style number without a name must survive storing unchanged as well.
    QTest::newRow("value 7, outside the set") << 7 << false << true;
  }
  void saveAndLoadRoundTrip() {
    QFETCH(int, style);
    QFETCH(bool, enabled);
    QFETCH(bool, transparent);
    QWidget host;
    Panelry a(&host, QStringLiteral("fmeA"));
    // Set before the colours, since the reset made by a style write would otherwise replace some
    // of the values to be stored.
    a.setFrameStyle(static_cast<Border>(style));
    a.setBackColor(0x02885400);
    a.setForeColor(0x80000012);
    a.setForeColorDisabled(0x00BFD0D0);
    // Adding the style number gives each row its own border colour, away from the default, so a
    // match after loading must come from the bag.
    a.setXP7_BorderColor(0x0200BC82 + uint(style));
    // The doubled ampersand must come back exactly as typed, not reduced to one.
    a.setCaption(QStringLiteral("Port && Settings ") + QString::number(style));
    a.setEnabled(enabled);
    a.setTransparent(transparent);
    a.setFont(modFrames::FrameFont(8.25));
    clsPropertyBag bag;
    a.WriteProperties(bag);

    // The other name gives b another default caption, so an equal caption afterwards proves that
    // it was read.
    Panelry b(&host, QStringLiteral("fmeB"));
    QVERIFY(b.ReadProperties(bag));
    QCOMPARE(static_cast<int>(b.FrameStyle()), style);
    QCOMPARE(b.BackColor(), a.BackColor());
    QCOMPARE(b.ForeColor(), a.ForeColor());
    QCOMPARE(b.ForeColorDisabled(), a.ForeColorDisabled());
    QCOMPARE(b.XP7_BorderColor(), a.XP7_BorderColor());
    QCOMPARE(b.Caption(), a.Caption());
    QCOMPARE(b.Enabled(), enabled);
    QCOMPARE(b.isEnabled(), enabled);
    QCOMPARE(b.Transparent(), transparent);
    QCOMPARE(b.Font(), a.Font());
  }

  void storeLeavesOutDefaults() {
    QWidget host;
    Panelry f(&host, QStringLiteral("fmeQuiet"));
    const clsPropertyBag empty;
    // An empty bag is valid and puts the properties to their stored defaults. Without this read
    // the two text colours of a new frame would still be written, as newFrameDefaults shows.
    QVERIFY(f.ReadProperties(empty));
    clsPropertyBag bag;
    f.WriteProperties(bag);
    QVERIFY2(bag.Values().isEmpty(), qPrintable(bag.Values().keys().join(',')));
    f.setCaption(QStringLiteral("Other"));
    // The same bag is used for all three writes, because the last step depends on what an earlier
    // write left in it.
    f.WriteProperties(bag);
    QCOMPARE(bag.Values(), (QVariantMap{{QStringLiteral("Caption"), QStringLiteral("Other")}}));
    // Back to the default: the stale entry goes.
    f.setCaption(QStringLiteral("fmeQuiet"));
    f.WriteProperties(bag);
    QVERIFY(bag.Values().isEmpty());
  }

  // A host may keep the map in a settings group, where every value comes
  // back as text.
  void storeSurvivesSettingsGroup() {
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("panelry-store.ini"));
    // A file left by an earlier run could hold keys that this run does not write, and they would
    // be loaded with the rest.
    QFile::remove(path);
    QWidget host;
    Panelry a(&host, QStringLiteral("fmeA"));
    modFrames::ApplyStandardLook(&a);
    a.setCaption(QStringLiteral("RF On/Off"));
    // Gives 0x80000010, which has its top bit set. As a number it lies above the signed 32-bit
    // range, so it must be read back as unsigned.
    a.setBackColor(0x8000000F + 1);
    a.setEnabled(false);
    clsPropertyBag bag;
    a.WriteProperties(bag);
    {
      // The inner block ends the writer's life, and its destructor writes out pending changes
      // before the second settings object opens the path.
      QSettings s(path, QSettings::IniFormat);
      s.beginGroup(QStringLiteral("fmeA"));
      for (auto it = bag.Values().cbegin(); it != bag.Values().cend(); ++it) s.setValue(it.key(), it.value());
    }
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("fmeA"));
    QVariantMap loaded;
    // Rebuilds the map from the keys directly in the group, as a host would that kept the
    // properties there.
    for (const QString& k : s.childKeys()) loaded.insert(k, s.value(k));
    Panelry b(&host, QStringLiteral("fmeA"));
    QString bad;
    // On failure the message is the name of the key that could not be read.
    QVERIFY2(b.ReadProperties(clsPropertyBag(loaded), &bad), qPrintable(bad));
    QCOMPARE(b.FrameStyle(), Border::Windows_7);
    QCOMPARE(b.BackColor(), 0x80000010u);
    QCOMPARE(b.ForeColor(), modFrames::FrameForeColor);
    QCOMPARE(b.XP7_BorderColor(), modFrames::FrameBorderColor);
    QCOMPARE(b.Caption(), QStringLiteral("RF On/Off"));
    QVERIFY(!b.Enabled());
    QCOMPARE(b.Font(), a.Font());
  }

  void readStopsAtValueOfWrongType_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("colour as words") << "ForeColor" << QVariant(QStringLiteral("green"));
    // This value needs 33 bits and so does not fit a 32-bit colour; it must be refused, not cut
    // down.
    QTest::newRow("colour too large") << "BackColor" << QVariant(qlonglong(0x1FFFFFFFFLL));
    // A style is stored as its number. The name of the style is no substitute, even though it is a
    // correct name.
    QTest::newRow("style as words") << "FrameStyle" << QVariant(QStringLiteral("Windows_7"));
    QTest::newRow("flag as words") << "Enabled" << QVariant(QStringLiteral("maybe"));
    QTest::newRow("font as number") << "Font" << QVariant(12);
  }
  void readStopsAtValueOfWrongType() {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    Panelry f;
    QString bad;
    // The bag holds a single key, so the name reported can only be the one that failed.
    QVERIFY(!f.ReadProperties(clsPropertyBag(QVariantMap{{key, value}}), &bad));
    QCOMPARE(bad, key);
  }

  void scale_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // The expected numbers follow one pattern: the value goes to twips, then to the target unit,
    // and is then divided by 15 once more. One inch is 1440 twips, or 96 pixels, and 96 / 15 is
    // 6.4. So even twips to twips changes the value: 1500 becomes 100.
    QTest::newRow("x 1500 twips to twips") << false << 1500.0f << 1 << 1 << 100.0;
    QTest::newRow("y 1500 twips to twips") << true << 1500.0f << 1 << 1 << 100.0;
    QTest::newRow("x 30 pixels to twips") << false << 30.0f << 3 << 1 << 30.0;
    QTest::newRow("x 1 inch to pixels") << false << 1.0f << 5 << 3 << 6.4;
    // A character counts as 120 twips across and 240 down, so the two directions differ for this
    // mode: 120 / 15 is 8 and 240 / 15 is 16.
    QTest::newRow("x 1 character to twips") << false << 1.0f << 4 << 1 << 8.0;
    QTest::newRow("y 1 character to twips") << true << 1.0f << 4 << 1 << 16.0;
    QTest::newRow("x 20 points to pixels") << false << 20.0f << 2 << 3 << (20.0 * 20 / 15 / 15);
    QTest::newRow("y 254 mm to inches") << true << 254.0f << 6 << 5 << (10.0 / 15);
  }
  void scale() {
    QFETCH(bool, vertical);
    QFETCH(float, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    Panelry f;
    const QVariant v = vertical ? f.ScaleY(value, from, to) : f.ScaleX(value, from, to);
    // The result must hold a float, not a double, which is also why the next check allows a small
    // difference.
    QCOMPARE(v.typeId(), int(QMetaType::Float));
    QVERIFY2(qAbs(v.toDouble() - expected) < 1e-4, qPrintable(v.toString()));
  }

  void scaleRefusesUnknownModes() {
    Panelry f;
    // An unknown mode gives an invalid variant, which a caller can tell from a real 0. The first
    // call has the bad mode as target, the second as source.
    QVERIFY(!f.ScaleX(10, 1, 42).isValid());
    QVERIFY(!f.ScaleY(10, -1, 3).isValid());
  }

  // The exact border of a 200 x 100 line-drawn frame whose text line is
  // 16 pixels high, with no caption: the border row sits at 8.
  void lineStyleGeometry_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("Windows_7") << 13;
    QTest::newRow("XP_Blue_Silver") << 11;
    QTest::newRow("XP_Olive") << 12;
  }
  void lineStyleGeometry() {
    QFETCH(int, style);
    const QFont font = FontOfHeight(16);
    // The expected coordinates hold for a 16-pixel line alone, so another height would fail for
    // the wrong reason.
    if (QFontMetrics(font).height() != 16) QSKIP("no font size with a 16-pixel line");
    Panelry f;
    SetUpUncaptioned(f, static_cast<Border>(style), font, QSize(200, 100));
    const QImage img = Render(f);
    QCOMPARE(img.size(), QSize(200, 100));

    // One bit per pixel: 1 where the border is expected, 0 where the fill is.
    QImage mask(200, 100, QImage::Format_Mono);
    mask.fill(0);
    // The lines as drawn, after the end-point adjustment.
    const int lines[][4] = {{197, 8, 1, 8},   {0, 97, 0, 9},   {197, 99, 1, 99}, {199, 97, 199, 9},
                            {1, 9, 1, 10},    {1, 98, 1, 99},  {198, 98, 198, 99}, {198, 9, 198, 10}};
    // Four short diagonals, one across each corner. They are stamped on top of the straight lines
    // and fill pixels on their inner side.
    const int cuts[][4] = {{3, 8, 0, 11}, {198, 97, 196, 99}, {0, 96, 3, 99}, {199, 11, 196, 8}};
    // The first line has its centres at x 197 down to 2 on row 8, so it covers columns 1 to 198 of
    // rows 7 to 9. Lines on the outer edge lose a third of their width to clipping: the left one,
    // centred on column 0, shows in columns 0 and 1 only.
    for (const auto& l : lines) StampLine(mask, l[0], l[1], l[2], l[3]);
    if (style != 13)
      for (const auto& l : cuts) StampLine(mask, l[0], l[1], l[2], l[3]);

    const QColor border = Rgb(0x00BC82), back = Rgb(0x885400);
    int wrong = 0;
    QString first;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const QColor want = mask.pixelIndex(x, y) ? border : back;
        // The count goes up at every mismatch, but only the first one is described, since the
        // increment returns the old value.
        if (At(img, x, y) != want && wrong++ == 0)
          first = QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(At(img, x, y).name());
      }
    QVERIFY2(wrong == 0, qPrintable(QString::number(wrong) + " wrong pixels, first " + first));
    // Spot checks that do not depend on the test's own line drawing.
    QCOMPARE(At(img, 100, 7), border);
    QCOMPARE(At(img, 100, 6), back);
    QCOMPARE(At(img, 0, 50), border);
    QCOMPARE(At(img, 2, 50), back);
    QCOMPARE(At(img, 100, 99), border);
    QCOMPARE(At(img, 100, 97), back);
    QCOMPARE(At(img, 199, 50), border);
    QCOMPARE(At(img, 197, 50), back);
    // Square corners only on Windows_7: the top-left cut's last pixel (1,10)
    // reaches (2,11).
    QCOMPARE(At(img, 2, 11), style == 13 ? back : border);
  }

  // The top border runs at half the text line height, halves going to the
  // even neighbour, also with no caption.
  void topBorderAtHalfTheTextLine_data() {
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("h");
    // The rows 15 and 17 belong together: both must give 8. Cutting off the fraction would give 7
    // for the first, and rounding halves up would give 9 for the second.
    QTest::newRow("15 -> 7.5 -> 8") << 15 << 8;
    QTest::newRow("16 -> 8") << 16 << 8;
    QTest::newRow("17 -> 8.5 -> 8") << 17 << 8;
    QTest::newRow("19 -> 9.5 -> 10") << 19 << 10;
  }
  void topBorderAtHalfTheTextLine() {
    QFETCH(int, lineHeight);
    QFETCH(int, h);
    const QFont font = FontOfHeight(lineHeight);
    if (QFontMetrics(font).height() != lineHeight) QSKIP("no font size with that line height");
    Panelry f;
    SetUpUncaptioned(f, Border::Windows_7, font, QSize(120, 60));
    const QImage img = Render(f);
    // The line is three pixels thick, from h - 1 to h + 1, so the fill must be seen right above
    // and below it. For h = 8 these are rows 6 and 10. Column 60 is the middle, away from the
    // corners.
    QCOMPARE(At(img, 60, h - 2), Rgb(0x885400));
    QCOMPARE(At(img, 60, h - 1), Rgb(0x00BC82));
    QCOMPARE(At(img, 60, h + 1), Rgb(0x00BC82));
    QCOMPARE(At(img, 60, h + 2), Rgb(0x885400));
  }

  // A 60-pixel caption: the gap runs from d + 8 to d + 71, the text starts at
  // d + 10 (d = 2 for line-drawn styles, 0 for edge styles).
  void captionGap_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("gapLeft");
    QTest::addColumn<int>("gapRight");
    QTest::addColumn<int>("textLeft");
    // With d = 2 the gap is 2 + 8 = 10 to 2 + 71 = 73 and the text starts at 12. That leaves two
    // pixels of fill on either side of the 60-pixel caption.
    QTest::newRow("Windows_7") << 13 << 10 << 73 << 12;
    QTest::newRow("XP_Olive") << 12 << 10 << 73 << 12;
    QTest::newRow("Button") << 5 << 8 << 71 << 10;
    QTest::newRow("EtchedIn") << 6 << 8 << 71 << 10;
    QTest::newRow("None") << 15 << 8 << 71 << 10;
  }
  void captionGap() {
    QFETCH(int, style);
    QFETCH(int, gapLeft);
    QFETCH(int, gapRight);
    QFETCH(int, textLeft);
    const QFont font = FontOfHeight(16);
    const QString caption = CaptionOfWidth(font, 60);
    if (caption.isEmpty()) QSKIP("no caption of 60 pixels in this font");
    Panelry f;
    f.setFrameStyle(static_cast<Border>(style));
    f.setFont(font);
    f.setBackColor(0x02885400);
    f.setForeColor(0x000000FF);
    f.setXP7_BorderColor(0x0200BC82);
    f.setCaption(caption);
    f.resize(200, 100);
    const QImage img = Render(f);
    const QColor back = Rgb(0x885400), text = Rgb(0x0000FF);
    const int h = 8;
    // Inside the gap only fill and text; the border row is broken there.
    for (int y = 0; y < 16; ++y)
      for (int x = gapLeft; x <= gapRight; ++x) {
        const QColor c = At(img, x, y);
        QVERIFY2(c == back || c == text, qPrintable(QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(c.name())));
      }
    // Text: nothing left of its rectangle, ink within a glyph bearing of it.
    int firstInk = -1;
    // Goes column by column, so the first hit is the leftmost text pixel. The break leaves the row
    // loop, and the condition on firstInk then ends the outer one.
    for (int x = 0; x < 200 && firstInk < 0; ++x)
      for (int y = 0; y < 100; ++y)
        if (At(img, x, y) == text) {
          firstInk = x;
          break;
        }
    QVERIFY(firstInk >= textLeft);
    QVERIFY(firstInk <= textLeft + 2);
    if (style == 15) {
      // No edge at all: outside the text the fill is everywhere.
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) QVERIFY(At(img, x, y) == back || At(img, x, y) == text);
      return;
    }
    // The border row runs on both sides of the gap.
    QVERIFY(At(img, gapLeft - 1, h) != back);
    QVERIFY(At(img, gapRight + 1, h) != back);
    QVERIFY(At(img, gapRight + 30, h) != back);
  }

  // Disabled: an edge style shows the caption in ForeColorDisabled over a
  // white copy one pixel left and down; a line-drawn style shows no copy.
  void disabledCaption_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("Button") << 5;
    QTest::newRow("Control") << 10;
    QTest::newRow("Windows_7") << 13;
    QTest::newRow("XP_Blue_Silver") << 11;
  }
  void disabledCaption() {
    QFETCH(int, style);
    // Fits the rows used here: 5 and 10 are edge styles, 11 and 13 are line-drawn. None is 15 and
    // would count as line-drawn, so a row for it needs another condition.
    const bool lineStyle = style >= 11;
    const QFont font = FontOfHeight(16);
    auto make = [&](Panelry& f) {
      f.setFrameStyle(static_cast<Border>(style));
      f.setFont(font);
      f.setBackColor(0x02885400);
      // Both text colours are the same, so the picture of the enabled frame can serve as a map of
      // where the text of the disabled one must lie.
      f.setForeColor(0x00BFD0D0);
      f.setForeColorDisabled(0x00BFD0D0);
      f.setCaption(QStringLiteral("Print Mode"));
      f.resize(200, 100);
    };
    Panelry on, off;
    make(on);
    make(off);
    off.setEnabled(false);
    QVERIFY(!off.Enabled());
    const QImage a = Render(on), b = Render(off);
    const QColor ink = Rgb(0xBFD0D0), white(255, 255, 255), back = Rgb(0x885400);
    // One past the last column of the gap: the text width, 10 pixels before it and 2 after, plus 2
    // for line-drawn styles. A 60-pixel text gives 74 there, matching the gap end of 73 in
    // captionGap.
    const int right = QFontMetrics(font).horizontalAdvance(QStringLiteral("Print Mode")) + 12 + (lineStyle ? 2 : 0);
    int whites = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = lineStyle ? 10 : 8; x < right; ++x) {
        // Enabled text lies where disabled text lies (same rectangle).
        const bool glyph = At(a, x, y) == ink;
        // Text at (20,5) expects white at (19,6), unless the text itself covers that pixel, as it
        // is drawn over the copy. The bounds keep the lookup inside the picture.
        const bool shadow = !glyph && x + 1 < 200 && y > 0 && At(a, x + 1, y - 1) == ink;
        const QColor want = glyph ? ink : (shadow && !lineStyle ? white : back);
        QVERIFY2(At(b, x, y) == want, qPrintable(QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(At(b, x, y).name())));
        whites += want == white;
      }
    // Without this count an edge style that drew no text at all would pass the loop above.
    QCOMPARE(whites > 0, !lineStyle);
  }

  void captionWiderThanFrameIsCutAtItsEdge() {
    Panelry f;
    f.setFrameStyle(Border::Windows_7);
    f.setFont(FontOfHeight(16));
    f.setForeColor(0x000000FF);
    f.setBackColor(0x02885400);
    // Forty wide letters cannot fit in 90 pixels. Text in column 89 shows that the caption is cut
    // at the frame's outer edge and not at some margin before it.
    f.setCaption(QStringLiteral("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"));
    f.resize(90, 40);
    const QImage img = Render(f);
    bool inkInLastColumn = false;
    for (int y = 0; y < 16; ++y) inkInLastColumn |= At(img, 89, y) == Rgb(0x0000FF);
    QVERIFY(inkInLastColumn);
  }

  // See-through: the container shows inside the frame and behind the caption.
  void transparentShowsContainer() {
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    // Magenta is none of the frame's colours, so where it is seen the container shows through.
    pal.setColor(QPalette::Window, QColor(255, 0, 255));
    host.setPalette(pal);
    host.resize(220, 120);
    Panelry f(&host);
    f.setFrameStyle(Border::Windows_7);
    f.setFont(FontOfHeight(16));
    f.setXP7_BorderColor(0x0200BC82);
    f.setBackColor(0x02885400);
    f.setCaption(QStringLiteral("iiii"));
    f.setTransparent(true);
    f.setGeometry(10, 10, 200, 100);
    // The container is rendered, not the frame, so the positions below add the frame's offset of
    // 10 to a place inside it.
    const QImage img = Render(host);
    const QColor magenta(255, 0, 255), border = Rgb(0x00BC82);
    QCOMPARE(At(img, 10 + 100, 10 + 50), magenta);
    QCOMPARE(At(img, 10 + 100, 10 + 8), border);
    QCOMPARE(At(img, 10 + 10, 10 + 8), magenta);  // behind the caption
    // Column 9 is the last of the border before the gap and column 10 the first inside it, so the
    // two checks fix the left end of the gap. The text starts at 12 and cannot disturb them.
    QCOMPARE(At(img, 10 + 9, 10 + 8), border);
    QCOMPARE(At(img, 10, 10 + 50), border);
  }

  void disabledFrameBlocksInput() {
    QWidget window;
    window.resize(300, 200);
    // AddFrame takes twips, 15 to the pixel: the frame lies at (10,10) and is 260 x 160 pixels.
    Panelry* f = modFrames::AddFrame(&window, QStringLiteral("fmeInput"), QStringLiteral("Input"), 150, 150, 3900,
                                     2400);
    auto* edit = new QLineEdit(f);
    edit->setGeometry(10, 25, 120, 24);
    auto* button = new QPushButton(QStringLiteral("Go"), f);
    button->setGeometry(140, 25, 80, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(button, &QPushButton::clicked);

    // The edit field and the button are not touched themselves; they stop taking input because
    // their parent is disabled.
    f->setEnabled(false);
    QVERIFY(!f->Enabled());
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(clicked.count(), 0);

    // The same keys and click now get through, which shows that they were aimed correctly and were
    // stopped before by the frame alone.
    f->setEnabled(true);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    QCOMPARE(clicked.count(), 1);
  }

  void enabledFollowsTheWidgetNotItsParent() {
    QWidget window;
    Panelry f(&window);
    // QWidget's setEnabled is not virtual, so this call runs the base class's version. The frame
    // must still notice the change, update Enabled and signal it once.
    QWidget* asWidget = &f;
    QSignalSpy changed(&f, &Panelry::PropertyChanged);
    asWidget->setEnabled(false);
    QVERIFY(!f.Enabled());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Enabled"));
    asWidget->setEnabled(true);
    QVERIFY(f.Enabled());
    // A disabled window disables what it holds, but the frame keeps its own
    // state and look.
    window.setEnabled(false);
    QVERIFY(!f.isEnabled());
    QVERIFY(f.Enabled());
    window.setEnabled(true);
    // The other way round: a frame disabled by itself must stay so when its window is disabled and
    // enabled again.
    f.setEnabled(false);
    window.setEnabled(false);
    window.setEnabled(true);
    QVERIFY(!f.Enabled());
    QVERIFY(!f.isEnabled());
  }

  // Frames are made by code with no stored state; they must draw anyway.
  void frameMadeAtRunTimeDraws_data() {
    QTest::addColumn<bool>("standard");
    QTest::newRow("fresh defaults") << false;
    QTest::newRow("standard look") << true;
  }
  void frameMadeAtRunTimeDraws() {
    QFETCH(bool, standard);
    QWidget window;
    window.resize(260, 140);
    Panelry* f = standard ? modFrames::AddFrame(&window, QStringLiteral("fmeRun"), QStringLiteral("Settings"), 150,
                                                150, 3600, 1500)
                          : new Panelry(&window, QStringLiteral("fmeRun"));
    // Gives the plain frame the place that AddFrame works out from 150, 150, 3600 and 1500 twips,
    // so both rows can check the same pixels.
    if (!standard) f->setGeometry(10, 10, 240, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage img = Render(window);
    // A new frame draws in its default border colour, 0x00BFD0D0.
    const QColor border = standard ? Rgb(0x00BC82) : Rgb(0xBFD0D0);
    QCOMPARE(At(img, 10, 10 + 60), border);        // left edge
    // The frame starts at 10 and is 100 pixels high, so row 109 is its last.
    QCOMPARE(At(img, 10 + 120, 10 + 99), border);  // bottom edge
    if (standard) {
      QCOMPARE(f->geometry(), QRect(10, 10, 240, 100));
      QCOMPARE(At(img, 10 + 120, 10 + 50), Rgb(0x885400));
      QCOMPARE(f->Font().pointSizeF(), 9.75);
    }
  }

  // Pictures of every style, enabled and disabled, on the program's
  // background, for a look by eye.
  void writePictures() {
    const QString out = qEnvironmentVariable("TESSALINE_TEST_OUTPUT");
    // Without an output folder there is nothing to write, and an ordinary run skips the slot.
    if (out.isEmpty()) QSKIP("TESSALINE_TEST_OUTPUT not set");
    QDir().mkpath(out);
    const int cw = 250, ch = 110;
    // Two columns and a row for each style: twelve styles give 500 x 1320 pixels.
    QImage sheet(2 * cw, int(std::size(AllStyles)) * ch, QImage::Format_RGB32);
    QPainter sp(&sheet);
    int row = 0;
    for (const auto& s : AllStyles) {
      for (bool enabled : {true, false}) {
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, Rgb(0x885400));
        host.setPalette(pal);
        host.resize(cw, ch);
        Panelry* f = modFrames::AddFrame(&host, QStringLiteral("fme"), QStringLiteral("Frame ") + s.name, 150,
                                         150, 3450, 1350);
        // The style write resets the text colours that AddFrame gave, and for a line-drawn style
        // the border colour too, so the three are put back after it.
        f->setFrameStyle(s.style);
        f->setForeColor(modFrames::FrameForeColor);
        f->setForeColorDisabled(modFrames::FrameForeColorDisabled);
        f->setXP7_BorderColor(modFrames::FrameBorderColor);
        auto* edit = new QLineEdit(QStringLiteral("inside"), f);
        edit->setGeometry(15, 35, 120, 24);
        f->setEnabled(enabled);
        const QImage img = Render(host);
        const QString name =
            QStringLiteral("panelry_%1_%2_%3.png").arg(int(s.style)).arg(s.name, enabled ? "enabled" : "disabled");
        QVERIFY(img.save(QDir(out).filePath(name)));
        sp.drawImage(enabled ? 0 : cw, row * ch, img);
      }
      ++row;
    }
    // The painter has to let go of the sheet before it is saved.
    sp.end();
    QVERIFY(sheet.save(QDir(out).filePath(QStringLiteral("panelry_all_styles.png"))));
  }

  // A label inside a frame is drawn on the frame's fill, so the text colour
  // it inherits reads there, whatever the container's text colour is; a
  // see-through frame passes the container's on.
  void controlsInsideInheritAReadablePair_data() {
    QTest::addColumn<uint>("back");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("text");
    // The host's text is white, which would be hard to read on a light fill, so the frame must
    // hand down black instead.
    QTest::newRow("button face under white text") << 0x8000000Fu << false << QColor(Qt::black);
    QTest::newRow("window blue keeps white") << 0x02885400u << false << QColor(Qt::white);
    QTest::newRow("white fill") << 0x00FFFFFFu << false << QColor(Qt::black);
    QTest::newRow("see-through keeps the host's") << 0x8000000Fu << true << QColor(Qt::white);
  }
  void controlsInsideInheritAReadablePair() {
    QFETCH(uint, back);
    QFETCH(bool, transparent);
    QFETCH(QColor, text);
    QWidget host;
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x54, 0x88));
    pal.setColor(QPalette::WindowText, Qt::white);
    host.setPalette(pal);
    auto* frame = new Panelry(&host, QStringLiteral("fmeTest"));
    // The background and the flag are set before the label exists, so the label takes the palette
    // that the frame has already worked out.
    frame->setBackColor(back);
    frame->setTransparent(transparent);
    auto* label = new QLabel(QStringLiteral("Setpoint (W):"), frame);
    QCOMPARE(label->palette().color(QPalette::WindowText), text);
    if (!transparent) {
      // The fill is taken from the frame's palette, because a system colour such as 0x8000000F has
      // no fixed colour to compare with.
      const QColor fill = frame->palette().color(QPalette::Window);
      QVERIFY(modContrast::Ratio(label->palette().color(QPalette::WindowText), fill) >= modContrast::TextRatio);
    }
    // A later change of the host's colours is followed.
    pal.setColor(QPalette::WindowText, Qt::black);
    // No setter of the frame is called here; the change must reach it through the palette passed
    // down from the host. A filled frame is checked for contrast and not for a certain colour, as
    // the host's new black suits a light fill but not the blue one.
    host.setPalette(pal);
    if (!transparent)
      QVERIFY(modContrast::Ratio(label->palette().color(QPalette::WindowText), frame->palette().color(QPalette::Window)) >=
              modContrast::TextRatio);
    else
      QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  }
};

QTEST_MAIN(tst_Panelry)
#include "tst_Panelry.moc"
