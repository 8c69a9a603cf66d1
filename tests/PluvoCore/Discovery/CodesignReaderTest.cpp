/*
 * Checks that team identifiers and app groups are read correctly from Mach-O code signatures,
 * first from raw bytes and then through the executable that a bundle's Info.plist names. The byte
 * tests take a signature from the sample builder, wrap it with `thin` and `universal` in chosen
 * widths and byte orders, and patch single fields to damage it. The bundle tests write sample apps
 * into a temporary folder, and the last tests read published binaries from fixtures. The helpers
 * share only constants and build a fresh file on each call, but the patched offsets depend on the
 * exact layout that `thin` and `universal` write.
 */
#include "Discovery/CodesignReader.h"

#include "Discovery/MachOSignature.h"
#include "RealBinaries.h"
#include "SampleFiles.h"
#include "SampleMac.h"
#include "SampleMachO.h"
#include "System/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// CPU types as they stand in Mach-O headers and slice tables. No file built here has a PowerPC
// slice, so asking for that type tests what happens when the requested slice is absent.
constexpr quint32 cpuX86_64 = 0x01000007;
constexpr quint32 cpuArm64 = 0x0100000c;
constexpr quint32 cpuPowerPC = 0x12;
constexpr quint32 codeSignatureCommand = 0x1d;
constexpr quint32 codeDirectorySlot = 0;
constexpr quint32 entitlementsSlot = 5;

const QString groupsKey = u"com.apple.security.application-groups"_s;
const QString teamA = u"TEAMID123X"_s;
const QString teamB = u"B2TEAM9876"_s;
// 'T' sorts before 'g', so this list is not in sorted order and a reader that sorted the groups
// would fail the comparison with `full`. Both prefixes must come back unstripped.
const QStringList twoGroups {u"group.com.example.shared"_s, u"TEAMID123X.com.example.alpha"_s};

