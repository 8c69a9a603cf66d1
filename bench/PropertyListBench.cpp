// Reads crafted property lists, each built to cost libplist as much as the reader's limits let
// through or just past them, and prints the worst reading time over the set next to the time
// of a realistic but very large Info.plist (600 document and exported types, 300 URL schemes,
// 600 localizations) read on the same run.

#include "System/PropertyList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// An odd count gives the median a true middle value, index 2 of 5.
constexpr int rounds = 5;
constexpr int realisticTypes = 600;
} // namespace Config

const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

// The body goes inside the top dictionary after the identifier, so it has to consist of whole key
// and value pairs.
QByteArray xml(const QByteArray &body)
{
    return header + "<dict><key>CFBundleIdentifier</key><string>com.example.bench</string>" + body
        + "</dict></plist>\n";
}

// Puts `count` keys into one inner dictionary. The index at the end keeps them distinct and adds
// to their length: with keyLength 480, key 4089 takes 484 bytes.
QByteArray keys(int count, int keyLength)
{
    QByteArray body = "<key>Big</key><dict>";
    for (int i = 0; i < count; ++i)
        body += "<key>" + QByteArray(keyLength, 'k') + QByteArray::number(i) + "</key><true/>";
    return xml(body + "</dict>");
}

// Doubles the size of ASCII input, so a million characters become 2 MB. The leading mark announces
// little-endian order while the units are copied in the machine's own order, so the two agree only
// on a little-endian machine. The XML declaration inside still says UTF-8.
QByteArray utf16(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QVariantMap realisticInfo()
{
    QVariantList documents;
    QVariantList exported;
    QVariantList schemes;
    QStringList localizations;
    for (int i = 0; i < Config::realisticTypes; ++i) {
        const QString n = QString::number(i);
        // The explicit QString matters where QT_USE_STRINGBUILDER is on: + then yields a builder
        // object, which a QVariant does not take as a string.
        documents.append(QVariantMap {{u"CFBundleTypeName"_s, QString(u"Document Type "_s + n)},
            {u"CFBundleTypeRole"_s, u"Editor"_s}, {u"LSHandlerRank"_s, u"Default"_s},
            {u"CFBundleTypeExtensions"_s,
                QStringList {QString(u"ex"_s + n), QString(u"ey"_s + n), QString(u"ez"_s + n)}},
            {u"LSItemContentTypes"_s, QStringList {QString(u"com.example.type"_s + n), QString(u"public.type"_s + n)}},
            {u"CFBundleTypeIconFile"_s, QString(u"doc"_s + n + u".icns"_s)}, {u"LSTypeIsPackage"_s, false}});
        // The description holds characters outside ASCII as well as & and <, which XML must
        // escape, so the baseline also pays for decoding and references.
        exported.append(QVariantMap {{u"UTTypeIdentifier"_s, QString(u"com.example.type"_s + n)},
            {u"UTTypeDescription"_s, QString(u"Type "_s + n + u" — “quoted” & <more>"_s)},
            {u"UTTypeConformsTo"_s, QStringList {u"public.data"_s, u"public.content"_s}},
            {u"UTTypeTagSpecification"_s,
                QVariantMap {{u"public.filename-extension"_s, QStringList {QString(u"ex"_s + n)}},
                    {u"public.mime-type"_s, QString(u"application/x-ex"_s + n)}}}});
        // Only even numbers get a scheme entry, which makes 300 out of 600 types.
        if (i % 2 == 0)
            schemes.append(QVariantMap {{u"CFBundleURLName"_s, QString(u"com.example.scheme"_s + n)},
                {u"CFBundleURLSchemes"_s, QStringList {QString(u"scheme"_s + n), QString(u"sch"_s + n)}}});
        localizations.append(QString(u"l"_s + n));
    }
    return {{u"CFBundleIdentifier"_s, u"com.example.big"_s}, {u"CFBundleDocumentTypes"_s, documents},
        {u"UTExportedTypeDeclarations"_s, exported}, {u"CFBundleURLTypes"_s, schemes},
        {u"CFBundleLocalizations"_s, localizations}};
}

// A binary list of arrays nested `levels` deep, each holding one reference to the next.
QByteArray nestedBinary(quint32 levels)
{
    // Objects come first, then the offset table, then the 32-byte trailer. For three levels the
    // objects start at 8, 13 and 18, the table at 19 and the trailer at 31, 63 bytes in all.
    QByteArray out = "bplist00";
    QList<quint32> offsets;
    for (quint32 level = 0; level < levels; ++level) {
        offsets.append(quint32(out.size()));
        const bool last = level + 1 == levels;
        // The low four bits are the element count: 0xA1 holds one reference, and the innermost
        // 0xA0 is an empty array that ends the chain.
        out.append(char(0xA0 | (last ? 0 : 1)));
        if (!last) {
            char ref[4];
            // A reference is the index of an object, not its position in the file, so level 0
            // points to 1. Its four bytes must agree with the reference size set in the trailer.
            qToBigEndian<quint32>(level + 1, ref);
            out.append(ref, 4);
        }
    }
    // Taken before the table is appended, because the trailer has to point at the table's first
    // byte.
    const quint64 table = quint64(out.size());
    for (const quint32 offset : offsets) {
        char entry[4];
        qToBigEndian(offset, entry);
        out.append(entry, 4);
    }
    // The zero fill also sets the index of the top object, which is never written below: object 0,
    // the outermost array. Bytes 6 and 7 give the widths of offsets and references, four bytes
    // each as written above.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    qToBigEndian<quint64>(levels, trailer.data() + 8);
    qToBigEndian<quint64>(table, trailer.data() + 24);
    return out + trailer;
}

// name is a bare pointer, so it must refer to a string literal or something else that outlives the
// list.
struct Crafted {
    const char *name;
    QByteArray bytes;
};

// Builds the whole set in memory before the first read. Several cases come in pairs around a
// limit, because a file just under it is parsed in full while one just past it shows what a
// refusal costs.
QList<Crafted> crafted()
{
    QVariantList manyStrings;
    // The strings all differ, so a writer that stores equal values once could not shrink the list.
    // The same list is encoded as XML and as binary below, which makes those two cases comparable.
    for (int i = 0; i < 32'000; ++i)
        manyStrings.append(QString(u"value "_s + QString::number(i)));
    QVariantMap bigDictionary;
    for (int i = 0; i < 4'000; ++i)
        bigDictionary.insert(QString(u"key "_s + QString::number(i)), i);
    // Each reference takes five bytes and yields one character, so 10,300 of them are 51,500 bytes
    // of markup for 10,300 characters. The case of 25 such texts reaches 257,500 references
    // without any single text growing.
    const QByteArray nearReferenceLimit
        = xml("<key>T</key><string>" + QByteArray("&#65;").repeated(10'300) + "</string>");
    // Empty comments and CDATA sections between the letters split one string into many pieces,
    // which costs the parser far more than the same text in one run. The last case combines
    // elements, keys, references and long text in a single file.
    return {
        {"references in one text, just under the limit", nearReferenceLimit},
        {"references in one text, just past the limit",
            xml("<key>T</key><string>" + QByteArray("&#65;").repeated(10'400) + "</string>")},
        {"references in one text, past the limit",
            xml("<key>T</key><string>" + QByteArray("&#65;").repeated(200'000) + "</string>")},
        {"references before 1.9 MB of text, just under the limit",
            xml("<key>T</key><string>" + QByteArray("&amp;").repeated(280) + QByteArray(1'900'000, 'x') + "</string>")},
        {"references before 1.9 MB of text, past the limit",
            xml("<key>T</key><string>" + QByteArray("&amp;").repeated(5'000) + QByteArray(1'900'000, 'x')
                + "</string>")},
        {"25 texts of references, each just under the limit",
            xml(QByteArray("<key>T</key><string>" + QByteArray("&#65;").repeated(10'300) + "</string>").repeated(25))},
        {"a text in 30,000 pieces",
            xml("<key>T</key><string>" + QByteArray("ab<!---->").repeated(30'000) + "</string>")},
        {"a text in 200,000 pieces",
            xml("<key>T</key><string>" + QByteArray("ab<![CDATA[x]]>").repeated(200'000) + "</string>")},
        {"a key of references", xml("<key>" + QByteArray("&#65;").repeated(10'300) + "</key><true/>")},
        {"4,096 keys of 480 bytes", keys(4'090, 480)},
        {"4,096 short keys", keys(4'090, 1)},
        {"80,000 keys", keys(80'000, 1)},
        {"32,000 elements", xml("<key>A</key><array>" + QByteArray("<true/>").repeated(32'000) + "</array>")},
        {"32,000 strings", PropertyList::encode(QVariantMap {{u"A"_s, manyStrings}}, PropertyList::Format::xml)},
        {"32,000 binary strings",
            PropertyList::encode(QVariantMap {{u"A"_s, manyStrings}}, PropertyList::Format::binary)},
        {"4,000 binary keys", PropertyList::encode(bigDictionary, PropertyList::Format::binary)},
        {"300,000 elements", xml("<key>A</key><array>" + QByteArray("<true/>").repeated(300'000) + "</array>")},
        {"500 levels of XML",
            xml("<key>A</key>" + QByteArray("<array>").repeated(500) + QByteArray("</array>").repeated(500))},
        {"500 levels of binary", nestedBinary(500)},
        {"2 MB of text", xml("<key>T</key><string>" + QByteArray(2'000'000, 'x') + "</string>")},
        {"2 MB of data", xml("<key>D</key><data>" + QByteArray(2'000'000, 'A') + "</data>")},
        {"2 MB of text in UTF-16", utf16(xml("<key>T</key><string>" + QByteArray(1'000'000, 'x') + "</string>"))},
        {"21 MB dictionary", keys(600'000, 1)},
        {"all limits at once",
            xml("<key>A</key><array>" + QByteArray("<string>a&amp;b&lt;c</string>").repeated(16'000) + "</array>"
                + "<key>B</key><dict>" + QByteArray("<key>k</key><true/>").repeated(4'000) + "</dict>"
                + "<key>T</key><string>" + QByteArray("&amp;").repeated(500) + QByteArray(900'000, 'x') + "</string>")},
    };
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// Counts the calling thread only, so both readings of a pair must be taken on the same thread. Two
// seconds and 500,000,000 ns give 2,500 ms.
double cpuNow()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The medians of several reads: wall-clock time, and the thread's CPU time, which other work on
// a busy machine does not inflate.
Timing read(const QString &path)
{
    QList<double> walls;
    QList<double> cpus;
    for (int round = 0; round < Config::rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuNow();
        // The result lives until the end of the pass, after both clocks have been read, so freeing
        // the parsed list is not part of the time.
        const auto list = PropertyList::fromFile(path);
        cpus.append(cpuNow() - cpu);
        walls.append(double(timer.nsecsElapsed()) / 1e6);
    }
    // Both lists are sorted separately, so the wall and CPU medians may belong to different
    // rounds.
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {.wallMs = walls.at(walls.size() / 2), .cpuMs = cpus.at(cpus.size() / 2)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The file is closed, and so flushed, when the lambda returns, which is why callers can read
    // the path at once.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    };

    const QByteArray realistic = PropertyList::encode(realisticInfo(), PropertyList::Format::xml);
    const QString realisticPath = save(u"realistic.plist"_s, realistic);
    // The baseline is the divisor of the final ratio. A refused list could return early and make
    // that ratio meaningless, so the run stops here.
    if (!PropertyList::dictionaryFromFile(realisticPath)) {
        std::fprintf(stderr, "the realistic Info.plist was refused\n");
        return 1;
    }
    const Timing baseline = read(realisticPath);
    std::printf("realistic Info.plist (%lld KB): %.1f ms, %.1f ms of CPU\n",
        static_cast<long long>(realistic.size() / 1024), baseline.wallMs, baseline.cpuMs);

    Timing worst;
    QString worstName;
    int index = 0;
    for (const auto &[name, bytes] : crafted()) {
        // Files are numbered rather than named after their case, starting at crafted1.plist, since
        // the case names are free text.
        const QString path = save(u"crafted"_s + QString::number(++index) + u".plist"_s, bytes);
        // This untimed read supplies the verdict and also brings the file into the cache before
        // the five timed ones.
        const bool accepted = PropertyList::fromFile(path).has_value();
        const Timing timing = read(path);
        std::printf("%-56s %6lld KB  %-8s %7.1f ms %7.1f ms of CPU\n", name,
            static_cast<long long>(bytes.size() / 1024), accepted ? "read" : "refused", timing.wallMs, timing.cpuMs);
        // CPU time decides, so a read slowed by other work does not win. Refused files compete
        // too, because refusing also takes time, and on a tie the earlier case stays.
        if (timing.cpuMs > worst.cpuMs) {
            worst = timing;
            worstName = QString::fromUtf8(name);
        }
    }
    std::printf("worst crafted read: %.1f ms, %.1f ms of CPU (%s), %.2f times the realistic Info.plist\n", worst.wallMs,
        worst.cpuMs, qPrintable(worstName), worst.cpuMs / baseline.cpuMs);
    return 0;
}
