#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <vector>

namespace sorvel {

// The windows' faces as chosen at an earlier start, kept in the player's
// cache folder, and what that choice was made under. Reading every face to
// choose among them costs tens of milliseconds on a desktop with thousands;
// a start whose fonts and font settings are as they were takes the choice
// from here and reads only the faces kept.
//
// What the choice depends on is told by what the file system says of each
// configuration file fontconfig read and of each font folder: a face that
// comes or goes changes its folder's times, which fontconfig's own caches
// rely on too. Beside them, fontconfig's version and the environment it
// reads. Each is one line of text, compared whole.
struct RememberedFaces
{
    // Fontconfig's version, its environment, each configuration file read
    // and each font folder the configuration names (before any face is read).
    std::vector<QByteArray> setting;
    // Every font folder read, subfolders among them, and its times.
    std::vector<QByteArray> folders;

    // The choice: the desktop's families it was made for, the files of the
    // faces kept (in order), the selection that keeps them (globs of whole
    // paths) and how many faces it then offered.
    QStringList desktop;
    std::vector<QByteArray> files;
    std::vector<QByteArray> globs;
    int offered = 0;
};

// The lines of `RememberedFaces::setting` for `rules`, a configuration whose
// faces are not read yet: the font folders it names are then those its
// configuration files list, before any subfolder joins them.
std::vector<QByteArray> fontSetting(FcConfig *rules);

// The lines of `RememberedFaces::folders` for `config`, once its faces are
// read.
std::vector<QByteArray> fontFolders(FcConfig *config);

// Whether every folder of `folders` is as that line says.
bool foldersAsThey(const std::vector<QByteArray> &folders);

// The named folders of a setting's lines.
std::vector<QByteArray> namedFoldersOf(const std::vector<QByteArray> &setting);

// Whether `path` is a whole path in UTF-8, as a file or glob of the
// selection must be.
bool isWholePath(const QByteArray &path);

// Fontconfig's selection that keeps only the faces whose files match
// `globs`, every other face and folder left out.
QByteArray selectionOf(const std::vector<QByteArray> &globs);

// Reads what `file` remembers; nothing where it is missing, damaged, or of
// another kind. A glob or file that is not a whole path in UTF-8 is damage.
std::optional<RememberedFaces> readRememberedFaces(const QString &file);

// Writes `faces` to `file` whole or not at all (a new file put in the old
// one's place), making its folder where missing. False where it could not.
bool writeRememberedFaces(const QString &file, const RememberedFaces &faces);

// Removes what `file` remembers, so that the next start chooses anew. Uses
// no QObject, as readRememberedFaces().
void forgetRememberedFaces(const QString &file);

// Where the program keeps its choice for the player: the cache folder of
// the freedesktop.org base directories (XDG_CACHE_HOME, or ~/.cache).
QString rememberedFacesFile();

} // namespace sorvel
