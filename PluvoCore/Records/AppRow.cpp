/*
 * Derives a row's paths and sizes from its scan, the user's ticks and the two size maps,
 * recomputed on each call.
 */
#include "Records/AppRow.h"

QSet<QString> AppRow::selectablePaths() const
{
    QSet<QString> paths {app.url};
    if (scan) {
        for (const Leftover &item : scan->items) {
            if (item.isSelectable())
                paths.insert(item.url);
        }
    }
    return paths;
}

QSet<QString> AppRow::relatedPaths() const
{
    QSet<QString> paths;
    if (scan) {
        for (const RelatedLeftover &item : scan->related)
            paths.insert(item.url);
    }
    return paths;
}

// Found items start ticked and related ones do not. With found A, B, related R, unchecked B and
// ticked R, the result is A, R. Entries for paths no longer offered have no effect.
QSet<QString> AppRow::checkedPaths() const
{
    return selectablePaths().subtract(unchecked).unite(relatedPaths().intersect(ticked));
}

// An entry in bytes wins over one in relatedBytes, even when it is 0.
qint64 AppRow::bytesOf(const QString &path) const
{
    const auto found = bytes.constFind(path);
    return found != bytes.cend() ? *found : relatedBytes.value(path, 0);
}

qint64 AppRow::totalBytes() const
{
    qint64 total = 0;
    for (qint64 size : bytes)
        total += size;
    return total;
}

qint64 AppRow::totalCheckedBytes() const
{
    qint64 total = 0;
    for (const QString &path : checkedPaths())
        total += bytesOf(path);
    return total;
}
