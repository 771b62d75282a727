// The random run's check after every action, on its own: a session just started passes it, and
// each thing the program does behind the model's back is what it reports.

#include <QTest>

#include "consistency_check.h"
#include "program_model.h"
#include "support/test_support.h"

using namespace qvrandom;

class TestConsistencyCheck : public QObject {
  Q_OBJECT
 private slots:
  void aSessionJustStartedIsConsistent() {
    qvtest::Session s;
    QCOMPARE(checkProgram(s, ProgramModel::ofSession(s)), QString());
  }

  void whatTheModelDoesNotKnowIsReported_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reported");
    QTest::newRow("a sheet opened") << "sheet"
                                    << "1 sheets on screen, 0 expected";
    QTest::newRow("the toolbar moved") << "toolbar"
                                       << "the toolbar's alignment is 0, 1 expected";
    QTest::newRow("a runtime error expected") << "error"
                                              << "0 runtime errors, 1 expected";
    QTest::newRow("a message box expected") << "box"
                                            << "0 message boxes, 1 expected";
    QTest::newRow("a print job expected") << "print"
                                          << "0 print jobs, 1 expected";
  }
  void whatTheModelDoesNotKnowIsReported() {
    QFETCH(QString, change);
    QFETCH(QString, reported);
    qvtest::Session s;
    ProgramModel m = ProgramModel::ofSession(s);
    if (change == "sheet")
      QVERIFY(s.openSheet("Untitled for Sheet 1"));
    else if (change == "toolbar")
      s.frame()->toolbaralignment = rt::Integer(rt::AlignAtLeft);
    else if (change == "error")
      m.expectedErrors.push_back(20502);
    else if (change == "box")
      m.boxes = 1;
    else
      m.printJobsExpected = 1;
    qvtest::Session::settle();
    QCOMPARE(checkProgram(s, m), reported);
  }
};

QTEST_MAIN(TestConsistencyCheck)
#include "test_consistency_check.moc"
