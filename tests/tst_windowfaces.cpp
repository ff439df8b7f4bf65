#include "windowfaces.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <memory>

namespace {

// A face as fontconfig lists it, made up: a family, the languages its
// characters cover and the characters themselves.
FcPattern *face(const char *family, const char *lang, std::initializer_list<char32_t> chars)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    FcLangSet *langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>(lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcCharSet *set = FcCharSetCreate();
    for (const char32_t c : chars) {
        FcCharSetAddChar(set, c);
    }
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcCharSetDestroy(set);
    return pattern;
}

// A desktop's rules, as conf.d would give them: the families it prefers for
// sans serif text, in order, Japanese ones among them.
constexpr char Rules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias><family>Desk UI</family><prefer><family>Desk Sans</family></prefer></alias>
  <alias><family>sans-serif</family>
    <prefer><family>Desk Sans</family><family>Kana Gothic</family><family>Han Sans</family></prefer>
  </alias>
</fontconfig>
)";

QStringList familiesOf(const FcFontSet *faces, const std::vector<bool> &keep)
{
    QStringList families;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *name = nullptr;
        if (keep[i] && FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
            families.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
        }
    }
    families.removeDuplicates();
    families.sort();
    return families;
}

// The families the program's fonts come from, as Qt lists them.
QSet<QString> listedFamilies()
{
    const QStringList families = QFontDatabase::families();
    return {families.cbegin(), families.cend()};
}

// The families that draw each glyph of a line in a font: none of them a
// box, where every glyph found a face.
QStringList drawnWith(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            families.append(glyph == 0 ? QStringLiteral("(box)") : run.rawFont().familyName());
        }
    }
    return families;
}

} // namespace

// Qt is offered only the faces the windows draw with; what a name typed in
// another script needs brings every face back.
class TestWindowFaces : public QObject
{
    Q_OBJECT
private slots:
    // Which faces are kept, on made-up faces and rules: the families asked
    // for (or what the desktop puts in the place of one it lacks), and the
    // first family the desktop's rules prefer for Japanese.
    void choice_data()
    {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("withKanaGothic");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("the windows' families and the preferred Japanese one")
            << QStringList{"Liberation Sans", "DejaVu Sans"} << true
            << QStringList{"DejaVu Sans", "Kana Gothic", "Liberation Sans"};
        QTest::newRow("a desktop font that is missing: the one in its place")
            << QStringList{"Desk UI"} << true << QStringList{"Desk Sans", "Kana Gothic"};
        QTest::newRow("the next Japanese family the desktop prefers")
            << QStringList{"Liberation Sans"} << false
            << QStringList{"Han Sans", "Liberation Sans"};
    }
    void choice()
    {
        QFETCH(QStringList, asked);
        QFETCH(bool, withKanaGothic);
        QFETCH(QStringList, kept);
        FcConfig *config = FcConfigCreate();
        QVERIFY(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(Rules),
                                               FcTrue));
        FcFontSet *faces = FcFontSetCreate();
        FcFontSetAdd(faces, face("Liberation Sans", "en", {'a'}));
        FcFontSetAdd(faces, face("DejaVu Sans", "en", {'a', U'\u0627'}));
        FcFontSetAdd(faces, face("Desk Sans", "en", {'a'}));
        FcFontSetAdd(faces, face("Desk Serif", "en", {'a'}));
        if (withKanaGothic) {
            FcFontSetAdd(faces, face("Kana Gothic", "ja", {U'\u30a2'}));
        }
        // Covers Japanese and comes after in the rules; a face with kana
        // that the rules name nowhere.
        FcFontSetAdd(faces, face("Han Sans", "ja", {U'\u30a2'}));
        FcFontSetAdd(faces, face("Unlisted Mincho", "ja", {U'\u30a2'}));
        FcFontSetAdd(faces, face("Hangul Sans", "ko", {U'\uac00'}));
        const std::vector<bool> keep = sorvel::chooseWindowFaces(config, faces, asked, asked);
        QCOMPARE(familiesOf(faces, keep), kept);
        FcFontSetDestroy(faces);
        FcConfigDestroy(config);
    }

    // The program's own configuration, on the windows' families and a few
    // more from the same packages: only the windows' faces are listed, no
    // setting reaches a program started from here, the choice is remembered
    // for the next start, and a name in a script the kept faces leave to
    // others brings every face back, its letters then drawn from a face.
    void offeredFaces()
    {
        const QTemporaryDir cache;
        const QString memory = cache.filePath(QStringLiteral("faces"));
        const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
        const int every = sorvel::offeredFaceCount();
        start(memory);
        const int offered = sorvel::offeredFaceCount();
        QVERIFY2(offered < every, qPrintable(QStringLiteral("%1 of %2").arg(offered).arg(every)));
        QVERIFY(!sorvel::facesAsRemembered());
        QVERIFY(QFile::exists(memory));
        QCOMPARE(QProcessEnvironment::systemEnvironment(), before);
        QSet<QString> listed = listedFamilies();
        QVERIFY(listed.contains(QStringLiteral("Liberation Sans")));
        QVERIFY(!listed.contains(QStringLiteral("DejaVu Serif")));

        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(17);
        const QString arabic = QStringLiteral("\u0633\u0627\u0631\u0629");
        typeNames(font, offered, every);
        listed = listedFamilies();
        QVERIFY(listed.contains(QStringLiteral("DejaVu Serif")));
        QVERIFY(!drawnWith(font, arabic).contains(QStringLiteral("(box)")));
    }

    // A start after one that chose the faces takes the choice remembered,
    // unless what it depends on changed: then the faces are chosen anew (or,
    // for another desktop font, every face is offered) and a later start
    // remembers again. Names are judged as after a choice.
    void rememberedFaces_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("nothing") << QString() << true << true;
        QTest::newRow("the memory damaged") << QStringLiteral("damaged") << false << true;
        QTest::newRow("a font setting") << QStringLiteral("setting") << false << true;
        QTest::newRow("the desktop's font") << QStringLiteral("desktop") << false << false;
    }
    void rememberedFaces()
    {
        QFETCH(QString, change);
        QFETCH(bool, remembered);
        QFETCH(bool, narrowed);
        const QTemporaryDir cache;
        const QString memory = cache.filePath(QStringLiteral("sorvel-katakana/faces"));
        const int every = sorvel::offeredFaceCount();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(17);
        start(memory);
        const int offered = sorvel::offeredFaceCount();
        typeNames(font, offered, every);

        const QFont desktopFont = QApplication::font();
        if (change == QLatin1String("damaged")) {
            QFile file(memory);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek(file.size() / 2);
            file.write("\n\x01\xff damaged");
        } else if (change == QLatin1String("setting")) {
            // The configuration file rewritten, with the same rules.
            QFile conf(qEnvironmentVariable("FONTCONFIG_FILE"));
            QVERIFY(conf.open(QIODevice::ReadOnly));
            QByteArray text = conf.readAll();
            conf.close();
            text.replace("</fontconfig>", "<!-- rewritten --></fontconfig>");
            QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
            conf.write(text);
        } else if (change == QLatin1String("desktop")) {
            QApplication::setFont(QFont(QStringLiteral("DejaVu Serif")));
        }
        start(memory);
        QApplication::setFont(desktopFont);
        QCOMPARE(sorvel::facesAsRemembered(), remembered);
        QCOMPARE(sorvel::offeredFaceCount(), narrowed ? offered : every);
        if (narrowed) {
            typeNames(font, offered, every);
        }

        for (int later = 0; later < 2 && !sorvel::facesAsRemembered(); ++later) {
            start(memory);
            QCOMPARE(sorvel::offeredFaceCount(), offered);
            typeNames(font, offered, every);
            start(memory);
        }
        QVERIFY(sorvel::facesAsRemembered());
        QCOMPARE(sorvel::offeredFaceCount(), offered);
        typeNames(font, offered, every);
    }

