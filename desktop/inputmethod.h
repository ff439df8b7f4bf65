#pragma once

class QLineEdit;

namespace sorvel {

// Makes a text box take the keys as typed, whatever a desktop input method
// (a Japanese one composing kana, say) would make of them: the box tells the
// input method it takes no composed text. For boxes that hold romaji or
// digits. Dead keys then give their bare character in the box.
// Relies on how Qt works inside (tests/tst_x11placement.cpp pins it): Qt asks
// the focused object whether it takes an input method with an
// InputMethodQuery event that its event filters see, and goes by the answer
// alone (a line edit answers yes whatever its attributes or hints say). The
// filter has the box answer first by calling its event() directly, past the
// box's other filters installed before this one.
void takeKeysAsTyped(QLineEdit *box);

} // namespace sorvel
