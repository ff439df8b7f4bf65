#include "windowart.h"

#include "straightalpha.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// Outlines are taken at this size and scaled into their boxes.
constexpr qreal TextSize = 100;

const FontChoice HeadingFont{QStringLiteral("Kaushan Script"), QStringLiteral("Regular"),
                             QStringLiteral("fonts-kaushanscript")};
const FontChoice LetteringFont{QStringLiteral("Comic Neue"), QStringLiteral("Bold"),
                               QStringLiteral("fonts-comic-neue")};
const FontChoice SerifFont{QStringLiteral("Liberation Serif"), QStringLiteral("Bold"),
                           QStringLiteral("fonts-liberation2")};
const FontChoice StencilFont{QStringLiteral("Allerta"), QStringLiteral("Stencil"),
                             QStringLiteral("fonts-allerta")};
const FontChoice RoundedFont{QStringLiteral("Quicksand"), QStringLiteral("Bold"),
                             QStringLiteral("fonts-quicksand")};
const FontChoice SansFont{QStringLiteral("DejaVu Sans"), QStringLiteral("Bold"),
                          QStringLiteral("fonts-dejavu-core")};

// A box as the layouts give it, "x 48-446, y 6-35", both ends included.
QRectF box(qreal x0, qreal x1, qreal y0, qreal y1)
{
    return QRectF(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

QImage canvas(int width, int height, int scale, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width * scale, height * scale, format);
    image.fill(format == QImage::Format_RGB32 ? Qt::white : Qt::transparent);
    return image;
}

void begin(QPainter &painter, int scale)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
}

void verticalGradient(QPainter &painter, const QRectF &area,
                      const QList<std::pair<qreal, QColor>> &stops)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    for (const auto &[at, colour] : stops) {
        gradient.setColorAt(at, colour);
    }
    painter.fillRect(area, gradient);
}

enum class Fit {
    Inside, // as large as fits the box, keeping the letters' shape
    Spread, // as tall as the box, letters widened a little and then spaced
            // out to fill its width
};

// How much wider than drawn a spread heading's letters may become before the
// rest of the box is filled with space between them.
constexpr qreal MaxWiden = 1.5;

// `path` scaled by `factor` (widened `widen` times more across) so that its
// ink, not its advance box, stands in `target`: centred, or against the left
// edge, and centred from top to bottom.
QPainterPath placeInk(const QPainterPath &path, const QRectF &target, qreal factor, qreal widen = 1,
                      Qt::Alignment align = Qt::AlignCenter)
{
    const QRectF ink = path.boundingRect();
    const qreal width = ink.width() * factor * widen;
    QTransform transform;
    transform.translate((align & Qt::AlignLeft) ? target.left() : target.center().x() - width / 2,
                        target.center().y() - ink.height() * factor / 2);
    transform.scale(factor * widen, factor);
    transform.translate(-ink.left(), -ink.top());
    return transform.map(path);
}

// The largest scale at which `ink` fits inside `target` keeping its shape.
qreal insideFactor(const QRectF &ink, const QRectF &target)
{
    return std::min(target.width() / ink.width(), target.height() / ink.height());
}

// `path` as large as fits inside `target`, keeping its shape, centred.
QPainterPath fitInside(const QPainterPath &path, const QRectF &target)
{
    return placeInk(path, target, insideFactor(path.boundingRect(), target));
}

// The text's outline placed in `target`: its ink, not its advance box, fills
// the box, so painted captions line up with the controls beside them.
QPainterPath placedText(const QRawFont &font, const QString &text, const QRectF &target, Fit fit,
                        Qt::Alignment align = Qt::AlignCenter)
{
    QPainterPath path = textPath(font, text);
    const QRectF ink = path.boundingRect();
    qreal factor = insideFactor(ink, target);
    qreal widen = 1;
    if (fit == Fit::Spread && text.size() > 1) {
        factor = target.height() / ink.height();
        widen = std::clamp(target.width() / (ink.width() * factor), 1.0, MaxWiden);
        const qreal missing = target.width() / (factor * widen) - ink.width();
        if (missing > 0) {
            path = textPath(font, text, missing / static_cast<qreal>(text.size() - 1));
        } else {
            factor = std::min(factor, target.width() / ink.width());
        }
    }
    return placeInk(path, target, factor, widen, align);
}

