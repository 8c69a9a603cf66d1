#include "CliSession.h"

#include "AppResolver.h"
#include "Language/Lang.h"
#include "Leftovers/FullDiskAccessProbe.h"
#include "Platform/Exclusions.h"
#include "Platform/ProtectedApps.h"
#include "Platform/TrashFolders.h"

using namespace Qt::StringLiterals;

std::unique_ptr<CliSession> CliSession::open(const CliArguments &arguments, CliConsole &console)
{
    const PluvoEnvironment::TrustedPaths trusted = PluvoEnvironment::trustedPaths(arguments.root, arguments.home);
    if (!trusted.paths) {
        console.error(trusted.error);
        return nullptr;
    }
    PluvoEnvironment::Paths paths = *trusted.paths;
    const bool canReadContainers = !arguments.has(u"no-containers"_s)
        && FullDiskAccessProbe::status(FullDiskAccessProbe::defaultProbes(paths.home))
            != FullDiskAccessProbe::Status::denied;
    auto model = PluvoEnvironment::makeModel(paths, canReadContainers);
    // A damaged list says so on every run until it is mended, and every removal refuses meanwhile.
    const ProtectedApps::Reading protectedApps = ProtectedApps::read(ProtectedApps::fileOf(paths.home));
    if (!protectedApps.isUsable())
        console.error(protectedApps.problem);
    model->setProtected(QSet<QString>(protectedApps.bundleIDs.cbegin(), protectedApps.bundleIDs.cend()));
    const Exclusions::Reading excluded = Exclusions::read(Exclusions::fileOf(paths.home));
    if (!excluded.isUsable())
        console.error(excluded.problem);
    model->setExcluded(excluded.paths);
    return std::unique_ptr<CliSession>(new CliSession(std::move(paths), canReadContainers, std::move(model), console));
}

CliSession::CliSession(
    PluvoEnvironment::Paths paths, bool canReadContainers, std::unique_ptr<AppListModel> model, CliConsole &console)
    : m_paths(std::move(paths))
    , m_canReadContainers(canReadContainers)
    , m_model(std::move(model))
    , m_console(console)
{ }

QCoro::Task<> CliSession::load()
{
    m_console.progress(L(u"앱 목록을 읽는 중…"_s, u"Reading the list of apps…"_s));
    co_await m_model->load();
    m_console.endProgress();
}

QCoro::Task<std::optional<QStringList>> CliSession::resolve(QStringList operands, bool pick)
{
    // Judged as written, before any link is followed: a link in the Trash to a live app would
    // otherwise stand for that app, or for its leftovers with the app taken as already trashed.
    for (const QString &operand : operands) {
        if (isPathOperand(operand) && TrashFolders::isFalseTrashItem(operand, m_paths.home)) {
            m_console.error(L(u"휴지통 안의 앱 번들이 아닙니다(휴지통 안의 링크는 따라가지 않습니다): "_s,
                                u"not an app bundle in the Trash (a link there is not followed): "_s)
                + operand);
            co_return std::nullopt;
        }
    }
    const AppResolution resolution = resolveApps(operands, m_model->rows());
    if (!resolution.error.isEmpty()) {
        m_console.error(resolution.error);
        co_return std::nullopt;
    }
    // A bundle already in the Trash joins the list as it is: only what it left behind can move.
    QStringList bundles;
    for (const QString &bundle : resolution.bundles) {
        if (!TrashFolders::holds(bundle, m_paths.home)) {
            bundles.append(bundle);
        } else if (m_model->addTrashed(bundle) != bundle) {
            // Read where it was judged to lie, or not at all: a link put in its place since
            // would have led to another bundle.
            m_console.error(L(u"앱 정보를 읽지 못했습니다: "_s, u"could not read the app: "_s) + bundle);
            co_return std::nullopt;
        }
    }
    if (!bundles.isEmpty()) {
        const DropResult dropped = co_await m_model->drop(bundles);
        if (dropped.kind == DropResult::Case::rejected || dropped.count < bundles.size()) {
            m_console.error(dropped.kind == DropResult::Case::rejected
                    ? dropped.message
                    : L(u"앱을 목록에 더하지 못했습니다"_s, u"Some apps could not be added"_s));
            co_return std::nullopt;
        }
    }
    QStringList ids;
    for (const QString &operand : resolution.order) {
        const auto listed = resolution.rowIds.constFind(operand);
        const QString id = listed != resolution.rowIds.cend() ? *listed : resolvedBundle(operand);
        if (!ids.contains(id))
            ids.append(id);
    }
    if (pick) {
        for (const QString &id : ids) {
            if (!m_model->selected().contains(id))
                m_model->toggle(id);
        }
    }
    co_return ids;
}

// Without sizes the model prepares the rows in the given order, starting each next row while the
// one before it is found, and the progress line names the first row still waiting. With sizes it
// finds every row's leftovers first and measures them all in one walk, which keeps both cores
// busy to the end; nothing is printed before every size is there.
QCoro::Task<> CliSession::prepare(QStringList ids, AppListModel::Sizing sizing)
{
    if (sizing == AppListModel::Sizing::measured) {
        m_console.progress(
            L(u"딸린 파일을 찾고 크기를 재는 중: 앱 %1개"_s, u"Finding files and measuring them: %1 apps"_s)
                .arg(ids.size()));
        co_await m_model->prepareTogether(ids);
        m_console.endProgress();
        co_return;
    }
    qsizetype waiting = 0;
    const auto showProgress = [this, &ids, &waiting] {
        for (; waiting < ids.size(); ++waiting) {
            const AppRow *found = row(ids.at(waiting));
            if (found && !found->scan) {
                m_console.progress(L(u"딸린 파일 찾는 중 "_s, u"Finding files "_s) + QString::number(waiting + 1) + u'/'
                    + QString::number(ids.size()) + u": "_s + found->app.name);
                return;
            }
        }
    };
    // Only a terminal shows the line; without one there is nothing to follow row by row.
    std::optional<QMetaObject::Connection> following;
    if (m_console.showsProgress()) {
        showProgress();
        following = QObject::connect(m_model.get(), &AppListModel::changed, showProgress);
    }
    co_await m_model->prepareInOrder(ids, sizing);
    if (following)
        QObject::disconnect(*following);
    m_console.endProgress();
}

// Gives null when no row has the id. The pointer leads into the model's rows, so look the row up
// again after the list changes.
const AppRow *CliSession::row(const QString &id) const
{
    for (const AppRow &candidate : m_model->rows()) {
        if (candidate.id() == id)
            return &candidate;
    }
    return nullptr;
}
