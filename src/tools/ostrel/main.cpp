// ostrel: the agent that runs the scheduler's remote tasks on this machine.
#include "Agent.h"
#include "AgentOptions.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only writes a byte: the event loop does the work. A full pipe drops it, which costs nothing:
// every byte of a kind means the same, and one of each kind is already waiting.
void onSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Skedo"));
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));

    const auto options = ostrel::readOptions(QCoreApplication::arguments());
    if (!options)
        return 2;
    if (::geteuid() == 0 && !options->allowRoot) {
        std::fprintf(stderr, "ostrel: refusing to run as root: every task would run as root. "
                             "Run it as an ordinary user, or pass --allow-root.\n");
        return 2;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        std::perror("ostrel: socketpair");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    ostrel::Agent agent(*options);
    if (!agent.start())
        return 1;

    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &agent, [&agent] {
        bool childEnded = false;
        int stopSignal = 0;
        char bytes[64];
        ssize_t got = 0;
        while ((got = ::read(signalPipe[0], bytes, sizeof bytes)) > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                if (bytes[i] == SIGCHLD)
                    childEnded = true;
                else
                    stopSignal = bytes[i];
            }
        }
        if (childEnded)
            agent.reapRuns();
        if (stopSignal != 0) {
            ostrel::logLine(QStringLiteral("signal %1 received").arg(stopSignal));
            agent.shutDown();
        }
    });

    const int code = QCoreApplication::exec();
    ostrel::logLine(QStringLiteral("stopped"));
    return code;
}
