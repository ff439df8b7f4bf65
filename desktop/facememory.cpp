#include "facememory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvel {

namespace {

// What the file system says of a file or folder: which it is, and its
// times and size, each of which changes with what it holds.
QByteArray statOf(const QByteArray &path)
{
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0) {
        return "missing";
    }
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) +
           ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(st.st_size));
}

// Printable characters other than '%' and the blank, which a line of the
// file keeps as they are; the rest are written "%xx".
constexpr char Printable[] = "!\"#$&'()*+,/:;<=>?@[\\]^`{|}";

// A path in a line of text: no blank in it.
QByteArray encoded(const QByteArray &path)
{
    return path.toPercentEncoding(Printable);
}

std::vector<QByteArray> listOf(FcStrList *list)
{
    std::vector<QByteArray> items;
    if (list) {
        while (const FcChar8 *item = FcStrListNext(list)) {
            items.emplace_back(reinterpret_cast<const char *>(item));
        }
        FcStrListDone(list);
    }
    return items;
}

// What fontconfig reads from the environment: which configuration, where
// the player's own files are, and the language text is weighed in.
constexpr const char *FontEnvironment[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "FC_LANG",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_CACHE_HOME",
};

constexpr char Heading[] = "sorvel-katakana window faces 1";

} // namespace

bool isWholePath(const QByteArray &path)
{
    return path.startsWith('/') && !path.contains('\0') && QString::fromUtf8(path).toUtf8() == path;
}

std::vector<QByteArray> fontSetting(FcConfig *rules)
{
    std::vector<QByteArray> lines;
    lines.push_back("fontconfig " + QByteArray::number(FcGetVersion()));
    for (const char *name : FontEnvironment) {
        lines.push_back(QByteArray("env ") + name +
                        (qEnvironmentVariableIsSet(name) ? "=" + encoded(qgetenv(name)) : ""));
    }
    for (const QByteArray &file : listOf(FcConfigGetConfigFiles(rules))) {
        lines.push_back("file " + encoded(file) + ' ' + statOf(file));
    }
    for (const QByteArray &folder : listOf(FcConfigGetFontDirs(rules))) {
        lines.push_back("named " + encoded(folder));
    }
    return lines;
}

std::vector<QByteArray> fontFolders(FcConfig *config)
{
    std::vector<QByteArray> lines;
    for (const QByteArray &folder : listOf(FcConfigGetFontDirs(config))) {
        lines.push_back(encoded(folder) + ' ' + statOf(folder));
    }
    return lines;
}

bool foldersAsThey(const std::vector<QByteArray> &folders)
{
    for (const QByteArray &line : folders) {
        const auto blank = line.indexOf(' ');
        if (blank < 0 ||
            statOf(QByteArray::fromPercentEncoding(line.left(blank))) != line.mid(blank + 1)) {
            return false;
        }
    }
    return true;
}

std::vector<QByteArray> namedFoldersOf(const std::vector<QByteArray> &setting)
{
    std::vector<QByteArray> named;
    for (const QByteArray &line : setting) {
        if (line.startsWith("named ")) {
            named.push_back(QByteArray::fromPercentEncoding(line.mid(6)));
        }
    }
    return named;
}

QByteArray selectionOf(const std::vector<QByteArray> &globs)
{
    // Every path begins with '/'; fontconfig 2.15 ignores a glob that does
    // not, "*" among them.
    QByteArray xml = "<fontconfig><selectfont><rejectfont><glob>/*</glob></rejectfont><acceptfont>";
    for (const QByteArray &glob : globs) {
        xml += "<glob>" + QString::fromUtf8(glob).toHtmlEscaped().toUtf8() + "</glob>";
    }
    xml += "</acceptfont></selectfont></fontconfig>";
    return xml;
}

std::optional<RememberedFaces> readRememberedFaces(const QString &file)
{
    // Read with the C library: this runs before the application object, on
    // a thread of its own, and Qt takes the first thread that makes any
    // QObject (a QFile among them) for the program's main thread.
    const int in =
        file.isEmpty() ? -1 : ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return std::nullopt;
    }
    // A few kilobytes: anything much larger is not of the program's making.
    constexpr qsizetype Largest = 4 << 20;
    QByteArray text;
    char chunk[16384];
    for (ssize_t got; (got = ::read(in, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 || text.size() + got > Largest) {
            ::close(in);
            return std::nullopt;
        }
        text.append(chunk, got);
    }
    ::close(in);
    const QList<QByteArray> lines = text.split('\n');
    if (lines.value(0) != Heading) {
        return std::nullopt;
    }
    RememberedFaces faces;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty()) {
            continue;
        }
        const auto blank = line.indexOf(' ');
        if (blank < 0) {
            return std::nullopt;
        }
        const QByteArray tag = line.left(blank);
        const QByteArray value = QByteArray::fromPercentEncoding(line.mid(blank + 1));
        if (tag == "setting") {
            faces.setting.push_back(value);
        } else if (tag == "folder") {
            faces.folders.push_back(value);
        } else if (tag == "desktop") {
            faces.desktop.append(QString::fromUtf8(value));
        } else if (tag == "file" && isWholePath(value)) {
            faces.files.push_back(value);
        } else if (tag == "glob" && isWholePath(value)) {
            faces.globs.push_back(value);
        } else if (tag == "offered") {
            bool number = false;
            faces.offered = value.toInt(&number);
            if (!number) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (faces.setting.empty() || faces.folders.empty() || faces.files.empty() ||
        faces.globs.empty() || faces.offered <= 0) {
        return std::nullopt;
    }
    return faces;
}

bool writeRememberedFaces(const QString &file, const RememberedFaces &faces)
{
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path())) {
        return false;
    }
    QByteArray text = QByteArray(Heading) + '\n';
    const auto add = [&text](const char *tag, const QByteArray &value) {
        text += QByteArray(tag) + ' ' + value.toPercentEncoding(QByteArray(Printable) + ' ') + '\n';
    };
    for (const QByteArray &line : faces.setting) {
        add("setting", line);
    }
    for (const QByteArray &line : faces.folders) {
        add("folder", line);
    }
    for (const QString &family : faces.desktop) {
        add("desktop", family.toUtf8());
    }
    for (const QByteArray &path : faces.files) {
        add("file", path);
    }
    for (const QByteArray &glob : faces.globs) {
        add("glob", glob);
    }
    add("offered", QByteArray::number(faces.offered));
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
}

void forgetRememberedFaces(const QString &file)
{
    if (!file.isEmpty()) {
        ::unlink(QFile::encodeName(file).constData());
    }
}

QString rememberedFacesFile()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/sorvel-katakana/window-faces");
}

} // namespace sorvel
