#include "windowfaces.h"

#include "fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sorvel {

namespace {

// Fontconfig compares family names without case and blanks (ASCII case
// only).
void familyKey(const char *name, std::string &key)
{
    key.clear();
    for (const char *c = name; *c; ++c) {
        if (*c != ' ') {
            key.push_back(*c >= 'A' && *c <= 'Z' ? char(*c - 'A' + 'a') : *c);
        }
    }
}

std::string familyKey(const QString &name)
{
    std::string key;
    familyKey(name.toUtf8().constData(), key);
    return key;
}

// Faces by family, each under every name it carries.
using FamilyIndex = std::unordered_map<std::string, std::vector<int>>;

// Adds to `index` the faces of the families its keys name, in one pass
// over the faces; with `every`, the faces of every family.
void findFaces(const FcFontSet *faces, FamilyIndex &index, bool every = false)
{
    std::string key;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *name = nullptr;
        for (int n = 0; FcPatternGetString(faces->fonts[i], FC_FAMILY, n, &name) == FcResultMatch;
             ++n) {
            familyKey(reinterpret_cast<const char *>(name), key);
            const auto found = every ? index.try_emplace(key).first : index.find(key);
            if (found != index.end() && (found->second.empty() || found->second.back() != i)) {
                found->second.push_back(i);
            }
        }
    }
}

// The families fontconfig weighs, in order, for text in `family`: the
// family itself, then what the desktop's rules put beside it (its metric
// look-alikes, the generic sans serif's preferred families), as Qt asks
// for a font's fallbacks; in `lang` where given, else in the desktop's
// language.
QStringList weighedFamilies(FcConfig *config, const QString &family, const char *lang)
{
    QStringList families;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) {
        return families;
    }
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    if (lang) {
        FcLangSet *langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>(lang));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        FcLangSetDestroy(langs);
    }
    FcValue sans;
    sans.type = FcTypeString;
    sans.u.s = reinterpret_cast<const FcChar8 *>("sans-serif");
    FcPatternAddWeak(pattern, FC_FAMILY, sans, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8 *name = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        families.append(QString::fromUtf8(reinterpret_cast<const char *>(name)));
    }
    FcPatternDestroy(pattern);
    return families;
}

bool coversLang(const FcPattern *face, const char *lang)
{
    FcLangSet *langs = nullptr;
    return FcPatternGetLangSet(face, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>(lang)) == FcLangEqual;
}

bool coversChar(const FcPattern *face, char32_t c)
{
    FcCharSet *chars = nullptr;
    return FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, c);
}

// The first of `families` that has a face for which `fits` holds.
template <typename Fits>
std::optional<std::string> firstFamily(const QStringList &families, const FamilyIndex &byFamily,
                                       const FcFontSet *faces, Fits fits)
{
    for (const QString &family : families) {
        const auto found = byFamily.find(familyKey(family));
        if (found == byFamily.end()) {
            continue;
        }
        for (const int i : found->second) {
            if (fits(faces->fonts[i])) {
                return familyKey(family);
            }
        }
    }
    return std::nullopt;
}

// Japanese, as Qt asks for kana: a name typed through an input method.
constexpr char Japanese[] = "ja";

std::vector<bool> chooseFaces(FcConfig *config, const FcFontSet *faces, const QStringList &families,
                              const QStringList &japaneseIn)
{
    // What is weighed for each family the windows ask for by name is looked
    // up only where the family is missing; the desktop's fonts often name a
    // family that is not there ("Sans Serif"), so what is weighed for those
    // is looked up at once. Japanese text in a family: the first family that
    // covers Japanese, as fontconfig sorts the fallbacks for it.
    FamilyIndex index;
    const auto lookUp = [&](const QStringList &names, FamilyIndex &in) {
        for (const QString &name : names) {
            const std::string key = familyKey(name);
            if (index.find(key) == index.end()) {
                in.try_emplace(key);
            }
        }
    };
    std::vector<QStringList> forJapanese;
    for (const QString &family : japaneseIn) {
        forJapanese.push_back(weighedFamilies(config, family, Japanese));
        lookUp(forJapanese.back(), index);
    }
    std::vector<QStringList> inPlace;
    for (const QString &family : families) {
        lookUp({family}, index);
        if (!japaneseIn.contains(family)) {
            inPlace.push_back(weighedFamilies(config, family, nullptr));
            lookUp(inPlace.back(), index);
        }
    }
    findFaces(faces, index);
    // One of the windows' own families missing: the one in its place.
    FamilyIndex more;
    for (const QString &family : japaneseIn) {
        if (families.contains(family) && index[familyKey(family)].empty()) {
            inPlace.push_back(weighedFamilies(config, family, nullptr));
            lookUp(inPlace.back(), more);
        }
    }
    if (!more.empty()) {
        findFaces(faces, more);
        for (auto &[key, found] : more) {
            index[key] = std::move(found);
        }
    }

    std::vector<bool> keep(faces->nfont, false);
    const auto keepFamily = [&](const std::string &key) {
        for (const int i : index[key]) {
            keep[i] = true;
        }
    };
    for (const QString &family : families) {
        keepFamily(familyKey(family));
    }
    for (const QStringList &weighed : inPlace) {
        if (const auto found = firstFamily(weighed, index, faces, [](auto) { return true; })) {
            keepFamily(*found);
        }
    }
    for (const QStringList &weighed : forJapanese) {
        if (const auto found = firstFamily(weighed, index, faces, [](const FcPattern *face) {
                return coversLang(face, Japanese);
            })) {
            keepFamily(*found);
        } else {
            // The desktop's rules name no Japanese family: every face that
            // covers Japanese.
            for (int i = 0; i < faces->nfont; ++i) {
                keep[i] = keep[i] || coversLang(faces->fonts[i], Japanese);
            }
        }
    }
    return keep;
}

