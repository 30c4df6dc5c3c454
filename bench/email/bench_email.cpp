// Prints the median time of one sendEmail to a loopback SMTP server, plain and with STARTTLS + AUTH.
#include "SmtpTestServer.h"

#include "notify/Credentials.h"
#include "notify/Email.h"
#include "notify/SmtpTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace skedo;

namespace {

constexpr int kRounds = 40;

bool measure(const char* name, skedo::test::SmtpTestServer::Options options)
{
    QTemporaryDir data;
    qputenv("SKEDO_DIR", QFile::encodeName(data.path()));
    skedo::test::SmtpTestServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "bench_email: %s\n", qPrintable(server.error()));
        return false;
    }
    setSmtpCaFile(options.starttls ? server.certificatePath() : QString());
    removeCredentials();
    if (!options.auth.isEmpty())
        writeCredentials(QStringLiteral("bench"), QStringLiteral("secret"));

    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        sendEmail(QStringLiteral("someone@example.org"), kAutoEmailSubject, QStringLiteral("Backup done."),
                  server.server());
        skedo::test::sendsDone();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const qsizetype delivered = server.received().size();
    std::sort(ms.begin(), ms.end());
    std::printf("%-20s median %7.2f ms   min %7.2f ms   max %7.2f ms   (%d sends, %lld delivered)\n", name,
                ms[ms.size() / 2], ms.front(), ms.back(), kRounds, static_cast<long long>(delivered));
    return delivered == kRounds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("SKEDO_SOURCE_DIR"))
        qputenv("SKEDO_SOURCE_DIR", SKEDO_BUILD_SOURCE_DIR);
    installSmtpTransport();
    std::printf("One sendEmail to 127.0.0.1 (new connection per message, %d rounds):\n", kRounds);
    bool ok = measure("plain", {});
    ok = measure("STARTTLS + AUTH", {QStringLiteral("bench:secret"), true, false}) && ok;
    return ok ? 0 : 1;
}
