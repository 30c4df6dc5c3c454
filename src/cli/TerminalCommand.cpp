// GNU-style parsing of the terminal commands; any word the scheduler does not know is a usage error.
#include "cli/TerminalCommand.h"

#include "cli/CliCommands.h"
#include "lifecycle/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace skedo {
namespace {

struct TerminalCommandText {
    Q_DECLARE_TR_FUNCTIONS(TerminalCommand)
};

using cli::kUsage;

struct Command {
    const char* name;
    int (*run)(const cli::Request&);
    int minWords;
    int maxWords;
    bool json;
    bool count;
};

const Command kCommands[] = {
    {"list", cli::listTasks, 0, 0, true, false},     {"show", cli::showTask, 1, 1, true, false},
    {"next", cli::nextStarts, 1, 1, false, true},    {"history", cli::runHistory, 0, 1, true, false},
    {"export", cli::exportTasks, 0, 0, true, false},
};

QString usageLine()
{
    return TerminalCommandText::tr("Usage: skedo [-m | -start | -stop | -restart] | list [--json] | show N [--json] | "
                                   "next N [--count K] | history [N] [--json] | export [--json]");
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

int runParsed(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("K"));
    parser.addOption(json);
    parser.addOption(count);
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
        if (parser.isSet(json) && !command.json)
            return usageError(TerminalCommandText::tr("%1 takes no --json").arg(name));
        if (parser.isSet(count) && !command.count)
            return usageError(TerminalCommandText::tr("%1 takes no --count").arg(name));
        cli::Request request;
        request.words = words;
        request.json = parser.isSet(json);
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

std::optional<int> runTerminalCommand(int argc, char* argv[])
{
    if (schedulerStart(argc, argv))
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Skedo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Skedo"));
    return runParsed(QCoreApplication::arguments());
}

} // namespace skedo
