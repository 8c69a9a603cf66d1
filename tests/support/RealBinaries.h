#pragma once

#include <QString>

/// The real macOS binaries that scripts/fetch-fixtures.sh caches outside the build tree, for
/// tests that must read files neither we nor our tree builder produced.
namespace RealBinaries {

/// The cached copy of `member` (a path inside the package, without "package/") of the fixture
/// `name` ("bun", "sentry", "notifier12", "notifier10", "fsevents", "esbuild-x64"). When it is
/// missing, the calling test fails with a message naming the package, and the text is empty.
QString path(const QString &name, const QString &member);

} // namespace RealBinaries
