// The View Log command, and a log that cannot be written losing its lines silently.
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "notify/ActivityLog.h"
#include "notify/ViewLog.h"

#include <QDir>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class ViewLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }

    void opensAnExistingLog()
    {
        TestFolder folder;
        writeLog(QStringLiteral("- something"));
        QStringList opened;
        setFileOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        ScriptedPrompt prompt;
        viewLogCommand();
        setFileOpener({});
        QCOMPARE(opened, QStringList{folder.file(QStringLiteral("sktab.log"))});
        QCOMPARE(prompt.shown.size(), 0);
    }

    void missingLogShowsTheBox()
    {
        TestFolder folder;
        bool opened = false;
        setFileOpener([&](const QString&) { return opened = true; });
        ScriptedPrompt prompt;
        viewLogCommand();
        setFileOpener({});
        QVERIFY(!opened);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(prompt.last().buttons, PromptButtons::Ok);
        QCOMPARE(prompt.last().caption, QStringLiteral("Skedo"));
        QCOMPARE(prompt.last().text, QStringLiteral("Enable to locate ") + folder.file(QStringLiteral("sktab.log")) +
                                         QStringLiteral(". Please verify that this file exists then try again."));
    }

    void unwritableLogLosesLinesSilently()
    {
        TestFolder folder;
        // A folder where the log should be: no open for appending can succeed, even for root.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("sktab.log"))));
        writeLog(QStringLiteral("- lost"));
        reportEvent(QStringLiteral("- shown only"));
        QVERIFY(paneText().contains(QStringLiteral("- shown only")));
        QVERIFY(QFileInfo(folder.file(QStringLiteral("sktab.log"))).isDir());
        QVERIFY(!folder.exists(QStringLiteral("sktab-old.log")));
    }
};

QTEST_GUILESS_MAIN(ViewLogTest)
#include "test_viewlog.moc"
