#include "Platform/DirectTrasher.h"

#include "Language/Lang.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

// Qt 6.4 does not create the user's Trash when its data folder is missing; it then warns and
// moves the item into a "files" folder relative to the working directory while reporting
// success. Making the Trash folders first keeps it on the freedesktop path.
void ensureHomeTrash()
{
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_s;
    QDir().mkpath(trash + u"/files"_s);
    QDir().mkpath(trash + u"/info"_s);
}

TrashOutcome moveOne(const QString &path)
{
    QFile item(path);
    if (!item.moveToTrash())
        return TrashOutcome::failed(item.errorString());
    const QString pathInTrash = item.fileName();
    if (QFileInfo(pathInTrash).isAbsolute())
        return TrashOutcome::trashed();
    // The move went somewhere that is not a Trash: put the item back where it was.
    QFile::rename(pathInTrash, path);
    return TrashOutcome::failed(L(u"휴지통 폴더를 사용할 수 없습니다"_s, u"No Trash folder could be used"_s));
}

QMap<QString, TrashOutcome> moveEach(const QStringList &paths)
{
    ensureHomeTrash();
    QMap<QString, TrashOutcome> outcomes;
    for (const QString &path : paths)
        outcomes.insert(path, moveOne(path));
    return outcomes;
}

} // namespace

QCoro::Task<QMap<QString, TrashOutcome>> DirectTrasher::trash(QStringList paths) const
{
    co_return co_await QtConcurrent::run(moveEach, paths);
}
