/*
 * Lists what trashed apps left behind and turns the user's ticks into a removal plan. The
 * constructor builds one block per app through buildApp(), which sorts the found items into lines
 * with a box and lines that stay. A changed box goes to setChecked(), which records it in the
 * sheet's own copy of the rows, rewrites that app's count and has updateConfirm() set the button.
 * Labels, button and plan() all go through ticked(), so the count shown and what is moved agree.
 * The sheet moves nothing itself: it emits confirmed(), and plan() gives the choice.
 */
#include "Views/TrashedAppsSheet.h"

#include "Design/UxButton.h"
#include "Design/UxFigLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/LeftBehindWording.h"
#include "Language/LeftoverWording.h"
#include "Model/PlanVetting.h"
#include "Removal/LeftBehind.h"
#include "Views/PathLine.h"
#include "Views/RelatedGroup.h"
#include "Views/ShowInFinderLink.h"
#include "Views/StayingLine.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int width = 520;
constexpr int listHeight = 300;
constexpr int appSpacing = 14;
constexpr int titleGap = 6;
} // namespace Config

// The found items that get a box: selectable and not excluded. An app without a scan has none. The
// exclusions are a parameter so that plan() can pass an empty list and see what m_excluded holds
// back.
QList<Leftover> movable(const AppRow &row, const QStringList &excluded)
{
    QList<Leftover> items;
    if (row.scan) {
        for (const Leftover &item : row.scan->items) {
            if (item.isSelectable() && !PlanVetting::isExcluded(item.url, excluded))
                items.append(item);
        }
    }
    return items;
}

// Related items have no selectable test, unlike those in movable(); only the exclusions can hold
// them back.
QList<RelatedLeftover> offeredRelated(const AppRow &row, const QStringList &excluded)
{
    QList<RelatedLeftover> items;
    if (row.scan) {
        for (const RelatedLeftover &item : row.scan->related) {
            if (!PlanVetting::isExcluded(item.url, excluded))
                items.append(item);
        }
    }
    return items;
}

// What will move of the app, in the order shown: its found items, then the related ones ticked.
QStringList ticked(const AppRow &row, const QStringList &excluded)
{
    // Being checked is not enough: a path must also pass one of the two filters below, so an
    // excluded item stays out of the count and the plan even if checkedPaths() holds it.
    const QSet<QString> checked = row.checkedPaths();
    QStringList paths;
    for (const Leftover &item : movable(row, excluded)) {
        if (checked.contains(item.url))
            paths.append(item.url);
    }
    for (const RelatedLeftover &item : offeredRelated(row, excluded)) {
        if (checked.contains(item.url))
            paths.append(item.url);
    }
    return paths;
}

QString headlineFor(const QList<AppRow> &rows)
{
    if (rows.size() == 1) {
        const QString name = rows.first().app.name;
        // The Korean subject particle depends on the last sound of the name, which is not known
        // here, so both forms are written.
        return L(u"휴지통으로 옮긴 "_s + name + u"이(가) 파일을 남겼습니다"_s,
            name + u" was moved to the Trash and left files behind"_s);
    }
    const QString count = QString::number(rows.size());
    return L(u"휴지통으로 옮긴 앱 "_s + count + u"개가 파일을 남겼습니다"_s,
        count + u" apps moved to the Trash left files behind"_s);
}

} // namespace

