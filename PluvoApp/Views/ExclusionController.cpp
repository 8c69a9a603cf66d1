#include "Views/ExclusionController.h"

#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Model/AppListModel.h"
#include "Platform/Exclusions.h"

ExclusionController::ExclusionController(AppListModel &model, const QString &home, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_home(home)
{ }

void ExclusionController::exclude(QString path)
{
    const Exclusions::Reading after = Exclusions::change(Exclusions::fileOf(m_home), {path}, true);
    if (!after.isUsable()) {
        Q_EMIT notice(after.problem);
        return;
    }
    m_model.setExcluded(after.paths);
    Q_EMIT excludedChanged(after.paths);
    Q_EMIT notice(ExclusionWording::excludedNotice(Format::tildePath(path, m_home)));
}
