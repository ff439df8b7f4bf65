#pragma once

#include "fontfile.h"

#include <QImage>
#include <QMap>
#include <QRawFont>

namespace artgen {

// The typefaces the window pictures are painted with, loaded once.
struct ArtFonts
{
    QRawFont heading;   // brush-stroke capitals: headings and the help caption
    QRawFont lettering; // rounded hand lettering: "Completed"
    QRawFont serif;     // the results window's captions
    QRawFont stencil;   // the about banner's words
    QRawFont rounded;   // readings under the help chart's tiles
    QRawFont sans;      // the icon's letter and the playing cards' marks

    static ArtFonts load();
};

// Every window picture is drawn in 1x coordinates; `scale` 2 draws the same
// picture at twice the pixels for screens at 200 per cent.
QImage startPicture(const ArtFonts &fonts, int scale);
QImage quizPicture(const ArtFonts &fonts, int scale);
QImage resultsPicture(const ArtFonts &fonts, int scale);
QImage aboutFramePicture(int scale);
QImage aboutBannerPicture(const ArtFonts &fonts, int scale);

// The help chart: `glyphs` maps each reading to a large smooth picture of its
// character, which the chart reduces to its 54 × 54 tiles.
QImage helpPicture(const ArtFonts &fonts, const QMap<QString, QImage> &glyphs, int scale);

// The application icon, `size` pixels square, on a transparent background.
QImage iconPicture(const ArtFonts &fonts, int size);

} // namespace artgen
