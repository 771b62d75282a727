// The faces the forms name resolve to this desktop's faces by the program's own doing: the test
// runs with a font configuration that holds the system's rules but no alias of the program's
// (nor the user's), so what it sees is what an installed package shows on a plain machine.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include "platform/application.h"
#include "platform/qt/testing.h"

namespace {

// The families that draw `text` in `font`, in order.
QStringList drawingFamilies(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList families;
  for (const QGlyphRun& run : layout.glyphRuns())
    families << run.rawFont().familyName().toLower();
  return families;
}

class TestFontFaces : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Without the program's mapping these faces are not what it asks for: the test would prove
    // nothing if a font configuration on the machine did the mapping instead.
    QCOMPARE_NE(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(),
                QStringLiteral("Liberation Sans"));
    QCOMPARE_NE(QFontInfo(QFont(QStringLiteral("宋体"))).family(),
                QStringLiteral("AR PL UMing CN"));
    rt::prepareApplication();
  }

  void resolvedFamily_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("textsize");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("family");
    // The controls of the dialogs, the menu tree's text box and button, the menu tree's tree.
    QTest::newRow("MS Sans Serif 8pt") << "MS Sans Serif" << -8 << 0 << "Liberation Sans";
    QTest::newRow("Arial 12pt") << "Arial" << -12 << 0 << "Liberation Sans";
    QTest::newRow("宋体 12pt GB2312") << "宋体" << -12 << 134 << "AR PL UMing CN";
    QTest::newRow("SimSun") << "SimSun" << -12 << 0 << "AR PL UMing CN";
    QTest::newRow("a face the desktop has") << "DejaVu Serif" << -10 << 0 << "DejaVu Serif";
  }
  void resolvedFamily() {
    QFETCH(QString, face);
    QFETCH(int, textsize);
    QFETCH(int, charset);
    QFETCH(QString, family);
    const QFont font =
        rt::layout::toFont(rt::String(face.toStdString()), rt::Integer(textsize), rt::Integer(400),
                           rt::Integer(charset), rt::Integer(2), rt::Integer(2));
    QCOMPARE(QFontInfo(font).family(), family);
    QCOMPARE(QFontInfo(font).pointSize(), -textsize);
  }

  // Chinese captions are drawn with the Song face, in the menus' font as in the forms' faces;
  // Latin text in the desktop's font keeps that font.
  void chineseCharactersUseTheSongFace_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("the desktop's font (menus, titles)") << QApplication::font();
    QTest::newRow("MS Sans Serif") << QFont(QStringLiteral("MS Sans Serif"));
    QTest::newRow("宋体") << QFont(QStringLiteral("宋体"));
  }
  void chineseCharactersUseTheSongFace() {
    QFETCH(QFont, font);
    QCOMPARE(drawingFamilies(font, QStringLiteral("主演")), QStringList{"ar pl uming cn"});
  }
  void latinTextKeepsTheDesktopsFont() {
    const QStringList families = drawingFamilies(QApplication::font(), QStringLiteral("File"));
    QCOMPARE(families.size(), 1);
    QCOMPARE_NE(families.first(), QStringLiteral("ar pl uming cn"));
  }
};

// A fontconfig configuration with the system's rules except the program's own alias file (left
// by an earlier version of its scripts) and the user's and the site's local files.
QString writeFontConfigWithoutAliases(const QString& dir) {
  QString conf =
      QStringLiteral(
          "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
          "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n  <dir>/usr/local/share/fonts</dir>\n"
          "  <cachedir>%1/cache</cachedir>\n  <cachedir>/var/cache/fontconfig</cachedir>\n")
          .arg(dir);
  const QDir system(QStringLiteral("/etc/fonts/conf.d"));
  for (const QString& name :
       system.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name)) {
    if (name.contains(QStringLiteral("quorvenda")) || name.contains(QStringLiteral("-user")) ||
        name.contains(QStringLiteral("-local")))
      continue;
    conf += QStringLiteral("  <include ignore_missing=\"yes\">%1</include>\n")
                .arg(system.absoluteFilePath(name));
  }
  conf += QStringLiteral("</fontconfig>\n");
  QFile file(dir + QStringLiteral("/fonts.conf"));
  if (!file.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(file.fileName()));
  file.write(conf.toUtf8());
  return file.fileName();
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  qputenv("FONTCONFIG_FILE", writeFontConfigWithoutAliases(dir.path()).toLocal8Bit());
  QApplication app(argc, argv);
  TestFontFaces test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_font_faces.moc"
