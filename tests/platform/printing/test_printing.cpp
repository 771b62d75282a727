// Printing's own logic: what the user is told, paper names, the bounded wait on the printing
// service (against a service that takes the connection and never answers), a system without
// the printing library, and the Print Setup dialog.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "platform/printing.h"
#include "platform/qt/testing.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A printing service that takes connections and never answers, as a stopped cupsd does.
class SilentService {
 public:
  SilentService() {
    path_ = dir_.filePath("cups.sock").toStdString();
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0)
      qFatal("cannot listen on %s", path_.c_str());
  }
  ~SilentService() { ::close(fd_); }
  const std::string& path() const { return path_; }

 private:
  QTemporaryDir dir_;
  std::string path_;
  int fd_ = -1;
};

// Points the printing service at `server` while it lives. Worker threads read it afresh.
class ServiceAt {
 public:
  explicit ServiceAt(const std::string& server)
      : had_(qEnvironmentVariableIsSet("CUPS_SERVER")), old_(qgetenv("CUPS_SERVER")) {
    qputenv("CUPS_SERVER", QByteArray::fromStdString(server));
  }
  ~ServiceAt() {
    if (had_)
      qputenv("CUPS_SERVER", old_);
    else
      qunsetenv("CUPS_SERVER");
  }

 private:
  bool had_;
  QByteArray old_;
};

// Runs `ask` on a thread of its own (the printing library keeps its settings per thread).
template <class F>
auto onFreshThread(F ask) {
  decltype(ask()) answer{};
  std::thread([&] { answer = ask(); }).join();
  return answer;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

rt::print_server::Printers twoPrinters() {
  rt::print_server::Printers list;
  list.reach = rt::print_server::Reach::Answered;
  rt::print_server::Printer office;
  office.name = "office";
  office.description = "Office laser";
  office.media = {"iso_a4_210x297mm", "na_letter_8.5x11in", "custom_min_25x25mm"};
  office.defaultMedia = "iso_a4_210x297mm";
  rt::print_server::Printer lab;
  lab.name = "lab";
  lab.stopped = true;
  lab.stateMessage = "Out of paper";
  lab.media = {"na_letter_8.5x11in", "na_legal_8.5x14in"};
  lab.defaultMedia = "na_letter_8.5x11in";
  list.printers = {office, lab};
  list.defaultPrinter = "lab";
  return list;
}

}  // namespace

class TestPrinting : public QObject {
  Q_OBJECT
 private slots:
  void eachFailureSaysWhatHappenedInPlainWords_data() {
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("words");
    using P = rt::PrintProblem;
    const QString doc = "Sheet 1:1";
    QTest::newRow("no printer") << int(P::NoPrinter) << ""
                                << ""
                                << QStringList{"Nothing was printed", "no printer",
                                               "Add a printer"};
    QTest::newRow("no default") << int(P::NoDefault) << ""
                                << "" << QStringList{"no default printer", "Print Setup"};
    QTest::newRow("service down") << int(P::ServiceDown) << ""
                                  << "" << QStringList{"not running", "Start the printing service"};
    QTest::newRow("silent before") << int(P::ServiceSilent) << ""
                                   << "" << QStringList{"did not answer within 3 seconds"};
    QTest::newRow("silent after") << int(P::ServiceSilent) << doc << "lab"
                                  << QStringList{"\"Sheet 1:1\" was sent to the printer \"lab\"",
                                                 "not known whether it prints"};
    QTest::newRow("gone") << int(P::PrinterGone) << ""
                          << "lab" << QStringList{"\"lab\"", "no longer exists", "Choose another"};
    QTest::newRow("rejecting") << int(P::NotAccepting) << doc << "lab"
                               << QStringList{"\"Sheet 1:1\" was not printed", "\"lab\"",
                                              "does not accept jobs"};
    QTest::newRow("stopped") << int(P::Stopped) << doc << "lab"
                             << QStringList{
                                    "\"Sheet 1:1\" waits in the queue of the printer "
                                    "\"lab\", which is stopped (Out of paper)"};
    QTest::newRow("held") << int(P::Held) << doc << "lab" << QStringList{"is held", "\"lab\""};
    QTest::newRow("ended") << int(P::Ended) << doc << "lab"
                           << QStringList{"stopped the job (Out of paper)"};
    QTest::newRow("not started, no name")
        << int(P::NotStarted) << ""
        << "" << QStringList{"could not be started on the printer."};
    QTest::newRow("setup silent") << int(P::SetupSilent) << ""
                                  << "" << QStringList{"Print Setup cannot show the printers"};
  }
  void eachFailureSaysWhatHappenedInPlainWords() {
    QFETCH(int, problem);
    QFETCH(QString, document);
    QFETCH(QString, printer);
    QFETCH(QStringList, words);
    rt::PrintFailure failure{rt::PrintProblem(problem), document.toStdString(),
                             printer.toStdString(), "Out of paper", 3};
    const QString text = QString::fromStdString(rt::describe(failure));
    for (const QString& word : words)
      QVERIFY2(text.contains(word), qPrintable(text));
    QVERIFY2(!text.contains("\"\""), qPrintable(text));
  }

