// The runtime's rules for values, lists, references, events and errors.

#include <QTest>

#include "platform/array.h"
#include "platform/codes.h"
#include "platform/events.h"
#include "platform/for_loop.h"
#include "platform/object.h"
#include "platform/qt/testing.h"
#include "platform/values.h"
#include "support/test_support.h"

namespace {

// The named codes store what the runtime's property sheets store.
static_assert(rt::keys::ctrl('O') == 335 && rt::keys::ctrl('W') == 343 &&
              rt::keys::ctrl('P') == 336 && rt::keys::kF1 == 112);
static_assert(rt::colors::kWindowText == 33554432 && rt::colors::kButtonFace == 67108864 &&
              rt::colors::kButtonFaceAsDesigned == 79416533 &&
              rt::colors::kAppWorkspace == 275287458 && rt::colors::kTransparent == 536870912);
static_assert(rt::colors::paletteRole(rt::colors::kBlue) == 0 &&
              rt::colors::paletteRole(rt::colors::kAppWorkspace) == 0x10);

class Counter : public rt::Object {
 public:
  struct events {
    static constexpr rt::EventName ue_add{"ue_add"};
    static constexpr rt::EventName ue_fail{"ue_fail"};
    // Declared by no class: calling it is the runtime's no-op.
    static constexpr rt::EventName ue_nothing{"ue_nothing"};
  };
  Counter() : rt::Object("n_counter") {
    declareEvent(events::ue_add, rt::EventHandler(this, &Counter::ue_add));
    declareEvent(events::ue_fail, rt::EventHandler(this, &Counter::ue_fail));
  }
  rt::Integer ue_add(rt::Integer by) {
    total = total + by;
    log.push_back("add");
    return total;
  }
  void ue_fail() {
    rt::Ref<Counter> nothing;
    nothing->total = 1;  // raises before the next line
    log.push_back("after");
  }
  rt::Integer total = 0;
  std::vector<std::string> log;
  void destroy() override { log.push_back("destroy"); }
};

int errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const rt::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

class TestRuntimeRules : public QObject {
  Q_OBJECT
 private slots:
  void nullComparisonsAreNeverTrue() {
    rt::Integer n;
    QVERIFY(!(n == 1));
    QVERIFY(!(n != 1));
    QVERIFY(!(n < 1) && !(n >= 1));
    rt::String s;
    QVERIFY(!(s == "x") && !(s != "x"));
    QVERIFY((s + "x").isNull());
    rt::Boolean b;
    QVERIFY(!b.isTrue() && !(b == false) && !(b != true));
  }

  void integersWrapAtSixteenBits() {
    rt::Integer i = 32767;
    i = i + 1;
    QCOMPARE(i.value(), std::int16_t(-32768));
    rt::Long l = 2147483647;
    l = l + 1;
    QCOMPARE(l.value(), std::int32_t(-2147483647 - 1));
    // Narrowing a long keeps the low 16 bits.
    QCOMPARE(rt::Integer(rt::Long(65537)).value(), std::int16_t(1));
  }

  void listsAreOneBasedAndGrow() {
    rt::Array<rt::String> list;
    QCOMPARE(rt::UpperBound(list).value(), 0);
    list[3] = "c";
    QCOMPARE(rt::UpperBound(list).value(), 3);
    QVERIFY(static_cast<rt::String>(list[1]).isNull());
    QCOMPARE(static_cast<rt::String>(list[3]).str(), std::string("c"));
    // Reading above the bound is null and does not grow the list.
    QVERIFY(static_cast<rt::String>(list[10]).isNull());
    QCOMPARE(rt::UpperBound(list).value(), 3);
    // Assignment copies.
    rt::Array<rt::String> copy = list;
    copy[3] = "changed";
    QCOMPARE(static_cast<rt::String>(list[3]).str(), std::string("c"));
  }

  void listIndexErrors_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << int(rt::ArrayBounds);
    QTest::newRow("negative") << 1 << int(rt::ArrayBounds);
    QTest::newRow("null index") << 2 << int(rt::NullArrayIndex);
    QTest::newRow("wrapped integer") << 3 << int(rt::ArrayBounds);
  }
  void listIndexErrors() {
    QFETCH(int, kind);
    QFETCH(int, expected);
    rt::Array<rt::Long> list;
    const int got = errorOf([&] {
      switch (kind) {
        case 0:
          list[0] = 1;
          break;
        case 1:
          list[rt::Long(-5)] = 1;
          break;
        case 2:
          list[rt::Integer()] = 1;
          break;
        case 3: {
          rt::Integer i = 32767;
          i = i + 1;
          list[i] = 1;
          break;
        }
      }
    });
    QCOMPARE(got, expected);
  }

  // A counting loop runs its counter up to the bound and no further; a bound past the counter's
  // range ends the script with the counter-overflow error where the counter would wrap.
  void countingLoops_data() {
    QTest::addColumn<qlonglong>("bound");  // null when negative
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("error");
    QTest::newRow("to 3") << 3LL << 3 << 0;
    QTest::newRow("to 0") << 0LL << 0 << 0;
    QTest::newRow("null bound") << -1LL << 0 << 0;
    QTest::newRow("to 32767") << 32767LL << 32767 << 0;
    QTest::newRow("to 32768") << 32768LL << 32767 << int(rt::CounterOverflow);
    QTest::newRow("to 65537") << 65537LL << 32767 << int(rt::CounterOverflow);
  }
  void countingLoops() {
    QFETCH(qlonglong, bound);
    QFETCH(int, runs);
    QFETCH(int, error);
    const rt::Long to = bound < 0 ? rt::Long() : rt::Long(bound);
    rt::Integer i = 0;
    int ran = 0;
    const int got = errorOf([&] {
      for (rt::For loop_i(i, 1); loop_i.to(to);) {
        QVERIFY(i.value() > 0);
        ++ran;
      }
    });
    QCOMPARE(got, error);
    QCOMPARE(ran, runs);
  }