// The configuration loadFontConfiguration() reads for the windows' faces,
// handed to the main thread.
struct Reading
{
    std::mutex mutex;
    std::condition_variable done;
    bool read = false;
    FcConfig *rules = nullptr; // the desktop's rules, no faces read yet
};

Reading &reading()
{
    static Reading held;
    return held;
}

// While only the windows' faces are offered: the configuration with every
// face, and what tells whether a text needs any other face.
struct Offered
{
    FcConfig *every = nullptr; // referenced
    FamilyIndex byFamily;      // of every face, once asked
    std::unordered_set<std::string> kept;
    QString small; // a file of the windows' own faces
};

std::optional<Offered> &offered()
{
    static std::optional<Offered> held;
    return held;
}

// Fontconfig's selection of the faces in `files`: every other face and
// folder is left out, the folders on the way to them read. A name not in
// UTF-8 cannot be written in the selection: none then.
std::optional<QByteArray> selectionOf(const std::set<QByteArray> &files)
{
    std::set<QByteArray> globs;
    for (const QByteArray &file : files) {
        if (QString::fromUtf8(file).toUtf8() != file) {
            return std::nullopt;
        }
        globs.insert(file);
        for (auto slash = file.lastIndexOf('/'); slash > 0;
             slash = file.lastIndexOf('/', slash - 1)) {
            globs.insert(file.left(slash));
        }
    }
    // A glob's only special characters are '*' and '?': a name with one
    // lets in a few more faces, never fewer.
    QByteArray xml = "<fontconfig><selectfont><rejectfont><glob>*</glob></rejectfont><acceptfont>";
    for (const QByteArray &glob : globs) {
        xml += "<glob>" + QString::fromUtf8(glob).toHtmlEscaped().toUtf8() + "</glob>";
    }
    xml += "</acceptfont></selectfont></fontconfig>";
    return xml;
}

} // namespace

std::vector<bool> chooseWindowFaces(FcConfig *config, const FcFontSet *faces,
                                    const QStringList &families, const QStringList &japaneseIn)
{
    return chooseFaces(config, faces, families, japaneseIn);
}

void loadFontConfiguration()
{
    // Every face: fontconfig's current configuration, the one Qt would read.
    FcInit();
    // The desktop's rules once more, for the windows' faces. Their folders
    // and caches are read once the faces are chosen.
    FcConfig *rules = FcInitLoadConfig();
    Reading &held = reading();
    {
        const std::lock_guard lock(held.mutex);
        held.rules = rules;
        held.read = true;
    }
    held.done.notify_all();
}

