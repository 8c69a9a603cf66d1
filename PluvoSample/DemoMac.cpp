#include "DemoMac.h"

#include "Discovery/BackgroundActivity.h"
#include "SampleFiles.h"
#include "SampleGenerator.h"

#include <QFile>

#include <sys/prctl.h>

#include <array>
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// Indexes into the generated apps: a few stay unused for years, a few run.
constexpr std::array longUnused {4, 13, 22};
constexpr std::array yearsAgo {3, 5, 2};
constexpr std::array running {0, 6, 11};
// An app whose launch agent runs the login-item helper inside its bundle.
constexpr int withAgent = 3;
constexpr int daysPerYear = 365;
const QString iconName = u"AppIcon"_s;
} // namespace Config

// The generated apps are named after their bundle folders.
QString nameOf(const QString &bundle)
{
    return bundle.section(u'/', -1).chopped(4);
}

} // namespace

DemoMac::DemoMac(const IconWriter &writeIcon)
{
    if (!m_folder.isValid())
        return;
    m_mac = std::make_unique<SampleMac>(m_folder.path());
    SampleShape shape;
    if (writeIcon)
        shape.iconFile = Config::iconName;
    m_bundles = SampleGenerator::generate(*m_mac, shape);
    if (writeIcon)
        writeIcons(writeIcon);
    backdate(m_bundles);
    launch(m_bundles);
    startAgent();
}

DemoMac::~DemoMac()
{
    for (const auto &process : m_processes) {
        process->kill();
        process->waitForFinished();
    }
}

// An app whose icon could not be written shows the neutral glyph, as a real app without one does.
void DemoMac::writeIcons(const IconWriter &writeIcon)
{
    for (const QString &bundle : std::as_const(m_bundles)) {
        const QString resources = bundle + u"/Contents/Resources"_s;
        if (SampleFiles::makeFolder(resources))
            writeIcon(resources + u'/' + Config::iconName + u".icns"_s, nameOf(bundle));
    }
}

void DemoMac::backdate(const QStringList &bundles)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (size_t i = 0; i < Config::longUnused.size(); ++i) {
        const int index = Config::longUnused[i];
        if (index < bundles.size())
            m_mac->setLastUsed(bundles[index], now.addDays(-Config::yearsAgo[i] * Config::daysPerYear));
    }
}

// Each app's own executable becomes a copy of a long sleeper, so the process table shows the
// app as running and a terminate request really ends it.
void DemoMac::launch(const QStringList &bundles)
{
    for (const int index : Config::running) {
        if (index >= bundles.size())
            continue;
        const QString bundle = bundles[index];
        if (start(bundle + u"/Contents/MacOS/"_s + nameOf(bundle)))
            m_runningApps.append(bundle);
    }
}

// The program the app's launch agent names runs as a sleeper too, so that removing the app shows
// its job being stopped.
void DemoMac::startAgent()
{
    if (Config::withAgent >= m_bundles.size())
        return;
    const QString inside = m_bundles[Config::withAgent] + u'/';
    for (const BackgroundActivity::Job &job : BackgroundActivity::jobs(m_mac->userLibrary(u"LaunchAgents"_s))) {
        if (job.program && job.program->startsWith(inside) && start(*job.program)) {
            m_agentApp = m_bundles[Config::withAgent];
            return;
        }
    }
}

bool DemoMac::start(const QString &executable)
{
    QFile sleeper(u"/bin/sleep"_s);
    if (!sleeper.open(QIODevice::ReadOnly) || !SampleFiles::writeFile(executable, sleeper.readAll())
        || !SampleFiles::makeExecutable(executable))
        return false;
    auto process = std::make_unique<QProcess>();
    // Ends with the demo even when the program is killed, so no sleeper outlives it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(executable, {u"86400"_s});
    if (!process->waitForStarted())
        return false;
    m_processes.push_back(std::move(process));
    return true;
}
