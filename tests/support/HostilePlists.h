#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

/// Files put where a property list is expected that must be answered at once with "no property
/// list": special files that would block or never end, a file past the size limit, and XML that
/// libplist would take seconds over. Shared by the tests of every reader.
namespace HostilePlists {

struct Case {
    const char *name;
    /// Puts the file at the path; the folder above it must exist.
    std::function<void(const QString &path)> place;
};

QList<Case> cases();

struct Encoding {
    const char *name;
    QByteArray bytes;
};

/// UTF-8 XML written again the ways macOS also reads it: with a byte-order mark, and in UTF-16
/// of either byte order, with and without a mark.
QList<Encoding> encodings(const QByteArray &utf8Xml);

/// An XML property list whose root dictionary holds the given string entries.
QByteArray xmlDictionary(const QList<std::pair<QString, QString>> &entries);

} // namespace HostilePlists
