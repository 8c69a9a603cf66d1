#pragma once

#include <QString>

/// Name matching for the list's search field: blind to case and diacritics, with no locale rules.
namespace NameSearch {

/// The query with leading and trailing spaces and tabs removed (line breaks stay).
QString trimmed(const QString &query);
/// The text reduced to the form that matching compares: accents dropped, Hangul kept whole, case folded.
QString folded(const QString &text);
/// Whether `name` contains `foldedQuery`, which must already be `folded`.
bool matches(const QString &name, const QString &foldedQuery);

} // namespace NameSearch
