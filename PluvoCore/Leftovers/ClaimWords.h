#pragma once

#include <QString>

/// Which words may tie a Library item to an application on their own. Short words and the
/// everyday words apps are named after ("Chat", "Notes", "Cleaner") name too many unrelated
/// things to be evidence, and an identifier's label that names a part of a product ("shared",
/// "helper", "browser-support") points to its maker rather than to one of its apps.
namespace ClaimWords {

/// Letters and digits only, case folded: "Maker Soft", "maker-soft" and "MakerSoft" are one word.
QString compact(const QString &text);

/// Whether a name or maker word may carry a claim by itself: at least four letters, and, when it
/// is a single word, not an everyday one.
bool carriesClaim(const QString &name);

/// Whether an identifier's label names a part of a product rather than an application: its first
/// word is such a part ("shared", "LoginHelper"); "browser-support" names the browser.
bool namesComponent(const QString &label);

/// Whether what follows an application's identifier or name starts another edition of it
/// ("pro" of "com.maker.app.pro", "Beta", "setapp"), which is another app.
bool namesEdition(QStringView rest);

/// Whether what follows an application's name in an item's name says what the item holds for
/// that app ("Data", "Log.txt", "cli", a version "2.0") rather than naming another product
/// ("Cleaner", "2", "Pro").
bool continuesName(QStringView rest);

} // namespace ClaimWords
