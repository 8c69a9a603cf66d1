#pragma once

#include <QMainWindow>

class MainView;

/// The application's one window, titled "Trellow Pluvo": the main view under a named menu bar.
/// Its smallest size is the view's smallest plus the menu bar, so the view is never cut short.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    static constexpr QSize initialSize {1040, 680};

    /// Takes ownership of `view`.
    explicit MainWindow(MainView *view, QWidget *parent = nullptr);

    MainView *view() const { return m_view; }

private:
    MainView *m_view;
};