std::string describe(const Signature &signature)
{
    return QStringLiteral("team %1, groups [%2]")
        .arg(signature.teamID.value_or(u"(none)"_s), signature.appGroups.join(u", "_s))
        .toStdString();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads without a bounds check, so `offset + 4` must not exceed the size. The sample headers and
// load commands are little-endian and are read with this; fields inside the super-blob are
// big-endian and go through `be32`.
quint32 le32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint32 be32(const QByteArray &bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

// `data()` detaches a shared QByteArray before the write, so other copies keep their bytes. The
// four bytes must already exist, as this overwrites and does not extend.
void putLe32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void putBe32(QByteArray &bytes, qsizetype offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

void append32(QByteArray &out, quint32 value, bool bigEndian)
{
    char bytes[4];
    bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void append64(QByteArray &out, quint64 value, bool bigEndian)
{
    char bytes[8];
    bigEndian ? qToBigEndian(value, bytes) : qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

// The embedded signature of one of the sample builder's executables, found through its load
// commands.
QByteArray superBlobOf(const QByteArray &executable)
{
    // This relies on a little-endian 64-bit Mach-O: the command count is at 16 and the commands
    // begin after the 32-byte header. Each command starts with its type and its own size, so
    // adding the size leads to the next one.
    const quint32 count = le32(executable, 16);
    qsizetype offset = 32;
    for (quint32 i = 0; i < count; ++i) {
        if (le32(executable, offset) == codeSignatureCommand)
            return executable.mid(le32(executable, offset + 8), le32(executable, offset + 12));
        offset += le32(executable, offset + 4);
    }
    // `thin` takes an empty super-blob to mean an unsigned file.
    return {};
}

QByteArray sampleSuperBlob(const std::optional<QString> &teamID, const QStringList &groups = {})
{
    return superBlobOf(
        SampleMachO::signedExecutable({.identifier = u"com.example.app"_s, .teamID = teamID, .appGroups = groups}));
}

// A minimal thin Mach-O holding nothing but one LC_CODE_SIGNATURE command (none when
// `superBlob` is empty) right after the header, and the super-blob at offset 48 in both widths,
// so that the malformed cases below can patch fixed places.
constexpr qsizetype commandAt = 32;
// The 64-bit header takes 32 bytes and the command 16, which gives exactly 48. The 32-bit header
// takes 28, so its command ends at 44 and four zero bytes fill the gap. `commandAt` therefore
// holds for 64-bit files alone.
constexpr qsizetype superBlobAt = 48;

QByteArray thin(quint32 cpuType, const QByteArray &superBlob, bool wide = true, bool bigEndian = false)
{
    QByteArray out;
    // The order of these words is fixed by the format. The patching cases rely on it too, with the
    // command count at offset 16 and the total size of the commands at 20.
    append32(out, wide ? 0xfeedfacf : 0xfeedface, bigEndian);
    append32(out, cpuType, bigEndian);
    append32(out, 0, bigEndian);
    append32(out, 2, bigEndian);
    append32(out, superBlob.isEmpty() ? 0 : 1, bigEndian);
    append32(out, superBlob.isEmpty() ? 0 : 16, bigEndian);
    append32(out, 0, bigEndian);
    if (wide)
        append32(out, 0, bigEndian);
    if (!superBlob.isEmpty()) {
        append32(out, codeSignatureCommand, bigEndian);
        append32(out, 16, bigEndian);
        // The offset counts from the start of this thin file, so it stays right when `universal`
        // places the file as a slice further on.
        append32(out, superBlobAt, bigEndian);
        append32(out, static_cast<quint32>(superBlob.size()), bigEndian);
    }
    // Pads up to 48 whatever was written before, which also makes an unsigned file 48 bytes long.
    // The super-blob then follows unchanged, big-endian even when the header is little-endian.
    out.resize(superBlobAt, '\0');
    return out + superBlob;
}

// Where the index entry for `slot` lies in a file made by `thin`.
qsizetype indexEntryAt(const QByteArray &file, quint32 slot)
{
    // The super-blob starts with 12 bytes of magic, length and blob count, followed by 8-byte
    // entries of slot and offset. The second entry thus lies at 48 + 12 + 8 = 68.
    const quint32 count = be32(file, superBlobAt + 8);
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = superBlobAt + 12 + 8 * i;
        if (be32(file, entry) == slot)
            return entry;
    }
    // `blobAt` and the patching cases add to the result unchecked, so the slot they ask for must
    // be present in the sample.
    return -1;
}

// The absolute offset of the blob in `slot` of a file made by `thin`.
qsizetype blobAt(const QByteArray &file, quint32 slot)
{
    return superBlobAt + be32(file, indexEntryAt(file, slot) + 4);
}

struct Arch {
    quint32 cpuType;
    QByteArray bytes;
};

// This is 2 to the power of 12, the alignment exponent that `universal` writes into each table
// entry, so the two must change together.
constexpr qsizetype sliceAlign = 0x1000;

// The table comes before the slices, so their offsets are computed ahead of laying them down. The
// first offset is fixed at 0x1000, which means the table has to fit below it. `bigEndian` governs
// the table only; each slice keeps its own byte order.
QByteArray universal(const QList<Arch> &archs, bool wide = false, bool bigEndian = true)
{
    QByteArray out;
    append32(out, wide ? 0xcafebabf : 0xcafebabe, bigEndian);
    append32(out, static_cast<quint32>(archs.size()), bigEndian);
    qsizetype offset = sliceAlign;
    for (const Arch &arch : archs) {
        append32(out, arch.cpuType, bigEndian);
        append32(out, 0, bigEndian);
        // The wide table has eight-byte offsets and sizes and one reserved word more, so an entry
        // takes 32 bytes instead of 20.
        if (wide) {
            append64(out, offset, bigEndian);
            append64(out, arch.bytes.size(), bigEndian);
            append32(out, 12, bigEndian);
            append32(out, 0, bigEndian);
        } else {
            append32(out, static_cast<quint32>(offset), bigEndian);
            append32(out, static_cast<quint32>(arch.bytes.size()), bigEndian);
            append32(out, 12, bigEndian);
        }
        // Rounds the size up to whole alignment steps: a slice of 0x1234 bytes at 0x1000 takes up
        // 0x2000, so the next one starts at 0x3000.
        offset += (arch.bytes.size() + sliceAlign - 1) / sliceAlign * sliceAlign;
    }
    for (const Arch &arch : archs) {
        // The same rounding applied to the real size, so that each slice lands on the offset
        // already written in the table. In the example above, 0x2234 bytes are padded to 0x3000.
        out.resize((out.size() + sliceAlign - 1) / sliceAlign * sliceAlign, '\0');
        out.append(arch.bytes);
    }
    return out;
}

// What `signedThin` reads as when undamaged, so both have to use the same team and groups.
const Signature full {.teamID = teamA, .appGroups = twoGroups};

QByteArray signedThin()
{
    return thin(cpuX86_64, sampleSuperBlob(teamA, twoGroups));
}

QByteArray patchedLe32(qsizetype offset, quint32 value)
{
    QByteArray bytes = signedThin();
    putLe32(bytes, offset, value);
    return bytes;
}

// For fields inside the super-blob, which are big-endian. `where` gets the undamaged file, because
// the place of a blob follows from the index and is not a constant.
QByteArray patchedBe32(const std::function<qsizetype(const QByteArray &)> &where, quint32 value)
{
    QByteArray bytes = signedThin();
    putBe32(bytes, where(bytes), value);
    return bytes;
}

// The cases patch this blob by offsets from its start: 4 is its length, 8 its version and 48 the
// offset of the team string.
qsizetype codeDirectoryAt(const QByteArray &file)
{
    return blobAt(file, codeDirectorySlot);
}

qsizetype entitlementsAt(const QByteArray &file)
{
    return blobAt(file, entitlementsSlot);
}

// The slices differ in team, so the result tells which one was read.
QByteArray twoSlices()
{
    return universal(
        {{cpuX86_64, thin(cpuX86_64, sampleSuperBlob(teamA))}, {cpuArm64, thin(cpuArm64, sampleSuperBlob(teamB))}});
}

// The slice count is at 4, the table begins at 8 and its entries take 20 bytes. So `8 + 8` is the
// first slice's offset, `8 + 12` its size and `8 + 20 + 8` the second slice's offset. Setting that
// last one to 0x1010 puts the second slice inside the first, which starts at 0x1000.
QByteArray patchedFat(qsizetype offset, quint32 value)
{
    QByteArray bytes = twoSlices();
    putBe32(bytes, offset, value);
    return bytes;
}

// Team and groups are independent, and each is read without the other. The groups entitlement
// counts only as an array of strings: a lone string, or one number among the members, drops all
// groups while the team stays.
TEST(MachOSignature, readsTheSampleBuildersSignatures)
{
    const QVariantMap sandbox {{u"com.apple.security.app-sandbox"_s, true}};
    struct Case {
        const char *name;
        SampleSignature sample;
        Signature expected;
    };
    const QList<Case> cases {
        {"team and two groups, in entitlement order", {.identifier = u"a"_s, .teamID = teamA, .appGroups = twoGroups},
            full},
        {"duplicate groups are kept",
            {.identifier = u"a"_s, .teamID = teamA, .appGroups = {u"group.a.b"_s, u"group.a.b"_s}},
            {.teamID = teamA, .appGroups = {u"group.a.b"_s, u"group.a.b"_s}}},
        {"team without entitlements", {.identifier = u"a"_s, .teamID = teamA}, {.teamID = teamA}},
        {"entitlements without groups", {.identifier = u"a"_s, .teamID = teamA, .otherEntitlements = sandbox},
            {.teamID = teamA}},
        {"groups without a team", {.identifier = u"a"_s, .appGroups = twoGroups}, {.appGroups = twoGroups}},
        {"groups entitlement that is one string",
            {.identifier = u"a"_s, .teamID = teamA, .otherEntitlements = {{groupsKey, u"group.a.b"_s}}},
            {.teamID = teamA}},
        {"groups entitlement with a member that is not a string",
            {.identifier = u"a"_s,
                .teamID = teamA,
                .otherEntitlements = {{groupsKey, QVariantList {u"group.a.b"_s, 7}}}},
            {.teamID = teamA}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Signature actual = MachOSignature::read(SampleMachO::signedExecutable(c.sample));
        EXPECT_EQ(actual, c.expected) << describe(actual);
    }
    EXPECT_EQ(MachOSignature::read(SampleMachO::unsignedExecutable()), Signature::none());
}

// One super-blob serves all four layouts, since width and byte order govern only the header and
// the load command. In the 32-bit files the command starts at 28, so a reader that assumed 32
// would miss it.
TEST(MachOSignature, readsThinFilesOfBothWidthsAndByteOrders)
{
    const QByteArray superBlob = sampleSuperBlob(teamA, twoGroups);
    for (const bool wide : {false, true}) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(wide ? "64-bit " : "32-bit ") + (bigEndian ? "big-endian" : "little-endian"));
            const Signature actual = MachOSignature::read(thin(cpuX86_64, superBlob, wide, bigEndian));
            EXPECT_EQ(actual, full) << describe(actual);
        }
    }
}

TEST(MachOSignature, takesTheRequestedSliceOfAUniversalFileElseTheFirst)
{
    const QByteArray sliceA = thin(cpuX86_64, sampleSuperBlob(teamA));
    const QByteArray sliceB = thin(cpuArm64, sampleSuperBlob(teamB));
    const Signature signedA {.teamID = teamA};
    const Signature signedB {.teamID = teamB};
    for (const bool wide : {false, true}) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(wide ? "fat64 " : "fat ") + (bigEndian ? "big-endian" : "little-endian"));
            const QByteArray ab = universal({{cpuX86_64, sliceA}, {cpuArm64, sliceB}}, wide, bigEndian);
            const QByteArray ba = universal({{cpuArm64, sliceB}, {cpuX86_64, sliceA}}, wide, bigEndian);
            EXPECT_EQ(MachOSignature::read(ab, cpuX86_64), signedA);
            EXPECT_EQ(MachOSignature::read(ab, cpuArm64), signedB);
            EXPECT_EQ(MachOSignature::read(ba, cpuX86_64), signedA);
            // No slice matches, so the first is taken. It is A in one file and B in the other,
            // which shows that position decides and not a preferred CPU type.
            EXPECT_EQ(MachOSignature::read(ab, cpuPowerPC), signedA);
            EXPECT_EQ(MachOSignature::read(ba, cpuPowerPC), signedB);
        }
    }
}

