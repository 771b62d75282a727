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

class TestStylePictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { rt::prepareApplication(); }

  void paintingTheSheetButtonsAgainTakesNoNewCacheRoom() {
    QStyleOptionComplex option;
    option.rect = QRect(0, 0, 60, 20);
    option.subControls =
        QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    QImage canvas(60, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    auto paint = [&] {
      QApplication::style()->drawComplexControl(QStyle::CC_MdiControls, &option, &painter);
    };
    // A small cache (in kB; every entry costs at least 1) with an entry of someone else's, put
    // there after the first paint: 200 more paints must not push it out.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(64);
    paint();
    QPixmap kept(16, 16);
    kept.fill(Qt::red);
    QPixmapCache::insert(QStringLiteral("kept by another"), kept);
    for (int i = 0; i < 200; ++i)
      paint();
    QPixmap found;
    const bool stillThere = QPixmapCache::find(QStringLiteral("kept by another"), &found);
    QPixmapCache::setCacheLimit(limit);
    QVERIFY(stillThere);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestStylePictures test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_style_pictures.moc"
