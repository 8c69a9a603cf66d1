/*
 * Builds the files and XML texts that tests of property list readers feed to them. Each hostile
 * case pairs a name with a function that places its file, so a test can loop over the cases and
 * choose the path itself. The XML cases are built in memory when the list is made and written only
 * when their function is called. The other helpers turn valid XML into further encodings and build
 * small dictionaries.
 */
#include "HostilePlists.h"

#include <QFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace HostilePlists {

namespace {

const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

std::function<void(const QString &)> writing(QByteArray bytes)
{
    // The bytes are captured by copy, because the function outlives this call and may be run for
    // several paths.
    return [bytes](const QString &path) { write(path, bytes); };
}

QByteArray wrapped(const QByteArray &body)
{
    return header + body + "</plist>\n";
}

// Puts the identifier first and then `count` distinct keys, k0 to k(count - 1), so no entry
// replaces another.
QByteArray manyKeys(int count)
{
    QByteArray body = "<dict><key>CFBundleIdentifier</key><string>com.example.hostile</string>";
    for (int i = 0; i < count; ++i)
        body += "<key>k" + QByteArray::number(i) + "</key><true/>";
    return wrapped(body + "</dict>");
}

} // namespace

QList<Case> cases()
{
    // The XML cases start with a valid identifier, so a reader that got through the file would
    // find a plausible bundle instead of failing for want of one.
    const QByteArray id = "<dict><key>CFBundleIdentifier</key><string>com.example.hostile</string>";
    return {
        {"a FIFO", [](const QString &path) { ::mkfifo(QFile::encodeName(path).constData(), 0644); }},
        {"a link to /dev/zero", [](const QString &path) { QFile::link(u"/dev/zero"_s, path); }},
        {"a link to a FIFO",
            [](const QString &path) {
                const QString fifo = path + u".fifo"_s;
                ::mkfifo(QFile::encodeName(fifo).constData(), 0644);
                // The FIFO gets its own name beside the path, and the path itself is only a link,
                // so a check that does not follow links would miss it.
                QFile::link(fifo, path);
            }},
        {"a folder", [](const QString &path) { ::mkdir(QFile::encodeName(path).constData(), 0755); }},
        {"a file past the size limit",
            writing(
                wrapped(id + "<key>Padding</key><string>" + QByteArray(5 * 1024 * 1024, 'x') + "</string></dict>"))},
        {"a text of character references",
            writing(
                wrapped(id + "<key>Text</key><string>" + QByteArray("&#65;").repeated(200'000) + "</string></dict>"))},
        {"entity references before a long text",
            writing(wrapped(id + "<key>Text</key><string>" + QByteArray("&amp;").repeated(2'000)
                + QByteArray(1'500'000, 'x') + "</string></dict>"))},
        {"a key of character references",
            writing(wrapped(id + "<key>" + QByteArray("&#65;").repeated(100'000) + "</key><true/></dict>"))},
        {"a huge dictionary", writing(manyKeys(40'000))},
        {"too many nodes",
            writing(
                wrapped(id + "<key>Types</key><array>" + QByteArray("<true/>").repeated(100'000) + "</array></dict>"))},
        {"deep nesting",
            writing(wrapped(id + "<key>Deep</key>" + QByteArray("<array>").repeated(100'000)
                + QByteArray("</array>").repeated(100'000) + "</dict>"))},
    };
}

QList<Encoding> encodings(const QByteArray &utf8Xml)
{
    const QString text = QString::fromUtf8(utf8Xml);
    // The length is in bytes, two for each UTF-16 unit, and leaves out the terminator. utf16()
    // gives the host's byte order, which is little-endian on a little-endian machine.
    QByteArray little(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray big = little;
    // Swaps the two bytes of each unit: "<" goes from 3C 00 to 00 3C.
    for (qsizetype i = 0; i + 1 < big.size(); i += 2)
        std::swap(big[i], big[i + 1]);
    return {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8Xml},
        {"UTF-16 little-endian with a byte-order mark", "\xFF\xFE" + little},
        {"UTF-16 big-endian with a byte-order mark", "\xFE\xFF" + big},
        {"UTF-16 little-endian without a mark", little},
        {"UTF-16 big-endian without a mark", big},
    };
}

// Keys and values go in as they are, so text with "&" or "<" must be escaped by the caller.
QByteArray xmlDictionary(const QList<std::pair<QString, QString>> &entries)
{
    QByteArray body = "<dict>";
    for (const auto &[key, value] : entries)
        body += "<key>" + key.toUtf8() + "</key><string>" + value.toUtf8() + "</string>";
    return wrapped(body + "</dict>\n");
}

} // namespace HostilePlists
