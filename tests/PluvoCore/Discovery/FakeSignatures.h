#pragma once

#include "Discovery/SignatureReading.h"

#include <QHash>
#include <QMutex>

/// Signatures handed out by bundle path, for tests where the signature itself is not the point;
/// any other bundle has none. Remembers every path it was asked about, from whichever thread.
class FakeSignatures final : public SignatureReading
{
public:
    QHash<QString, Signature> byPath;
    mutable QStringList asked;

    Signature signature(const QString &bundlePath) const override
    {
        const QMutexLocker lock(&m_mutex);
        asked.append(bundlePath);
        return byPath.value(bundlePath, Signature::none());
    }

private:
    mutable QMutex m_mutex;
};
