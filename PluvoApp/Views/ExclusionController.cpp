/*
 * Turns a request to exclude or include a path into one change of the stored list, then reports
 * the outcome by signal: `notice` alone on failure, otherwise `excludedChanged` followed by
 * `done`.
 */
#include "Views/ExclusionController.h"

#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Platform/Exclusions.h"

ExclusionController::ExclusionController(const QString &home, QObject *parent)
    : QObject(parent)
    , m_home(home)
{ }

void ExclusionController::exclude(QString path)
{
    change(path, true);
}

void ExclusionController::include(QString path)
{
    change(path, false);
}

void ExclusionController::change(const QString &path, bool exclude)
{
    const Exclusions::Reading after = Exclusions::change(Exclusions::fileOf(m_home), {path}, exclude);
    if (!after.isUsable()) {
        Q_EMIT notice(after.problem);
        return;
    }
    // Sends the whole list returned by the change, so receivers replace theirs rather than patch
    // it.
    Q_EMIT excludedChanged(after.paths);
    const QString shown = Format::tildePath(path, m_home);
    Q_EMIT done(exclude ? ExclusionWording::excludedNotice(shown) : ExclusionWording::includedNotice(shown));
}