// The slice is chosen before its signature is looked at, so an unsigned choice is not replaced by
// a signed neighbour. PowerPC falls back to the first slice, which is the unsigned one here.
TEST(MachOSignature, aUniversalFileWhoseChosenSliceIsUnsignedHasNoSignature)
{
    const QByteArray file
        = universal({{cpuX86_64, thin(cpuX86_64, {})}, {cpuArm64, thin(cpuArm64, sampleSuperBlob(teamB))}});
    EXPECT_EQ(MachOSignature::read(file, cpuX86_64), Signature::none());
    EXPECT_EQ(MachOSignature::read(file, cpuArm64), Signature {.teamID = teamB});
    EXPECT_EQ(MachOSignature::read(file, cpuPowerPC), Signature::none());
}

// Damage confined to one blob costs only what that blob holds: a bad code directory loses the team
// and keeps the groups, and bad entitlements do the reverse. Damage further out loses both, with
// one exception: a huge command count does no harm when the signature command is met first.
TEST(MachOSignature, malformedBytesGiveNoneOrWhatIsStillReadable)
{
    const Signature groupsOnly {.appGroups = twoGroups};
    const Signature teamOnly {.teamID = teamA};
    const qsizetype commandsSizeField = 20;
    const qsizetype commandCountField = 16;

    struct Case {
        const char *name;
        std::function<QByteArray()> bytes;
        Signature expected;
    };
    const QList<Case> cases {
        {"empty", [] { return QByteArray(); }, Signature::none()},
        {"shorter than a magic", [] { return signedThin().left(3); }, Signature::none()},
        {"wrong magic",
            [] {
                // The literal is split because `E` is a hex digit and would otherwise be taken
                // into the escape before it.
                return QByteArray(QByteArray("\x7f"
                                             "ELF")
                    + signedThin().mid(4));
            },
            Signature::none()},
        {"cut inside the header", [] { return signedThin().left(20); }, Signature::none()},
        {"cut inside the load commands", [] { return signedThin().left(commandAt + 10); }, Signature::none()},
        {"cut inside the signature", [] { return signedThin().chopped(10); }, Signature::none()},
        {"huge command count without commands",
            [] {
                QByteArray bytes = thin(cpuX86_64, {});
                // The size of the commands stays 0, so there is no command to visit and the count
                // alone must not drive the walk.
                putLe32(bytes, commandCountField, 0xffffffff);
                return bytes;
            },
            Signature::none()},
        {"huge command count before the signature command", [] { return patchedLe32(commandCountField, 0xffffffff); },
            full},
        {"commands size past the end", [] { return patchedLe32(commandsSizeField, 0xffffff00); }, Signature::none()},
        {"command of size zero", [] { return patchedLe32(commandAt + 4, 0); }, Signature::none()},
        {"command larger than the commands", [] { return patchedLe32(commandAt + 4, 24); }, Signature::none()},
        {"signature command too short for its fields",
            [] {
                // The command and the total both shrink to 8, so the two agree with each other.
                // What has to be noticed is that 8 bytes hold only the type and the size, without
                // the signature's offset and length.
                QByteArray bytes = patchedLe32(commandAt + 4, 8);
                putLe32(bytes, commandsSizeField, 8);
                return bytes;
            },
            Signature::none()},
        {"signature offset past the end", [] { return patchedLe32(commandAt + 8, 0x7fffffff); }, Signature::none()},
        {"signature size past the end", [] { return patchedLe32(commandAt + 12, 0x7fffffff); }, Signature::none()},
        {"signature offset and size wrapping around",
            [] {
                // In 32 bits 0xfffffff0 + 0x20 is 0x10, which lies inside the file, so a range
                // check that added without widening would accept it.
                QByteArray bytes = patchedLe32(commandAt + 8, 0xfffffff0);
                putLe32(bytes, commandAt + 12, 0x20);
                return bytes;
            },
            Signature::none()},
        {"wrong super-blob magic", [] { return patchedBe32([](auto &) { return superBlobAt; }, 0xfade0c01); },
            Signature::none()},
        {"super-blob length past the end",
            [] { return patchedBe32([](auto &) { return superBlobAt + 4; }, 0xffffffff); }, Signature::none()},
        {"super-blob length shorter than its header",
            [] { return patchedBe32([](auto &) { return superBlobAt + 4; }, 4); }, Signature::none()},
        {"huge blob count", [] { return patchedBe32([](auto &) { return superBlobAt + 8; }, 0xffffffff); },
            Signature::none()},
        {"code directory offset past the super-blob",
            [] {
                // The slot number is left alone and only the offset after it changes, so the entry
                // is still found but leads outside.
                return patchedBe32([](auto &file) { return indexEntryAt(file, codeDirectorySlot) + 4; }, 0xfffffff0);
            },
            groupsOnly},
        {"code directory length past the super-blob",
            [] { return patchedBe32([](auto &file) { return codeDirectoryAt(file) + 4; }, 0x7fffffff); }, groupsOnly},
        {"code directory older than team identifiers",
            [] { return patchedBe32([](auto &file) { return codeDirectoryAt(file) + 8; }, 0x20100); }, groupsOnly},
        {"team offset past the code directory",
            [] { return patchedBe32([](auto &file) { return codeDirectoryAt(file) + 48; }, 0x7fffffff); }, groupsOnly},
        {"team without its terminating zero",
            [] {
                QByteArray bytes = signedThin();
                const qsizetype directory = codeDirectoryAt(bytes);
                // The directory now ends four bytes into the team string, after "TEAM", so no zero
                // lies within its length. The rest of the string still follows in the file and
                // must not be read.
                putBe32(bytes, directory + 4, be32(bytes, directory + 48) + 4);
                return bytes;
            },
            groupsOnly},
        {"entitlements length past the super-blob",
            [] { return patchedBe32([](auto &file) { return entitlementsAt(file) + 4; }, 0x7fffffff); }, teamOnly},
        {"entitlements that are not a property list",
            [] {
                QByteArray bytes = signedThin();
                const qsizetype entitlements = entitlementsAt(bytes);
                const qsizetype length = be32(bytes, entitlements + 4);
                // The first eight bytes are the blob's magic and length and are kept. The
                // replacement has the same size as the old payload, so the lengths and offsets
                // around it stay true and only the content is bad.
                bytes.replace(entitlements + 8, length - 8, QByteArray(length - 8, '\x9c'));
                return bytes;
            },
            teamOnly},
        {"entitlements that are an array",
            [] {
                QByteArray bytes = signedThin();
                const qsizetype entitlements = entitlementsAt(bytes);
                const qsizetype length = be32(bytes, entitlements + 4) - 8;
                const QByteArray array = PropertyList::encode(twoGroups, PropertyList::Format::xml);
                // Justifying with truncation gives exactly the old payload length, with spaces
                // after the XML, so the blob's stored length still holds. Only the type of the
                // root is wrong.
                bytes.replace(entitlements + 8, length, array.leftJustified(length, ' ', true));
                return bytes;
            },
            teamOnly},
        {"huge slice count", [] { return patchedFat(4, 0xffffffff); }, Signature::none()},
        {"no slices", [] { return patchedFat(4, 0); }, Signature::none()},
        {"slice offset past the end", [] { return patchedFat(8 + 8, 0x7ffff000); }, Signature::none()},
        {"slice size past the end", [] { return patchedFat(8 + 12, 0x7ffff000); }, Signature::none()},
        {"slice inside the slice table", [] { return patchedFat(8 + 8, 8); }, Signature::none()},
        {"overlapping slices", [] { return patchedFat(8 + 20 + 8, sliceAlign + 0x10); }, Signature::none()},
        {"fat64 slice offset and size wrapping around",
            [] {
                QByteArray bytes = universal({{cpuX86_64, signedThin()}}, true);
                const qsizetype entry = 8;
                // In 64 bits this offset plus the size 0x2000 wraps around to 0x1000, which lies
                // inside the file, so an unchecked sum would look plausible.
                qToBigEndian<quint64>(0xfffffffffffff000, bytes.data() + entry + 8);
                qToBigEndian<quint64>(0x2000, bytes.data() + entry + 16);
                return bytes;
            },
            Signature::none()},
        {"a universal file inside a universal file",
            [] {
                // The inner file is valid and has an x86_64 slice with a team, so a reader that
                // descended into it would return `teamA`.
                return universal({{cpuX86_64, twoSlices()}});
            },
            Signature::none()},
        {"a slice that is not Mach-O",
            [] {
                return universal({{cpuX86_64, QByteArray(4096, 'x')}});
            },
            Signature::none()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // x86_64 is the type of `signedThin` and of the first slice in `twoSlices`. In the case of
        // overlapping slices the slice asked for is itself intact, and the file is still refused
        // as a whole.
        const Signature actual = MachOSignature::read(c.bytes(), cpuX86_64);
        EXPECT_EQ(actual, c.expected) << describe(actual);
    }
}

class CodesignReaderBundles : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // Has to be declared after `m_dir`: members are initialised in order of declaration and
    // destroyed in reverse, so the folder exists when its path is taken and outlives this member.
    SampleMac m_mac {m_dir.path()};
};

