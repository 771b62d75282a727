// Qt's own texts follow the desktop's language (this test runs under LANG=zh_CN.UTF-8); the
// program's own texts stay exactly as its classes give them.

#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "support/test_support.h"

namespace {

class TestQtLanguages : public QObject {
  Q_OBJECT

 private slots:
  void qtsButtonsSpeakTheDesktopsLanguage() {
    qvtest::Session session;
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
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
