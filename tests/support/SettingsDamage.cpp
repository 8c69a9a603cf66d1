/*
 * Builds a list of file-spoiling actions, each lambda keeping its own copy of any content it
 * needs, so nothing reaches the disk until `make` is called.
 */
#include "SettingsDamage.h"

#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // A failed open is silent and writes nothing.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

QList<SettingsDamage> SettingsDamage::all(const QByteArray &whole)
{
    return {
        {"malformed", [whole](const QString &file, const QString &) { writeBytes(file, whole.chopped(2)); },
            u"damaged"_s},
        {"not UTF-8",
            [whole](const QString &file, const QString &) {
                // Byte 0xE9 opens a three-byte UTF-8 sequence, but a quote follows, so decoding
                // fails. `["a"]` gains a second element this way; without a `"]` in `whole`
                // nothing changes.
                writeBytes(file, QByteArray(whole).replace("\"]", "\", \"caf\xe9\"]"));
            },
            u"not UTF-8"_s},
        {"too large",
            [whole](
                const QString &file, const QString &) { writeBytes(file, whole + QByteArray(2 * 1024 * 1024, ' ')); },
            u"larger than"_s},
        {"a FIFO", [](const QString &file, const QString &) { ::mkfifo(QFile::encodeName(file).constData(), 0600); },
            u"not a regular file"_s},
        {"a link",
            [whole](const QString &file, const QString &scratch) {
                writeBytes(scratch + u"/elsewhere.json"_s, whole);
                // Like mkfifo above, this replaces no existing entry, so `file` must not exist
                // yet.
                QFile::link(scratch + u"/elsewhere.json"_s, file);
            },
            u"is a link"_s},
        {"unreadable",
            [whole](const QString &file, const QString &) {
                // Written before the chmod, since mode 0 would stop an ordinary user opening it.
                writeBytes(file, whole);
                ::chmod(QFile::encodeName(file).constData(), 0);
            },
            u"cannot be read"_s},
    };
}
