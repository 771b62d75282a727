// The style the program runs with hands out one icon per standard picture, so that painting the
// same pictures again takes no new room in QPixmapCache: drawing an icon keeps its pixmap there
// under a key of that pixmap's own, and Fusion alone makes the buttons a maximized sheet shows in
// the menu bar anew on every paint, which filled the cache with pictures nothing draws again.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTest>

#include "platform/qt/testing.h"
#include "support/sheet_buttons_cache.h"

class TestStylePictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { rt::prepareApplication(); }

  void paintingTheSheetButtonsAgainTakesNoNewCacheRoom() {
    QVERIFY(qvtest::anotherCacheEntrySurvivesSheetButtonPaints());
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestStylePictures test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_style_pictures.moc"
