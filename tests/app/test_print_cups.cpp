// File > Print through the system's default printer: run inside the test CUPS queue
// (scripts/cups-pdf-printer.sh run), whose PDF output lands in $QV_PDF_OUT.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTest>

#include "app/w_quorvenda_frame.h"
#include "platform/printing.h"
#include "support/test_support.h"

class TestPrintCups : public QObject {
  Q_OBJECT
 private slots:
  void printLandsAsAPdfOnTheDefaultPrinter() {
    const QString out = qEnvironmentVariable("QV_PDF_OUT");
    if (out.isEmpty())
      QSKIP("not inside the test printer (scripts/cups-pdf-printer.sh run)");
    QCOMPARE(QPrinterInfo::defaultPrinterName(), qEnvironmentVariable("QV_PRINTER"));
    qvtest::Session s;
    std::vector<std::string> failures;
    rt::setPrintFailureHandler([&](const std::string& m) { failures.push_back(m); });
    s.openSheet("Untitled for Sheet 1");
    s.choose({"&File", "&Print"});
    QVERIFY(failures.empty());
    // The queue writes the file while the job runs: wait until it exists and stops growing.
    QElapsedTimer clock;
    clock.start();
    QStringList pdfs;
    qint64 lastSize = -1;
    while (clock.elapsed() < 60000) {
      pdfs = QDir(out).entryList({"*.pdf"}, QDir::Files);
      if (!pdfs.isEmpty()) {
        const qint64 size = QFileInfo(QDir(out).filePath(pdfs.first())).size();
        if (size > 0 && size == lastSize)
          break;
        lastSize = size;
      }
      QTest::qWait(300);
    }
    QCOMPARE(pdfs.size(), 1);
    QFile pdf(QDir(out).filePath(pdfs.first()));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    rt::setPrintFailureHandler({});
  }
};

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
