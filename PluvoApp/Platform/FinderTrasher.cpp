#include "Platform/FinderTrasher.h"

#include "Language/Lang.h"
#include "Removal/FinderScript.h"
#include "System/NoFollowPath.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

namespace {

// A symbolic link left behind counts as present even when its target is gone: the existence
// test alone follows the link and would call a dangling link that Finder never moved "trashed".
bool isPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

FinderTrasher::FinderTrasher(QString scriptRunner, DirectTrasher fallback)
    : m_scriptRunner(std::move(scriptRunner))
    , m_fallback(std::move(fallback))
{ }

QCoro::Task<QMap<QString, TrashOutcome>> FinderTrasher::trash(QList<TrashItem> items) const
{
    QMap<QString, TrashOutcome> outcomes;
    QList<TrashItem> unchanged;
    QStringList paths;
    for (const TrashItem &item : std::as_const(items)) {
        if (NoFollowPath::identity(NoFollowPath::openFolder(item.folder)) == item.folderIdentity) {
            unchanged.append(item);
            paths.append(item.path);
        } else {
            outcomes.insert(item.path,
                TrashOutcome::failed(L(u"확인한 뒤에 이 항목이 든 폴더가 바뀌어 옮기지 않았습니다"_s,
                    u"The folder holding it changed after it was checked; it was not moved"_s)));
        }
    }
    if (paths.isEmpty())
        co_return outcomes;

    // The runner blocks until Finder answers, which with a password prompt open can take up to the
    // script's timeout; it must not hold up the thread the caller resumes on.
    const ScriptResult result = co_await QtConcurrent::run(&FinderTrasher::runFinder, m_scriptRunner, paths);

    if (result.status != 0 && FinderScript::errorCode(result.errorOutput) == FinderScript::notAuthorized) {
        const QMap<QString, TrashOutcome> direct = co_await m_fallback.trash(unchanged);
        outcomes.insert(direct);
        co_return outcomes;
    }

    const QString reason = failureReason(result);
    for (const QString &path : std::as_const(paths))
        outcomes.insert(path, isPresent(path) ? TrashOutcome::failed(reason) : TrashOutcome::trashed());
    co_return outcomes;
}

FinderTrasher::ScriptResult FinderTrasher::runFinder(const QString &scriptRunner, const QStringList &paths)
{
    QProcess process;
    process.setProgram(scriptRunner);
    process.setArguments(QStringList {u"-e"_s, FinderScript::source()} + paths);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {.status = -1, .errorOutput = process.errorString()};

    QByteArray errorBytes;
    while (process.waitForReadyRead(-1))
        errorBytes += process.readAllStandardError();
    process.waitForFinished(-1);
    errorBytes += process.readAllStandardError();

    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {.status = status, .errorOutput = QString::fromUtf8(errorBytes)};
}

QString FinderTrasher::failureReason(const ScriptResult &result)
{
    if (FinderScript::errorCode(result.errorOutput) == FinderScript::userCancelled)
        return L(u"암호 입력을 취소했습니다"_s, u"The password prompt was cancelled"_s);
    const QString trimmed = result.errorOutput.trimmed();
    if (trimmed.isEmpty())
        return L(u"Finder가 옮기지 못했습니다"_s, u"Finder could not move it"_s);
    return trimmed;
}
