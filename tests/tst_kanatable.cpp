/*
 * Checks the table behind quiz::kanaTable(), which pairs a reading in Latin capitals with one
 * katakana at each index from 1 to 66. Qt Test runs a test function once for every row added by
 * the function of the same name ending in _data, so a new case needs only a new row there.
 * wholeSet() has no rows and walks the table itself for what single samples can't show, such as
 * uniqueness and the behaviour at its ends.
 */
#include "kanatable.h"

#include <QTest>
#include <set>

class TestKanaTable : public QObject
{
    Q_OBJECT
private slots:
    // The samples pin an order that is neither alphabetical nor the usual kana order: YO (21)
    // comes before YU (22), and JI (23) follows both. Sorting the table would break these rows.
    void rows_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("reading");
        QTest::newRow("first") << 1 << "A";
        QTest::newRow("one letter N") << 34 << "N";
        QTest::newRow("YA out of order") << 20 << "YA";
        QTest::newRow("YO") << 21 << "YO";
        QTest::newRow("YU") << 22 << "YU";
        QTest::newRow("JI after YU") << 23 << "JI";
        QTest::newRow("SHI") << 53 << "SHI";
        QTest::newRow("TSU") << 59 << "TSU";
        QTest::newRow("last") << 66 << "ZU";
    }
    void rows()
    {
        QFETCH(int, index);
        QFETCH(QString, reading);
        QCOMPARE(QString::fromStdString(quiz::kanaTable().reading(index)), reading);
        // Both accessors must agree on the same string, so index 53 gives SHI from each.
        QCOMPARE(quiz::kanaTable().glyphName(index), quiz::kanaTable().reading(index));
    }

    // Each row's picture is drawn from its character: one katakana per row,
    // none twice, and the look-alike voiced pairs kept apart.
    void characters_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("character");
        QTest::newRow("A") << 1 << u8"ア";
        QTest::newRow("DI, not JI") << 5 << u8"ヂ";
        QTest::newRow("DU, not ZU") << 7 << u8"ヅ";
        QTest::newRow("JI") << 23 << u8"ジ";
        QTest::newRow("SHI") << 53 << u8"シ";
        QTest::newRow("SO") << 54 << u8"ソ";
        QTest::newRow("TSU") << 59 << u8"ツ";
        QTest::newRow("N") << 34 << u8"ン";
        QTest::newRow("WO") << 62 << u8"ヲ";
        QTest::newRow("ZU") << 66 << u8"ズ";
    }
    void characters()
    {
        QFETCH(int, index);
        QFETCH(QString, character);
        QCOMPARE(QString(QChar(quiz::kanaTable().katakana(index))), character);
    }

    void wholeSet()
    {
        const auto &table = quiz::kanaTable();
        std::set<std::string> readings;
        for (int i = 1; i <= 66; ++i) {
            const auto &r = table.reading(i);
            QVERIFY(r.size() >= 1 && r.size() <= 3);
            for (char c : r) {
                QVERIFY(c >= 'A' && c <= 'Z');
            }
            readings.insert(r);
        }
        // A set drops duplicates, so 66 entries after 66 inserts prove that no reading occurs
        // twice.
        QCOMPARE(readings.size(), std::size_t(66));
        std::set<char16_t> characters;
        for (int i = 1; i <= 66; ++i) {
            const char16_t c = table.katakana(i);
            QVERIFY(c >= u'ァ' && c <= u'ヺ');
            characters.insert(c);
        }
        QCOMPARE(characters.size(), std::size_t(66));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.katakana(67));
        for (const char *absent : {"BA", "BI", "BU", "BE", "BO", "SHA", "KYA"}) {
            QVERIFY(!readings.count(absent));
        }
        // Slots 67 to 70 can be read through slot() and are empty, whereas reading() throws for
        // 67.
        for (int i = 67; i <= 70; ++i) {
            QVERIFY(table.slot(i).empty());
        }
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.reading(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.reading(67));
    }

    // An answer counts in all capitals or all small letters, but not mixed, and blanks around it
    // are not trimmed: "shi" passes at 53, "Shi" and "SHI " fail.
    void matching_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");
        QTest::newRow("A") << 1 << "A" << true;
        QTest::newRow("a") << 1 << "a" << true;
        QTest::newRow("SHI") << 53 << "SHI" << true;
        QTest::newRow("shi") << 53 << "shi" << true;
        QTest::newRow("Shi mixed case") << 53 << "Shi" << false;
        QTest::newRow("sHI mixed case") << 53 << "sHI" << false;
        QTest::newRow("leading blank") << 53 << " SHI" << false;
        QTest::newRow("trailing blank") << 53 << "SHI " << false;
        QTest::newRow("blanks only") << 1 << "  " << false;
        QTest::newRow("another row's reading") << 24 << "KE" << false;
        QTest::newRow("prefix") << 59 << "TS" << false;
        QTest::newRow("zu") << 66 << "zu" << true;
        // These three bytes are one full-width A in UTF-8, which must not pass for the plain
        // letter.
        QTest::newRow("full-width letters") << 1 << "\xEF\xBC\xA1" << false;
    }
    void matching()
    {
        QFETCH(int, index);
        QFETCH(QString, answer);
        QFETCH(bool, right);
        QCOMPARE(quiz::kanaTable().matches(index, answer.toStdString()), right);
    }
};

// No application object is created, as the table is tested without windows or events.
QTEST_APPLESS_MAIN(TestKanaTable)
#include "tst_kanatable.moc"
