#include "SkippedNotice.h"

#include "Language/Lang.h"
#include "Language/LeftoverWording.h"
#include "Leftovers/FullDiskAccessProbe.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace SkippedNotice {

namespace {

QString unchecked(const QString &ko, const QString &en)
{
    return L(u"일부 위치를 확인하지 못했습니다: "_s + ko, u"Some locations were not checked: "_s + en);
}

// What is wrong with the first folder on the way from the Library down to `probe` that is not a
// readable folder; nothing when every one of them is.
std::optional<QString> problemOnTheWay(const QString &home, const QString &probe)
{
    QString path = home;
    for (const QString &part : probe.mid(home.size() + 1).split(u'/')) {
        path += u'/' + part;
        const QByteArray name = QFile::encodeName(path);
        struct stat info {
        };
        if (::stat(name.constData(), &info) != 0) {
            if (errno == ELOOP)
                return unchecked(
                    path + u"이(가) 끝없이 자기를 가리키는 링크입니다"_s, path + u" is a link that loops"_s);
            return std::nullopt;
        }
        if (!S_ISDIR(info.st_mode))
            return unchecked(path + u"이(가) 폴더가 아닙니다"_s, path + u" is not a folder"_s);
        DIR *folder = ::opendir(name.constData());
        if (!folder) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            return unchecked(
                path + u"을(를) 읽을 수 없습니다 ("_s + reason + u')', path + u" can't be read ("_s + reason + u')');
        }
        ::closedir(folder);
    }
    return std::nullopt;
}

} // namespace

QString text(const QString &home, bool containersLeftOut)
{
    if (containersLeftOut)
        return unchecked(
            u"--no-containers로 컨테이너를 건너뛰었습니다"_s, u"containers were left out (--no-containers)"_s);
    for (const QString &probe : FullDiskAccessProbe::defaultProbes(home)) {
        const int error = FullDiskAccessProbe::listFolder(probe);
        // macOS answers EPERM for a folder that only Full Disk Access opens.
        if (error == 0 || error == ENOENT || error == EPERM)
            continue;
        if (const auto problem = problemOnTheWay(home, probe))
            return *problem;
    }
    return LeftoverWording::permissionNotice();
}

} // namespace SkippedNotice
