/*
 * Writes a small set of well-formed inputs from which fuzzers can start mutating. The executables
 * come from the sample builder, while the property lists and journals go through the program's own
 * encoders. The writes are chained through `ok`, so the first failure skips the rest and the
 * program exits with 1; a wrong argument count exits with 2.
 */
#include "Removal/JournalCodec.h"
#include "SampleMachO.h"
#include "System/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file, so a second run replaces the seeds instead of adding to
    // them.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A universal file of two copies of `slice`, one marked x86_64 and one arm64.
QByteArray universal(const QByteArray &first, const QByteArray &second)
{
    // The header takes 8 bytes and the two entries 20 each, 48 in all; the 56 bytes reserved here
    // leave room to spare, and unset fields stay zero.
    QByteArray out(16 + 2 * 20, '\0');
    qToBigEndian<quint32>(0xcafebabe, out.data());
    qToBigEndian<quint32>(2, out.data() + 4);
    const QList<std::pair<quint32, QByteArray>> slices {{0x01000007, first}, {0x0100000c, second}};
    for (qsizetype i = 0; i < slices.size(); ++i) {
        // Rounds the end up to a multiple of 16 before a slice is placed. The first slice goes
        // from 56 to 64; if it is 100 bytes long, the file ends at 164 and the second starts at
        // 176.
        out.resize((out.size() + 15) / 16 * 16, '\0');
        // Taken after the resize, which may move the buffer, and not used again once the slice is
        // appended.
        char *entry = out.data() + 8 + 20 * i;
        qToBigEndian<quint32>(slices[i].first, entry);
        // The file's current size is the slice's offset, so this must be written before the
        // append.
        qToBigEndian<quint32>(static_cast<quint32>(out.size()), entry + 8);
        qToBigEndian<quint32>(static_cast<quint32>(slices[i].second.size()), entry + 12);
        // The alignment is stored as a power of two: 4 stands for the 16 bytes used above.
        qToBigEndian<quint32>(4, entry + 16);
        out.append(slices[i].second);
    }
    return out;
}

// A journal of three items: one placed with identities, one without, one Finder did not place.
JournaledRemoval sampleRemoval()
{
    // The inode needs more than 32 bits, and the time is too large for a double to hold exactly,
    // so a codec that narrows either number would change it.
    const FileIdentity item {.device = 2049,
        .inode = quint64(1) << 40,
        .type = 0040000,
        .size = 4096,
        .modifiedNs = 1'780'000'000'123'456'789};
    const FileIdentity info {
        .device = 2049, .inode = 77, .type = 0100000, .size = 80, .modifiedNs = 1'780'000'000'000'000'000};
    const QString trash = u"/home/me/.local/share/Trash"_s;
    return JournaledRemoval {.file = {},
        .removedAt = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC),
        .undoneAt = std::nullopt,
        .items = {{.path = u"/Applications/Example.app"_s, .placement = std::nullopt},
            {.path = u"/home/me/Library/Caches/com.example.app"_s,
                .placement = TrashPlacement {.path = trash + u"/files/com.example.app"_s,
                    .infoPath = trash + u"/info/com.example.app.trashinfo"_s,
                    .item = item,
                    .info = info}},
            {.path = u"/home/me/Library/Preferences/com.example.app.plist"_s,
                .placement = TrashPlacement {.path = trash + u"/files/com.example.app.plist"_s,
                    .infoPath = trash + u"/info/com.example.app.plist.trashinfo"_s}}}};
}

} // namespace

// Writes the sample builder's executables, property lists and a removal journal as seeds:
// <out>/macho, <out>/plist and <out>/journal.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The results of mkpath are not looked at: a folder that could not be made shows up as a
    // failed write below.
    QDir().mkpath(out + u"/macho"_s);
    QDir().mkpath(out + u"/plist"_s);
    QDir().mkpath(out + u"/journal"_s);

    const SampleSignature full {.identifier = u"com.example.app"_s,
        .teamID = u"TEAMID123X"_s,
        .appGroups = {u"group.com.example.shared"_s, u"TEAMID123X.com.example.app"_s},
        .otherEntitlements = {{u"com.apple.security.app-sandbox"_s, true}}};
    // These two each leave out a part of the full signature, giving a team without groups and
    // groups without a team.
    const SampleSignature teamOnly {.identifier = u"com.example.team"_s, .teamID = u"TEAMID123X"_s};
    const SampleSignature groupsOnly {.identifier = u"com.example.groups"_s, .appGroups = {u"group.com.example"_s}};

    bool ok = write(out + u"/macho/unsigned"_s, SampleMachO::unsignedExecutable())
        && write(out + u"/macho/signed-full"_s, SampleMachO::signedExecutable(full))
        && write(out + u"/macho/signed-team"_s, SampleMachO::signedExecutable(teamOnly))
        && write(out + u"/macho/signed-groups"_s, SampleMachO::signedExecutable(groupsOnly))
        && write(out + u"/macho/universal"_s,
            universal(SampleMachO::unsignedExecutable(), SampleMachO::signedExecutable(full)));

    // Mixes strings, a boolean, an integer, data, a dictionary and an array, so both encodings
    // carry each of these types.
    const QVariantMap info {{u"CFBundleIdentifier"_s, u"com.example.app"_s}, {u"CFBundleExecutable"_s, u"Example"_s},
        {u"CFBundleName"_s, u"Example"_s}, {u"LSUIElement"_s, true},
        {u"SMPrivilegedExecutables"_s, QVariantMap {{u"com.example.helper"_s, u"anchor apple"_s}}},
        {u"Programs"_s, QVariantList {u"/usr/bin/true"_s, 3, QByteArray("data")}}};
    ok = ok && write(out + u"/plist/info.xml"_s, PropertyList::encode(info, PropertyList::Format::xml))
        && write(out + u"/plist/info.bin"_s, PropertyList::encode(info, PropertyList::Format::binary));
    // The same removal, marked as put back 60 seconds after it was made, so the optional date is
    // seeded both set and unset.
    JournaledRemoval undone = sampleRemoval();
    undone.undoneAt = undone.removedAt.addSecs(60);
    ok = ok && write(out + u"/journal/open.json"_s, JournalCodec::encode(sampleRemoval()))
        && write(out + u"/journal/undone.json"_s, JournalCodec::encode(undone));
    return ok ? 0 : 1;
}