  void paperNamesGiveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("A4") << "iso_a4_210x297mm" << int(QPageSize::A4);
    QTest::newRow("Letter") << "na_letter_8.5x11in" << int(QPageSize::Letter);
    QTest::newRow("Legal") << "na_legal_8.5x14in" << int(QPageSize::Legal);
    QTest::newRow("A5") << "iso_a5_148x210mm" << int(QPageSize::A5);
    QTest::newRow("custom range") << "custom_min_25x25mm" << -1;
    QTest::newRow("no size") << "roll_current" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void paperNamesGiveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(int, size);
    const QPageSize page = rt::pageSizeOf(name.toStdString());
    if (size < 0)
      QVERIFY(!page.isValid());
    else
      QCOMPARE(int(page.id()), size);
  }

  void boundedWorkKeepsTheEventLoopRunning() {
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    auto start = Clock::now();
    QVERIFY(!rt::runBounded([] { std::this_thread::sleep_for(1500ms); }, 300ms));
    QVERIFY2(secondsSince(start) < 1.0, "the wait ended at its bound");
    QVERIFY2(ticks >= 5, "timers ran while waiting");
    start = Clock::now();
    bool ran = false;
    QVERIFY(rt::runBounded([&ran] { ran = true; }, 3000ms));
    QVERIFY(ran);
    QVERIFY(secondsSince(start) < 1.0);
  }

  // Short of memory no thread can start for the work: the wait answers as for a service that
  // does not answer, and the program goes on.
  void boundedWorkWithNoThreadToRunItIsNotDone() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's own reservations do not fit a limit on the address space");
#else
    // A stack larger than any the C library keeps from ended threads, under a limit that
    // leaves no room for it.
    pthread_attr_t saved;
    QVERIFY(pthread_getattr_default_np(&saved) == 0);
    pthread_attr_t big;
    pthread_attr_init(&big);
    pthread_attr_setstacksize(&big, 256u << 20);
    pthread_setattr_default_np(&big);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    const rlimit previous = limit;
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      QVERIFY(std::fscanf(statm, "%ld", &pages) == 1);
      std::fclose(statm);
    }
    limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (32u << 20);
    setrlimit(RLIMIT_AS, &limit);
    bool ran = false;
    const bool done = rt::runBounded([&ran] { ran = true; }, 1000ms);
    setrlimit(RLIMIT_AS, &previous);
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&big);
    pthread_attr_destroy(&saved);
    QVERIFY(!done);
    QVERIFY(!ran);
