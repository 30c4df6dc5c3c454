// The window speaks the user's language: Skedo's own texts and Qt's standard buttons in German
// under a German locale, the English source texts everywhere else.
#include "UiFixture.h"
#include "WizardDriver.h"
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QTranslator>
#include <QtTest>

using namespace skedo;
using namespace skedo::test;

namespace {

// Drops the translators an earlier case installed, then installs those of `locale` as the program
// does at start-up.
void speak(const QString& locale)
{
    for (QTranslator* installed : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QLocale::setDefault(QLocale(locale));
    installTranslations();
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void cleanupTestCase() { speak(QStringLiteral("en_US")); }

    void germanLocaleLoadsBothTranslations()
    {
        speak(QStringLiteral("de_DE"));
        QCOMPARE(QCoreApplication::translate("InformationSwitches", "Show the version and exit."),
                 QStringLiteral("Die Version anzeigen und beenden."));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        // A text nobody translated stays as written.
        QCOMPARE(QCoreApplication::translate("InformationSwitches", "no such text"), QStringLiteral("no such text"));
    }

    void windowTextsFollowTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        // File menu, Options menu, editor's second tab, grid header, grid status, delete caption and
        // question, wizard caption.
        QTest::newRow("German") << "de_DE"
                                << QStringList{"&Datei",
                                               "&Optionen",
                                               "Einstellungen",
                                               "Häufigkeit",
                                               "Aktiv",
                                               "Aufgabe Nummer 1 löschen?",
                                               "Möchten Sie die Aufgabe Nummer 1 (/bin/true) wirklich löschen?",
                                               "Aufgaben-Assistent"};
        QTest::newRow("English") << "en_US"
                                 << QStringList{"&File",
                                                "&Options",
                                                "Settings",
                                                "Frequency",
                                                "Active",
                                                "Delete Task Number 1?",
                                                "Are you sure you want to delete task number 1 (/bin/true)?",
                                                "Task Wizard"};
    }
    void windowTextsFollowTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        speak(locale);
        UiFixture f(row(1, "/bin/true", "3/20/2026", "10:00 PM", "", "Active", "Daily mon tue wed"));

        QCOMPARE(f.find<QMenu>("fileMNU")->title(), expected[0]);
        QCOMPARE(f.find<QMenu>("optMNU")->title(), expected[1]);
        QCOMPARE(f.SSTab()->tabText(1), expected[2]);
        QCOMPARE(f.window->grid()->model()->headerData(5, Qt::Horizontal).toString(), expected[3]);
        QCOMPARE(f.window->grid()->model()->index(0, 6).data().toString(), expected[4]);
        // The task file keeps the stored word whatever the grid shows.
        QCOMPARE(f.field(1, Field::status), QStringLiteral("Active"));

        f.window->grid()->selectRow(0);
        f.boxes->answers.push_back(PromptAnswer::No);
        f.window->action(QStringLiteral("deleteTaskMNU"))->trigger();
        QCOMPARE(f.boxes->shown.size(), 1);
        QCOMPARE(f.boxes->last().caption, expected[5]);
        QVERIFY2(f.boxes->last().text.startsWith(expected[6]), qPrintable(f.boxes->last().text));
        QCOMPARE(taskTable().taskCount, 1);

        QString wizardCaption;
        driveWizard([&] { f.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                    {{"dlgTaskWizardMain", [&](WizardPage& page) {
                          wizardCaption = page.windowTitle();
                          closeNewTaskWizard();
                      }}});
        QCOMPARE(wizardCaption, expected[7]);
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