// Members are initialised in the order the class declares them, so m_rows is filled before
// headlineFor() reads it. The parameter `rows` has been moved from by then and must not be used in
// the body.
TrashedAppsSheet::TrashedAppsSheet(
    QList<AppRow> rows, const QString &home, const QStringList &excluded, QWidget *parent)
    : SheetView(Config::width, parent)
    , m_rows(std::move(rows))
    , m_excluded(excluded)
    , m_headline(new UxLabel(headlineFor(m_rows), UxTextStyle::headline, uxInk(), this))
    , m_keep(new UxButton(UxButton::Style::secondary, L(u"그대로 두기"_s, u"Keep"_s), this))
    , m_confirm(new UxButton(UxButton::Style::accent, L(u"휴지통으로 보내기"_s, u"Move to Trash"_s), this))
    , m_wait(
          new UxLabel(L(u"목록을 읽거나 다른 항목을 옮기는 중입니다. 끝나면 보낼 수 있습니다."_s,
                          u"The list is loading or another removal is under way; you can move these once it ends."_s),
              UxTextStyle::callout, uxAccent(), this))
{
    // The bundles are in the Trash already: only what they left can be picked.
    for (AppRow &row : m_rows)
        row.unchecked.insert(row.app.url);
    m_headline->setWordWrap(true);
    stack()->addWidget(m_headline);

    auto *list = new QWidget;
    auto *apps = new QVBoxLayout(list);
    apps->setContentsMargins(0, 0, 0, 0);
    apps->setSpacing(Config::appSpacing);
    // The rows must be in their final state by now, since buildApp() reads the ticks once to set
    // the boxes; later changes go through setChecked().
    for (const AppRow &row : std::as_const(m_rows))
        apps->addWidget(buildApp(row, home));
    apps->addStretch(1);
    addScrollingList(list, Config::listHeight, L(u"남은 파일"_s, u"Files left behind"_s));

    auto *note = new UxLabel(
        L(u"보낸 항목은 휴지통에서 되돌릴 수 있습니다."_s, u"Items moved to the Trash can be put back from there."_s),
        UxTextStyle::callout, uxMuted(), this);
    note->setWordWrap(true);
    stack()->addWidget(note);
    // An app in the Trash may go on running its agent from there until the agent's file moves.
    const bool offersAJob = std::any_of(m_rows.cbegin(), m_rows.cend(), [this](const AppRow &row) {
        // Offered items count, ticked or not, and this is settled once: the note stays when the
        // user unticks the agent's file.
        const QList<Leftover> items = movable(row, m_excluded);
        return std::any_of(
            items.cbegin(), items.cend(), [](const Leftover &item) { return RemovalPlan::isAgentFile(item.url); });
    });
    if (offersAJob) {
        m_stops = new UxLabel(LeftBehindWording::confirmStopsJobs(), UxTextStyle::callout, uxMuted(), this);
        m_stops->setWordWrap(true);
        stack()->addWidget(m_stops);
    }
    m_wait->setWordWrap(true);
    // The note has its place in the layout from the start and only its visibility changes, in
    // setWaiting().
    m_wait->hide();
    stack()->addWidget(m_wait);
    addButtonRow(m_keep, m_confirm);
    setAccessibleName(m_headline->text());
    setAccessibleDescription(m_stops ? note->text() + u' ' + m_stops->text() : note->text());
    connect(m_keep, &QAbstractButton::clicked, this, &TrashedAppsSheet::kept);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // The handler tests for itself instead of relying on the button's state, so confirmed() is
        // emitted only when plan() has something to give.
        if (!m_waiting && plan())
            Q_EMIT confirmed();
    });
}

// Adds up the sizes of the ticked paths. Two items of 3 and 5 bytes give "2 items, " and the text
// for 8 bytes; with nothing ticked it is "0 items, " and the text for 0 bytes. Only a count of 1
// takes the singular.
QString TrashedAppsSheet::leftText(const AppRow &row, const QStringList &excluded)
{
    const QStringList paths = ticked(row, excluded);
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += row.bytesOf(path);
    const QString count = QString::number(paths.size());
    return L(u"항목 "_s + count + u"개, "_s, count + (paths.size() == 1 ? u" item, "_s : u" items, "_s))
        + Format::bytes(bytes);
}

QWidget *TrashedAppsSheet::buildApp(const AppRow &row, const QString &home)
{
    // Created without a parent: the constructor's addWidget() puts it under the list, which then
    // owns it and all it holds.
    auto *app = new QWidget;
    auto *column = new QVBoxLayout(app);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *name = new UxLabel(row.app.name, uxFont(UxTextStyle::title3, QFont::Bold), uxInk(), app);
    column->addWidget(name);
    auto *left = new UxLabel(leftText(row, m_excluded), UxTextStyle::callout, uxMuted(), app);
    left->setContentsMargins(0, 0, 0, Config::titleGap);
    column->addWidget(left);
    name->setAccessibleDescription(left->text());
    // setChecked() looks both labels up by row id and uses them without a null test, so this entry
    // must exist before a line can report a change.
    m_leftLabels.insert(row.id(), {name, left});

    const QSet<QString> checked = row.checkedPaths();
    // Wires a line to the sheet, for found and related items alike. The state is set before the
    // connections are made, so the initial tick cannot come back as a user's choice. The row id is
    // captured by value because the lambda outlives this call.
    const auto follow = [&](PathLine *line) {
        line->setState(checked.contains(line->path()), row.bytesOf(line->path()));
        line->setExcludable(true);
        connect(line, &PathLine::checkedChanged, this,
            [this, id = row.id()](const QString &path, bool on) { setChecked(path, id, on); });
        connect(line, &PathLine::exclusionRequested, this, &TrashedAppsSheet::exclusionRequested);
        m_lines.append(line);
    };
    const auto title = [&](const QString &text) {
        auto *label = new UxFigLabel(text.toUpper(), app);
        label->setContentsMargins(0, Config::titleGap, 0, Config::titleGap);
        column->addWidget(label);
    };
    const QList<Leftover> items = movable(row, m_excluded);
    // Adds the lines of one kind, in scan order. The heading waits for the first item that fits,
    // so a kind without items leaves no empty heading.
    const auto group = [&](const QString &text, LeftoverKind::Case kind, const QString &note) {
        bool titled = false;
        for (const Leftover &item : items) {
            if (item.kind.kind != kind)
                continue;
            if (!titled) {
                title(text);
                titled = true;
            }
            auto *line = new PathLine(
                item.url, Format::tildePath(item.url, home), note, LeftoverWording::reason(item.reason), app);
            column->addWidget(line);
            follow(line);
        }
    };
    group(LeftoverWording::exactGroupTitle(), LeftoverKind::Case::exact, {});
    group(LeftoverWording::nameMatchGroupTitle(), LeftoverKind::Case::nameMatch, LeftoverWording::nameMatchNote());

    // As in the detail pane: what stays and why (in a system area, shared, never to offer).
    bool titled = false;
    // Both loops below add their lines through this and share `titled`, so one heading stands
    // above them all, and there is none if nothing stays.
    const auto place = [&](StayingLine *staying) {
        if (!titled) {
            title(LeftoverWording::leftInPlaceTitle());
            titled = true;
        }
        column->addWidget(staying);
        m_staying.append(staying);
        return staying;
    };
    // Items that cannot be selected come first. One that is also excluded is shown here only, with
    // the reason of its kind and no link to offer it again, since lifting the exclusion would not
    // make it selectable.
    for (const Leftover &item : row.scan ? row.scan->items : QList<Leftover>()) {
        if (item.isSelectable())
            continue;
        StayingLine *staying = place(new StayingLine(
            item.url, Format::tildePath(item.url, home), LeftoverWording::leftInPlaceNote(item.kind), app));
        if (item.kind.kind == LeftoverKind::Case::systemArea)
            staying->addTrailing(ShowInFinderLink::make(item.url, staying));
    }
    // Selectable items held back only by an exclusion. Together with movable() and the loop above,
    // this splits the found items with no overlap.
    for (const Leftover &item : row.scan ? row.scan->items : QList<Leftover>()) {
        if (!item.isSelectable() || !PlanVetting::isExcluded(item.url, m_excluded))
            continue;
        StayingLine *staying
            = place(StayingLine::excluded(item.url, Format::tildePath(item.url, home), m_excluded, app));
        connect(staying, &StayingLine::inclusionRequested, this, &TrashedAppsSheet::inclusionRequested);
    }
    // And the items probably its own, for the user to opt in to.
    if (const QList<RelatedLeftover> related = offeredRelated(row, m_excluded); !related.isEmpty()) {
        auto *group = new RelatedGroup(related, home, app);
        group->setContentsMargins(0, Config::titleGap, 0, 0);
        column->addWidget(group);
        for (PathLine *line : group->lines())
            follow(line);
    }
    return app;
}