TEST_F(CodesignReaderBundles, readsTheMainExecutableOfABundle)
{
    const QString xml
        = m_mac.app(u"/Applications/Signed.app"_s).id(u"com.example.signed"_s).team(teamA).groups(twoGroups).write();
    const QString binary = m_mac.app(u"/Applications/Binary.app"_s)
                               .id(u"com.example.binary"_s)
                               .team(teamB)
                               .groups(twoGroups)
                               .binaryPlist()
                               .write();
    const QString teamOnly = m_mac.app(u"/Applications/Team.app"_s).id(u"com.example.team"_s).team(teamA).write();
    const QString unsignedApp = m_mac.app(u"/Applications/Unsigned.app"_s).id(u"com.example.unsigned"_s).write();

    const CodesignReader reader;
    EXPECT_EQ(reader.signature(xml), full);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(reader.signature(binary), (Signature {.teamID = teamB, .appGroups = twoGroups}));
    EXPECT_EQ(reader.signature(teamOnly), Signature {.teamID = teamA});
    EXPECT_EQ(reader.signature(unsignedApp), Signature::none());
}

TEST_F(CodesignReaderBundles, bundlesWithoutAReadableExecutableHaveNoSignature)
{
    struct Case {
        const char *name;
        std::function<QString()> bundle;
    };
    const auto signedApp = [this](const QString &name) {
        return m_mac.app(u"/Applications/"_s + name + u".app"_s)
            .id(u"com.example."_s + name)
            .team(teamA)
            .groups(twoGroups);
    };
    // Replaces the bundle's Info.plist with this dictionary.
    const auto withInfo = [](const QString &bundle, const QVariantMap &info) {
        // The signed executable stays in Contents/MacOS, so the dictionary alone keeps the reader
        // from it.
        SampleFiles::writeFile(
            bundle + u"/Contents/Info.plist"_s, PropertyList::encode(info, PropertyList::Format::xml));
        return bundle;
    };
    const QList<Case> cases {
        {"no bundle", [this] { return m_mac.path(u"/Applications/Missing.app"_s); }},
        {"no Info.plist",
            [&] {
                const QString bundle = signedApp(u"NoInfo"_s).write();
                QFile::remove(bundle + u"/Contents/Info.plist"_s);
                return bundle;
            }},
        {"Info.plist that is not a property list",
            [&] { return signedApp(u"Garbage"_s).rawInfo("\x01\x02garbage").write(); }},
        {"Info.plist that is an array",
            [&] {
                return signedApp(u"Array"_s)
                    .rawInfo(PropertyList::encode(QStringList {u"Array"_s}, PropertyList::Format::xml))
                    .write();
            }},
        {"no CFBundleExecutable",
            [&] {
                // The identifier alone must not lead to a guess: the executable is there, but
                // nothing names it.
                return withInfo(signedApp(u"NoKey"_s).write(), {{u"CFBundleIdentifier"_s, u"com.example.NoKey"_s}});
            }},
        {"CFBundleExecutable that is not a string",
            [&] {
                return withInfo(signedApp(u"Number"_s).write(), {{u"CFBundleExecutable"_s, 7}});
            }},
        {"CFBundleExecutable that leads out of Contents/MacOS",
            [&] {
                const QString bundle = signedApp(u"Escape"_s).write();
                // From Contents/MacOS, `../Escape` resolves to this signed file. Without it the
                // case would pass merely because the target is missing, and would not show that
                // the path is refused.
                SampleFiles::writeFile(bundle + u"/Contents/Escape"_s,
                    SampleMachO::signedExecutable({.identifier = u"x"_s, .teamID = teamA}));
                return withInfo(bundle, {{u"CFBundleExecutable"_s, u"../Escape"_s}});
            }},
        {"executable that is a folder",
            [&] {
                const SampleApp app = signedApp(u"Folder"_s);
                const QString bundle = app.write();
                // The file has to go first, since a folder cannot be made where a file of that
                // name exists.
                QFile::remove(app.executablePath());
                QDir().mkpath(app.executablePath());
                return bundle;
            }},
        {"executable that is missing",
            [&] {
                const SampleApp app = signedApp(u"NoExecutable"_s);
                const QString bundle = app.write();
                QFile::remove(app.executablePath());
                return bundle;
            }},
        {"empty executable", [&] { return signedApp(u"Empty"_s).executable({}).write(); }},
    };
    const CodesignReader reader;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Signature actual = reader.signature(c.bundle());
        EXPECT_EQ(actual, Signature::none()) << describe(actual);
    }
}

