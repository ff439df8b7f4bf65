#pragma once

#include <QImage>

namespace artgen {

// `premultiplied` (Format_ARGB32_Premultiplied) as Format_ARGB32, in exact
// integer arithmetic: each colour channel becomes c * 255 / alpha rounded to
// the nearest whole level, a half rounded up; a fully transparent pixel
// becomes 0.
//
// Qt's own conversion takes a reciprocal of alpha from the processor's
// approximate-reciprocal instruction, whose last bits differ between
// processor models, so a channel that lies exactly half-way between two
// levels came out one level apart from machine to machine.
QImage straightAlpha(const QImage &premultiplied);

} // namespace artgen
