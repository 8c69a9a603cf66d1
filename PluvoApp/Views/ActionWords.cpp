/*
 * Translates the names of Qt's accessible actions into Korean from a fixed table. install() adds
 * the translator while Korean is current, and Qt then calls translate() for its lookups.
 */
#include "Views/ActionWords.h"

#include "Language/Lang.h"

#include <QCoreApplication>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QHash<QString, QString> &korean()
{
    static const QHash<QString, QString> words {
        {u"Press"_s, u"누르기"_s},
        {u"Toggle"_s, u"선택 전환"_s},
        {u"SetFocus"_s, u"포커스 주기"_s},
        {u"ShowMenu"_s, u"메뉴 보기"_s},
        {u"Increase"_s, u"늘리기"_s},
        {u"Decrease"_s, u"줄이기"_s},
    };
    return words;
}

} // namespace

ActionWords::ActionWords(QObject *parent)
    : QTranslator(parent)
{ }

void ActionWords::install(QObject *owner)
{
    if (Lang::current() == Lang::ko)
        QCoreApplication::installTranslator(new ActionWords(owner));
}

bool ActionWords::isEmpty() const
{
    // No translation file is loaded, so the base class would report itself empty despite the
    // table.
    return false;
}

QString ActionWords::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, "QAccessibleActionInterface") != 0)
        return {};
    // An unlisted word gives a null string, which leaves Qt its source text.
    return korean().value(QString::fromUtf8(sourceText));
}
