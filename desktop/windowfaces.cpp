#include "windowfaces.h"

#include "facememory.h"
#include "fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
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

// Adds to `index` the faces of every family, in one pass over the faces.
void findFaces(const FcFontSet *faces, FamilyIndex &index)
{
    std::string key;
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *name = nullptr;
        for (int n = 0; FcPatternGetString(faces->fonts[i], FC_FAMILY, n, &name) == FcResultMatch;
             ++n) {
            familyKey(reinterpret_cast<const char *>(name), key);
            std::vector<int> &found = index[key];
            if (found.empty() || found.back() != i) {
                found.push_back(i);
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

// Which faces to keep for text set in `families`, Japanese text among it in
// `japaneseIn`: each family, or where it is missing the first family the
// desktop's rules put in its place; and for Japanese text in a family, the
// first family that covers Japanese, as fontconfig sorts the fallbacks for
// it.
std::vector<bool> chooseFaces(FcConfig *config, const FcFontSet *faces, const FamilyIndex &byFamily,
                              const QStringList &families, const QStringList &japaneseIn)
{
    std::vector<bool> keep(faces->nfont, false);
    const auto keepFamily = [&](const std::string &key) {
        const auto found = byFamily.find(key);
        if (found != byFamily.end()) {
            for (const int i : found->second) {
                keep[i] = true;
            }
        }
    };
    const auto anyFace = [](const FcPattern *) { return true; };
    for (const QString &family : families) {
        if (const auto found = firstFamily({family}, byFamily, faces, anyFace)) {
            keepFamily(*found);
        } else if (const auto inPlace = firstFamily(weighedFamilies(config, family, nullptr),
                                                    byFamily, faces, anyFace)) {
            keepFamily(*inPlace);
        }
    }
    for (const QString &family : japaneseIn) {
        if (const auto found =
                firstFamily(weighedFamilies(config, family, Japanese), byFamily, faces,
                            [](const FcPattern *face) { return coversLang(face, Japanese); })) {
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

// Every face, read beside the program after a start that took the
// remembered choice: what judges a name, and whether the choice read every
// face gives is still the remembered one.
struct EveryFace
{
    EveryFace() = default;
    EveryFace(const EveryFace &) = delete;
    EveryFace &operator=(const EveryFace &) = delete;
    ~EveryFace()
    {
        if (every) {
            FcConfigDestroy(every);
        }
    }

    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    FcConfig *every = nullptr; // referenced; none where it could not be read
    FamilyIndex byFamily;
    bool chosenAlike = true;
};

// What FontConfigurationReading prepares on its thread, handed to the main
// thread whole.
struct Prepared
{
    // The desktop's rules with no faces read yet, or, where the remembered
    // choice was taken, the configuration of the faces kept, read; none: no
    // narrowing.
    FcConfig *rules = nullptr;
    bool remembered = false;
    // As remembered; or else what the choice made now is made under.
    RememberedFaces memory;
    std::vector<bool> keep;         // of every face: the windows' own
    std::vector<QByteArray> files;  // of every face: its file
    std::vector<QByteArray> sorted; // every face's file, in order
    FamilyIndex byFamily;           // every face
};

struct Reading
{
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    std::optional<Prepared> prepared;
    QString memoryFile;
    // What is left to do once the faces are offered (the choice written
    // down, or every face read to check it), beside the program.
    std::jthread later;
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
    FcConfig *every = nullptr; // referenced; none until `beside` has it
    FamilyIndex byFamily;      // of every face
    std::shared_ptr<EveryFace> beside;
    std::function<void()> readLater; // what reads `beside`, until started
    bool remembered = false;         // the faces chosen at an earlier start
    std::unordered_set<std::string> kept;
    QString small; // a file of the windows' own faces
    // The characters found to be drawn as before, in the families named.
    QStringList judgedIn;
    std::unordered_set<char32_t> asBefore;
};

std::optional<Offered> &offered()
{
    static std::optional<Offered> held;
    return held;
}

// The globs of fontconfig's selection of the faces in `kept`, out of the files of every face, `all`
// (both in order): every other face and folder is left out, the folders on the way to them from the
// configuration's folders, `top`, read. Fontconfig tries each file of a folder it reads against
// every glob of the selection, so the files kept in a folder are one glob where their names begin
// alike and no other file's name begins so: a learner's Noto folder holds thousands of faces. A
// name that is not a whole path in UTF-8 cannot be written in the selection: none then.
std::optional<std::vector<QByteArray>> selectionGlobs(const std::vector<QByteArray> &kept,
                                                      const std::vector<QByteArray> &all,
                                                      const std::vector<QByteArray> &top)
{
    std::set<QByteArray> globs;
    std::map<QByteArray, std::vector<QByteArray>> byFolder;
    const std::set<QByteArray> named(top.cbegin(), top.cend());
    for (const QByteArray &file : kept) {
        if (!isWholePath(file)) {
            return std::nullopt;
        }
        const auto slash = file.lastIndexOf('/');
        byFolder[file.left(slash)].push_back(file);
        for (auto up = slash; up > 0; up = file.lastIndexOf('/', up - 1)) {
            QByteArray folder = file.left(up);
            if (named.count(folder) > 0) {
                break;
            }
            globs.insert(std::move(folder));
        }
    }
    // A glob's only special characters are '*' and '?': a name with one
    // lets in a few more faces, never fewer.
    const auto special = [](const QByteArray &name) {
        return name.contains('*') || name.contains('?');
    };
    for (const auto &[folder, files] : byFolder) {
        QByteArray prefix = files.front();
        for (const QByteArray &file : files) {
            qsizetype same = 0;
            while (same < prefix.size() && same < file.size() && prefix[same] == file[same]) {
                ++same;
            }
            prefix.truncate(same);
        }
        bool alone = prefix.size() > folder.size() + 1 && !special(prefix);
        for (auto file = std::lower_bound(all.cbegin(), all.cend(), prefix);
             alone && file != all.cend() && file->startsWith(prefix); ++file) {
            alone = std::binary_search(kept.cbegin(), kept.cend(), *file);
        }
        if (alone) {
            globs.insert(prefix + '*');
        } else {
            globs.insert(files.cbegin(), files.cend());
        }
    }
    return std::vector<QByteArray>(globs.cbegin(), globs.cend());
}

// Below this many faces, Qt lists them in less time than the second
// configuration takes to read (about 10 ms of processor time).
constexpr int FewestFacesToNarrow = 500;

// Each face's file, in the faces' order.
std::vector<QByteArray> filesOf(const FcFontSet *faces)
{
    std::vector<QByteArray> files;
    files.reserve(faces->nfont);
    for (int i = 0; i < faces->nfont; ++i) {
        FcChar8 *file = nullptr;
        files.emplace_back(FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) == FcResultMatch
                               ? reinterpret_cast<const char *>(file)
                               : "");
    }
    return files;
}

// What the choice needs of every face: the faces by family, the windows'
// own among them, and each face's file.
void weighFaces(FcConfig *every, const FcFontSet *faces, Prepared &into)
{
    findFaces(faces, into.byFamily);
    const QStringList own = formFamilies();
    into.keep = chooseFaces(every, faces, into.byFamily, own, own);
    into.files = filesOf(faces);
    into.sorted = into.files;
    std::sort(into.sorted.begin(), into.sorted.end());
}

// The choice of the windows' own faces, out of every face of the current
// configuration, where there are enough to narrow.
Prepared prepare(int fewestFaces)
{
    Prepared prepared;
    FcConfig *every = FcConfigGetCurrent();
    const FcFontSet *faces = every ? FcConfigGetFonts(every, FcSetSystem) : nullptr;
    if (!faces || faces->nfont < std::max(fewestFaces, 1)) {
        return prepared;
    }
    // The desktop's rules once more, for the windows' faces, on a thread of
    // their own meanwhile: their folders and caches are read once the
    // desktop's fonts are known. Only once every face is read: fontconfig
    // reads one configuration at a time, as Qt has it.
    FcConfig *rules = nullptr;
    std::thread readingRules([&rules] { rules = FcInitLoadConfig(); });
    weighFaces(every, faces, prepared);
    prepared.memory.folders = fontFolders(every);
    readingRules.join();
    if (rules) {
        prepared.memory.setting = fontSetting(rules);
    }
    prepared.rules = rules;
    return prepared;
}

// The rules given the selection of `globs`, and its faces read from
// fontconfig's caches.
bool readKeptFaces(FcConfig *rules, const std::vector<QByteArray> &globs)
{
    const QByteArray selection = selectionOf(globs);
    return FcConfigParseAndLoadFromMemory(
               rules, reinterpret_cast<const FcChar8 *>(selection.constData()), FcFalse) &&
           FcConfigBuildFonts(rules);
}

// The faces chosen at an earlier start, read, where fontconfig's setting
// and every font folder are as they were then; none where anything changed.
std::optional<Prepared> keptAsRemembered(RememberedFaces memory)
{
    std::unique_ptr<FcConfig, void (*)(FcConfig *)> rules(FcInitLoadConfig(), FcConfigDestroy);
    if (!rules || fontSetting(rules.get()) != memory.setting || !foldersAsThey(memory.folders) ||
        !readKeptFaces(rules.get(), memory.globs)) {
        return std::nullopt;
    }
    const FcFontSet *faces = FcConfigGetFonts(rules.get(), FcSetSystem);
    if (!faces || faces->nfont != memory.offered) {
        return std::nullopt;
    }
    Prepared prepared;
    prepared.rules = rules.release();
    prepared.remembered = true;
    prepared.memory = std::move(memory);
    return prepared;
}

// The faces kept, the windows' own (`keep`) and those of the `desktop`
// families: their files, and the selection that keeps them. None where
// narrowing would keep no face or every one.
struct Choice
{
    std::vector<QByteArray> files;
    std::vector<QByteArray> globs;
    std::ptrdiff_t kept = 0;
};

std::optional<Choice> completeChoice(FcConfig *every, const FcFontSet *faces,
                                     const FamilyIndex &byFamily, std::vector<bool> keep,
                                     const QStringList &desktop,
                                     const std::vector<QByteArray> &files,
                                     const std::vector<QByteArray> &sorted,
                                     const std::vector<QByteArray> &top)
{
    if (!desktop.isEmpty()) {
        const std::vector<bool> more = chooseFaces(every, faces, byFamily, desktop, {});
        std::transform(keep.cbegin(), keep.cend(), more.cbegin(), keep.begin(), std::logical_or());
    }
    Choice choice;
    choice.kept = std::count(keep.cbegin(), keep.cend(), true);
    if (choice.kept == 0 || std::size_t(choice.kept) == keep.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < keep.size(); ++i) {
        if (keep[i]) {
            if (files[i].isEmpty()) {
                return std::nullopt;
            }
            choice.files.push_back(files[i]);
        }
    }
    std::sort(choice.files.begin(), choice.files.end());
    choice.files.erase(std::unique(choice.files.begin(), choice.files.end()), choice.files.end());
    std::optional<std::vector<QByteArray>> globs = selectionGlobs(choice.files, sorted, top);
    if (!globs) {
        return std::nullopt;
    }
    choice.globs = std::move(*globs);
    return choice;
}

} // namespace

std::vector<bool> chooseWindowFaces(FcConfig *config, const FcFontSet *faces,
                                    const QStringList &families, const QStringList &japaneseIn)
{
    FamilyIndex byFamily;
    findFaces(faces, byFamily);
    return chooseFaces(config, faces, byFamily, families, japaneseIn);
}

namespace {

void handOver(Prepared prepared)
{
    Reading &held = reading();
    {
        const std::lock_guard lock(held.mutex);
        held.prepared = std::move(prepared);
    }
    held.done.notify_all();
}

void readFontConfiguration(int fewestFaces, const QString &memoryFile)
{
    // The choice of an earlier start, where nothing it depends on changed;
    // a choice that no longer holds is forgotten.
    if (std::optional<RememberedFaces> memory = readRememberedFaces(memoryFile)) {
        if (std::optional<Prepared> kept = keptAsRemembered(std::move(*memory))) {
            handOver(std::move(*kept));
            return;
        }
        forgetRememberedFaces(memoryFile);
    }
    // Every face: fontconfig's current configuration, the one Qt would read;
    // then, where there are enough faces, the choice of the windows' own.
    FcInit();
    handOver(prepare(fewestFaces));
}

// Beside the windows' own families, which also show the name: every font
// the desktop's style gives a kind of widget, the menus and the message
// boxes among them.
QStringList desktopFamilies(const QStringList &own)
{
    QStringList desktop = QApplication::font().families();
    for (const char *kind : {"QMenu", "QMenuBar", "QMenuItem", "QMessageBox", "QLabel",
                             "QPushButton", "QRadioButton", "QCheckBox", "QTipLabel",
                             "QComboMenuItem", "QComboLineEdit", "QSmallFont", "QMiniFont"}) {
        desktop += QApplication::font(kind).families();
    }
    desktop.removeDuplicates();
    desktop.removeIf([&](const QString &family) { return own.contains(family); });
    return desktop;
}

// Makes `narrowed`, its faces read, the current configuration, with what
// offerFacesFor() needs to judge a name: every face (`every`, referenced
// here), or where that is still being read, `beside`.
bool offerNarrowed(FcConfig *narrowed, FcConfig *every, FamilyIndex byFamily,
                   std::shared_ptr<EveryFace> beside)
{
    const FcFontSet *narrowedFaces = FcConfigGetFonts(narrowed, FcSetSystem);
    if (!narrowedFaces) {
        return false;
    }
    // The families offered now, and a file of the windows' own.
    Offered held;
    held.byFamily = std::move(byFamily);
    held.beside = std::move(beside);
    std::unordered_set<std::string> ownKeys;
    for (const QString &family : formFamilies()) {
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
    // Kept before `narrowed` takes its place: the current configuration
    // holds the only reference to it.
    held.every = every ? FcConfigReference(every) : nullptr;
    if (!FcConfigSetCurrent(narrowed)) {
        if (held.every) {
            FcConfigDestroy(held.every);
        }
        return false;
    }
    offered() = std::move(held);
    return true;
}

// Lowers the calling thread's priority below the program's: what it does
// may wait for the windows.
void yieldToTheWindows()
{
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
}

// After a start that took the remembered choice: every face read, to judge
// a name by, and the choice made again from them. Where it comes out other
// than remembered (no folder's times showed what changed), it is forgotten,
// and every face is offered again at the next change of the name.
void checkRemembered(const RememberedFaces &memory, const std::shared_ptr<EveryFace> &beside,
                     const QString &memoryFile)
{
    yieldToTheWindows();
    FcConfig *every = FcInitLoadConfigAndFonts();
    const FcFontSet *faces = every ? FcConfigGetFonts(every, FcSetSystem) : nullptr;
    Prepared weighed;
    bool alike = false;
    if (faces) {
        weighFaces(every, faces, weighed);
        const std::optional<Choice> choice =
            completeChoice(every, faces, weighed.byFamily, std::move(weighed.keep), memory.desktop,
                           weighed.files, weighed.sorted, namedFoldersOf(memory.setting));
        alike = choice && choice->files == memory.files && choice->globs == memory.globs;
    }
    if (!alike) {
        forgetRememberedFaces(memoryFile);
    }
    {
        const std::lock_guard lock(beside->mutex);
        beside->every = every;
        beside->byFamily = std::move(weighed.byFamily);
        beside->chosenAlike = alike;
        beside->ready = true;
    }
    beside->done.notify_all();
}

void startLater(std::function<void()> work)
{
    // A thread replaced is waited for first: what was started before ends
    // before this starts.
    reading().later = std::jthread(std::move(work));
}

} // namespace

FontConfigurationReading::FontConfigurationReading()
    : FontConfigurationReading(FewestFacesToNarrow, rememberedFacesFile())
{
}

FontConfigurationReading::FontConfigurationReading(int fewestFacesToNarrow,
                                                   const QString &memoryFile)
{
    {
        Reading &held = reading();
        const std::lock_guard lock(held.mutex);
        held.started = true;
        held.prepared.reset();
        held.memoryFile = memoryFile;
    }
    thread_ = std::thread(readFontConfiguration, fewestFacesToNarrow, memoryFile);
}

FontConfigurationReading::~FontConfigurationReading()
{
    thread_.join();
    Reading &held = reading();
    if (held.later.joinable()) {
        held.later.join();
    }
}

void offerWindowFaces()
{
    if (offered()) {
        return;
    }
    // The configuration is being read on another thread, and this one
    // would read it again rather than wait.
    Prepared prepared;
    QString memoryFile;
    {
        Reading &held = reading();
        std::unique_lock lock(held.mutex);
        if (!held.started) {
            return;
        }
        held.done.wait(lock, [&] { return held.prepared.has_value(); });
        held.started = false;
        prepared = std::move(*held.prepared);
        held.prepared.reset();
        memoryFile = held.memoryFile;
    }
    if (!prepared.rules) {
        return;
    }
    // Dropped unless it becomes the current configuration below.
    const std::unique_ptr<FcConfig, void (*)(FcConfig *)> narrowed(prepared.rules, FcConfigDestroy);
    const QStringList desktop = desktopFamilies(formFamilies());
    if (prepared.remembered) {
        if (prepared.memory.desktop == desktop) {
            auto beside = std::make_shared<EveryFace>();
            if (offerNarrowed(narrowed.get(), nullptr, {}, beside)) {
                offered()->remembered = true;
                offered()->readLater = [memory = std::move(prepared.memory), beside, memoryFile] {
                    checkRemembered(memory, beside, memoryFile);
                };
            }
            return;
        }
        // Chosen for other fonts of the desktop's: every face this time,
        // and the choice made anew at the next start.
        forgetRememberedFaces(memoryFile);
        return;
    }
    FcConfig *every = FcConfigGetCurrent();
    const FcFontSet *faces = every ? FcConfigGetFonts(every, FcSetSystem) : nullptr;
    if (!faces || std::size_t(faces->nfont) != prepared.files.size()) {
        return;
    }
    std::optional<Choice> choice =
        completeChoice(every, faces, prepared.byFamily, std::move(prepared.keep), desktop,
                       prepared.files, prepared.sorted, namedFoldersOf(prepared.memory.setting));
    if (!choice || !readKeptFaces(narrowed.get(), choice->globs)) {
        return;
    }
    const FcFontSet *narrowedFaces = FcConfigGetFonts(narrowed.get(), FcSetSystem);
    // Every face kept, and fewer than before: a selection fontconfig did not
    // take as meant leaves every face offered.
    if (!narrowedFaces || narrowedFaces->nfont < choice->kept ||
        narrowedFaces->nfont >= faces->nfont) {
        return;
    }
    RememberedFaces memory = std::move(prepared.memory);
    memory.desktop = desktop;
    memory.files = std::move(choice->files);
    memory.globs = std::move(choice->globs);
    memory.offered = narrowedFaces->nfont;
    if (!offerNarrowed(narrowed.get(), every, std::move(prepared.byFamily), nullptr)) {
        return;
    }
    // Kept for the next start, written beside the program.
    if (!memory.setting.empty()) {
        startLater([memory = std::move(memory), memoryFile] {
            yieldToTheWindows();
            writeRememberedFaces(memoryFile, memory);
        });
    }
}

void readEveryFaceBeside()
{
    if (offered() && offered()->readLater) {
        startLater(std::exchange(offered()->readLater, {}));
    }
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

// Whether every face is at hand to judge a name by: after a remembered
// choice, once read beside the program (waited for where `wait`). Where it
// then shows the choice no longer holds, every face comes back.
bool everyFaceAtHand(bool wait)
{
    Offered &held = *offered();
    if (held.beside) {
        if (wait) {
            readEveryFaceBeside();
        }
        EveryFace &beside = *held.beside;
        std::unique_lock lock(beside.mutex);
        if (wait) {
            beside.done.wait(lock, [&] { return beside.ready; });
        }
        if (!beside.ready) {
            return false;
        }
        held.every = std::exchange(beside.every, nullptr);
        held.byFamily = std::move(beside.byFamily);
        const bool alike = beside.chosenAlike;
        lock.unlock();
        held.beside.reset();
        if (held.every && !alike) {
            offerEveryFace();
            return false;
        }
    }
    return held.every != nullptr;
}

} // namespace

void offerFacesFor(const QFont &font, const QString &text)
{
    if (!offered()) {
        return;
    }
    const bool beyondAscii =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    if (!everyFaceAtHand(beyondAscii) || !offered()) {
        return;
    }
    Offered &held = *offered();
    const FcFontSet *every = FcConfigGetFonts(held.every, FcSetSystem);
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
    if (held.judgedIn != families) {
        held.judgedIn = families;
        held.asBefore.clear();
    }
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80 || held.asBefore.count(c) > 0) {
            continue;
        }
        // A character one of the font's families has is drawn in it.
        if (std::any_of(families.cbegin(), families.cend(), [&](const QString &family) {
                return familyCovers(familyKey(family), c);
            })) {
            held.asBefore.insert(c);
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
                held.asBefore.insert(c);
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
        // No face has it: a box, as before.
        held.asBefore.insert(c);
    }
}

int offeredFaceCount()
{
    const FcFontSet *faces = FcConfigGetFonts(nullptr, FcSetSystem);
    return faces ? faces->nfont : 0;
}

bool facesAsRemembered()
{
    return offered() && offered()->remembered;
}

} // namespace sorvel
