// GNU-style parsing of the terminal commands; any word the scheduler does not know is a usage error.
#include "cli/TerminalCommand.h"

#include "cli/CliCommands.h"
#include "lifecycle/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

#include <cstdio>

namespace skedo {
namespace {

struct TerminalCommandText {
    Q_DECLARE_TR_FUNCTIONS(TerminalCommand)
};

using cli::kUsage;

// The options a command takes beside its words.
enum Takes : unsigned {
    kJson = 1,
    kCount = 2,
    kTaskSettings = 4, // add and edit: every setting of a task
    kDryRun = 8,
};

struct Command {
    const char* name;
    int (*run)(const cli::Request&);
    int minWords;
    int maxWords;
    unsigned takes;
};

const Command kCommands[] = {
    {"list", cli::listTasks, 0, 0, kJson},
    {"show", cli::showTask, 1, 1, kJson},
    {"next", cli::nextStarts, 1, 1, kCount},
    {"history", cli::runHistory, 0, 1, kJson},
    {"export", cli::exportTasks, 0, 0, kJson},
    {"add", cli::addTask, 0, 0, kTaskSettings},
    {"edit", cli::editTask, 1, 1, kTaskSettings},
    {"remove", cli::removeTask, 1, 1, 0},
    {"enable", cli::enableTask, 1, 1, 0},
    {"disable", cli::disableTask, 1, 1, 0},
    {"run", cli::runTask, 1, 1, 0},
    {"stop", cli::stopTask, 1, 1, 0},
    {"output", cli::runOutput, 1, 2, 0},
    {"import-crontab", cli::importCrontab, 0, 1, kDryRun},
};

// The task settings as options: the option's name is the setting's (bus/TaskFields).
struct SettingOption {
    const char* name;
    const char* valueName; // nullptr: a switch
    bool repeats;          // given once per file or address
};

const SettingOption kSettingOptions[] = {
    {"program", "PATH", false},
    {"reminder", "TEXT", false},
    {"args", "TEXT", false},
    {"rule", "TEXT", false},
    {"start", "YYYY-MM-DD HH:MM", false},
    {"stop-after", "2h|30m|none", false},
    {"skip-holidays", nullptr, false},
    {"wait-for", "FILE", true},
    {"priority", "high|normal|low", false},
    {"on", "MACHINE", false},
    {"description", "TEXT", false},
    {"mail-on-launch", "ADDR", true},
    {"launch-message", "TEXT", false},
    {"mail-on-complete", "ADDR", true},
    {"complete-message", "TEXT", false},
    // The policies, under the policy text's keys.
    {"missed", "once|skip", false},
    {"retry", "N", false},
    {"retry-delay", "MINUTES", false},
    {"retry-doubling", "on|off", false},
    {"overlap", "skip|queue-one|stop-and-restart", false},
    {"wait-ac", "on|off", false},
    {"wait-network", "on|off", false},
    {"wait-deadline", "MINUTES", false},
    {"random-delay", "MINUTES", false},
};

QString usageLine()
{
    return TerminalCommandText::tr(
        "Usage: skedo [-m | -start | -stop | -restart] | list [--json] | show N [--json] | next N [--count K] | "
        "history [N] [--json] | export [--json] | add SETTINGS | edit N SETTINGS | remove N | enable N | "
        "disable N | run N | stop N | output N [RUN] | import-crontab [FILE|-] [--dry-run]\n"
        "SETTINGS: --program PATH | --reminder TEXT, --rule TEXT, --start \"YYYY-MM-DD HH:MM\", [--args TEXT] "
        "[--stop-after 2h|30m] [--skip-holidays | --no-skip-holidays] [--wait-for FILE...] "
        "[--priority high|normal|low] [--on MACHINE] [--description TEXT] [--mail-on-launch ADDR...] "
        "[--launch-message TEXT] [--mail-on-complete ADDR...] [--complete-message TEXT] [--missed once|skip] "
        "[--retry N] [--retry-delay MINUTES] [--retry-doubling on|off] [--overlap skip|queue-one|stop-and-restart] "
        "[--wait-ac on|off] [--wait-network on|off] [--wait-deadline MINUTES] [--random-delay MINUTES]");
}

int usageError(const QString& reason)
{
    std::fputs(QStringLiteral("skedo: %1\n%2\n").arg(reason, usageLine()).toLocal8Bit().constData(), stderr);
    return kUsage;
}

bool schedulerStart(int argc, char* argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString line = words.join(QLatin1Char(' '));
    const QString normalised = normalisedCommandLine(line);
    // The start-up compares "-m" as written and the others without case or blanks at either end;
    // a "-M" is today's ordinary start, so it stays one.
    return normalised.isEmpty() || normalised == QLatin1String("-m") || normalised == QLatin1String("-start") ||
           normalised == QLatin1String("-stop") || normalised == QLatin1String("-restart");
}

// A program named without a folder is looked up on PATH; a relative path is taken from here,
// since the scheduler runs it from elsewhere.
QString programPath(const QString& given)
{
    if (given.isEmpty() || given.startsWith(QLatin1Char('/')))
        return given;
    if (!given.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(given);
        return found.isEmpty() ? given : found;
    }
    return QFileInfo(given).absoluteFilePath();
}

QVariantMap settingsOf(const QCommandLineParser& parser, bool remote)
{
    QVariantMap fields;
    for (const SettingOption& option : kSettingOptions) {
        const QString name = QLatin1String(option.name);
        if (!parser.isSet(name))
            continue;
        if (!option.valueName)
            fields[name] = true;
        else if (option.repeats)
            fields[name] = parser.values(name);
        else
            fields[name] = parser.value(name);
    }
    if (parser.isSet(QStringLiteral("no-skip-holidays")))
        fields[QStringLiteral("skip-holidays")] = false;
    if (fields.contains(QStringLiteral("program")) && !remote)
        fields[QStringLiteral("program")] = programPath(parser.value(QStringLiteral("program")));
    return fields;
}

int runParsed(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("K"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption noSkipHolidays(QStringLiteral("no-skip-holidays"));
    parser.addOption(json);
    parser.addOption(count);
    parser.addOption(dryRun);
    parser.addOption(noSkipHolidays);
    for (const SettingOption& option : kSettingOptions)
        parser.addOption(option.valueName ? QCommandLineOption(QLatin1String(option.name), QString(),
                                                               QLatin1String(option.valueName))
                                          : QCommandLineOption(QLatin1String(option.name)));
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return usageError(TerminalCommandText::tr("no command given"));
    const QString name = words.value(0);
    words.removeFirst();
    for (const Command& command : kCommands) {
        if (name != QLatin1String(command.name))
            continue;
        if (words.size() < command.minWords || words.size() > command.maxWords)
            return usageError(TerminalCommandText::tr("wrong number of words for %1").arg(name));
        if (parser.isSet(json) && !(command.takes & kJson))
            return usageError(TerminalCommandText::tr("%1 takes no --json").arg(name));
        if (parser.isSet(count) && !(command.takes & kCount))
            return usageError(TerminalCommandText::tr("%1 takes no --count").arg(name));
        if (parser.isSet(dryRun) && !(command.takes & kDryRun))
            return usageError(TerminalCommandText::tr("%1 takes no --dry-run").arg(name));
        cli::Request request;
        request.words = words;
        request.json = parser.isSet(json);
        request.dryRun = parser.isSet(dryRun);
        const bool remote =
            parser.isSet(QStringLiteral("on")) && !parser.value(QStringLiteral("on")).trimmed().isEmpty();
        request.fields = settingsOf(parser, remote);
        if (parser.isSet(noSkipHolidays) && parser.isSet(QStringLiteral("skip-holidays")))
            return usageError(TerminalCommandText::tr("--skip-holidays and --no-skip-holidays exclude each other"));
        if (!(command.takes & kTaskSettings) && (!request.fields.isEmpty() || parser.isSet(noSkipHolidays)))
            return usageError(TerminalCommandText::tr("%1 takes no task settings").arg(name));
        if (name == QLatin1String("edit") && request.fields.isEmpty())
            return usageError(TerminalCommandText::tr("edit needs at least one setting to change"));
        if (parser.isSet(count)) {
            bool ok = false;
            const int k = parser.value(count).toInt(&ok);
            if (!ok || k < 1 || k > 1000)
                return usageError(TerminalCommandText::tr("--count takes a whole number from 1 to 1000, not %1")
                                      .arg(parser.value(count)));
            request.count = k;
        }
        return command.run(request);
    }
    return usageError(TerminalCommandText::tr("unknown command %1").arg(name));
}

} // namespace

std::optional<int> runTerminalCommand(int argc, char* argv[], const std::function<void()>& prepare)
{
    if (schedulerStart(argc, argv))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Skedo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Skedo"));
    if (prepare)
        prepare();
    return runParsed(QCoreApplication::arguments());
}

} // namespace skedo
