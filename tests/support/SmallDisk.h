#pragma once

#include <QString>

#include <string>

/// A small tmpfs mounted at a folder while it lives, to fill up in tests of a full disk. Mounting
/// needs root or CAP_SYS_ADMIN; where that is missing, `mounted()` is false and the test skips.
class SmallDisk final
{
public:
    SmallDisk(const QString &at, const QByteArray &size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    std::string skipReason() const;
    /// Writes a file of filler until the disk takes no more.
    void fill() const;

private:
    QString m_at;
    bool m_mounted = false;
    QString m_error;
};
