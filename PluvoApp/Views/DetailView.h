#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class AppListModel;
class DetailSection;
class Hairline;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class UxLabel;

/// The right pane: one section for each app of the model's detail rows (the picked apps in pick
/// order, then the focused one), or a hint when there is none. When the focus moves to an app,
/// the pane scrolls its section to the top.
class DetailView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailView)

public:
    /// `home` is written as "~" in the paths.
    DetailView(AppListModel &model, QString home, QWidget *parent = nullptr);

    QList<DetailSection *> sections() const;
    QString hintText() const;
    QScrollArea *scrollArea() const { return m_scroll; }

    /// The last control of the pane that Tab reaches; the pane itself when it has none.
    QWidget *lastFocusable() const;

Q_SIGNALS:
    /// Sections came, went, moved or were rebuilt: controls may have come or gone.
    void sectionsChanged();
    /// "Turn on" in a section's permission notice.
    void openAccessRequested();
    /// "Never offer this item" on one of the sections' lines, and "Offer again" beside an excluded one.
    void exclusionRequested(const QString &path);
    void inclusionRequested(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    void refresh();
    void scrollTo(const QString &id);

    AppListModel &m_model;
    QString m_home;
    QStackedWidget *m_stack;
    UxLabel *m_hint;
    QScrollArea *m_scroll;
    QWidget *m_sectionsBox;
    QVBoxLayout *m_sectionsLayout;
    QHash<QString, DetailSection *> m_sections;
    QStringList m_order; ///< the ids of the sections as laid out
    QList<Hairline *> m_dividers; ///< the dividers between them, kept for the next layout
    std::optional<QString> m_focused;
};