void offerWindowFaces()
{
    if (offered()) {
        return;
    }
    // The second thread reads the configuration, and this one would read
    // it again rather than wait: while it waits, the second thread has its
    // processor.
    FcConfig *rules = nullptr;
    {
        Reading &held = reading();
        std::unique_lock lock(held.mutex);
        if (!held.done.wait_for(lock, std::chrono::milliseconds(200), [&] { return held.read; })) {
            return;
        }
        rules = std::exchange(held.rules, nullptr);
    }
    if (!rules) {
        return;
    }
    // Dropped unless it becomes the current configuration below.
    std::unique_ptr<FcConfig, void (*)(FcConfig *)> narrowed(rules, FcConfigDestroy);

    FcConfig *every = FcConfigGetCurrent();
    const FcFontSet *faces = every ? FcConfigGetFonts(every, FcSetSystem) : nullptr;
    if (!faces || faces->nfont == 0) {
        return;
    }
    // The windows' own families, which also show the name, and every font
    // the desktop's style gives a kind of widget: the menus, the message
    // boxes.
    const QStringList own = formFamilies();
    QStringList families = own;
    families += QApplication::font().families();
    for (const char *kind : {"QMenu", "QMenuBar", "QMenuItem", "QMessageBox", "QLabel",
                             "QPushButton", "QRadioButton", "QCheckBox", "QTipLabel",
                             "QComboMenuItem", "QComboLineEdit", "QSmallFont", "QMiniFont"}) {
        families += QApplication::font(kind).families();
    }
    families.removeDuplicates();
    const std::vector<bool> keep = chooseFaces(every, faces, families, own);
    const auto kept = std::count(keep.cbegin(), keep.cend(), true);
    if (kept == 0 || kept == faces->nfont) {
        return;
    }

    std::set<QByteArray> files;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (keep[i]) {
            if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
                return;
            }
            files.insert(QByteArray(reinterpret_cast<const char *>(file)));
        }
    }
    const std::optional<QByteArray> selection = selectionOf(files);
    if (!selection ||
        !FcConfigParseAndLoadFromMemory(
            rules, reinterpret_cast<const FcChar8 *>(selection->constData()), FcFalse) ||
        !FcConfigBuildFonts(rules)) {
        return;
    }
    const FcFontSet *narrowedFaces = FcConfigGetFonts(rules, FcSetSystem);
    if (!narrowedFaces || narrowedFaces->nfont < kept) {
        return;
    }
    // The families offered now, and a file of the windows' own.
    Offered held;
    std::unordered_set<std::string> ownKeys;
    for (const QString &family : own) {
        ownKeys.insert(familyKey(family));
    }
    std::string key;
    for (int i = 0; i < narrowedFaces->nfont; ++i) {
        const FcPattern *face = narrowedFaces->fonts[i];
        FcChar8 *name = nullptr;
        for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
            familyKey(reinterpret_cast<const char *>(name), key);
            held.kept.insert(key);
            FcChar8 *file = nullptr;
            if (held.small.isEmpty() && ownKeys.count(key) > 0 &&
                FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch) {
                held.small = QFile::decodeName(reinterpret_cast<const char *>(file));
            }
        }
    }
    held.every = FcConfigReference(every);
    if (!FcConfigSetCurrent(rules)) {
        FcConfigDestroy(held.every);
        return;
    }
    offered() = std::move(held);
}

namespace {

// Offers every face again and has Qt list them anew; each widget then lays
// its text out again in what the faces give.
void offerEveryFace()
{
    Offered &held = *offered();
    FcConfigSetCurrent(held.every);
    FcConfigDestroy(held.every);
    const QString small = held.small;
    offered().reset();
    // Qt lists the faces again, from fontconfig, after an application font
    // goes: one of the windows' own faces (a small file, read whole), added
    // and taken away again.
    QFontDatabase::removeApplicationFont(QFontDatabase::addApplicationFont(small));
    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        QEvent changed(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &changed);
        widget->update();
    }
}

bool japaneseScript(QChar::Script script)
{
    return script == QChar::Script_Katakana || script == QChar::Script_Hiragana ||
           script == QChar::Script_Han || script == QChar::Script_Common;
}

} // namespace

void offerFacesFor(const QFont &font, const QString &text)
{
    if (!offered()) {
        return;
    }
    Offered &held = *offered();
    const FcFontSet *every = FcConfigGetFonts(held.every, FcSetSystem);
    if (held.byFamily.empty()) {
        findFaces(every, held.byFamily, true);
    }
    const auto familyCovers = [&](const std::string &key, char32_t c) {
        const auto found = held.byFamily.find(key);
        if (found == held.byFamily.end()) {
            return false;
        }
        const std::vector<int> &faces = found->second;
        return std::any_of(faces.cbegin(), faces.cend(),
                           [&](int i) { return coversChar(every->fonts[i], c); });
    };
    const QStringList families = font.families();
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            continue;
        }
        // A character one of the font's families has is drawn in it.
        if (std::any_of(families.cbegin(), families.cend(), [&](const QString &family) {
                return familyCovers(familyKey(family), c);
            })) {
            continue;
        }
        // Kana and kanji come from the first family fontconfig weighs for
        // them that has the character; where that family is kept, as before.
        const QChar::Script script = QChar::script(c);
        if (japaneseScript(script)) {
            const bool kana = script == QChar::Script_Katakana || script == QChar::Script_Hiragana;
            const QStringList weighed =
                weighedFamilies(held.every, families.value(0), kana ? Japanese : nullptr);
            const auto found =
                std::find_if(weighed.cbegin(), weighed.cend(), [&](const QString &family) {
                    return familyCovers(familyKey(family), c);
                });
            if (found != weighed.cend() && held.kept.count(familyKey(*found)) > 0) {
                continue;
            }
        }
        // Any other: where some face has it, every face comes back.
        const bool somewhere =
            std::any_of(every->fonts, every->fonts + every->nfont,
                        [&](const FcPattern *face) { return coversChar(face, c); });
        if (somewhere) {
            offerEveryFace();
            return;
        }
    }
}

int offeredFaceCount()
{
    const FcFontSet *faces = FcConfigGetFonts(nullptr, FcSetSystem);
    return faces ? faces->nfont : 0;
}

} // namespace sorvel
