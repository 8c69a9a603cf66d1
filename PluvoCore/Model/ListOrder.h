#pragma once

#include "Records/AppRow.h"
#include "Records/ListSort.h"

#include <optional>

/// Puts rows in the order a `ListSort` asks for. Equal rows are ordered by name, as the catalog
/// orders them, and then keep the order they came in, so that a tie never reshuffles.
namespace ListOrder {

/// `name` keeps the rows as given; `size` puts the largest first and the rows not measured yet
/// last; `lastUsed` puts the rows without a last use first and then the oldest.
void sort(QList<AppRow> &rows, ListSort sort);

/// The word by which settings and the command line name a sort: "name", "size", "last-used".
QString name(ListSort sort);
/// The sort a word names; nothing for any other text.
std::optional<ListSort> fromName(const QString &name);

} // namespace ListOrder