struct RealBinary {
    const char *fixture;
    const char *member;
    Signature expected;
    // Nullopt expects no entitlements at all, while an empty list expects an entitlements
    // dictionary without keys, as for sentry-cli.
    std::optional<QStringList> entitlementKeys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `RealBinary`. Without it the parameter would be printed as raw bytes.
void PrintTo(const RealBinary &binary, std::ostream *out)
{
    *out << binary.fixture << ' ' << binary.member;
}

class RealBinarySignature : public ::testing::TestWithParam<RealBinary>
{
};

TEST_P(RealBinarySignature, readsTheRecordedTeamAndEntitlements)
{
    const RealBinary &binary = GetParam();
    const QString path = RealBinaries::path(QString::fromUtf8(binary.fixture), QString::fromUtf8(binary.member));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty());

    const Signature actual = MachOSignature::read(bytes, cpuX86_64);
    EXPECT_EQ(actual, binary.expected) << describe(actual);

    const auto entitlements = MachOSignature::entitlements(bytes, cpuX86_64);
    // Stops here on a mismatch, because the comparison of keys below dereferences both optionals.
    ASSERT_EQ(entitlements.has_value(), binary.entitlementKeys.has_value());
    if (entitlements) {
        const auto plist = PropertyList::fromData(*entitlements);
        ASSERT_TRUE(plist);
        // Compared as lists, so the order counts too; the keys expected for bun are not
        // alphabetical.
        EXPECT_EQ(plist->root().keys(), *binary.entitlementKeys);
    }
}

