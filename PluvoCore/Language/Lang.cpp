/*
 * Holds the one interface language of the process and picks between paired Korean and English
 * texts by it. A language is resolved and set first; texts built earlier keep the language they
 * were built in.
 */
#include "Language/Lang.h"

namespace {
// A plain variable without a lock, so set it before other threads build texts.
Lang g_current = Lang::ko;
}

std::optional<Lang> Lang::fromRawValue(const QString &raw)
{
    if (raw == u"ko")
        return Lang::ko;
    if (raw == u"en")
        return Lang::en;
    return std::nullopt;
}

QString Lang::rawValue() const
{
    return m_case == ko ? QStringLiteral("ko") : QStringLiteral("en");
}

Lang Lang::current()
{
    return g_current;
}

void Lang::setCurrent(Lang lang)
{
    g_current = lang;
}

Lang Lang::resolve(const QStringList &preferred, const std::optional<QString> &override)
{
    if (override) {
        if (auto forced = fromRawValue(*override))
            return *forced;
    }
    // The order of preference is not weighed: "en-US" followed by "ko-KR" still gives Korean.
    for (const QString &tag : preferred) {
        if (tag.startsWith(u"ko"))
            return ko;
    }
    return en;
}

QString L(const QString &ko, const QString &en)
{
    return Lang::current() == Lang::en ? en : ko;
}

QString countEn(qint64 count, const QString &singular, const QString &plural)
{
    return QString::number(count) + u' ' + (count == 1 ? singular : plural);
}
