/*
 * Turns the operands of a command into ids of listed rows or paths of bundles to add.
 * resolveApps() takes them in order: a path is resolved by resolvedBundle() and looked up among
 * the ids, and other text is tried as an identifier, then as a name. The first operand that fails
 * ends the run with `error` set, while earlier results stay in place, so callers must check
 * `error` first.
 */
#include "AppResolver.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Language/Lang.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr qsizetype shownCandidates = 8;
}

QString describe(const AppRow &row)
{
    return row.app.name + u" ("_s + row.app.bundleID + u", "_s + row.id() + u')';
}

// Describes at most eight candidates: nine give eight descriptions and then "…", while eight give
// no ellipsis.
QString candidatesText(const QList<const AppRow *> &candidates)
{
    QStringList described;
    for (const AppRow *row : candidates.mid(0, Config::shownCandidates))
        described.append(describe(*row));
    if (candidates.size() > Config::shownCandidates)
        described.append(u"…"_s);
    return described.join(u"; "_s);
}

} // namespace

// A bundle identifier may end in ".app" too, so a bare name counts as a path only when such a
// bundle is there.
bool isPathOperand(const QString &operand)
{
    // "com.example.app" is taken as an identifier unless a folder of that name is in the current
    // directory; "./com.example.app" is a path either way.
    return operand.contains(u'/') || (operand.endsWith(u".app"_s) && QFileInfo(operand).isDir());
}

QString resolvedBundle(const QString &operand)
{
    const QFileInfo info(operand);
    const QString canonical = info.canonicalFilePath();
    // The canonical path resolves symbolic links, so a linked bundle can match a row's id. It is
    // empty when nothing exists there, and the cleaned absolute path then stands in.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

AppResolution resolveApps(const QStringList &operands, const QList<AppRow> &rows)
{
    AppResolution result {.order = operands};
    QSet<QString> listed;
    for (const AppRow &row : rows)
        listed.insert(row.id());
    for (const QString &operand : operands) {
        if (isPathOperand(operand)) {
            const QString path = resolvedBundle(operand);
            // A listed row was read as a bundle when the list loaded; only others are read here.
            if (listed.contains(path)) {
                result.rowIds.insert(operand, path);
                continue;
            }
            if (QFileInfo(path).suffix() != u"app"_s || !AppCatalog::identity(path, CodesignReader())) {
                result.error = L(u"앱 번들이 아닙니다: "_s, u"not an application bundle: "_s) + operand;
                return result;
            }
            // Two spellings of one bundle add it once. Such operands get no entry in `rowIds`;
            // resolvedBundle() gives their path again.
            if (!result.bundles.contains(path))
                result.bundles.append(path);
            continue;
        }

        QList<const AppRow *> matches;
        for (const AppRow &row : rows) {
            if (row.app.bundleID == operand)
                matches.append(&row);
        }
        // Names are tried only when no identifier matched, so an exact identifier wins over an app
        // with that name.
        if (matches.isEmpty()) {
            for (const AppRow &row : rows) {
                if (row.app.name.compare(operand, Qt::CaseInsensitive) == 0)
                    matches.append(&row);
            }
        }
        if (matches.size() == 1) {
            result.rowIds.insert(operand, matches.first()->id());
            continue;
        }
        if (matches.size() > 1) {
            result.error = L(u"여러 앱이 해당합니다: "_s, u"more than one app matches "_s) + operand + u": "_s
                + candidatesText(matches);
            return result;
        }
        // Partial matches serve only as a hint in the error: "note" does not select "Notes", even
        // when it is the sole candidate.
        QList<const AppRow *> similar;
        for (const AppRow &row : rows) {
            if (row.app.name.contains(operand, Qt::CaseInsensitive)
                || row.app.bundleID.contains(operand, Qt::CaseInsensitive))
                similar.append(&row);
        }
        result.error = L(u"그런 앱이 없습니다: "_s, u"no such app: "_s) + operand;
        if (!similar.isEmpty())
            result.error += L(u" (비슷한 앱: "_s, u" (similar: "_s) + candidatesText(similar) + u')';
        return result;
    }
    return result;
}