#endif
  }

  void aServiceThatNeverAnswersIsGivenUpWithinTheBound() {
    SilentService silent;
    ServiceAt at(silent.path());
    auto start = Clock::now();
    const auto list = onFreshThread([] { return rt::print_server::listPrinters(500ms); });
    QCOMPARE(int(list.reach), int(rt::print_server::Reach::NoAnswer));
    QVERIFY2(secondsSince(start) < 2.0, "listing ended near its bound");
    start = Clock::now();
    rt::print_server::JobRequest job{"lab", "Sheet 1:1", "", 1, std::string(100000, 'x')};
    const auto outcome = onFreshThread([&job] { return rt::print_server::submitJob(job, 500ms); });
    QCOMPARE(int(outcome.state), int(rt::print_server::JobState::NoAnswer));
    QVERIFY2(secondsSince(start) < 2.0, "sending ended near its bound");
  }

  void aServiceThatIsNotThereIsToldAtOnce() {
    QTemporaryDir dir;
    ServiceAt at(dir.filePath("no.sock").toStdString());
    const auto start = Clock::now();
    const auto list = onFreshThread([] { return rt::print_server::listPrinters(3000ms); });
    QCOMPARE(int(list.reach), int(rt::print_server::Reach::NotRunning));
    QVERIFY(secondsSince(start) < 1.0);
  }

  // libcups is loaded on first use; a system without it has no way to the service, and says so
  // as it does of a service that does not run. The service here is one that would otherwise
  // be heard (as silent), so only the missing library can give that answer.
  void withoutThePrintingLibraryTheServiceIsToldNotRunning() {
    SilentService silent;
    ServiceAt at(silent.path());
    const rt::testing::ScopedPrintLibraryMissing missing(true);
    const auto list = onFreshThread([] { return rt::print_server::listPrinters(3000ms); });
    QCOMPARE(int(list.reach), int(rt::print_server::Reach::NotRunning));
    QVERIFY(list.printers.empty());
    rt::print_server::JobRequest job{"lab", "Sheet 1:1", "", 1, "%PDF-"};
    const auto outcome = onFreshThread([&job] { return rt::print_server::submitJob(job, 3000ms); });
    QCOMPARE(int(outcome.state), int(rt::print_server::JobState::NotRunning));
    std::vector<std::string> told;
    const rt::testing::ScopedPrintFailureHandler failuresHook(
        [&](const std::string& m) { told.push_back(m); });
    QCOMPARE(rt::PrintOpen().value(), -1);
    QCOMPARE(told.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(told[0]).contains("is not running"), told[0].c_str());
  }

  void printOpenTellsOfASilentServiceAndTheProgramGoesOn() {
    SilentService silent;
    ServiceAt at(silent.path());
    std::vector<std::string> told;
    const rt::testing::ScopedPrintFailureHandler failuresHook(
        [&](const std::string& m) { told.push_back(m); });
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    const auto start = Clock::now();
    const rt::Long job = rt::PrintOpen();
    const double took = secondsSince(start);
    QCOMPARE(job.value(), -1);
    QVERIFY2(took < 5.0, qPrintable(QString("PrintOpen took %1 s").arg(took)));
    QVERIFY2(ticks >= 20, "the event loop ran while PrintOpen waited");
    QCOMPARE(told.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(told[0]).contains("did not answer"), told[0].c_str());
    QCOMPARE(rt::PrintClose(job).value(), -1);  // nothing open: nothing more is said
    QCOMPARE(told.size(), std::size_t(1));
  }

  void printSetupShowsThePrintersPaperOrientationAndCopies() {
    rt::PrintSetupDialog dialog(twoPrinters(), rt::PrintSettings{});
    QCOMPARE(dialog.windowTitle(), QString("Print Setup"));
    auto* printer = dialog.findChild<QComboBox*>("printer");
    auto* paper = dialog.findChild<QComboBox*>("paper");
    auto* copies = dialog.findChild<QSpinBox*>("copies");
    QVERIFY(printer && paper && copies);
    // The default printer first, with its own paper and state.
    QCOMPARE(printer->currentData().toString(), QString("lab"));
    QVERIFY2(paper->currentText().startsWith("Letter"), qPrintable(paper->currentText()));
    bool stated = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      stated = stated || label->text() == "Stopped (Out of paper)";
    QVERIFY(stated);
    // Another printer offers its own sizes, each once, without the custom range; the paper
    // shown stays when that printer has it too.
    printer->setCurrentIndex(printer->findData("office"));
    QCOMPARE(paper->count(), 2);
    QVERIFY(paper->currentText().startsWith("Letter"));
    QCOMPARE(paper->itemText(0), QString("A4"));
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
      if (radio->text() == "&Landscape")
        radio->setChecked(true);
    copies->setValue(3);
    const rt::PrintSettings chosen = dialog.settings();
    QCOMPARE(QString::fromStdString(chosen.printer), QString("office"));
    QCOMPARE(QString::fromStdString(chosen.paper), QString("na_letter_8.5x11in"));
    QVERIFY(chosen.landscape);
    QCOMPARE(chosen.copies, 3);
    // OK and Cancel only; nothing prints, nothing goes to a file.
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      buttons << button->text().remove('&');
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "OK"}));
    for (QWidget* widget : dialog.findChildren<QWidget*>())
      QVERIFY(!widget->property("text").toString().contains("file", Qt::CaseInsensitive));
  }

  void printSetupOpensOnTheChoiceMade() {
    rt::PrintSettings kept{"office", "na_letter_8.5x11in", true, 2};
    rt::PrintSetupDialog dialog(twoPrinters(), kept);
    const rt::PrintSettings shown = dialog.settings();
    QCOMPARE(QString::fromStdString(shown.printer), QString("office"));
    QCOMPARE(QString::fromStdString(shown.paper), QString("na_letter_8.5x11in"));
    QVERIFY(shown.landscape);
    QCOMPARE(shown.copies, 2);
  }

  void printSetupWithNoPrinterSaysSoAndCannotBeAccepted() {
    rt::print_server::Printers none;
    none.reach = rt::print_server::Reach::Answered;
    rt::PrintSetupDialog dialog(none, rt::PrintSettings{});
    bool said = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      said = said || label->text().contains("There is no printer on this computer");
    QVERIFY(said);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text().remove('&') == "OK")
        QVERIFY(!button->isEnabled());
    QVERIFY(dialog.settings().printer.empty());
  }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
