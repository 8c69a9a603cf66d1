#pragma once

#include "Platform/Alerting.h"
#include "Platform/PluvoEnvironment.h"

#include <QObject>

#include <memory>
#include <optional>

class AppUpdater;
class DemoMac;
class MainView;
class MainWindow;

/// The application: the language chosen at launch, the options of the command line, and the one
/// window titled "Trellow Pluvo" with its application menu.
class PluvoApp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PluvoApp)

public:
    /// What the command line asked for.
    struct Options {
        std::optional<QString> root; ///< the folder that stands for "/"
        std::optional<QString> home;
        bool demo = false; ///< open the window on a generated sample Mac
        std::optional<QString> screenshot; ///< save the window here once sizes have arrived, then quit

        friend bool operator==(const Options &, const Options &) = default;
    };
    /// The options, or on a usage error the one-line reason.
    struct Parse {
        std::optional<Options> options;
        QString error;
    };

    /// Sets the process-wide language from `PLUVO_LANG` or the user's preferred languages.
    static void chooseLanguage();
    /// Forces the dark or light appearance when `PLUVO_APPEARANCE` asks for one; the platform's
    /// otherwise.
    static void chooseAppearance();
    static Parse parse(const QStringList &arguments);
    static QString usage();
    /// The folders the window works on; nothing, after printing the reason, when one is unusable.
    static std::optional<PluvoEnvironment::Paths> paths(const Options &options);

    /// `alerts`: how the update command and the installer speak to the user.
    PluvoApp(Options options, std::shared_ptr<Alerting> alerts);
    ~PluvoApp() override;

    /// Builds the demo when asked and opens the window; false after printing why it could not.
    bool open();

    MainWindow *window() const { return m_window.get(); }

private:
    void buildMenu();
    void watchForScreenshot();
    bool saveScreenshot() const;

    Options m_options;
    std::unique_ptr<DemoMac> m_demo; // outlives the window, whose model reads its tree
    std::unique_ptr<MainWindow> m_window;
    MainView *m_mainView = nullptr;
    std::shared_ptr<Alerting> m_alerts;
    AppUpdater *m_updater = nullptr; // lives as long as the application
};
