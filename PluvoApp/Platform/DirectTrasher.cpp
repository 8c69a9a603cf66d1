/*
 * Moves a batch item by item in one pool thread.
 */
#include "Platform/DirectTrasher.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace {

QMap<QString, TrashOutcome> moveEach(const FreedesktopTrash &trash, const QList<TrashItem> &items)
{
    QMap<QString, TrashOutcome> outcomes;
    // A failed move is recorded under its path and the rest still go ahead.
    for (const TrashItem &item : items)
        outcomes.insert(item.path, trash.move(item));
    return outcomes;
}

} // namespace

DirectTrasher::DirectTrasher(QString homeTrash)
    : m_trash(std::move(homeTrash))
{ }

QCoro::Task<QMap<QString, TrashOutcome>> DirectTrasher::trash(QList<TrashItem> items) const
{
    // The task gets copies of the writer and the list.
    co_return co_await QtConcurrent::run(moveEach, m_trash, items);
}
