#include "Model/ListOrder.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ListOrder {

namespace {

// -1, 0 or 1 as `a` comes before, with or after `b` on the sort's own key.
int byKey(const AppRow &a, const AppRow &b, ListSort sort)
{
    switch (sort) {
    case ListSort::name:
        return 0;
    case ListSort::size: {
        // A row measured comes before one that is not; among measured rows the larger first.
        if (a.scan.has_value() != b.scan.has_value())
            return a.scan ? -1 : 1;
        if (!a.scan)
            return 0;
        const qint64 left = a.totalBytes();
        const qint64 right = b.totalBytes();
        return left == right ? 0 : (left > right ? -1 : 1);
    }
    case ListSort::lastUsed:
        // Never used counts as the most distant past.
        if (a.lastUsed.has_value() != b.lastUsed.has_value())
            return a.lastUsed ? 1 : -1;
        if (!a.lastUsed || *a.lastUsed == *b.lastUsed)
            return 0;
        return *a.lastUsed < *b.lastUsed ? -1 : 1;
    }
    return 0;
}

} // namespace

void sort(QList<AppRow> &rows, ListSort sort)
{
    if (sort == ListSort::name)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const AppRow &a, const AppRow &b) {
        if (const int key = byKey(a, b, sort))
            return key < 0;
        return collator.compare(a.app.name, b.app.name) < 0;
    });
}

QString name(ListSort sort)
{
    switch (sort) {
    case ListSort::name:
        break;
    case ListSort::size:
        return u"size"_s;
    case ListSort::lastUsed:
        return u"last-used"_s;
    }
    return u"name"_s;
}

std::optional<ListSort> fromName(const QString &name)
{
    for (ListSort sort : {ListSort::name, ListSort::size, ListSort::lastUsed}) {
        if (ListOrder::name(sort) == name)
            return sort;
    }
    return std::nullopt;
}

} // namespace ListOrder
