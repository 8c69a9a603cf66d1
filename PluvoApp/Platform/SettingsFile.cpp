/*
 * Keeps lists of strings as JSON files in the user's config folder, sorted and without duplicates.
 * `read()` checks a file step by step and turns each failure into a message, while a missing file
 * is simply an empty list. `change()` locks the folder, reads, applies the caller's edit and
 * replaces the file, so two processes that both go through it cannot lose each other's entries. A
 * file that cannot be used ends the change before anything is written.
 */
#include "Platform/SettingsFile.h"

#include "Language/Lang.h"
#include "System/BoundedFile.h"
#include "System/FileHandle.h"
#include "System/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace SettingsFile {

namespace {

namespace Config {
constexpr int format = 1;
// Thousands of entries fit many times over; anything larger is not ours.
constexpr qint64 maxBytes = 1024 * 1024;
} // namespace Config

// Works on the text alone: "/a/b.json" gives "/a", and a path without a slash comes back whole,
// since left(-1) returns everything.
QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

// std::unique drops only equal neighbours, so the sort must come first: b, a, b becomes a, b.
QStringList sortedUnique(QStringList entries)
{
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Says which list cannot be used, why, what that stops, and where the file is.
Reading unusable(const QString &file, const Kind &kind, const QString &why)
{
    return {.entries = {},
        .problem = L(u"%1을(를) 쓸 수 없어 그대로 두었고, 고칠 때까지 아무것도 휴지통으로 옮기지 않습니다 (%2): %3"_s,
            u"%1 cannot be used and was left as it is; nothing is moved to the Trash until it is mended (%2): %3"_s)
                       .arg(kind.listName(), why, file)};
}

Reading unsaved(const QString &file, const Kind &kind)
{
    return {.entries = {},
        .problem = L(u"%1을(를) 저장하지 못했습니다: %2"_s, u"could not save %1: %2"_s).arg(kind.listName(), file)};
}

bool isUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes. The conversion to QString does the decoding, so `text` is needed before hasError()
    // means anything.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

std::optional<QStringList> parse(const QByteArray &bytes, const Kind &kind)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    // A failed parse leaves an empty object, and toInt() gives 0 for a format that is missing or
    // not a number, so neither case passes for 1.
    if (error.error != QJsonParseError::NoError || object[u"format"_s].toInt() != Config::format
        || !object[kind.key].isArray())
        return std::nullopt;
    QStringList entries;
    for (const QJsonValue &value : object[kind.key].toArray()) {
        // One bad entry rejects the whole list; skipping it would let the next change write the
        // file back without it.
        if (!value.isString() || !kind.isEntry(value.toString()))
            return std::nullopt;
        entries.append(value.toString());
    }
    return sortedUnique(entries);
}

QByteArray encode(const QStringList &entries, const Kind &kind)
{
    const QJsonObject document {{u"format"_s, Config::format}, {kind.key, QJsonArray::fromStringList(entries)}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// The config home may be shared with other programs; our folder in it is private.
bool makeFolder(const QString &folder)
{
    if (!QDir().mkpath(parentOf(folder)))
        return false;
    // The mode applies only to a folder made here. EEXIST also comes back when a plain file has
    // the name, which the isDir() check below catches.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(folder).isDir();
}

// Every change of every list holds the settings folder itself locked: no lock file to leave
// behind or to find replaced by a link, and the folder is ours alone.
FileHandle lockFolder(const QString &folder)
{
    FileHandle handle(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.isOpen())
        return {};
    // Waits until any other holder lets go, starting again when a signal interrupts. The lock
    // belongs to the open descriptor and lasts until that is closed.
    while (::flock(handle.fd(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return {};
    }
    return handle;
}

} // namespace

QString fileOf(const QString &home, const QString &fileName)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules ignore a relative value.
    const QString base = configHome.startsWith(u'/') ? configHome : home + u"/.config"_s;
    return QDir::cleanPath(base + u"/Trellow Pluvo/"_s + fileName);
}

Reading read(const QString &file, const Kind &kind)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat info {
    };
    if (::lstat(name.constData(), &info) != 0) {
        // Only a missing file means an empty list. Any other error must be reported, or `change()`
        // would take the list for empty and write over it.
        if (errno == ENOENT)
            return {};
        return unusable(file, kind, L(u"읽을 수 없습니다: "_s, u"cannot be read: "_s) + systemError(errno));
    }
    if (S_ISLNK(info.st_mode))
        return unusable(file, kind, L(u"링크입니다"_s, u"it is a link"_s));
    if (!S_ISREG(info.st_mode))
        return unusable(file, kind, L(u"일반 파일이 아닙니다"_s, u"it is not a regular file"_s));
    if (info.st_size > Config::maxBytes)
        return unusable(file, kind, L(u"1 MiB보다 큽니다"_s, u"it is larger than 1 MiB"_s));
    // Not blocking and not through a link: what was checked above may have been swapped since.
    const FileHandle handle(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!handle.isOpen())
        return unusable(file, kind, L(u"읽을 수 없습니다: "_s, u"cannot be read: "_s) + systemError(errno));
    const std::optional<QByteArray> bytes = BoundedFile::read(handle, Config::maxBytes);
    if (!bytes)
        return unusable(file, kind, L(u"읽는 동안 바뀌었습니다"_s, u"it changed while it was read"_s));
    if (!isUtf8(*bytes))
        return unusable(file, kind, L(u"UTF-8 텍스트가 아닙니다"_s, u"it is not UTF-8 text"_s));
    std::optional<QStringList> entries = parse(*bytes, kind);
    if (!entries)
        return unusable(file, kind, L(u"손상되었습니다"_s, u"it is damaged"_s));
    return {.entries = std::move(*entries), .problem = {}};
}

Reading change(const QString &file, const Kind &kind, const std::function<QStringList(QStringList)> &edit)
{
    const QString folder = parentOf(file);
    if (!makeFolder(folder))
        return unsaved(file, kind);
    // Held until the function returns, so the read, the edit and the write are one step to other
    // callers.
    const FileHandle lock = lockFolder(folder);
    if (!lock.isOpen())
        return unsaved(file, kind);
    const Reading reading = read(file, kind);
    if (!reading.isUsable())
        return reading;
    const QStringList entries = sortedUnique(edit(reading.entries));
    // Both sides are sorted and unique, so adding b to a, b gives a, b again and the file is not
    // rewritten.
    if (entries == reading.entries)
        return reading;
    if (!WholeFile::write(file, encode(entries, kind), WholeFile::Existing::replace))
        return unsaved(file, kind);
    return {.entries = entries, .problem = {}};
}

} // namespace SettingsFile
