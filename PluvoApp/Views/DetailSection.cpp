/*
 * Shows one app in detail: a header, the app's own path, and below them the groups of what a scan
 * found. Later changes come in through setRow(), which refreshes header and ticks, and calls
 * rebuildGroups() only when the scan or the exclusions differ from those shown. m_lines holds the
 * lines that can be ticked: the app's own, which lives as long as the section, and those of the
 * groups, which each rebuild replaces. What the user does on a line leaves as a signal.
 */
#include "Views/DetailSection.h"

#include "Design/UxColor.h"
#include "Design/UxFigLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxSpinner.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/LeftoverWording.h"
#include "Model/PlanVetting.h"
#include "Views/PathLine.h"
#include "Views/RelatedGroup.h"
#include "Views/ShowInFinderLink.h"
#include "Views/StayingLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int padding = 18;
constexpr int spacing = 14;
constexpr int titleGap = 6;
} // namespace Config

QVBoxLayout *column(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The label has no parent at first; adding the box to a layout already set on a widget gives it
// one.
QVBoxLayout *group(QVBoxLayout *parent, const QString &title)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(0);
    auto *label = new UxFigLabel(title.toUpper());
    label->setContentsMargins(0, 0, 0, Config::titleGap);
    box->addWidget(label);
    parent->addLayout(box);
    return box;
}

QList<Leftover> itemsOf(const QList<Leftover> &items, LeftoverKind::Case kind, const QStringList &excluded)
{
    QList<Leftover> found;
    for (const Leftover &item : items) {
        // Excluded items are passed over here because rebuildGroups() lists them among those left
        // in place.
        if (item.kind.kind == kind && !PlanVetting::isExcluded(item.url, excluded))
            found.append(item);
    }
    return found;
}

} // namespace

DetailSection::DetailSection(const AppRow &row, QString home, const QStringList &excluded, QWidget *parent)
    : QWidget(parent)
    , m_id(row.id())
    , m_home(std::move(home))
    , m_excluded(excluded)
    , m_name(new UxLabel(row.app.name, uxFont(UxTextStyle::title3, QFont::Bold), uxInk(), this))
    , m_notSelected(new UxLabel(L(u"선택 안 됨"_s, u"Not selected"_s), UxTextStyle::caption, uxMuted(), this))
    , m_size(new UxLabel({}, UxTextStyle::title3, uxInk(), this))
    , m_appGroup(nullptr)
    , m_groups(nullptr)
{
    auto *layout = column(this, Config::spacing);
    layout->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);

    auto *header = new QHBoxLayout;
    header->addWidget(m_name, 0, Qt::AlignBaseline);
    header->addWidget(m_notSelected, 0, Qt::AlignBaseline);
    header->addStretch(1);
    header->addWidget(m_size, 0, Qt::AlignBaseline);
    layout->addLayout(header);

    m_appGroup = group(layout, LeftoverWording::appGroupTitle());
    // This line's path is the app's id, which is how rebuildGroups() tells it from the lines it
    // drops.
    addPathLine(m_appGroup, row.id(), {}, {});

    // Made after the app group, so that a screen reader meets the groups in the order drawn.
    m_groups = new QWidget(this);
    column(m_groups, Config::spacing);
    layout->addWidget(m_groups);
    // The size text stays empty and the "Not selected" mark stays on until the first setRow().
    rebuildGroups(row);
}

QString DetailSection::sizeText() const
{
    return m_size->text();
}

bool DetailSection::showsNotSelected() const
{
    // Asks for the label's own hidden flag, so the answer holds even while the section is not on
    // screen.
    return !m_notSelected->isHidden();
}

PathLine *DetailSection::addPathLine(
    QVBoxLayout *group, const QString &path, const QString &note, const QString &reason)
{
    auto *line = new PathLine(path, Format::tildePath(path, m_home), note, reason, this);
    connectLine(line);
    group->addWidget(line);
    return line;
}

QList<StayingLine *> DetailSection::stayingLines() const
{
    return m_groups->findChildren<StayingLine *>();
}

void DetailSection::connectLine(PathLine *line)
{
    // A line knows only its path, so the app's id is added on the way out. Connect a line once
    // only, or its signals arrive twice and it stands twice in m_lines.
    connect(line, &PathLine::checkedChanged, this,
        [this](const QString &changed, bool checked) { Q_EMIT checkedChanged(changed, m_id, checked); });
    connect(line, &PathLine::exclusionRequested, this, &DetailSection::exclusionRequested);
    m_lines.append(line);
}

// Returns true when the groups were rebuilt; pointers to their earlier lines are then no longer
// valid.
bool DetailSection::setRow(const AppRow &row, bool selected, const QStringList &excluded, qint64 plannedBytes)
{
    m_name->setText(row.app.name);
    m_notSelected->setVisible(!selected);
    m_size->setText(Format::bytes(plannedBytes));
    // Compared before m_excluded and m_scan take the new values, or a change would go unnoticed.
    const bool rebuilt = row.scan != m_scan || excluded != m_excluded;
    if (rebuilt) {
        m_excluded = excluded;
        rebuildGroups(row);
    }
    // Ticks and sizes can change while scan and exclusions stay the same, so they are set on every
    // call.
    const QSet<QString> checked = row.checkedPaths();
    for (PathLine *line : std::as_const(m_lines))
        line->setState(checked.contains(line->path()), row.bytesOf(line->path()));
    return rebuilt;
}

