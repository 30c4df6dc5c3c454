// --help and --version through QCommandLineParser, without a display or a scheduler.
#include "InformationSwitches.h"

#include "ui/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace skedo {

bool answerInformationSwitch(int argc, char* argv[])
{
    // Only an exact information switch is taken: "-start", "-m" and any other text keep their own
    // comparisons, which QCommandLineParser would read as bundles of short options.
    if (argc != 2)
        return false;
    const char* word = argv[1];
    const bool help = std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
    const bool version = std::strcmp(word, "--version") == 0;
    if (!help && !version)
        return false;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("skedo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SKEDO_VERSION));
    if (version) {
        std::printf("skedo %s\n", SKEDO_VERSION);
        return true;
    }
    installTranslations(); // the help speaks the user's language, as the window does
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "InformationSwitches", "Skedo, a desktop task scheduler.\n\n"
                               "Switches (compared as written, alone on the command line):\n"
                               "  -m          started at logon: start minimised to the notification area\n"
                               "  -start      start Skedo as its user service when that is installed and stopped\n"
                               "  -stop       stop the running copy or the user service\n"
                               "  -restart    restart the running copy or the user service\n\n"
                               "Commands (exit code 0 done, 1 refused, 2 usage):\n"
                               "  list [--json]             the tasks\n"
                               "  show N [--json]           every field of task N\n"
                               "  next N [--count K]        the next K starts of task N\n"
                               "  history [N] [--json]      the recorded runs, newest first\n"
                               "  export [--json]           the task file, or its tasks as JSON\n"
                               "  add SETTINGS              a new task; its number is printed\n"
                               "  edit N SETTINGS           changes the settings given\n"
                               "  remove N | enable N | disable N\n"
                               "  run N | stop N            starts or stops a run of the running Skedo\n"
                               "  output N [RUN]            the output of a run, 1 the newest\n\n"
                               "Settings: --program PATH or --reminder TEXT, --rule TEXT, --start \"YYYY-MM-DD "
                               "HH:MM\", --args TEXT, --stop-after 2h|30m|none, --skip-holidays, --no-skip-holidays, "
                               "--wait-for FILE, --priority high|normal|low, --on MACHINE, --description TEXT, "
                               "--mail-on-launch ADDR, --launch-message TEXT, --mail-on-complete ADDR, "
                               "--complete-message TEXT; the policies --missed once|skip, --retry N, --retry-delay "
                               "MINUTES, --retry-doubling on|off, --overlap skip|queue-one|stop-and-restart, --wait-ac "
                               "on|off, --wait-network on|off, --wait-deadline MINUTES, --random-delay MINUTES.\n"
                               "While Skedo runs, changes go through it on the session bus (org.skedo.Skedo); "
                               "otherwise the task file is changed under its lock.\n\n"
                               "Files are kept in $SKEDO_DIR when set, else in $XDG_DATA_HOME/skedo."));
    parser.addOption(
        QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                           QCoreApplication::translate("InformationSwitches", "Show this help and exit.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("version"), QCoreApplication::translate("InformationSwitches", "Show the version and exit.")));
    std::fputs(qPrintable(parser.helpText()), stdout);
    return true;
}

} // namespace skedo
