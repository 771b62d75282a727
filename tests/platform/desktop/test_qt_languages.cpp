// Qt's own texts follow the desktop's language (this test runs under LANG=zh_CN.UTF-8 and under
// LANG=de_DE.UTF-8); the program's own texts stay exactly as its classes give them.

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QKeySequence>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "platform/qt/testing.h"
#include "support/test_support.h"

namespace {

QStringList drawingFamilies(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList families;
  for (const QGlyphRun& run : layout.glyphRuns())
    families << run.rawFont().familyName();
  return families;
}

class TestQtLanguages : public QObject {
  Q_OBJECT

 private slots:
  void qtsButtonsSpeakTheDesktopsLanguage() {
    qvtest::Session session;
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const bool german = QLocale().language() == QLocale::German;
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(),
             german ? QStringLiteral("Abbrechen") : QStringLiteral("取消"));
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(),
             german ? QStringLiteral("OK") : QStringLiteral("确定"));
  }

  // A sheet's control menu in the desktop's language: Qt's entries in Qt's words, without Stay
  // on Top, and Close showing the frame's Ctrl+F4 as the language writes it.
  void aSheetsControlMenuInTheDesktopsLanguage() {
    qvtest::Session session;
    QMdiSubWindow* sub = session.openSheet(QStringLiteral("Untitled for Sheet 1"));
    QVERIFY(sub && sub->systemMenu());
    auto qt = [](const char* text) { return QCoreApplication::translate("QMdiSubWindow", text); };
    QVERIFY2(qt("&Close") != QStringLiteral("&Close"), "Qt's texts are not translated here");
    QStringList entries;
    for (QAction* a : sub->systemMenu()->actions()) {
      if (a->isSeparator())
        continue;
      entries << a->text();
      QVERIFY(a->shortcut().isEmpty());
      QVERIFY(!a->isCheckable());
    }
    const QString ctrlF4 = QKeySequence(Qt::CTRL | Qt::Key_F4).toString(QKeySequence::NativeText);
    if (QLocale().language() == QLocale::German)
      QCOMPARE(ctrlF4, QStringLiteral("Strg+F4"));
    QCOMPARE(entries, QStringList({qt("&Restore"), qt("&Move"), qt("&Size"), qt("Mi&nimize"),
                                   qt("Ma&ximize"), qt("&Close") + '\t' + ctrlF4}));
  }

  // Latin text keeps a Latin face in every language, with its underscores inside the line (the
  // File > Open box's last line, "w_quorvenda_frame", lost them in the Song face); Chinese
  // characters keep the Song face.
  void latinTextKeepsALatinFace() {
    qvtest::Session session;
    const QFont font = QApplication::font();
    const QStringList latin = drawingFamilies(font, QStringLiteral("w_quorvenda_frame"));
    QCOMPARE(latin.size(), 1);
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(latin[0]);
    QVERIFY2(!systems.contains(QFontDatabase::SimplifiedChinese) &&
                 !systems.contains(QFontDatabase::Japanese),
             qPrintable(latin[0]));
    const QFontMetrics metrics(font);
    QVERIFY(metrics.boundingRect(QChar('_')).bottom() <= metrics.descent());
    QCOMPARE(drawingFamilies(font, QStringLiteral("主演")), QStringList{"AR PL UMing CN"});
  }

  // The menus show a caption's shortcut text as stored, not as Qt writes the shortcut in the
  // desktop's language ("Strg+O").
  void shortcutTextsStayAsStored() {
    qvtest::Session session;
    QAction* open = session.action({QStringLiteral("&File"), QStringLiteral("&Open...")});
    QVERIFY(open);
    const QString qts = open->text() + '\t' + open->shortcut().toString(QKeySequence::NativeText);
    QCOMPARE(rt::shownMenuItemText(session.action({QStringLiteral("&File")})->menu(), qts),
             QStringLiteral("&Open...\tCtrl+O"));
  }

  void theProgramsOwnTextsStayAsGiven() {
    qvtest::Session session;
    QStringList titles;
    for (QAction* title : session.menuBar()->actions())
      titles << title->text();
    QVERIFY2(titles.contains(QStringLiteral("&File")), qPrintable(titles.join(", ")));
    QVERIFY(session.action({QStringLiteral("&File"), QStringLiteral("&New")}) != nullptr);
  }
};

}  // namespace

QTEST_MAIN(TestQtLanguages)
#include "test_qt_languages.moc"
