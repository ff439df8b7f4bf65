// sorvel-artgen: draws the program's pictures into the source tree.
//
//   sorvel-artgen SOURCE_DIR
//
// writes, under SOURCE_DIR:
//   assets/glyphs/NAME.bmp, NAME@2x.png   each katakana, named by its reading
//   assets/artwork/NAME.png, NAME@2x.png  the window pictures
//   assets/icons/sorvel-katakana-NN.png   the icon at each size
//   docs/glyphs.png                        a contact sheet of the katakana
// The same font files give the same bytes.
#include "bmpfile.h"
#include "fontfile.h"
#include "glyphart.h"
#include "iconsizes.h"
#include "kanatable.h"
#include "windowart.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

using namespace artgen;

// Klee One reads like the handwriting of a textbook: clearer stroke shapes and
// voicing marks for a learner than a free brush face.
const FontChoice GlyphFont{QStringLiteral("Klee One"), QStringLiteral("SemiBold"),
                           QStringLiteral("fonts-klee")};
const FontChoice LabelFont{QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"),
                           QStringLiteral("fonts-dejavu-core")};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("Cannot write " + path.toStdString());
    }
}

void writePng(const QString &path, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw std::runtime_error("Cannot encode " + path.toStdString());
    }
    writeFile(path, bytes);
}

// Draws the katakana pictures and returns each one's large smooth drawing,
// from which the help chart takes its tiles.
QMap<QString, QImage> drawGlyphs(const QDir &source)
{
    const quiz::KanaTable &table = quiz::kanaTable();
    QString characters;
    for (int row = quiz::KanaTable::FirstRow; row <= quiz::KanaTable::LastRow; ++row) {
        characters += QChar(table.katakana(row));
    }
    const GlyphArtist artist(GlyphFont, characters);
    std::printf("glyphs: %s at %.2f px\n", qPrintable(GlyphFont.family), artist.pixelSize());

    QList<std::pair<QString, QImage>> sheet;
    QMap<QString, QImage> large;
    for (int row = quiz::KanaTable::FirstRow; row <= quiz::KanaTable::LastRow; ++row) {
        const QString name = QString::fromStdString(table.reading(row));
        const QChar character(table.katakana(row));
        const QImage picture = artist.indexedPicture(character);
        writeFile(source.filePath(QStringLiteral("assets/glyphs/%1.bmp").arg(name)),
                  encodeIndexedBmp(picture));
        large.insert(name, artist.smoothPicture(character, 2));
        writePng(source.filePath(QStringLiteral("assets/glyphs/%1@2x.png").arg(name)),
                 large.value(name));
        sheet.append({name, picture.convertToFormat(QImage::Format_RGB32)});
    }
    writePng(source.filePath(QStringLiteral("docs/glyphs.png")),
             contactSheet(sheet, loadFont(LabelFont, 22)));
    return large;
}

void drawArtwork(const QDir &source, const QMap<QString, QImage> &glyphs)
{
    const ArtFonts fonts = ArtFonts::load();
    const auto both = [&](const QString &name, const std::function<QImage(int)> &draw) {
        writePng(source.filePath(QStringLiteral("assets/artwork/%1.png").arg(name)), draw(1));
        writePng(source.filePath(QStringLiteral("assets/artwork/%1@2x.png").arg(name)), draw(2));
    };
    both(QStringLiteral("start"), [&](int scale) { return startPicture(fonts, scale); });
    both(QStringLiteral("quiz"), [&](int scale) { return quizPicture(fonts, scale); });
    both(QStringLiteral("results"), [&](int scale) { return resultsPicture(fonts, scale); });
    both(QStringLiteral("help"), [&](int scale) { return helpPicture(fonts, glyphs, scale); });
    both(QStringLiteral("about-frame"), [&](int scale) { return aboutFramePicture(scale); });
    both(QStringLiteral("about-banner"),
         [&](int scale) { return aboutBannerPicture(fonts, scale); });

    for (const int size : assets::IconSizes) {
        writePng(source.filePath(QStringLiteral("assets/icons/sorvel-katakana-%1.png").arg(size)),
                 iconPicture(fonts, size));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Only off-screen drawing happens here; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: sorvel-artgen SOURCE_DIR\n");
        return 2;
    }
    try {
        const QDir source(args.at(1));
        drawArtwork(source, drawGlyphs(source));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "sorvel-artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
