#pragma once

#include <QByteArrayView>

/// The inputs that libplist 2.2 cannot be trusted with: it crashes on some and spends far more
/// than linear time on others, so they are refused before parsing. What is left parses within a
/// few tens of milliseconds.
namespace PropertyListLimits {

/// The largest property list read, in bytes (XML, after conversion to UTF-8, or binary).
constexpr qsizetype maxBytes = 2 * 1024 * 1024;

/// Whether the bytes (an XML or a binary property list) must not reach libplist.
bool refuses(QByteArrayView data);

} // namespace PropertyListLimits
