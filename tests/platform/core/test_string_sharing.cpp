// Strings share their text among copies, and a text box keeps a text aside: whatever holds a
// text, each value reads as what it was given, and the runtime's null rules hold. Menu items
// share the texts the program states, objects their class name.

#include <QTest>
#include <cstring>
#include <optional>
#include <string>

#include "platform/array.h"
#include "platform/kept_string.h"
#include "platform/menu.h"
#include "platform/object.h"
#include "platform/values.h"

namespace {

enum class Holder { Copy, Assigned, ListElement, MovedThenCopied, Kept };

// Holds the same text as `s` a second time, the way `holder` says.
struct Second {
  std::optional<rt::String> value;
  rt::Array<rt::String> list;
  std::optional<rt::KeptString> kept;
  Second(Holder holder, const rt::String& s) {
    switch (holder) {
      case Holder::Copy:
        value.emplace(s);
        break;
      case Holder::Assigned:
        value.emplace("other");
        *value = s;
        break;
      case Holder::ListElement:
        list[2] = s;
        break;
      case Holder::MovedThenCopied: {
        rt::String moved(s);
        rt::String into = std::move(moved);
        value.emplace(into);
        break;
      }
      case Holder::Kept:
        kept.emplace(s);
        break;
    }
  }
  rt::String read() const {
    if (kept)
      return kept->value();
    if (value)
      return *value;
    return list[2];
  }
};

}  // namespace

Q_DECLARE_METATYPE(Holder)

class TestStringSharing : public QObject {
  Q_OBJECT
 private slots:
  // A sum grows its first part in place only where nothing else holds that part's text; every
  // other holder reads as before, whichever of the two grows.
  void aSumLeavesEveryOtherHolderAsItWas_data() {
    QTest::addColumn<Holder>("holder");
    QTest::newRow("a copy") << Holder::Copy;
    QTest::newRow("an assigned copy") << Holder::Assigned;
    QTest::newRow("a list element") << Holder::ListElement;
    QTest::newRow("moved, then copied") << Holder::MovedThenCopied;
    QTest::newRow("kept aside") << Holder::Kept;
  }
  void aSumLeavesEveryOtherHolderAsItWas() {
    QFETCH(Holder, holder);
    const std::string text = "歌曲 \xf0\x9f\x98\x80\r\n";  // CJK, an astral character, CR LF
    rt::String first{std::string(text)};
    Second second(holder, first);
    rt::String grown = std::move(first) + rt::String("more") + rt::Char(13) + rt::Char(10);
    QCOMPARE(grown.str(), text + "more\r\n");
    QCOMPARE(second.read().str(), text);
    // The other way round: what the second holder gives grows; the first sum stays.
    rt::String again = second.read() + rt::String("again");
    QCOMPARE(again.str(), text + "again");
    QCOMPARE(grown.str(), text + "more\r\n");
    QCOMPARE(second.read().str(), text);
    // Nothing but the grown value left: the second holder still reads as it was given.
    grown = rt::String();
    again = rt::String();
    QCOMPARE(second.read().str(), text);
    QVERIFY(!second.read().isNull());
  }

  // The one value holding a text grows it in place (a script adding a line to a large text
  // copies the line only), also when a text box keeps it aside.
  void theSoleValueGrowsItsTextInPlace() {
    rt::String s{std::string(1000, 'x')};
    rt::KeptString kept(s);
    const std::string* before = &s.str();
    rt::String grown = std::move(s) + rt::String("y");
    QCOMPARE(&grown.str(), before);
    QCOMPARE(grown.str().size(), std::size_t(1001));
    QCOMPARE(kept.value().str(), std::string(1000, 'x'));
  }

  // Null stays null through sums, whoever holds the text; moving leaves an empty string.
  void nullAndEmptyKeepTheirRules() {
    const rt::String null;
    rt::String s("a");
    QVERIFY((null + s).isNull());
    QVERIFY((rt::String(s) + null).isNull());
    QVERIFY((rt::String() + s).isNull());
    QVERIFY(rt::String(static_cast<const char*>(nullptr)).isNull());
    const rt::String empty("");
    QVERIFY(!empty.isNull());
    QVERIFY(!(empty + empty).isNull());
    QCOMPARE((rt::String(empty) + rt::String("b")).str(), std::string("b"));
    QCOMPARE(empty.str(), std::string());
    rt::String moved = std::move(s);
    QVERIFY(!s.isNull());  // NOLINT(bugprone-use-after-move): what a move leaves is the point
    QCOMPARE(s.str(), std::string());
    QVERIFY(rt::KeptString().isNull());
    QVERIFY(rt::KeptString().value().isNull());
    QVERIFY(rt::KeptString(null).value().isNull());
    QVERIFY(!rt::KeptString(empty).value().isNull());
  }