void paintText(QPainter &painter, const QRawFont &font, const QString &text, const QRectF &target,
               const QColor &colour, Fit fit, Qt::Alignment align = Qt::AlignCenter)
{
    painter.fillPath(placedText(font, text, target, fit, align), colour);
}

void roundedPanel(QPainter &painter, const QRectF &area, qreal radius, const QBrush &fill,
                  const QColor &edge = Qt::transparent)
{
    painter.save();
    painter.setPen(edge.alpha() ? QPen(edge, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(edge.alpha() ? area.adjusted(0.5, 0.5, -0.5, -0.5) : area, radius,
                            radius);
    painter.restore();
}

// The start and quiz windows share their heading: the name in red brush
// capitals, "KATAKANA" in yellow, the version in small dark blue.
struct Heading
{
    QRectF name;
    QColor nameColour;
    QRectF katakana;
    QRectF version;
};

void paintHeading(QPainter &painter, const ArtFonts &fonts, const Heading &heading)
{
    // A faint darker copy behind each word lifts the bright letters off the
    // green without a visible outline.
    const auto word = [&](const QString &text, const QRectF &target, const QColor &colour,
                          Fit fit) {
        const QPainterPath path = placedText(fonts.heading, text, target, fit);
        painter.fillPath(path.translated(1, 1), QColor(0, 40, 0, 70));
        painter.fillPath(path, colour);
    };
    word(QStringLiteral("SORVEL"), heading.name, heading.nameColour, Fit::Spread);
    word(QStringLiteral("KATAKANA"), heading.katakana, QColor(0xF0C008), Fit::Spread);
    painter.fillPath(
        placedText(fonts.heading, QStringLiteral("V1.1"), heading.version, Fit::Inside),
        QColor(0x005898));
}

// A line-drawn court card: index letter and suit in two corners, a simple
// crowned bust in the middle.
void paintCard(QPainter &painter, const ArtFonts &fonts, const QString &rank, QChar suit)
{
    const QRectF card(-23, -33, 46, 66);
    const QColor ink(0x3A, 0x2A, 0x20);
    painter.setPen(QPen(ink, 1.1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 4, 4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 0.7));
    painter.drawRect(card.adjusted(8, 8, -8, -8));

    const bool red = suit == QChar(0x2665) || suit == QChar(0x2666);
    const QColor markColour = red ? QColor(0xC0, 0x20, 0x20) : ink;
    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        painter.rotate(corner * 180);
        painter.fillPath(placedText(fonts.sans, rank, QRectF(-22, -32, 6, 8), Fit::Inside),
                         markColour);
        painter.fillPath(placedText(fonts.sans, QString(suit), QRectF(-22, -23, 6, 6), Fit::Inside),
                         markColour);
        painter.restore();
    }

    // The bust: head, crown and shoulders, in line only.
    painter.setPen(QPen(ink, 0.9));
    painter.drawEllipse(QPointF(0, -5), 5.5, 6.5);
    QPainterPath crown;
    crown.moveTo(-6, -11);
    crown.lineTo(-6, -17);
    crown.lineTo(-3, -13.5);
    crown.lineTo(0, -18);
    crown.lineTo(3, -13.5);
    crown.lineTo(6, -17);
    crown.lineTo(6, -11);
    crown.closeSubpath();
    painter.setBrush(QColor(0xF6, 0xC8, 0x40));
    painter.drawPath(crown);
    painter.setBrush(Qt::NoBrush);
    QPainterPath shoulders;
    shoulders.moveTo(-13, 22);
    shoulders.cubicTo(-13, 8, -6, 3, 0, 3);
    shoulders.cubicTo(6, 3, 13, 8, 13, 22);
    painter.drawPath(shoulders);
    painter.drawLine(QPointF(0, 3), QPointF(0, 22));
    painter.fillPath(placedText(fonts.sans, QString(suit), QRectF(3, 10, 7, 7), Fit::Inside),
                     markColour);
}

// A person in profile, facing right, typing at a keyboard in front of a
// large screen that the picture's right edge cuts off.
void paintTypist(QPainter &painter)
{
    const QColor outline(0x1E, 0x3A, 0x22);
    const QColor body(0x3C, 0x7A, 0x46);
    const QColor skin(0xC8, 0xD8, 0x9C);
    const QColor furniture(0x56, 0x6E, 0x48);
    const auto limb = [&](const QList<QPointF> &points, qreal width, const QColor &colour) {
        QPainterPath path;
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i) {
            path.lineTo(points[i]);
        }
        painter.strokePath(path,
                           QPen(outline, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };

    // The screen and its stand, behind everything.
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(QColor(0x2C, 0x4A, 0x30));
    painter.drawRoundedRect(QRectF(468, 48, 60, 92), 5, 5);
    QLinearGradient glow(468, 54, 520, 132);
    glow.setColorAt(0, QColor(0xB8, 0xF0, 0xA8));
    glow.setColorAt(1, QColor(0x6C, 0xC0, 0x64));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawRect(QRectF(474, 54, 50, 80));
    painter.setPen(QPen(QColor(0x3E, 0x8A, 0x40), 2, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 6; ++line) {
        const qreal y = 64 + line * 11;
        painter.drawLine(QPointF(480, y), QPointF(line % 3 == 2 ? 500 : 520, y));
    }
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(furniture);
    painter.drawRect(QRectF(490, 140, 10, 12));
    painter.drawRect(QRectF(478, 150, 34, 4));

    // The desk.
    painter.drawRect(QRectF(420, 154, 100, 7));
    painter.drawRect(QRectF(500, 161, 7, 62));

    // The chair.
    painter.drawRoundedRect(QRectF(366, 150, 48, 8), 3, 3);
    painter.drawRoundedRect(QRectF(364, 92, 8, 62), 3, 3);
    painter.drawRect(QRectF(386, 158, 5, 42));
    painter.drawRect(QRectF(370, 198, 38, 4));
    painter.setBrush(outline);
    painter.drawEllipse(QPointF(372, 206), 3, 3);
    painter.drawEllipse(QPointF(406, 206), 3, 3);

    // Legs under the desk, the near arm reaching the keyboard.
    limb({{392, 146}, {436, 150}, {440, 200}}, 12, QColor(0x2A, 0x52, 0x34));
    limb({{440, 203}, {456, 203}}, 6, outline);
    limb({{396, 96}, {390, 146}}, 24, body);
    limb({{400, 102}, {418, 130}, {448, 146}}, 9, body);
    limb({{448, 146}, {455, 148}}, 6, skin);

    // The keyboard on the desk, the hand resting on it.
    painter.setPen(QPen(outline, 1));
    painter.setBrush(QColor(0x9C, 0xB8, 0x88));
    painter.drawRoundedRect(QRectF(446, 149, 30, 5), 1.5, 1.5);

    // The head: facing right, with nose and hair.
    limb({{398, 80}, {400, 92}}, 8, skin);
    painter.setPen(QPen(outline, 1.4));
    painter.setBrush(skin);
    QPainterPath head;
    head.addEllipse(QPointF(402, 68), 14, 15);
    QPainterPath nose;
    nose.moveTo(414, 62);
    nose.lineTo(421, 71);
    nose.lineTo(414, 73);
    nose.closeSubpath();
    painter.drawPath(head.united(nose));
    QPainterPath hair;
    hair.moveTo(388, 72);
    hair.cubicTo(384, 52, 404, 46, 416, 58);
    hair.cubicTo(404, 56, 398, 60, 396, 72);
    hair.closeSubpath();
    painter.setBrush(QColor(0x24, 0x40, 0x26));
    painter.drawPath(hair);
    painter.setBrush(outline);
    painter.drawEllipse(QPointF(410, 65), 1.4, 1.4);
}

} // namespace

ArtFonts ArtFonts::load()
{
    return {loadFont(HeadingFont, TextSize), loadFont(LetteringFont, TextSize),
            loadFont(SerifFont, TextSize),   loadFont(StencilFont, TextSize),
            loadFont(RoundedFont, TextSize), loadFont(SansFont, TextSize)};
}

QImage startPicture(const ArtFonts &fonts, int scale)
{
    QImage image = canvas(523, 257, scale);
    QPainter painter(&image);
    begin(painter, scale);
    verticalGradient(painter, QRectF(0, 0, 523, 257),
                     {{0, QColor(0x27A007)}, {1, QColor(0xFFFFFF)}});
    paintHeading(
        painter, fonts,
        {box(48, 446, 6, 35), QColor(0xE81020), box(183, 337, 49, 73), box(482, 503, 6, 19)});

    const QRectF panel = box(98, 417, 83, 237);
    QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
    fill.setColorAt(0, QColor(0x89C541));
    fill.setColorAt(1, QColor(0x97CB4F));
    roundedPanel(painter, panel, 12, fill, QColor(0x6A, 0xA8, 0x30));
    return image;
}

QImage quizPicture(const ArtFonts &fonts, int scale)
{
    QImage image = canvas(528, 318, scale);
    QPainter painter(&image);
    begin(painter, scale);
    verticalGradient(
        painter, QRectF(0, 0, 528, 318),
        {{0, QColor(0x27A005)}, {0.55, QColor(0xD6, 0xEE, 0xA4)}, {1, QColor(0xFFFEFA)}});
    paintHeading(
        painter, fonts,
        {box(33, 457, 14, 43), QColor(0xE81830), box(53, 228, 75, 100), box(486, 507, 7, 20)});

    const QRectF left = box(10, 265, 110, 308);
    QRadialGradient glow(QPointF(left.center().x(), left.top() + 60), 170);
    glow.setColorAt(0, QColor(0xFBFEAD));
    glow.setColorAt(1, QColor(0xD8FF04));
    roundedPanel(painter, left, 14, glow, QColor(0xA8, 0xC8, 0x10));
    roundedPanel(painter, box(278, 516, 83, 309), 14, QColor(0xA8D63F), QColor(0x84, 0xB4, 0x2A));
    return image;
}

QImage resultsPicture(const ArtFonts &fonts, int scale)
{
    QImage image = canvas(512, 222, scale);
    QPainter painter(&image);
    begin(painter, scale);
    verticalGradient(painter, QRectF(0, 0, 512, 222),
                     {{0, QColor(0x5DB745)}, {1, QColor(0xFDFFFA)}});

    // Two cords from the top edge hold the sign, and go on through the panel
    // to the bottom edge.
    const QPen cord(QColor(0x3A, 0x30, 0x1C), 1.4);
    painter.setPen(cord);
    for (const qreal x : {96.5, 232.5}) {
        painter.drawLine(QPointF(x, 0), QPointF(x, 222));
    }

    const QRectF sign = box(74, 254, 6, 35);
    roundedPanel(painter, sign, 4, QColor(0x1C3015), QColor(0x0E, 0x1C, 0x0A));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB0, 0xA0, 0x70));
    for (const qreal x : {96.5, 232.5}) {
        painter.drawEllipse(QPointF(x, 10), 2, 2);
    }
    paintText(painter, fonts.lettering, QStringLiteral("Completed"), box(112, 214, 12, 34),
              QColor(0xF83810), Fit::Inside);

    // The panel: a dark green bevelled frame round a pale green that
    // lightens downwards.
    const QRectF panel = box(58, 270, 52, 196);
    roundedPanel(painter, panel, 10, QColor(0x26521F));
    painter.setPen(QPen(QColor(0x4E, 0x8A, 0x42), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(panel.adjusted(1.5, 1.5, -1.5, -1.5), 9, 9);
    const QRectF inside = panel.adjusted(5, 5, -5, -5);
    QLinearGradient fill(inside.topLeft(), inside.bottomLeft());
    fill.setColorAt(0, QColor(0xA0DC92));
    fill.setColorAt(1, QColor(0xF4FFF1));
    roundedPanel(painter, inside, 6, fill);
    painter.setPen(QPen(QColor(0x12, 0x2E, 0x10), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inside.adjusted(-0.5, -0.5, 0.5, 0.5), 6.5, 6.5);

    const struct
    {
        const char *text;
        QRectF at;
        QRgb colour;
    } captions[] = {
        {"Name:", box(76, 127, 69, 80), 0x2A4D2A},
        {"Questions taken:", box(75, 167, 95, 107), 0x638057},
        {"Correct answers:", box(75, 174, 122, 130), 0x5A804F},
        {"Wrong answers:", box(76, 168, 147, 158), 0x66835F},
        {"Percentage:", box(77, 145, 170, 181), 0x8392A1},
    };
    for (const auto &caption : captions) {
        paintText(painter, fonts.serif, QString::fromLatin1(caption.text), caption.at,
                  QColor(caption.colour), Fit::Inside, Qt::AlignLeft);
    }

    paintTypist(painter);
    return image;
}

QImage helpPicture(const ArtFonts &fonts, const QMap<QString, QImage> &glyphs, int scale)
{
    constexpr int BandHeight = 61;
    constexpr int StripHeight = 14;
    constexpr int RowHeight = BandHeight + StripHeight;
    constexpr int ColumnWidth = 420;
    constexpr int TileLeft = 5;
    constexpr int TileTop = 4;
    constexpr int TileSize = 54;
    constexpr int TilePitch = 65;
    const QColor yellowGreen(0xBBD631);
    const QColor green(0x8AD532);

    const QList<QStringList> leftRows = {
        {"A", "E", "I", "O", "U", "N"}, {"DA", "DE", "DI", "DO", "DU"},
        {"GA", "GE", "GI", "GO", "GU"}, {"HA", "HE", "HI", "HO", "FU"},
        {"YA", "YO", "YU", "JI"},       {"KA", "KE", "KI", "KO", "KU"},
        {"MA", "ME", "MI", "MO", "MU"}, {"NA", "NE", "NI", "NO", "NU"},
    };
    const QList<QStringList> rightRows = {
        {"PA", "PE", "PI", "PO", "PU"},       {"RA", "RE", "RI", "RO", "RU"},
        {"SA", "SE", "SHI", "SO", "SU"},      {"TA", "TE", "CHI", "TO", "TSU"},
        {"ZA", "ZE", "ZO", "ZU", "WA", "WO"},
    };

    QImage image = canvas(849, 605, scale);
    QPainter painter(&image);
    begin(painter, scale);
    painter.fillRect(QRectF(0, 0, 849, 605), Qt::white);
    verticalGradient(
        painter, QRectF(420, 0, 429, 605),
        {{0, QColor(0xFFFFFF)}, {380.0 / 605, QColor(0x6AD64D)}, {1, QColor(0x29A008)}});

    // The reading's letters share one size: the tallest reading's ink, a
    // lower-case letter with an ascender, fills most of the strip.
    const qreal letterScale =
        11.0 / textPath(fonts.rounded, QStringLiteral("h")).boundingRect().height();
    const qreal baseline = BandHeight + 11.5;

    const auto column = [&](const QList<QStringList> &rows, qreal left, bool startGreen) {
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const qreal top = static_cast<qreal>(row * RowHeight);
            const bool isGreen = (row % 2 == 1) != startGreen;
            painter.fillRect(QRectF(left, top, ColumnWidth, BandHeight),
                             isGreen ? green : yellowGreen);
            painter.fillRect(QRectF(left, top + BandHeight, ColumnWidth, StripHeight), Qt::white);
            for (qsizetype i = 0; i < rows[row].size(); ++i) {
                const QString &reading = rows[row][i];
                const QImage glyph = glyphs.value(reading);
                if (glyph.isNull()) {
                    throw std::runtime_error("No glyph picture for " + reading.toStdString());
                }
                const QRectF tile(left + TileLeft + static_cast<qreal>(i * TilePitch),
                                  top + TileTop, TileSize, TileSize);
                painter.drawImage(tile, glyph);

                QPainterPath text = textPath(fonts.rounded, reading.toLower());
                QTransform transform;
                transform.scale(letterScale, letterScale);
                text = transform.map(text);
                const QRectF ink = text.boundingRect();
                painter.fillPath(
                    text.translated(tile.center().x() - ink.center().x(), top + baseline),
                    QColor(0x0000FF));
            }
        }
    };
    column(leftRows, 0, false);
    column(rightRows, 429, true);

    const QColor caption(0xF8D040);
    const auto shadowed = [&](const QString &text, const QRectF &target, Fit fit) {
        const QPainterPath path = placedText(fonts.heading, text, target, fit);
        painter.fillPath(path.translated(1.5, 1.5), QColor(0, 50, 0, 90));
        painter.fillPath(path, caption);
    };
    shadowed(QStringLiteral("KATAKANA"), box(555, 696, 432, 469), Fit::Spread);
    shadowed(QStringLiteral("USED FOR THIS PROGRAM."), box(429, 830, 482, 523), Fit::Inside);
    return image;
}

QImage aboutFramePicture(int scale)
{
    QImage image = canvas(224, 194, scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, 224, 194), QColor(0xFDC056));
    // A line 3 pixels wide, 2 pixels in from each edge: the window's border.
    painter.fillRect(QRectF(2, 2, 220, 190), QColor(0xF38500));
    painter.fillRect(QRectF(5, 5, 214, 184), QColor(0xFDC056));
    return image;
}

QImage aboutBannerPicture(const ArtFonts &fonts, int scale)
{
    QImage image = canvas(224, 107, scale);
    QPainter painter(&image);
    begin(painter, scale);

    const QColor orange(0xF6, 0x9A, 0x2C);
    const QColor cream(0xFF, 0xF3, 0xD2);
    for (int band = 0; band * 9 < 107; ++band) {
        painter.fillRect(QRectF(0, band * 9, 224, 9), band % 2 ? cream : orange);
    }
    painter.setPen(QPen(QColor(0xFF, 0xDC, 0x10), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.75, 0.75, 222.5, 105.5));

    // Four court cards fanned from a point below the banner.
    const struct
    {
        const char *rank;
        char16_t suit;
        qreal angle;
    } cards[] = {{"J", u'♣', -33}, {"Q", u'♠', -11}, {"K", u'♣', 11}, {"K", u'♠', 33}};
    for (const auto &card : cards) {
        painter.save();
        painter.translate(112, 124);
        painter.rotate(card.angle);
        painter.translate(0, -80);
        painter.scale(0.85, 0.85);
        paintCard(painter, fonts, QString::fromLatin1(card.rank), QChar(card.suit));
        painter.restore();
    }

    // "Guess" and "Who!?!?" set close together, white with a thin dark edge.
    QPainterPath words = textPath(fonts.stencil, QStringLiteral("Guess"));
    const qreal gap = words.boundingRect().right() + TextSize * 0.12;
    const QPainterPath who = textPath(fonts.stencil, QStringLiteral("Who!?!?"));
    words.addPath(who.translated(gap - who.boundingRect().left(), 0));
    words = fitInside(words, box(14, 209, 78, 100));
    painter.strokePath(words.translated(1, 1), QPen(QColor(0x3A, 0x1C, 0x06, 110), 2.4,
                                                    Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(
        words, QPen(QColor(0x3A, 0x1C, 0x06), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(words, Qt::white);
    return image;
}

namespace {

QPainterPath polygon(const QList<QPointF> &corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

// At 16 pixels the font's bold K closes up: the notch between its arms is
// narrower than a pixel, and the blurred shadow fills it. So the small icon
// has a K of its own, drawn for that size: a 3-pixel stem and arms that
// leave a notch 3 to 4 pixels wide at its mouth, top and foot on whole
// pixels, the same slant, and a shadow 1 pixel down and right without blur.
QImage smallIconPicture(int size)
{
    constexpr qreal Height = 13;
    constexpr qreal Stem = 3;
    constexpr qreal Arm = 3.4;    // an arm's width, measured across
    constexpr qreal ArmsEnd = 12; // where the arms reach on the right
    constexpr qreal Junction = 8; // the upper arm meets the stem here
    const QPointF split(Stem + (ArmsEnd - Stem) * 0.3, Junction - 1.2); // the lower arm's start
    QPainterPath letter = polygon({{0, 0}, {Stem, 0}, {Stem, Height}, {0, Height}});
    letter = letter.united(polygon({{Stem, Junction - Arm * 0.9},
                                    {ArmsEnd - Arm, 0},
                                    {ArmsEnd, 0},
                                    {Stem, Junction + Arm * 0.35}}));
    letter = letter.united(polygon({split + QPointF(-Arm * 0.4, 0.8),
                                    split + QPointF(Arm * 0.55, -0.3),
                                    {ArmsEnd + 0.3, Height},
                                    {ArmsEnd + 0.3 - Arm * 1.1, Height}}));
    letter = QTransform().translate(0, 1).shear(-0.22, 0).map(letter);
    letter.translate(0.5 - letter.boundingRect().left(), 0);

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(letter.translated(1, 1), QColor(0x50, 0x50, 0x50, 140));
    painter.fillPath(letter, QColor(0x05DE05));
    painter.end();
    return straightAlpha(icon);
}

} // namespace

QImage iconPicture(const ArtFonts &fonts, int size)
{
    if (size <= 16) {
        return smallIconPicture(size);
    }
    // The letter slants like an italic by shearing the upright bold face.
    QPainterPath letter = textPath(fonts.sans, QStringLiteral("K"));
    letter = QTransform().shear(-0.22, 0).map(letter);
    // Room on the right and below for the shadow and its blur, so the
    // corners stay fully transparent.
    const qreal inset = std::max(0.5, size * 0.03);
    const qreal offset = std::max(1.0, size / 16.0);
    const int radius = std::max(1, size / 32);
    const qreal shadowRoom = offset + 2 * radius;
    const QRectF target(inset, inset, size - 2 * inset - shadowRoom, size - 2 * inset - shadowRoom);
    letter = fitInside(letter, target);

    // The shadow: the letter in grey, moved down and right, then softened by
    // two box blurs.
    QImage shadow(size, size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(letter.translated(offset, offset), QColor(0x50, 0x50, 0x50, 170));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int axis = 0; axis < 2; ++axis) {
            const QImage source = shadow.copy();
            for (int y = 0; y < size; ++y) {
                auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
                for (int x = 0; x < size; ++x) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int d = -radius; d <= radius; ++d) {
                        const int sx = axis == 0 ? x + d : x;
                        const int sy = axis == 1 ? y + d : y;
                        if (sx < 0 || sy < 0 || sx >= size || sy >= size) {
                            continue;
                        }
                        const QRgb p = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
                        sum[0] += qRed(p);
                        sum[1] += qGreen(p);
                        sum[2] += qBlue(p);
                        sum[3] += qAlpha(p);
                    }
                    const int n = 2 * radius + 1;
                    out[x] = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                }
            }
        }
    }

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, shadow);
    painter.fillPath(letter, QColor(0x05DE05));
    if (size >= 48) {
        painter.strokePath(letter, QPen(QColor(0x02, 0x8A, 0x02), size / 64.0));
    }
    painter.end();
    return straightAlpha(icon);
}

} // namespace artgen
