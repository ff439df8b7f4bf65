#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

using sorvel::Face;

namespace {

int textEnd(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

// What fitting a line means, tried the plain way: every stretch from 99 down
// until the text fits, or 50 where none does.
int widestFittingStretch(QFont font, const QString &text, int room)
{
    for (int stretch = 99; stretch > 50; --stretch) {
        font.setStretch(stretch);
        if (textEnd(font, text) <= room) {
            return stretch;
        }
    }
    return 50;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // Over every room from far too small to just enough, the search lands on
    // the same stretch as trying each stretch in turn; for the windows' own
    // lines, in the faces those use (the narrow face too, which a stretch
    // under 100 can widen), on whatever fonts this machine has.
    void fitsAsTryingEveryStretch_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QTest::newRow("results percentage") << sorvel::formFont(Face::MsSansSerif, 15) << "100%";
        QTest::newRow("about line")
            << sorvel::formFont(Face::MsSansSerif, 11) << "write in our Hompepage :";
        QTest::newRow("narrow face")
            << sorvel::formFont(Face::MsSansSerif, 17) << "Correct answer was: TSU";
        QTest::newRow("bold") << sorvel::formFont(Face::MsSansSerif, 16, true) << "sorvel.org";
        QTest::newRow("verdana-like") << sorvel::formFont(Face::Verdana, 13) << "Questions";
    }
    void fitsAsTryingEveryStretch()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        const int natural = textEnd(font, text);
        QFont narrowest = font;
        narrowest.setStretch(50);
        for (int room = textEnd(narrowest, text) - 2; room < natural; ++room) {
            const QFont fitted = sorvel::fitWidth(font, text, room);
            QCOMPARE_EQ(fitted.stretch(), widestFittingStretch(font, text, room));
            QCOMPARE_EQ(fitted.family(), font.family());
            QCOMPARE_EQ(fitted.pixelSize(), font.pixelSize());
            QCOMPARE_EQ(fitted.bold(), font.bold());
        }
    }

    // The narrow face is asked for where the desktop has it, and only there:
    // a missing family costs every font loaded in it a look-up against all
    // installed faces. Run once more without the narrow face.
    void asksForTheNarrowFaceOnlyWhereInstalled()
    {
        const QString narrow = QStringLiteral("Liberation Sans Narrow");
        const QStringList installed = QFontDatabase::families();
        const bool hasNarrow =
            std::any_of(installed.cbegin(), installed.cend(), [&](const QString &family) {
                return family.compare(narrow, Qt::CaseInsensitive) == 0 ||
                       family.startsWith(narrow + QLatin1String(" ["), Qt::CaseInsensitive);
            });
        for (const int pixelSize : {11, 17, 20}) {
            const QStringList families = sorvel::formFont(Face::MsSansSerif, pixelSize).families();
            QCOMPARE_EQ(families.contains(narrow), hasNarrow && pixelSize >= 17);
            QCOMPARE_EQ(families.last(), QStringLiteral("Liberation Sans"));
        }
    }

    // A line that fits already keeps its font untouched.
    void fittingLineKeepsItsFont()
    {
        const QFont font = sorvel::formFont(Face::MsSansSerif, 15);
        const int natural = textEnd(font, QStringLiteral("100%"));
        for (const int room : {natural, natural + 1, 1000}) {
            QCOMPARE_EQ(sorvel::fitWidth(font, QStringLiteral("100%"), room), font);
        }
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
