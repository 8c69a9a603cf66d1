#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

/// One way a settings file can be unusable, as a person's disk may hold it: how to put it in
/// place, and the words of the message that say why.
struct SettingsDamage {
    const char *name;
    /// Puts the damaged file at `file`; `scratch` is a folder of the test's own for what it needs
    /// beside it (a link's target).
    std::function<void(const QString &file, const QString &scratch)> make;
    QString why;

    /// Every way, for a file whose whole content would be `whole`: malformed, not UTF-8, too large,
    /// a FIFO, a link and unreadable (which holds for an ordinary user only: root reads any file).
    static QList<SettingsDamage> all(const QByteArray &whole);
};
