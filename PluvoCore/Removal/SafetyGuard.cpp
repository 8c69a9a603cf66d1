#include "Removal/SafetyGuard.h"

#include "Leftovers/LeftoverFinder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
const QStringList protectedDirs {u"Mobile Documents"_s, u"Keychains"_s};
// The kernel's own limit on links followed while resolving one path.
constexpr int maxLinkHops = 40;
} // namespace Config

QString joined(const QString &folder, const QString &child)
{
    if (folder == u"/")
        return u"/"_s + child;
    return folder + u'/' + child;
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

std::optional<QString> readLink(const QString &path)
{
    std::array<char, 4096> buffer {};
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer.data(), buffer.size());
    if (length < 0 || length >= ssize_t(buffer.size()))
        return std::nullopt;
    return QFile::decodeName(QByteArray(buffer.data(), length));
}

// Resolves every symbolic link of an absolute path, the last component included, like
// realpath(3). Unlike realpath it does not give up at the first missing component: the rest is
// appended as written, so a missing item under real folders resolves to itself. A link that
// cannot be read or a loop of links yields an empty text, which never matches a real place.
QString resolveLinks(const QString &path)
{
    QStringList pending = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = u"/"_s;
    int hops = 0;
    while (!pending.isEmpty()) {
        const QString component = pending.takeFirst();
        if (component == u".")
            continue;
        if (component == u"..") {
            resolved = parentOf(resolved);
            continue;
        }
        const QString next = joined(resolved, component);
        struct stat info {
        };
        if (::lstat(QFile::encodeName(next).constData(), &info) != 0) {
            pending.prepend(component);
            return QDir::cleanPath(joined(resolved, pending.join(u'/')));
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        const std::optional<QString> target = readLink(next);
        if (!target || target->isEmpty() || ++hops > Config::maxLinkHops)
            return {};
        if (target->startsWith(u'/'))
            resolved = u"/"_s;
        pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
    }
    return resolved;
}

bool hasAppExtension(const QString &name)
{
    return QFileInfo(name).suffix() == u"app";
}

// The app rules on one spelling of the path, with the root spelled the same way.
std::optional<SafetyRejection> appRules(const QString &path, const SystemRoot &root)
{
    if (root.contains(u"/System/"_s, path))
        return SafetyRejection::systemApp;
    if (root.contains(u"/Volumes/"_s, path))
        return SafetyRejection::diskImage;
    const QStringList enclosing = parentOf(path).split(u'/', Qt::SkipEmptyParts);
    if (std::any_of(enclosing.cbegin(), enclosing.cend(), hasAppExtension))
        return SafetyRejection::outsideAllowedRoots;
    return std::nullopt;
}

// A root that cannot be resolved (a loop of links) keeps its written form.
SystemRoot resolvedRoot(const SystemRoot &root)
{
    const QString resolved = resolveLinks(root.root());
    return resolved.isEmpty() ? root : SystemRoot(resolved);
}

} // namespace

SafetyGuard::SafetyGuard(const QString &home, const SystemRoot &root)
    : m_home(QDir::cleanPath(home))
    , m_resolvedHome(resolveLinks(m_home))
    , m_root(root)
    , m_resolvedRoot(resolvedRoot(root))
{ }

QString SafetyGuard::library() const
{
    return joined(m_home, u"Library"_s);
}

std::optional<SafetyRejection> SafetyGuard::checkApp(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    if (!hasAppExtension(clean))
        return SafetyRejection::outsideAllowedRoots;
    if (const auto rejection = appRules(clean, m_root))
        return rejection;
    // A bundle reached through a link (a linked root, /Applications/X.app pointing into /System)
    // is judged where it really is too, so that no spelling of a path answers differently.
    return appRules(resolveLinks(clean), m_resolvedRoot);
}

std::optional<SafetyRejection> SafetyGuard::checkLeftover(const QString &path) const
{
    const QString clean = QDir::cleanPath(path);
    const QString library = this->library();

    for (const QString &name : Config::protectedDirs) {
        const QString protectedDir = library + u'/' + name;
        if (clean == protectedDir || clean.startsWith(protectedDir + u'/'))
            return SafetyRejection::protectedPath;
    }

    QStringList roots;
    for (const QString &location : LeftoverFinder::userLocations())
        roots.append(library + u'/' + location);
    if (roots.contains(clean))
        return SafetyRejection::isLocationItself;
    if (!roots.contains(parentOf(clean)))
        return SafetyRejection::outsideAllowedRoots;

    if (resolveLinks(clean) != expectedRealPath(clean))
        return SafetyRejection::symlinkEscapes;
    return std::nullopt;
}

QString SafetyGuard::expectedRealPath(const QString &clean) const
{
    return joined(m_resolvedHome, u"Library"_s) + clean.mid(library().size());
}

QString SafetyGuard::checkedFolder(const QString &leftover) const
{
    return parentOf(expectedRealPath(QDir::cleanPath(leftover)));
}