private:
    // The program's start, as far as the faces go.
    static void start(const QString &memory)
    {
        const sorvel::FontConfigurationReading reading(1, memory);
        sorvel::offerWindowFaces();
    }

    // A name typed: Latin letters, and kana that no face here has, are
    // drawn as before; Arabic, which the kept Latin face lacks and another
    // face has, brings every face back.
    static void typeNames(const QFont &font, int offered, int every)
    {
        QLineEdit name;
        name.setFont(font);
        QObject::connect(&name, &QLineEdit::textChanged,
                         [&](const QString &text) { sorvel::offerFacesFor(name.font(), text); });
        name.setText(QStringLiteral("Zo\u00eb \u30a2\u30ad"));
        QCOMPARE(sorvel::offeredFaceCount(), offered);
        name.setText(QStringLiteral("\u0633\u0627\u0631\u0629"));
        QCOMPARE(sorvel::offeredFaceCount(), every);
    }
};

int main(int argc, char **argv)
{
    // Only the folders of the windows' own faces (DejaVu and Liberation,
    // which the program depends on), whatever else the machine has: their
    // packages bring a serif and a monospaced face too.
    QTemporaryDir folder;
    {
        FcConfig *machine = FcInitLoadConfigAndFonts();
        FcObjectSet *file = FcObjectSetBuild(FC_FILE, nullptr);
        QSet<QString> dirs;
        for (const char *family : {"DejaVu Sans", "Liberation Sans"}) {
            FcPattern *pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
            FcFontSet *found = FcFontList(machine, pattern, file);
            for (int i = 0; found && i < found->nfont; ++i) {
                FcChar8 *path = nullptr;
                FcPatternGetString(found->fonts[i], FC_FILE, 0, &path);
                dirs.insert(QFileInfo(QString::fromUtf8(reinterpret_cast<char *>(path))).path());
            }
            FcFontSetDestroy(found);
            FcPatternDestroy(pattern);
        }
        FcObjectSetDestroy(file);
        FcConfigDestroy(machine);
        QFile conf(folder.filePath(QStringLiteral("fonts.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            return 1;
        }
        conf.write("<?xml version=\"1.0\"?>\n<fontconfig>\n");
        for (const QString &dir : dirs) {
            conf.write(QStringLiteral("  <dir>%1</dir>\n").arg(dir.toHtmlEscaped()).toUtf8());
        }
        conf.write(QStringLiteral("  <cachedir>%1</cachedir>\n")
                       .arg(folder.filePath(QStringLiteral("cache")).toHtmlEscaped())
                       .toUtf8());
        conf.write("  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                   "</fontconfig>\n");
    }
    qputenv("FONTCONFIG_FILE", folder.filePath(QStringLiteral("fonts.conf")).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowFaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfaces.moc"