  // Whether a text begins with the one kept: at once when it grew from it, by comparing when it
  // was built apart.
  void aKeptTextKnowsWhatBeginsWithIt_data() {
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<bool>("grown");  // grown from the kept text rather than built apart
    QTest::addColumn<bool>("begins");
    QTest::newRow("grown from it") << QByteArray("\r\nb") << true << true;
    QTest::newRow("the same, built apart") << QByteArray("歌曲 a") << false << true;
    QTest::newRow("longer, built apart") << QByteArray("歌曲 a\r\nb") << false << true;
    QTest::newRow("another start") << QByteArray("歌曲 b\r\nb") << false << false;
    QTest::newRow("shorter") << QByteArray("歌曲") << false << false;
  }
  void aKeptTextKnowsWhatBeginsWithIt() {
    QFETCH(QByteArray, other);
    QFETCH(bool, grown);
    QFETCH(bool, begins);
    rt::String s("歌曲 a");
    const rt::KeptString kept(s);
    const rt::String next =
        grown ? std::move(s) + rt::String(other.toStdString()) : rt::String(other.toStdString());
    QCOMPARE(kept.isPrefixOf(next), begins);
    QVERIFY(!kept.isPrefixOf(rt::String()));
    QVERIFY(!rt::KeptString().isPrefixOf(next));
    QCOMPARE(kept.value().str(), std::string("歌曲 a"));
  }

  // The texts the program states for its menu items are one String for every item that states
  // them; an item given another text leaves the others as they were, and characters that changed
  // where they are read make a text of their own.
  void menuItemsShareTheTextsTheProgramStates() {
    rt::Ref<rt::Menu> a = rt::Create<rt::Menu>(nullptr, std::string("m_a"));
    rt::Ref<rt::Menu> b = rt::Create<rt::Menu>(nullptr, std::string("m_b"));
    a->text = "&File";
    b->text = "&File";
    QCOMPARE(&a->text.stored().str(), &b->text.stored().str());
    b->text = "&Edit";
    QCOMPARE(a->text.get().str(), std::string("&File"));
    QCOMPARE(b->text.get().str(), std::string("&Edit"));
    char changing[] = "歌曲 one";
    a->microhelp = changing;
    std::strcpy(changing, "歌曲 two");
    b->microhelp = changing;
    QCOMPARE(a->microhelp.get().str(), std::string("歌曲 one"));
    QCOMPARE(b->microhelp.get().str(), std::string("歌曲 two"));
    char shorter[16] = "abc";  // the text ends at its NUL, not at the array's end
    a->tag = shorter;
    QCOMPARE(a->tag.get().str(), std::string("abc"));
    a->tag = "";
    QVERIFY(!a->tag.get().isNull());
    rt::Destroy(a);
    rt::Destroy(b);
  }

  // Every object of a class shares its class name.
  void objectsOfAClassShareItsName() {
    rt::Ref<rt::Menu> a = rt::Create<rt::Menu>(nullptr, std::string("m_same_class"));
    rt::Ref<rt::Menu> b = rt::Create<rt::Menu>(nullptr, std::string("m_same_class"));
    rt::Ref<rt::Menu> c = rt::Create<rt::Menu>(nullptr, std::string("m_other_class"));
    QCOMPARE(&a->className(), &b->className());
    QCOMPARE(a->className(), std::string("m_same_class"));
    QCOMPARE(c->className(), std::string("m_other_class"));
    QCOMPARE(rt::ClassName(b).str(), std::string("m_same_class"));
    for (auto* each : {&a, &b, &c})
      rt::Destroy(*each);
  }
};

QTEST_MAIN(TestStringSharing)
#include "test_string_sharing.moc"
