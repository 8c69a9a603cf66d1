#include "DemoMac.h"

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
constexpr int daysPerYear = 365;
} // namespace Config

} // namespace

DemoMac::DemoMac()
{
    if (!m_folder.isValid())
        return;
    m_mac = std::make_unique<SampleMac>(m_folder.path());
    const QStringList bundles = SampleGenerator::generate(*m_mac);
    backdate(bundles);
    launch(bundles);
}

DemoMac::~DemoMac()
{
    for (const auto &process : m_processes) {
        process->kill();
        process->waitForFinished();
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
    QFile sleeper(u"/bin/sleep"_s);
    if (!sleeper.open(QIODevice::ReadOnly))
        return;
    const QByteArray program = sleeper.readAll();
    for (const int index : Config::running) {
        if (index >= bundles.size())
            continue;
        const QString bundle = bundles[index];
        const QString name = bundle.section(u'/', -1).chopped(4);
        const QString executable = bundle + u"/Contents/MacOS/"_s + name;
        if (!SampleFiles::writeFile(executable, program) || !SampleFiles::makeExecutable(executable))
            continue;
        auto process = std::make_unique<QProcess>();
        // Ends with the demo even when the program is killed, so no sleeper outlives it.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->start(executable, {u"86400"_s});
        if (process->waitForStarted()) {
            m_runningApps.append(bundle);
            m_processes.push_back(std::move(process));
        }
    }
}