const QString cs = u"com.apple.security.cs."_s;

INSTANTIATE_TEST_SUITE_P(Published, RealBinarySignature,
    ::testing::Values(RealBinary {"bun", "bin/bun", {.teamID = u"7FRXF46ZSN"_s},
                          QStringList {cs + u"allow-jit"_s, cs + u"allow-unsigned-executable-memory"_s,
                              cs + u"disable-executable-page-protection"_s, cs + u"allow-dyld-environment-variables"_s,
                              cs + u"disable-library-validation"_s}},
        RealBinary {"sentry", "bin/sentry-cli", {.teamID = u"97JCY7859U"_s}, QStringList()},
        RealBinary {"notifier12", "vendor/mac.noindex/terminal-notifier.app/Contents/MacOS/terminal-notifier",
            Signature::none(), std::nullopt},
        RealBinary {"notifier10", "vendor/mac.noindex/terminal-notifier.app/Contents/MacOS/terminal-notifier",
            Signature::none(), std::nullopt},
        RealBinary {"notifier10", "vendor/notifu/notifu.exe", Signature::none(), std::nullopt},
        RealBinary {"fsevents", "fsevents.node", Signature::none(), std::nullopt},
        RealBinary {"esbuild-x64", "bin/esbuild", Signature::none(), std::nullopt}),
    [](const ::testing::TestParamInfo<RealBinary> &info) {
        // Test names must be unique and hold only letters, digits and underscores. The index
        // separates the two `notifier10` entries, and the hyphen is removed, so the last entry
        // becomes `6_esbuildx64`.
        return std::to_string(info.index) + '_' + QString::fromUtf8(info.param.fixture).remove(u'-').toStdString();
    });

