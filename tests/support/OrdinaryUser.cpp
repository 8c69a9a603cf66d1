#include "OrdinaryUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/capability.h>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr uid_t nobody = 65534;
const auto passed = u"[  PASSED  ] 1 test."_s;
} // namespace Config

// Whether another user may get through every folder above `path` to run it.
bool othersReach(const QString &path)
{
    for (QString folder = QFileInfo(path).path(); folder != u"/"_s; folder = QFileInfo(folder).path()) {
        struct stat status {
        };
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !(status.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

// Whether permission bits bind this process: an ordinary user, or root that has given up the two
// capabilities that pass over them (and can no longer take them back).
bool permissionsBind()
{
    return ::geteuid() != 0
        || (::prctl(PR_CAPBSET_READ, CAP_DAC_OVERRIDE) == 0 && ::prctl(PR_CAPBSET_READ, CAP_DAC_READ_SEARCH) == 0);
}

} // namespace

namespace OrdinaryUser {

bool ranTheTestAsNobody()
{
    if (permissionsBind())
        return false;
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString program = QCoreApplication::applicationFilePath();
    // "nobody" cannot run a program in root's own home; root without the capabilities that pass
    // over permission bits meets the same refusals that user would, so it runs the test there.
    const bool asNobody = othersReach(program);
    QTemporaryDir home;
    const QByteArray native = QFile::encodeName(home.path());
    if (!home.isValid() || (asNobody && ::chown(native.constData(), Config::nobody, Config::nobody) != 0)) {
        ADD_FAILURE() << "no home for the unprivileged user";
        return true;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"TMPDIR"_s, home.path());
    for (const QString &inherited :
        {u"XDG_RUNTIME_DIR"_s, u"XDG_CONFIG_HOME"_s, u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s})
        environment.remove(inherited);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString user = QString::number(Config::nobody);
    const QStringList asUser = asNobody ? QStringList {u"--reuid="_s + user, u"--regid="_s + user, u"--clear-groups"_s}
                                        : QStringList {u"--bounding-set=-dac_override,-dac_read_search"_s};
    run.start(u"setpriv"_s,
        asUser
            + QStringList {program,
                u"--gtest_filter="_s + QString::fromUtf8(test.test_suite_name()) + u'.'
                    + QString::fromUtf8(test.name())});
    run.closeWriteChannel();
    const bool finished = run.waitForFinished(-1);
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_TRUE(
        finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 && output.contains(Config::passed))
        << "as the unprivileged user:\n"
        << output.toStdString();
    return true;
}

} // namespace OrdinaryUser