void DetailSection::rebuildGroups(const AppRow &row)
{
    m_scan = row.scan;
    // The group lines leave the list before their widgets are deleted below, or m_lines would keep
    // dangling pointers.
    m_lines.erase(
        std::remove_if(m_lines.begin(), m_lines.end(), [this](PathLine *line) { return line->path() != m_id; }),
        m_lines.end());
    QLayout *layout = m_groups->layout();
    // Deleting a layout item does not delete its widget, so each widget goes explicitly. A titled
    // group is a nested layout whose label and lines belong to m_groups, hence the inner loop; one
    // level is as deep as group() nests.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                delete child->widget();
                delete child;
            }
        }
        delete item->widget();
        delete item;
    }
    auto *groups = static_cast<QVBoxLayout *>(layout);
    // Until there is a scan, a spinner stands in for the groups.
    if (!row.scan) {
        groups->addWidget(new UxSpinner(UxSpinner::Size::small, m_groups), 0, Qt::AlignLeft);
        return;
    }
    const QList<Leftover> &items = row.scan->items;
    addGroup(LeftoverWording::exactGroupTitle(), itemsOf(items, LeftoverKind::Case::exact, m_excluded), {});
    addGroup(LeftoverWording::nameMatchGroupTitle(), itemsOf(items, LeftoverKind::Case::nameMatch, m_excluded),
        LeftoverWording::nameMatchNote());
    QList<Leftover> locked;
    QStringList excluded;
    for (const Leftover &item : items) {
        // Being locked goes first, so an item that is also excluded is listed once. For example,
        // of a locked A, an excluded B and a free C, A goes to locked, B to excluded, and C to
        // neither, having its place in a group by kind.
        if (!item.isSelectable())
            locked.append(item);
        else if (PlanVetting::isExcluded(item.url, m_excluded))
            excluded.append(item.url);
    }
    QList<RelatedLeftover> related;
    for (const RelatedLeftover &item : row.scan->related) {
        // An excluded related item joins the same list, so it is shown as left in place too.
        if (PlanVetting::isExcluded(item.url, m_excluded))
            excluded.append(item.url);
        else
            related.append(item);
    }
    if (!locked.isEmpty() || !excluded.isEmpty())
        addLeftInPlace(locked, excluded);
    if (!related.isEmpty()) {
        auto *group = new RelatedGroup(related, m_home, m_groups);
        // The group makes its own lines, so they get here what addGroup() and addPathLine() give
        // the others.
        for (PathLine *line : group->lines()) {
            line->setExcludable(true);
            connectLine(line);
        }
        groups->addWidget(group);
    }
    if (row.scan->skippedForPermission)
        addPermissionNotice();
    const QSet<QString> checked = row.checkedPaths();
    // Lines made above have not had their tick and size set yet.
    for (PathLine *line : std::as_const(m_lines))
        line->setState(checked.contains(line->path()), row.bytesOf(line->path()));
}

void DetailSection::addGroup(const QString &title, const QList<Leftover> &items, const QString &note)
{
    // Without items there is no title either.
    if (items.isEmpty())
        return;
    QVBoxLayout *box = group(static_cast<QVBoxLayout *>(m_groups->layout()), title);
    for (const Leftover &item : items) {
        // Set here and not in addPathLine(), so the app's own line does not get it.
        addPathLine(box, item.url, note, LeftoverWording::reason(item.reason))->setExcludable(true);
    }
}

void DetailSection::addLeftInPlace(const QList<Leftover> &items, const QStringList &excluded)
{
    QVBoxLayout *box = group(static_cast<QVBoxLayout *>(m_groups->layout()), LeftoverWording::leftInPlaceTitle());
    for (const Leftover &item : items) {
        // Staying lines are not put in m_lines, so they take no part in ticking.
        auto *line = new StayingLine(
            item.url, Format::tildePath(item.url, m_home), LeftoverWording::leftInPlaceNote(item.kind), m_groups);
        if (item.kind.kind == LeftoverKind::Case::systemArea)
            line->addTrailing(ShowInFinderLink::make(item.url, line));
        box->addWidget(line);
    }
    for (const QString &path : excluded) {
        auto *line = StayingLine::excluded(path, Format::tildePath(path, m_home), m_excluded, m_groups);
        connect(line, &StayingLine::inclusionRequested, this, &DetailSection::inclusionRequested);
        box->addWidget(line);
    }
}

void DetailSection::addPermissionNotice()
{
    // As a child of m_groups the notice is cleared with the groups and made again only if the next
    // scan also skipped something.
    auto *notice = new QWidget(m_groups);
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new UxLabel(LeftoverWording::permissionNotice(), UxTextStyle::caption, uxMuted(), notice));
    auto *turnOn = new UxLinkButton(L(u"켜기"_s, u"Turn on"_s), uxFont(UxTextStyle::caption), uxAccent(), notice);
    turnOn->setAccessibleDescription(
        L(u"전체 디스크 접근 권한을 켜는 방법을 봅니다"_s, u"Shows how to turn on Full Disk Access"_s));
    connect(turnOn, &QPushButton::clicked, this, &DetailSection::openAccessRequested);
    row->addWidget(turnOn);
    row->addStretch(1);
    m_groups->layout()->addWidget(notice);
}
