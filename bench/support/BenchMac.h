#pragma once

#include "SampleMac.h"

#include <QStringList>

/// How large a generated benchmark Mac is.
struct BenchShape {
    int apps = 300;
    qint64 files = 800'000; ///< about this many files in bundles and leftover folders together

    friend bool operator==(const BenchShape &, const BenchShape &) = default;
};

/// What was generated: the application bundles, the items directly in the searched Library
/// folders, and how many bulk files were written into them.
struct BenchTree {
    QStringList bundles;
    QStringList libraryItems;
    qint64 files = 0;

    friend bool operator==(const BenchTree &, const BenchTree &) = default;
};

/// A sample Mac with realistic applications and leftovers (the sample generator's), then filled
/// with bulk files: most of them inside the bundles, half of which stay small, the rest in the
/// leftover folders. The same shape always gives the same tree.
namespace BenchMac {

BenchTree generate(const SampleMac &mac, const BenchShape &shape);

/// The peak resident memory of this process so far, in bytes (VmHWM).
qint64 peakMemory();

} // namespace BenchMac
