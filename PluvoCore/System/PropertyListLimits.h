#pragma once

#include <QByteArrayView>

/// The inputs that libplist 2.2 cannot be trusted with: it crashes or hangs on some of them, so
/// they are refused before parsing.
namespace PropertyListLimits {

/// Whether the bytes (an XML or a binary property list) must not reach libplist.
bool refuses(QByteArrayView data);

} // namespace PropertyListLimits
