#pragma once

#include <QtGlobal>

/// One file as its file system knows it at one moment: which file it is (device and inode), what
/// kind, how large and when its contents last changed. Another file put in its place, or the same
/// name reused after the Trash was emptied, does not compare equal.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    quint32 type = 0; ///< the S_IFMT bits of st_mode
    qint64 size = 0;
    qint64 modifiedNs = 0; ///< st_mtim in nanoseconds since 1970

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};
