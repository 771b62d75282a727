// Posted events through the real event loop: no drain runs them, the loop does, one turn each,
// in the order they were posted.

#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/object.h"
#include "support/test_support.h"

namespace {

class Recorder : public rt::Object {
 public:
  struct events {
    static constexpr rt::EventName ue_first{"ue_first"};
    static constexpr rt::EventName ue_second{"ue_second"};
  };
  Recorder() : rt::Object("n_recorder") {
    declareEvent(events::ue_first, [this](const std::vector<rt::Any>&) {
      log.push_back("first");
      return rt::Any();
    });
    declareEvent(events::ue_second, [this](const std::vector<rt::Any>&) {
      log.push_back("second");
      return rt::Any();
    });
  }
  std::vector<std::string> log;
};

}  // namespace

class TestPostedEvents : public QObject {
  Q_OBJECT
 private slots:
  void theEventLoopRunsPostedEventsInOrder() {
    rt::Ref<Recorder> r = rt::Create<Recorder>();
    rt::PostEvent(r, Recorder::events::ue_second);
    rt::PostEvent(r, Recorder::events::ue_first);
    QVERIFY(r->log.empty());
    QCoreApplication::processEvents();
    QCOMPARE(r->log, (std::vector<std::string>{"second", "first"}));
    QCOMPARE(rt::PendingPostedEvents(), std::size_t(0));
    rt::Destroy(r);
  }
};

QTEST_MAIN(TestPostedEvents)
#include "test_posted_events.moc"
