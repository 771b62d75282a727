// File > Print through the system's default printer: run inside the test CUPS queue
// (scripts/cups-pdf-printer.sh run), whose PDF output lands in $QV_PDF_OUT.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/w_quorvenda_frame.h"
#include "platform/printing.h"
#include "platform/qt/testing.h"
#include "support/test_support.h"

class TestPrintCups : public QObject {
  Q_OBJECT
 private slots:
  void printLandsAsAPdfOnTheDefaultPrinter() {
    const QString out = qEnvironmentVariable("QV_PDF_OUT");
    if (out.isEmpty())
      QSKIP("not inside the test printer (scripts/cups-pdf-printer.sh run)");
    // The test queue is the default the program finds.
    const auto printers = rt::print_server::listPrinters(std::chrono::seconds(3));
    QCOMPARE(QString::fromStdString(printers.defaultPrinter), qEnvironmentVariable("QV_PRINTER"));
    qvtest::Session s;
    std::vector<std::string> failures;
    const rt::testing::ScopedPrintFailureHandler failuresHook(
        [&](const std::string& m) { failures.push_back(m); });
    s.openSheet("Untitled for Sheet 1");
    s.choose({"&File", "&Print"});
    QVERIFY(failures.empty());
    // The queue writes the file while the job runs: wait until the job has finished.
    const QString queue = qEnvironmentVariable("QV_CUPS_PDF_PRINTER_SH");
    QCOMPARE(QProcess::execute(queue, {"wait", out, "1", "60"}), 0);
    const QStringList pdfs = QDir(out).entryList({"*.pdf"}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QFile pdf(QDir(out).filePath(pdfs.first()));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
  }
};

QTEST_MAIN(TestPrintCups)
#include "test_print_cups.moc"
