/*
 * Turns sizes, months of disuse and paths into short display texts. The functions are independent
 * of each other; the text on disuse follows the current interface language, while sizes follow the
 * system locale.
 */
#include "Language/Format.h"

#include "Language/Lang.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace Format {

QString bytes(qint64 count)
{
    static const QLocale locale = QLocale::system();
    return locale.formattedDataSize(count, 2, QLocale::DataSizeSIFormat);
}

QString lastUsed(std::optional<qint64> months)
{
    if (!months)
        return L(u"사용 기록 없음"_s, u"No usage record"_s);
    if (*months <= 0)
        return L(u"최근 사용"_s, u"Used recently"_s);
    if (*months < 12) {
        return L(QString::number(*months) + u"개월 전 사용"_s,
            u"Used "_s + countEn(*months, u"month"_s, u"months"_s) + u" ago"_s);
    }
    // Whole years, rounded down: 12 to 23 months give 1, 30 months give 2.
    const qint64 years = *months / 12;
    return L(
        QString::number(years) + u"년 넘게 안 씀"_s, u"Not used for over "_s + countEn(years, u"year"_s, u"years"_s));
}

QString tildePath(const QString &path, const QString &home)
{
    // With an empty home the prefix test below would be just "/", and each absolute path would
    // gain a "~".
    if (home.isEmpty() || home == u"/")
        return path;
    if (path == home)
        return u"~"_s;
    if (path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace Format