// The PowerPC request shows that the fallback works on a real file. It cannot show which slice was
// used, as both carry the same team.
TEST(RealBinaryUniversal, bothSlicesOfSentryCarryTheTeam)
{
    const QString path = RealBinaries::path(u"sentry"_s, u"bin/sentry-cli"_s);
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(MachOSignature::read(bytes, cpuX86_64), Signature {.teamID = u"97JCY7859U"_s});
    EXPECT_EQ(MachOSignature::read(bytes, cpuArm64), Signature {.teamID = u"97JCY7859U"_s});
    EXPECT_EQ(MachOSignature::read(bytes, cpuPowerPC), Signature {.teamID = u"97JCY7859U"_s});
}

TEST(RealBinaryUniversal, fseventsHasNoTeamInEitherSlice)
{
    const QString path = RealBinaries::path(u"fsevents"_s, u"fsevents.node"_s);
    ASSERT_FALSE(path.isEmpty());
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(MachOSignature::read(bytes, cpuX86_64), Signature::none());
    EXPECT_EQ(MachOSignature::read(bytes, cpuArm64), Signature::none());
}

// The notifier apps are whole bundles and are read in place. The bun and sentry fixtures are bare
// executables, so they are first copied into sample bundles, one of them with a binary Info.plist.
TEST(RealBinaryBundles, readsTheRealAppsAndRealExecutablesInsideBundles)
{
    const QString notifier12 = RealBinaries::path(u"notifier12"_s, u"vendor/mac.noindex/terminal-notifier.app"_s);
    const QString notifier10 = RealBinaries::path(u"notifier10"_s, u"vendor/mac.noindex/terminal-notifier.app"_s);
    const QString bun = RealBinaries::path(u"bun"_s, u"bin/bun"_s);
    const QString sentry = RealBinaries::path(u"sentry"_s, u"bin/sentry-cli"_s);
    ASSERT_FALSE(notifier12.isEmpty() || notifier10.isEmpty() || bun.isEmpty() || sentry.isEmpty());

    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const QString bunApp = mac.app(u"/Applications/Bun.app"_s).id(u"sh.bun"_s).executable(readAll(bun)).write();
    const QString sentryApp = mac.app(u"/Applications/Sentry.app"_s)
                                  .id(u"io.sentry.cli"_s)
                                  .binaryPlist()
                                  .executable(readAll(sentry))
                                  .write();

    const CodesignReader reader;
    EXPECT_EQ(reader.signature(notifier12), Signature::none());
    EXPECT_EQ(reader.signature(notifier10), Signature::none());
    EXPECT_EQ(reader.signature(bunApp), Signature {.teamID = u"7FRXF46ZSN"_s});
    EXPECT_EQ(reader.signature(sentryApp), Signature {.teamID = u"97JCY7859U"_s});
}

} // namespace
