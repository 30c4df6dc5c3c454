// The bash completion in a real bash: the commands, each command's options, and the task numbers
// of the data folder, which it reads through the real program.
#include "CommandRun.h"

#include <QDate>
#include <QTemporaryDir>

using namespace commandrun;

class CompletionTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    QTemporaryDir config_;

    QProcessEnvironment env() const
    {
        QProcessEnvironment e =
            environment(data_.path(), config_.path(), QStringLiteral("unix:path=") + config_.filePath("no-bus"));
        e.insert(QStringLiteral("PATH"), qEnvironmentVariable("SKEDO_BIN_DIR") + QLatin1Char(':') + e.value("PATH"));
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString start = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd 10:00"));
        for (const char* description : {"one", "two", "three"})
            QCOMPARE(command(env(), {"add", "--program", "/bin/true", "--rule", "daily", "--start", start,
                                     "--description", QLatin1String(description)})
                         .exitCode,
                     0);
    }

    void completes_data()
    {
        QTest::addColumn<QString>("line"); // the words typed, the last one being completed
        QTest::addColumn<QString>("offered");
        QTest::newRow("commands") << "skedo e"
                                  << "edit enable export";
        QTest::newRow("switches") << "skedo -st"
                                  << "-start -stop";
        QTest::newRow("task numbers") << "skedo remove "
                                      << "1 2 3";
        QTest::newRow("task numbers by prefix") << "skedo disable 2"
                                                << "2";
        QTest::newRow("only one number") << "skedo run 1 "
                                         << "";
        QTest::newRow("settings of edit") << "skedo edit 1 --sk"
                                          << "--skip-holidays";
        QTest::newRow("number after a setting's value") << "skedo edit --description x "
                                                        << "1 2 3";
        QTest::newRow("values of a setting") << "skedo add --priority "
                                             << "high low normal";
        QTest::newRow("show takes --json") << "skedo show --j"
                                           << "--json";
        QTest::newRow("dry run") << "skedo import-crontab --d"
                                 << "--dry-run";
    }
    void completes()
    {
        QFETCH(QString, line);
        QFETCH(QString, offered);
        QProcess bash;
        bash.setProcessEnvironment(env());
        const QString script =
            QStringLiteral("source \"$0\"; read -ra COMP_WORDS <<< \"$1\"; [[ $1 == *' ' ]] && COMP_WORDS+=(''); "
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _skedo; printf '%s\\n' \"${COMPREPLY[@]}\"");
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script,
                                            qEnvironmentVariable("SKEDO_SOURCE_DIR") + "/data/completion/skedo", line});
        const Run r = finish(bash);
        QCOMPARE(r.exitCode, 0);
        QStringList got = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        got.sort();
        QCOMPARE(got.join(QLatin1Char(' ')), offered);
    }
};

QTEST_GUILESS_MAIN(CompletionTest)
#include "test_completion.moc"
