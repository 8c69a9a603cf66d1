#pragma once

#include "Records/ListSort.h"

#include <QString>

/// The list's order as the person last chose it, kept in a small settings file of our own beside
/// the protected apps. Read back with the bounded reader; a file we cannot read as ours sorts by
/// name, which is also what a missing file means.
namespace ListSortSetting {

/// $XDG_CONFIG_HOME/Trellow Pluvo/list-sort.json when that variable holds an absolute path, else
/// <home>/.config/Trellow Pluvo/list-sort.json.
QString fileOf(const QString &home);

ListSort read(const QString &file);
/// Writes the choice whole or not at all; false when it could not be kept.
bool write(const QString &file, ListSort sort);

} // namespace ListSortSetting
