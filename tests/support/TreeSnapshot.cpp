/*
 * Records what lies under a folder as a map from path to a short description, and compares two
 * such maps. A test takes one before and one after an operation, and hands both to the comparison
 * with the moves it expects. What remains is a list of differences that those moves do not
 * explain; an empty list means that there were none.
 */
#include "TreeSnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace TreeSnapshot {

QByteArray entry(const QString &path)
{
    const QFileInfo info(path);
    // Links are tested first because the checks below follow them and would describe the target
    // instead.
    if (info.isSymLink())
        return "link:" + QFile::encodeName(info.symLinkTarget());
    if (info.isDir())
        return "folder";
    // A FIFO or a device would block or never end.
    if (!info.isFile())
        return "special";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return "file:" + hash.result().toHex();
}

QMap<QString, QByteArray> take(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // System entries are included so that FIFOs, devices and broken links are listed too. The
    // folder itself gets no entry.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(path, entry(path));
    }
    return entries;
}

QMap<QString, QByteArray> take(const QStringList &folders)
{
    QMap<QString, QByteArray> entries;
    for (const QString &folder : folders)
        entries.insert(take(folder));
    return entries;
}

QStringList unexplained(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after,
    const QMap<QString, QString> &moved)
{
    // Gives the new path of a moved item or of anything inside it: with /a/X moved to /t/X, /a/X/f
    // becomes /t/X/f. The added slash keeps /a/Xy from matching.
    const auto newPlace = [&moved](const QString &path) -> std::optional<QString> {
        for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
            if (path == it.key())
                return it.value();
            if (path.startsWith(it.key() + u'/'))
                return it.value() + path.mid(it.key().size());
        }
        return std::nullopt;
    };

    QStringList problems;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto movedTo = newPlace(it.key());
        // The new place is read from disk now and not from `after`, so moved items must still be
        // there when this runs.
        if (movedTo) {
            if (after.contains(it.key()))
                problems.append(u"still in place though moved: "_s + it.key());
            else if (entry(*movedTo) != it.value())
                problems.append(u"changed on its way: "_s + it.key());
        } else if (after.value(it.key()) != it.value()) {
            // A path that is gone gives an empty value, which no entry ever has, so it is reported
            // here as well.
            problems.append(u"moved or changed: "_s + it.key());
        }
    }
    // New paths are reported even when they are the target of a move, so the targets should lie
    // outside the recorded folders.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            problems.append(u"appeared: "_s + it.key());
    }
    return problems;
}

} // namespace TreeSnapshot
