// sorvel-artgen: draws the program's pictures into the source tree.
//
//   sorvel-artgen SOURCE_DIR
//
// writes assets/glyphs/NAME.bmp for every katakana reading and the contact
// sheet docs/glyphs.png. The same font files give the same bytes.
#include "bmpfile.h"
#include "fontfile.h"
#include "glyphart.h"
#include "katakana.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <exception>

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

void drawGlyphs(const QDir &source)
{
    QString characters;
    for (const Katakana &k : KatakanaTable) {
        characters += QChar(k.character);
    }
    const GlyphArtist artist(GlyphFont, characters);
    std::printf("glyphs: %s at %.2f px\n", qPrintable(GlyphFont.family), artist.pixelSize());

    QList<std::pair<QString, QImage>> sheet;
    for (const Katakana &k : KatakanaTable) {
        const QString name = QString::fromLatin1(k.reading);
        const QImage picture = artist.indexedPicture(QChar(k.character));
        writeFile(source.filePath(QStringLiteral("assets/glyphs/%1.bmp").arg(name)),
                  encodeIndexedBmp(picture));
        sheet.append({name, picture.convertToFormat(QImage::Format_RGB32)});
    }
    writePng(source.filePath(QStringLiteral("docs/glyphs.png")),
             contactSheet(sheet, loadFont(LabelFont, 22)));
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
        drawGlyphs(source);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "sorvel-artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
