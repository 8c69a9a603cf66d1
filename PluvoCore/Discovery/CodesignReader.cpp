/*
 * Finds a bundle's main executable through its Info.plist, maps that file into memory and hands
 * the bytes to MachOSignature::read. Each step that fails ends in Signature::none(), so callers
 * cannot tell an unreadable bundle from an unsigned one. signatureWithInfo serves callers that
 * already hold the parsed Info.plist and spares a second read.
 */
#include "Discovery/CodesignReader.h"

#include "Discovery/MachOSignature.h"
#include "System/PropertyList.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The executable's name comes from the bundle itself; a name that is a path would lead the
// reader out of "Contents/MacOS".
std::optional<QString> executablePath(const QString &bundlePath, const PropertyNode &info)
{
    const auto name = info.nonEmptyString(u"CFBundleExecutable"_s);
    if (!name || name->contains(u'/') || *name == u"."_s || *name == u".."_s)
        return std::nullopt;
    return bundlePath + u"/Contents/MacOS/"_s + *name;
}

} // namespace

Signature CodesignReader::signature(const QString &bundlePath) const
{
    const auto info = PropertyList::dictionaryFromFile(bundlePath + u"/Contents/Info.plist"_s);
    return info ? signatureWithInfo(bundlePath, info->root()) : Signature::none();
}

Signature CodesignReader::signatureWithInfo(const QString &bundlePath, const PropertyNode &info) const
{
    const auto path = executablePath(bundlePath, info);
    if (!path || !QFileInfo(*path).isFile())
        return Signature::none();
    QFile file(*path);
    // An empty file cannot be mapped, so it stops here.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return Signature::none();
    uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return Signature::none();
    const Signature signature
        = MachOSignature::read(QByteArrayView(reinterpret_cast<const char *>(mapped), file.size()));
    // The signature holds its own copies of the strings, so it stays valid once the mapping is
    // gone.
    file.unmap(mapped);
    return signature;
}