  // A loop that lets its wrapping step run: the body runs once more, with the counter at
  // -32768, and its own list error ends the script; a body that comes back ends the loop with
  // the counter-overflow error instead of starting over.
  void countingLoopsWhoseWrappedStepRuns_data() {
    QTest::addColumn<qlonglong>("bound");
    QTest::addColumn<bool>("indexes");  // the body indexes a list with the counter
    QTest::addColumn<int>("runs");      // bodies entered
    QTest::addColumn<int>("error");
    QTest::newRow("to 32767") << 32767LL << true << 32767 << 0;
    QTest::newRow("to 32768, indexing") << 32768LL << true << 32768 << int(rt::ArrayBounds);
    QTest::newRow("to 32768, counting") << 32768LL << false << 32768 << int(rt::CounterOverflow);
    QTest::newRow("to 65537, counting") << 65537LL << false << 32768 << int(rt::CounterOverflow);
  }
  void countingLoopsWhoseWrappedStepRuns() {
    QFETCH(qlonglong, bound);
    QFETCH(bool, indexes);
    QFETCH(int, runs);
    QFETCH(int, error);
    rt::Array<rt::Long> list;
    rt::Integer i = 0;
    int ran = 0;
    const int got = errorOf([&] {
      for (rt::For loop_i(i, 1, rt::WrappedStepRuns); loop_i.to(rt::Long(bound));) {
        ++ran;
        if (indexes)
          list[i] = 1;
      }
    });
    QCOMPARE(got, error);
    QCOMPARE(ran, runs);
    QCOMPARE(i.value(), std::int16_t(runs == 32768 ? -32768 : 32767));
  }

  void referencesAreChecked() {
    rt::Ref<Counter> none;
    QCOMPARE(errorOf([&] { none->total = 1; }), int(rt::NullObjectReference));
    rt::Ref<Counter> c = rt::Create<Counter>();
    rt::Ref<Counter> other = c;
    QVERIFY(other == c);
    rt::Destroy(c);
    QVERIFY(!rt::IsValid(other));
    QVERIFY(!other.isNull());
    QCOMPARE(errorOf([&] { other->total = 1; }), int(rt::NullObjectReference));
    QCOMPARE(errorOf([&] { rt::ClassName(other); }), int(rt::NullObjectReference));
  }

  void eventCallByNameAndMissingEvents() {
    // Events are named through constants only: a string, misspelt or not, does not compile.
    static_assert(!std::is_convertible_v<const char*, rt::EventName>);
    static_assert(!std::is_convertible_v<std::string, rt::EventName>);
    rt::Ref<Counter> c = rt::Create<Counter>();
    QCOMPARE(rt::TriggerEvent(c, Counter::events::ue_add, {rt::Integer(2)}).toInteger().value(), 2);
    // An event the class has no script for does nothing and answers null.
    QVERIFY(rt::TriggerEvent(c, Counter::events::ue_nothing).isNull());
    rt::Destroy(c);
  }

  void postedEventsRunLaterInOrder() {
    rt::Ref<Counter> c = rt::Create<Counter>();
    rt::PostEvent(c, Counter::events::ue_add);
    rt::PostEvent(c, Counter::events::ue_add);
    QVERIFY(c->log.empty());
    rt::DrainPostedEvents();
    QCOMPARE(c->log.size(), std::size_t(2));
    // An event posted to an object destroyed before it runs is dropped.
    rt::PostEvent(c, Counter::events::ue_add);
    rt::Destroy(c);
    rt::DrainPostedEvents();
    QCOMPARE(rt::PendingPostedEvents(), std::size_t(0));
  }

  void errorEndsTheScriptAndIsReportedOnce() {
    qvtest::Recorders recorders;
    rt::Ref<Counter> c = rt::Create<Counter>();
    rt::PostEvent(c, Counter::events::ue_fail);
    rt::DrainPostedEvents();
    QCOMPARE(c->log, std::vector<std::string>{});  // "after" never ran
    QCOMPARE(recorders.errors.size(), std::size_t(1));
    QCOMPARE(recorders.errors[0].number, int(rt::NullObjectReference));
    QCOMPARE(recorders.errors[0].object, std::string("n_counter"));
    QCOMPARE(recorders.errors[0].event, std::string("ue_fail"));
    const std::string report = rt::errorReportText(recorders.errors[0]);
    QVERIFY(report.find("20502") != std::string::npos);
    QVERIFY(report.find("ue_fail") != std::string::npos);
    rt::Destroy(c);
  }

  void ownedObjectsGoWithTheirOwner() {
    rt::Ref<Counter> owner = rt::Create<Counter>();
    rt::Ref<Counter> child = rt::Create<Counter>(owner.peek());
    rt::Destroy(owner);
    QVERIFY(!rt::IsValid(child));
  }

  void stringFunctions() {
    QCOMPARE(rt::Lower("W_Quorvenda").str(), std::string("w_quorvenda"));
    QCOMPARE(rt::Left("<sheet1>", 1).str(), std::string("<"));
    QCOMPARE(rt::Left("主演1", 2).str(), std::string("主演"));
    QVERIFY(rt::Left(rt::String(), 1).isNull());
    QCOMPARE((rt::Char(13) + rt::Char(10)).str(), std::string("\r\n"));
    QCOMPARE(rt::ToString(rt::Long(42)).str(), std::string("42"));
  }
};

QTEST_MAIN(TestRuntimeRules)
#include "test_runtime_rules.moc"
