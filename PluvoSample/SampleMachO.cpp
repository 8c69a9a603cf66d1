/*
 * Builds tiny 64-bit Mach-O executables in memory, field by field, with or without an embedded
 * signature. The work is in executable(), which lays out the header, load commands and a code stub
 * in one 16 KiB page. For a signed file it appends the result of superBlob(), which joins the code
 * directory, the requirements and any entitlements. That function runs twice: first over zeros to
 * learn the size that the load commands must state, then over the finished page. Mach-O fields are
 * little-endian and signature fields big-endian, hence the two sets of append helpers.
 */
#include "SampleMachO.h"

#include "System/PropertyList.h"

#include <QCryptographicHash>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace SampleMachO {

namespace {

namespace Config {
#if defined(__aarch64__)
constexpr quint32 cpuType = 0x0100000c; // CPU_TYPE_ARM64
constexpr quint32 cpuSubtype = 0; // CPU_SUBTYPE_ARM64_ALL
#else
constexpr quint32 cpuType = 0x01000007; // CPU_TYPE_X86_64
constexpr quint32 cpuSubtype = 3; // CPU_SUBTYPE_X86_64_ALL
#endif
constexpr quint32 machMagic64 = 0xfeedfacf;
constexpr quint32 executeFileType = 2;
// MH_NOUNDEFS | MH_DYLDLINK | MH_TWOLEVEL | MH_PIE, as the linker sets them for an executable.
constexpr quint32 executeFlags = 0x00200085;
constexpr quint32 segmentCommand64 = 0x19;
constexpr quint32 mainCommand = 0x80000028;
constexpr quint32 codeSignatureCommand = 0x1d;
// Must equal what appendSegment() writes: 8 bytes of command and size, 16 of name, 32 of addresses
// and sizes, and 16 of protections, section count and flags.
constexpr quint32 segmentCommandSize = 72;
constexpr quint32 mainCommandSize = 24;
constexpr quint32 linkeditCommandSize = 16;
// 16 KiB pages suit both architectures' loaders.
constexpr quint32 segmentAlign = 0x4000;
// Also used as the size of __PAGEZERO, so the low 4 GiB are reserved and __TEXT starts right after
// them.
constexpr quint64 textVmAddress = 0x100000000;

constexpr quint32 superBlobMagic = 0xfade0cc0;
constexpr quint32 codeDirectoryMagic = 0xfade0c02;
constexpr quint32 requirementsMagic = 0xfade0c01;
constexpr quint32 entitlementsMagic = 0xfade7171;
constexpr quint32 codeDirectorySlot = 0;
constexpr quint32 requirementsSlot = 2;
constexpr quint32 entitlementsSlot = 5;
// This version's header ends with the executable segment's base, limit and flags, which
// codeDirectory() writes last.
constexpr quint32 codeDirectoryVersion = 0x20400;
// Nine 32-bit fields, four single bytes, four more 32-bit fields and four 64-bit ones: 36 + 4 + 16
// + 32 = 88. The offsets in codeDirectory() are wrong if a field is added without changing this.
constexpr quint32 codeDirectoryHeaderSize = 88;
constexpr quint32 adhocFlag = 0x2;
constexpr quint8 sha256HashType = 2;
constexpr quint8 hashSize = 32;
// Hashing works on pages of 1 << 12 = 4096 bytes, smaller than the 16 KiB segment page, so the one
// signed page needs four code slots.
constexpr quint8 codePageShift = 12;
constexpr quint64 execSegMainBinary = 0x1;

const QString groupsEntitlement = u"com.apple.security.application-groups"_s;
} // namespace Config

// `mov eax, 0; ret` on x86_64, `mov w0, #0; ret` on arm64: a main that returns 0.
QByteArray mainCode()
{
#if defined(__aarch64__)
    return QByteArray::fromHex("00008052c0035fd6");
#else
    return QByteArray::fromHex("b800000000c3");
#endif
}

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe64(QByteArray &out, quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

void appendBe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBe64(QByteArray &out, quint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    out.append(bytes, 8);
}

void appendName16(QByteArray &out, const char *name)
{
    QByteArray field(name);
    // The field has a fixed width: shorter names are padded with zeros, and a longer one would be
    // cut at 16 bytes.
    field.resize(16, '\0');
    out.append(field);
}

void appendSegment(QByteArray &out, const char *name, quint64 vmAddress, quint64 vmSize, quint64 fileOffset,
    quint64 fileSize, quint32 protection)
{
    appendLe32(out, Config::segmentCommand64);
    appendLe32(out, Config::segmentCommandSize);
    appendName16(out, name);
    appendLe64(out, vmAddress);
    appendLe64(out, vmSize);
    appendLe64(out, fileOffset);
    appendLe64(out, fileSize);
    // Written twice, as the maximum and then the initial protection. The two zeros after it are
    // the section count and the flags.
    appendLe32(out, protection);
    appendLe32(out, protection);
    appendLe32(out, 0);
    appendLe32(out, 0);
}

quint64 alignedUp(quint64 value, quint64 alignment)
{
    // Integer division drops the fraction, so 6 aligned to 16 is 21 / 16 * 16 = 16, and a value
    // already aligned stays as it is.
    return (value + alignment - 1) / alignment * alignment;
}

QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray blob(quint32 magic, const QByteArray &payload)
{
    QByteArray out;
    appendBe32(out, magic);
    // The length includes the magic and the length field itself, so a payload of 4 bytes gives 12.
    appendBe32(out, static_cast<quint32>(8 + payload.size()));
    out.append(payload);
    return out;
}

QByteArray entitlementsBlob(const SampleSignature &signature)
{
    // The empty result tells codeDirectory() and superBlob() to leave out the entitlements slot
    // and its index entry.
    if (signature.appGroups.isEmpty() && signature.otherEntitlements.isEmpty())
        return {};
    // The groups are inserted into this copy last, so a non-empty `appGroups` replaces a value
    // under the same key in `otherEntitlements`.
    QVariantMap entitlements = signature.otherEntitlements;
    if (!signature.appGroups.isEmpty())
        entitlements.insert(Config::groupsEntitlement, signature.appGroups);
    return blob(Config::entitlementsMagic, PropertyList::encode(entitlements, PropertyList::Format::xml));
}

// A code directory of the version that records a team, hashing the code pages and the special
// slots (requirements and entitlements) with SHA-256 as codesign does.
QByteArray codeDirectory(const SampleSignature &signature, QByteArrayView code, const QByteArray &requirements,
    const QByteArray &entitlements)
{
    const quint32 pageSize = 1u << Config::codePageShift;
    const quint32 codeSlots = static_cast<quint32>((code.size() + pageSize - 1) / pageSize);
    // This is the highest slot number, not the number of blobs: 5 with entitlements, otherwise 2.
    // The slots between must still be present, as zeros.
    const quint32 specialSlots = entitlements.isEmpty() ? Config::requirementsSlot : Config::entitlementsSlot;

    const QByteArray identifier = signature.identifier.toUtf8() + '\0';
    const QByteArray team = signature.teamID ? signature.teamID->toUtf8() + '\0' : QByteArray();
    const quint32 identOffset = Config::codeDirectoryHeaderSize;
    // Zero marks the absence of a team. A team ID that is present but empty still has its
    // terminating NUL and so gets an offset.
    const quint32 teamOffset = team.isEmpty() ? 0 : identOffset + static_cast<quint32>(identifier.size());
    // Points at the first code hash, past the special ones. For the identifier "a.b" with no team
    // and no entitlements it is 88 + 4 + 2 * 32 = 156, and four code pages make the length 284.
    const quint32 hashOffset
        = identOffset + static_cast<quint32>(identifier.size() + team.size()) + specialSlots * Config::hashSize;
    const quint32 length = hashOffset + codeSlots * Config::hashSize;

    QByteArray out;
    appendBe32(out, Config::codeDirectoryMagic);
    appendBe32(out, length);
    appendBe32(out, Config::codeDirectoryVersion);
    // The ad hoc flag is set only when no team is recorded.
    appendBe32(out, signature.teamID ? 0 : Config::adhocFlag);
    appendBe32(out, hashOffset);
    appendBe32(out, identOffset);
    appendBe32(out, specialSlots);
    appendBe32(out, codeSlots);
    appendBe32(out, static_cast<quint32>(code.size()));
    out.append(char(Config::hashSize));
    out.append(char(Config::sha256HashType));
    out.append(char(0));
    out.append(char(Config::codePageShift));
    appendBe32(out, 0);
    appendBe32(out, 0);
    appendBe32(out, teamOffset);
    appendBe32(out, 0);
    // The 64-bit code limit stays zero because the 32-bit one above holds the size. The next three
    // fields describe the executable segment: base 0, one page long and part of a main binary,
    // which has to match __TEXT in executable().
    appendBe64(out, 0);
    appendBe64(out, 0);
    appendBe64(out, Config::segmentAlign);
    appendBe64(out, Config::execSegMainBinary);
    out.append(identifier);
    out.append(team);

    // Special slots are stored in reverse, slot n at hashOffset - n * hashSize.
    for (quint32 slot = specialSlots; slot >= 1; --slot) {
        // Slots without a blob get a zero hash to keep the later ones in position; with
        // entitlements the order is 5, then zeros for 4 and 3, then 2, then a zero for 1.
        if (slot == Config::entitlementsSlot)
            out.append(sha256(entitlements));
        else if (slot == Config::requirementsSlot)
            out.append(sha256(requirements));
        else
            out.append(QByteArray(Config::hashSize, '\0'));
    }
    // The last page may be shorter than 4096 bytes, so the length is capped at what is left;
    // sliced() must not reach past the end.
    for (quint32 page = 0; page < codeSlots; ++page)
        out.append(sha256(code.sliced(page * pageSize, qMin<qsizetype>(pageSize, code.size() - page * pageSize))));
    return out;
}

QByteArray superBlob(const SampleSignature &signature, QByteArrayView code)
{
    // Four zero bytes are a requirement count of 0, which makes a valid but empty set of 12 bytes.
    const QByteArray requirements = blob(Config::requirementsMagic, QByteArray(4, '\0'));
    const QByteArray entitlements = entitlementsBlob(signature);
    const QByteArray directory = codeDirectory(signature, code, requirements, entitlements);

    QList<std::pair<quint32, QByteArray>> entries {
        {Config::codeDirectorySlot, directory}, {Config::requirementsSlot, requirements}};
    if (!entitlements.isEmpty())
        entries.append({Config::entitlementsSlot, entitlements});

    // Blobs start after the 12-byte header and 8 bytes per index entry: at 28 for two entries, at
    // 36 for three.
    quint32 offset = 12 + 8 * static_cast<quint32>(entries.size());
    QByteArray index;
    QByteArray payload;
    for (const auto &[type, bytes] : entries) {
        appendBe32(index, type);
        appendBe32(index, offset);
        payload.append(bytes);
        offset += static_cast<quint32>(bytes.size());
    }
    QByteArray out;
    appendBe32(out, Config::superBlobMagic);
    // After the loop the running offset has passed every blob, so it is the total length.
    appendBe32(out, offset);
    appendBe32(out, static_cast<quint32>(entries.size()));
    return out + index + payload;
}

// The layout is that of a linked executable: __PAGEZERO, one page of __TEXT holding the header,
// the load commands and the code, then __LINKEDIT holding nothing but the signature.
QByteArray executable(const std::optional<SampleSignature> &signature)
{
    // The count and size must match the commands appended below: 2 * 72 + 24 = 168 bytes unsigned,
    // plus 72 + 16 = 256 signed.
    const quint32 commandCount = signature ? 5 : 3;
    const quint32 commandsSize = 2 * Config::segmentCommandSize + Config::mainCommandSize
        + (signature ? Config::segmentCommandSize + Config::linkeditCommandSize : 0);
    const QByteArray code = mainCode();
    // The code sits at the end of the page, 16-byte aligned. Both stubs are under 16 bytes, so it
    // starts at 16384 - 16 = 16368, far beyond the header and commands.
    const quint32 codeOffset = Config::segmentAlign - static_cast<quint32>(alignedUp(code.size(), 16));

    QByteArray out;
    appendLe32(out, Config::machMagic64);
    appendLe32(out, Config::cpuType);
    appendLe32(out, Config::cpuSubtype);
    appendLe32(out, Config::executeFileType);
    appendLe32(out, commandCount);
    appendLe32(out, commandsSize);
    appendLe32(out, Config::executeFlags);
    appendLe32(out, 0);

    const quint32 vmProtNone = 0;
    const quint32 vmProtReadExecute = 0x5;
    const quint32 vmProtRead = 0x1;
    appendSegment(out, "__PAGEZERO", 0, Config::textVmAddress, 0, 0, vmProtNone);
    appendSegment(
        out, "__TEXT", Config::textVmAddress, Config::segmentAlign, 0, Config::segmentAlign, vmProtReadExecute);

    quint32 signatureOffset = 0;
    QByteArray signatureBytes;
    if (signature) {
        signatureOffset = Config::segmentAlign;
        // The signature hashes every byte before it, so its own size must be known first; the
        // super-blob's size does not depend on the bytes it hashes.
        signatureBytes = superBlob(*signature, QByteArray(signatureOffset, '\0'));
        // The file size is exact, while the size in memory is rounded up to whole pages.
        appendSegment(out, "__LINKEDIT", Config::textVmAddress + Config::segmentAlign,
            alignedUp(signatureBytes.size(), Config::segmentAlign), signatureOffset,
            static_cast<quint64>(signatureBytes.size()), vmProtRead);
    }

    appendLe32(out, Config::mainCommand);
    appendLe32(out, Config::mainCommandSize);
    // The entry point is given as an offset from the start of the file; the zero after it asks for
    // the default stack size.
    appendLe64(out, codeOffset);
    appendLe64(out, 0);

    // These fields lie inside the hashed page, so they must be final before the signature is made.
    if (signature) {
        appendLe32(out, Config::codeSignatureCommand);
        appendLe32(out, Config::linkeditCommandSize);
        appendLe32(out, signatureOffset);
        appendLe32(out, static_cast<quint32>(signatureBytes.size()));
    }

    out.resize(codeOffset, '\0');
    out.append(code);
    // Fills the page before signing, so that the hashes cover its final bytes and the signature
    // lands exactly at `signatureOffset`.
    out.resize(Config::segmentAlign, '\0');
    if (signature)
        out.append(superBlob(*signature, out));
    return out;
}

} // namespace

QByteArray unsignedExecutable()
{
    return executable(std::nullopt);
}

QByteArray signedExecutable(const SampleSignature &signature)
{
    return executable(signature);
}

} // namespace SampleMachO