// Records a change in the row's own sets, since the labels and plan() are worked out from the rows
// and not from the boxes. Unticking a found item adds it to `unchecked`, while ticking a related
// one adds it to `ticked`.
void TrashedAppsSheet::setChecked(const QString &path, const QString &rowId, bool checked)
{
    for (AppRow &row : m_rows) {
        if (row.id() != rowId)
            continue;
        // A found item is ticked until unticked; a related one is unticked until ticked.
        if (row.relatedPaths().contains(path)) {
            if (checked)
                row.ticked.insert(path);
            else
                row.ticked.remove(path);
        } else if (checked) {
            row.unchecked.remove(path);
        } else {
            row.unchecked.insert(path);
        }
        // Only this app's count can have changed. The name carries it as its description too, so
        // both are set together.
        const auto [name, left] = m_leftLabels.value(rowId);
        left->setText(leftText(row, m_excluded));
        name->setAccessibleDescription(left->text());
    }
    // The button depends on all apps: unticking the last item of one leaves it enabled while
    // another still has a tick.
    updateConfirm();
}

void TrashedAppsSheet::setWaiting(bool waiting)
{
    // The flag is set before updateConfirm(), which reads it.
    m_waiting = waiting;
    m_wait->setVisible(waiting);
    updateConfirm();
}

void TrashedAppsSheet::updateConfirm()
{
    // While waiting, the plan is not worked out at all; otherwise a full one is built just to
    // learn whether it is empty.
    m_confirm->setEnabled(!m_waiting && plan().has_value());
    m_confirm->setAccessibleDescription(m_waiting ? m_wait->text() : QString());
}

// Built afresh from the rows at each call, so it reflects the ticks of that moment. A caller that
// needs one fixed choice must keep the result.
std::optional<RemovalPlan> TrashedAppsSheet::plan() const
{
    RemovalPlan plan;
    for (const AppRow &row : m_rows) {
        const QStringList taken = ticked(row, m_excluded);
        QStringList excluded;
        // Collects the found items that could move but for an exclusion, so that
        // LeftBehind::outOf() is told of them apart from those the user unticked.
        for (const Leftover &item : movable(row, {})) {
            if (PlanVetting::isExcluded(item.url, m_excluded))
                excluded.append(item.url);
        }
        plan.add(row, taken);
        // An app with nothing ticked gets no `leftOut` entry, as nothing of it is being removed.
        if (!taken.isEmpty())
            plan.leftOut.insert(LeftBehind::keyOf(row.app), LeftBehind::outOf(row, taken, excluded));
    }
    if (plan.requests.isEmpty())
        return std::nullopt;
    return plan;
}
